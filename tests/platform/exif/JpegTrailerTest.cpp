#include "platform/exif/JpegSegments.h"
#include "platform/exif/JpegTrailer.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray ProgressiveJpeg(const QImage& image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    return jpeg;
}

// A JPEG with a restart marker after every row of blocks, as some cameras write them.
QByteArray JpegWithRestarts(const QByteArray& jpeg)
{
    QTemporaryDir work;
    const QString in = work.filePath(QStringLiteral("in.jpg")), out = work.filePath(QStringLiteral("out.jpg"));
    WriteTestFile(in, jpeg);
    QProcess jpegtran;
    jpegtran.start(QStringLiteral("jpegtran"), {QStringLiteral("-restart"), QStringLiteral("1"),
                                                QStringLiteral("-outfile"), out, in});
    EXPECT_TRUE(jpegtran.waitForFinished(60000) && jpegtran.exitCode() == 0) << "jpegtran";
    return ReadTestFile(out);
}

}  // namespace

// The picture's end is found through its segments and every scan, whatever the entropy-coded
// data holds; a picture cut short has no end, so nothing after it is taken for a trailer.
TEST(JpegTrailerTest, ThePictureEndsAtItsOwnEndMarker)
{
    const QImage image = QuadrantImage(64, 48);
    const QByteArray trailer = QByteArray("\xFF\xD9 after the end \xFF\xD8\xFF", 19);
    const struct {
        const char* name;
        QByteArray picture;
    } rows[] = {
        {"baseline", MakeJpeg(image)},
        {"progressive, many scans", ProgressiveJpeg(image)},
        {"restart markers", JpegWithRestarts(MakeJpeg(image))},
        {"multi-picture index", WithMpfPreview(MakeJpeg(image), {})},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(row.picture.endsWith("\xFF\xD9")) << row.name;
        EXPECT_EQ(JpegPictureEnd(row.picture), row.picture.size()) << row.name;
        EXPECT_EQ(JpegTrailer(row.picture + trailer), trailer) << row.name;
        const QByteArray cut = row.picture.left(row.picture.size() * 2 / 3);
        EXPECT_EQ(JpegPictureEnd(cut), std::nullopt) << row.name;
        EXPECT_TRUE(JpegTrailer(cut).isEmpty()) << row.name;
    }
}

// Damaged or crafted indexes and packets are outside input: each gets an answer, and nothing
// is read or written outside the data.
TEST(JpegTrailerTest, DamagedIndexesAndPacketsGetAnAnswer)
{
    const QByteArray picture = MakeJpeg(QuadrantImage(32, 16));
    const QByteArray withPreview = WithMpfPreview(picture, MakeJpeg(QuadrantImage(16, 16)));
    // Within the index: its TIFF header after "MPF\0", the directory's count after the header,
    // the entries' place in the third directory entry, the preview's offset in its MP entry.
    const qsizetype header = withPreview.indexOf(QByteArray("MPF\0", 4)) + 4, directory = header + 8;
    const auto patched = [&](qsizetype at, const QByteArray& bytes) { return QByteArray(withPreview).replace(at, bytes.size(), bytes); };
    QByteArray brokenXmp = WithMotionPhoto(picture, {MotionPhotoForm::MicroVideoOffset, {{"video/mp4", "MotionPhoto", "clip"}}});
    brokenXmp.replace(brokenXmp.indexOf("<rdf:RDF"), 8, "<<<<<<<<");
    const struct {
        const char* name;
        QByteArray file;
        bool canMove;
    } rows[] = {
        {"index with a huge entry count", patched(directory, QByteArray("\xFF\xFF", 2)), true},
        {"index directory outside its segment", patched(header + 4, QByteArray("\xF0\xFF\xFF\xFF", 4)), true},
        {"entries outside their segment", patched(directory + 2 + 2 * 12 + 8, QByteArray("\xF0\xFF\xFF\xFF", 4)), true},
        {"preview beyond the file's end", patched(directory + 2 + 3 * 12 + 4 + 16 + 8, QByteArray("\xF0\xFF\xFF\x7F", 4)), false},
        {"packet that is no XML", brokenXmp, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TrailerCanMove(row.file), row.canMove) << row.name;
        const std::optional<qsizetype> end = JpegPictureEnd(row.file);
        ASSERT_TRUE(end) << row.name;
        EXPECT_EQ(WithTrailerOf(row.file, row.file.left(*end)), row.file) << row.name << ": the same picture, the same file";
    }
}
