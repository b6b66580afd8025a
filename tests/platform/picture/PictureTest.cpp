/*
 * Checks pictures from their bytes to the disk: format and size, loading, size limits, turns of
 * images, rasters and GIFs, and the writing of whole files. The pictures are made by the tests and
 * written to a temporary folder. TurnImage is first checked pixel by pixel on a tiny picture and
 * then serves as the measure for the GIF turns, so a fault in it can make those tests fail as
 * well.
 */
#include "platform/picture/GifTurn.h"
#include "platform/picture/JpegTransform.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureFormats.h"
#include "platform/picture/PictureTurn.h"
#include "platform/picture/WholeFile.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace {

using PictureTest = TempDirTest;

// A 3 x 2 picture whose every pixel differs.
QImage Numbered()
{
    // Red tells the column and green the row: pixel (2, 1) is (20, 100, 7). The unequal sides show
    // a turn that forgets to swap width and height.
    QImage image(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(10 * x, 100 * y, 7));
    return image;
}

}  // namespace

TEST(PictureFormats, FormatComesFromTheExtension)
{
    struct Row { const char* path; const char* format; };
    // None of these files exists: the format is worked out from the name alone, in any letter
    // case, and is empty without an extension.
    const Row rows[] = {
        {"a.jpg", "jpeg"}, {"b.JPEG", "jpeg"}, {"c.jpe", "jpeg"}, {"d.jfif", "jpeg"},
        {"e.tif", "tiff"}, {"f.TIFF", "tiff"}, {"g.gif", "gif"},  {"h.png", "png"},
        {"i.dib", "bmp"},  {"j.Bmp", "bmp"},   {"k.pcx", "pcx"},  {"noext", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PictureFormatOf(QString::fromLatin1(row.path)), QByteArray(row.format)) << row.path;
}

TEST(PictureFormats, PixelFormatNames)
{
    struct Row { QImage::Format format; const char* name; };
    // The number is that of the bits in use, so RGB555 is 15 although it is stored in 16. RGB32
    // and ARGB32 share a name, and a format without one of its own gives "Custom".
    const Row rows[] = {
        {QImage::Format_Mono, "1bit"},     {QImage::Format_Indexed8, "8bit"},
        {QImage::Format_RGB555, "15bit"},  {QImage::Format_RGB16, "16bit"},
        {QImage::Format_RGB888, "24bit"},  {QImage::Format_RGB32, "32bit"},
        {QImage::Format_ARGB32, "32bit"},  {QImage::Format_RGBA64, "Custom"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PixelFormatName(row.format), row.name) << row.name;
}

TEST_F(PictureTest, SizeIsReadFromTheHeader)
{
    ASSERT_TRUE(QuadrantImage(40, 30).save(TempPath("a.png")));
    WriteTestFile(TempPath("b.JPE"), MakeJpeg(QuadrantImage(33, 17)));
    EXPECT_EQ(ReadPictureSize(TempPath("a.png")), QSize(40, 30));
    EXPECT_EQ(ReadPictureSize(TempPath("b.JPE")), QSize(33, 17));
    EXPECT_FALSE(ReadPictureSize(TempPath("missing.png")).isValid());
    // Stored top-down, a BMP claims a negative height.
    const QImage quadrants = QuadrantImage(16, 12).convertToFormat(QImage::Format_RGB32);
    WriteTestFile(TempPath("top-down.bmp"), TopDownBmp(quadrants));
    // The header's -12 must come out as 12.
    EXPECT_EQ(ReadPictureSize(TempPath("top-down.bmp")), QSize(16, 12));
    const std::optional<Picture> topDown = Picture::Load(TempPath("top-down.bmp"));
    ASSERT_TRUE(topDown);
    // The pixels are compared as well, since a reader that ignored the sign would show the rows
    // upside down. QImage's comparison can take the format into account, so both sides are brought
    // to RGB32.
    EXPECT_EQ(topDown->Image().convertToFormat(QImage::Format_RGB32), quadrants);
    EXPECT_EQ(JpegSize(MakeJpeg(QuadrantImage(33, 17))), QSize(33, 17));
    EXPECT_FALSE(JpegSize("not a jpeg"));
}

TEST_F(PictureTest, LoadOpensByExtensionAndRefusesWhatItCannotRead)
{
    const QByteArray jpeg = MakeJpeg(QuadrantImage(16, 16));
    WriteTestFile(TempPath("a.jpg"), jpeg);
    WriteTestFile(TempPath("b.jfif"), jpeg);
    ASSERT_TRUE(QuadrantImage(8, 8).save(TempPath("c.png")));
    WriteGif(TempPath("d.gif"), {{QuadrantImage(8, 8), 10}}, -1, false);
    WriteTestFile(TempPath("broken.png"), "not a png");
    WriteTestFile(TempPath("broken.jpg"), "not a jpeg");
    // Whole, readable pictures under the wrong extension. Both must be refused, since the name
    // chooses the reader and the content is not used to find another.
    WriteTestFile(TempPath("jpeg-named.png"), jpeg);
    WriteTestFile(TempPath("png-named.pcx"), ReadTestFile(TempPath("c.png")));

    struct Row { const char* name; std::optional<PictureKind> kind; };
    const Row rows[] = {
        {"a.jpg", PictureKind::Jpeg},  {"b.jfif", PictureKind::Jpeg}, {"c.png", PictureKind::Bitmap},
        {"d.gif", PictureKind::Gif},   {"broken.png", std::nullopt},  {"broken.jpg", std::nullopt},
        {"missing.png", std::nullopt}, {"jpeg-named.png", std::nullopt}, {"png-named.pcx", std::nullopt},
    };
    for (const Row& row : rows) {
        const std::optional<Picture> picture = Picture::Load(TempPath(row.name));
        // Asserted, because the kind is read below from both optionals.
        ASSERT_EQ(picture.has_value(), row.kind.has_value()) << row.name;
        if (picture) {
            EXPECT_EQ(picture->Kind(), *row.kind) << row.name;
        }
    }
    // Used without a check: the loop above has loaded this file already or ended the test.
    const std::optional<Picture> png = Picture::Load(TempPath("c.png"));
    EXPECT_EQ(png->Image().size(), QSize(8, 8));
    EXPECT_EQ(png->Path(), TempPath("c.png"));
}

TEST(PictureTurn, PixelsMoveAsTheTurnSays)
{
    const QImage source = Numbered();
    const int w = source.width(), h = source.height();
    const QImage right = TurnImage(source, PictureTurn::Right);
    const QImage left = TurnImage(source, PictureTurn::Left);
    const QImage half = TurnImage(source, PictureTurn::Half);
    // The loop below reads pixels at places worked out from these sides, so a wrong size has to
    // end the test first.
    ASSERT_EQ(right.size(), QSize(h, w));
    ASSERT_EQ(left.size(), QSize(h, w));
    ASSERT_EQ(half.size(), source.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = source.pixel(x, y);
            // With w = 3 and h = 2, the top left pixel (0, 0) goes to (1, 0), the top right, on a
            // right turn, to (0, 2), the bottom left, on a left turn, and to (2, 1), the bottom
            // right, on a half turn.
            EXPECT_EQ(right.pixel(h - 1 - y, x), c);
            EXPECT_EQ(left.pixel(y, w - 1 - x), c);
            EXPECT_EQ(half.pixel(w - 1 - x, h - 1 - y), c);
        }
    EXPECT_EQ(TurnImage(source, PictureTurn::None), source);
}

TEST(PictureTurn, RasterTurnsLikeTheImage)
{
    // One byte per pixel and no padding between rows, unlike a QImage's lines. The rows 1 2 3 and
    // 4 5 6 turned right become 4 1, 5 2 and 6 3.
    const uchar raster[] = {1, 2, 3, 4, 5, 6};  // 3 x 2
    struct Row { PictureTurn turn; std::array<uchar, 6> expected; };
    const Row rows[] = {
        {PictureTurn::Right, {4, 1, 5, 2, 6, 3}},
        {PictureTurn::Left, {3, 6, 2, 5, 1, 4}},
        {PictureTurn::Half, {6, 5, 4, 3, 2, 1}},
    };
    for (const Row& row : rows) {
        std::array<uchar, 6> turned{};
        // The target is a bare pointer, so the caller must provide room for width times height
        // bytes; here 6.
        TurnRaster(raster, 3, 2, row.turn, turned.data());
        EXPECT_EQ(turned, row.expected) << int(row.turn);
    }
}

TEST(JpegTransform, RefusesDataThatIsNoJpeg)
{
    EXPECT_FALSE(TurnJpeg("not a jpeg", PictureTurn::Right));
    EXPECT_FALSE(TurnJpeg(QByteArray(), PictureTurn::Right));
}

TEST(PictureLimits, SidesAndPixelCount)
{
    struct Row { QSize size; bool within; };
    // Two limits hold together: 30000 for a side and 200 million for the pixels. 20000 x 10000 is
    // exactly 200,000,000 and passes, while 20000 x 10001 is 200,020,000 and fails with both sides
    // in range. 65000 x 65000 is 4,225,000,000, more than a signed 32-bit int can hold. A side of
    // zero or less is refused too.
    const Row rows[] = {
        {{30000, 6666}, true},  {{6666, 30000}, true}, {{20000, 10000}, true}, {{1, 1}, true},
        {{30001, 1}, false},    {{1, 30001}, false},   {{20000, 10001}, false}, {{65000, 65000}, false},
        {{0, 10}, false},       {{10, -1}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsWithinPictureLimits(row.size), row.within) << row.size.width() << " x " << row.size.height();
}

TEST_F(PictureTest, HeadersClaimingHugePicturesAreRefusedBeforeDecoding)
{
    // A JPEG whose frame header claims 65,000 x 65,000 pixels, and a PNG claiming 40,000 x 40,000.
    const QByteArray jpeg = JpegClaimingSize(65000, 65000);
    // JpegSize reports what the header claims without judging it; the refusal comes from TurnJpeg
    // and Picture::Load.
    EXPECT_EQ(JpegSize(jpeg), QSize(65000, 65000));
    EXPECT_FALSE(TurnJpeg(jpeg, PictureTurn::Right));
    WriteTestFile(TempPath("huge.jpg"), jpeg);

    // PNG chunks carry check sums, so the reader believes them.
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        // A PNG chunk is the length, the type, the data and a check sum. The sum covers type and
        // data but not the length.
        const QByteArray body = type + data;
        quint32 crc = 0xFFFFFFFF;
        for (char c : body) {
            // The cast matters where char is signed: a byte of 0x80 or more would be extended with
            // ones and spoil the upper 24 bits of the sum.
            crc ^= quint8(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
        }
        QByteArray bytes(4, '\0');
        // The length counts the data alone, without type or sum, with its high byte first.
        qToBigEndian(quint32(data.size()), bytes.data());
        bytes += body + QByteArray(4, '\0');
        // CRC-32 starts from all ones and is inverted at the end; the result fills the last four
        // bytes.
        qToBigEndian(~crc, bytes.data() + bytes.size() - 4);
        return bytes;
    };
    // 0x9C40 is 40000, once for the width and once for the height. The byte counts are given
    // because the data holds zero bytes, at which a plain C string would end.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8)
        + chunk("IHDR", QByteArray("\x00\x00\x9C\x40\x00\x00\x9C\x40\x08\x02\x00\x00\x00", 13))
        + chunk("IDAT", QByteArray("\x78\x9C\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", {});
    WriteTestFile(TempPath("huge.png"), png);
    // A top-down BMP's height is negative: it is checked as what it claims all the same.
    WriteTestFile(TempPath("huge.bmp"), TopDownBmp(QuadrantImage(8, 8), 40000));
    for (const char* name : {"huge.jpg", "huge.png", "huge.bmp"}) {
        // A new error for each file, so a reason left by the one before can't satisfy the check.
        PictureLoadError error;
        EXPECT_FALSE(Picture::Load(TempPath(name), &error)) << name;
        EXPECT_EQ(error.reason, PictureLoadError::TooLarge) << name;
        // "huge." has five characters, so name[5] is the extension's first letter, and 'j' picks
        // out the JPEG. The BMP's negative height is reported as 40000.
        EXPECT_EQ(error.size.height(), name[5] == 'j' ? 65000 : 40000) << name;
    }
    PictureLoadError error;
    EXPECT_FALSE(Picture::Load(TempPath("missing.jpg"), &error));
    // A file that can't be read has a reason of its own, apart from one that is too large.
    EXPECT_EQ(error.reason, PictureLoadError::Unreadable);
}

TEST_F(PictureTest, GifTurnKeepsFramesDelaysAndLoop)
{
    const QImage first = QuadrantImage(12, 8);
    // The second frame differs from the first, so frames swapped or repeated by the turn are
    // noticed.
    const QImage second = TurnImage(QuadrantImage(12, 8), PictureTurn::Half);
    // An interlaced GIF stores its rows in several passes, so they have to be put in order before
    // they are turned.
    for (bool interlaced : {false, true}) {
        const QString path = TempPath(interlaced ? "i.gif" : "p.gif");
        WriteGif(path, {{first, 10}, {second, 35}}, 3, interlaced);
        const std::optional<QByteArray> turned = TurnGif(ReadTestFile(path), PictureTurn::Right);
        ASSERT_TRUE(turned) << interlaced;

        QByteArray data = *turned;
        // The buffer works on data itself, so data must live as long as the reader.
        QBuffer buffer(&data);
        QImageReader reader(&buffer, "gif");
        EXPECT_EQ(reader.imageCount(), 2);
        EXPECT_EQ(reader.loopCount(), 3);
        const QList<QImage> sources = {first, second};
        // GIF counts delays in hundredths of a second and Qt in milliseconds: 10 and 35 become 100
        // and 350.
        const QList<int> delays = {100, 350};
        for (int i = 0; i < 2; ++i) {
            const QImage frame = reader.read().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(frame, TurnImage(sources[i], PictureTurn::Right)) << "frame " << i;
            EXPECT_EQ(reader.nextImageDelay(), delays[i]) << "frame " << i;  // the delay after it
        }
    }
    EXPECT_FALSE(TurnGif("GIF89a cut", PictureTurn::Half));
}

TEST_F(PictureTest, GifSubFramesLandWhereTheTurnPutsThem)
{
    // An optimised animation: a full first frame, then a small patch off the screen's centre.
    const QString path = TempPath("patch.gif");
    // The patch covers columns 6 to 10 and rows 1 to 4 of a 12 x 8 screen. Its top left corner
    // must move to (3, 6) on a right turn, where 3 = 8 - 1 - 4, to (1, 1) on a left turn and to
    // (1, 3) on a half turn. Pixels turned without moving the offset would land elsewhere.
    WriteGif(path, {{QuadrantImage(12, 8), 10}, {QuadrantImage(5, 4).mirrored(true, true), 10, QPoint(6, 1)}}, 0,
             false);
    for (PictureTurn turn : {PictureTurn::Left, PictureTurn::Right, PictureTurn::Half}) {
        std::optional<QByteArray> turned = TurnGif(ReadTestFile(path), turn);
        ASSERT_TRUE(turned) << int(turn);
        QBuffer buffer(&*turned);
        QImageReader source(path), result(&buffer, "gif");
        for (int i = 0; i < 2; ++i) {
            // Qt's reader gives the whole screen with the patch laid over the first frame, so this
            // compares what a viewer sees, not the stored patches.
            const QImage shown = source.read().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(result.read().convertToFormat(QImage::Format_RGB32), TurnImage(shown, turn))
                << "turn " << int(turn) << ", frame " << i;
        }
    }
}

TEST_F(PictureTest, FilesAreWrittenWholeOrNotAtAll)
{
    const QString path = TempPath("photo.jpg");
    WriteTestFile(path, "the old content");
    auto files = [&] { return QDir(tempDir.path()).entryList(QDir::Files); };

    // A writer failing midway leaves the old file as it was and no temporary file behind.
    EXPECT_FALSE(WriteWholeFile(path, [](QIODevice& device) {
        device.write("half of the new");
        return false;
    }));
    EXPECT_EQ(ReadTestFile(path), "the old content");
    EXPECT_EQ(files(), QStringList{"photo.jpg"});

    EXPECT_TRUE(WriteWholeFile(path, QByteArray("the new content")));
    EXPECT_EQ(ReadTestFile(path), "the new content");
    EXPECT_EQ(files(), QStringList{"photo.jpg"});
    WriteTestFile(TempPath("plain.jpg"), "plain");  // created the ordinary way
    // Temporary files are often made for their owner alone. A finished file must not keep such
    // narrow permissions, so it is compared with one created normally in the same folder.
    EXPECT_EQ(QFileInfo(path).permissions(), QFileInfo(TempPath("plain.jpg")).permissions());
    QFile::remove(TempPath("plain.jpg"));

    EXPECT_TRUE(WriteWholeFile(TempPath("new.jpg"), QByteArray("fresh")));
    EXPECT_EQ(ReadTestFile(TempPath("new.jpg")), "fresh");
    // A name at the usual 255-byte limit leaves no room for a longer temporary name.
    const QString longName = TempPath(QString(251, QLatin1Char('n')) + QStringLiteral(".jpg"));
    EXPECT_TRUE(WriteWholeFile(longName, QByteArray("long")));
    EXPECT_EQ(ReadTestFile(longName), "long");
    // A missing folder is a failure; it is not created on the way.
    EXPECT_FALSE(WriteWholeFile(TempPath("missing/folder/x.jpg"), QByteArray("lost")));
}

// A caller's own temporary file (made empty, its name in the run's journal) gets its content in
// place: no second temporary file, which a kill would leave where nobody knows of it.
TEST_F(PictureTest, AnEmptyDestinationIsWrittenInPlace)
{
    const QString path = TempPath(".mbt-0123abcd.jpg");
    // Hidden files are asked for because a name that starts with a dot is hidden on Unix and would
    // be missing from the list.
    auto files = [&] { return QDir(tempDir.path()).entryList(QDir::Files | QDir::Hidden); };
    for (const bool succeeds : {false, true}) {
        // Emptied before each round, as an empty destination is the condition for writing in
        // place.
        WriteTestFile(path, "");
        QStringList seen;
        EXPECT_EQ(WriteWholeFile(path,
                                 [&](QIODevice& device) {
                                     device.write("turned");
                                     // Listed while the writer runs: a second file that is gone by
                                     // the end would be seen only here.
                                     seen = files();
                                     return succeeds;
                                 }),
                  succeeds);
        EXPECT_EQ(seen, QStringList{".mbt-0123abcd.jpg"}) << "while it is written";
        // After a failure the file is empty again, not half written, and it still exists: its
        // removal is left to the caller who made it.
        EXPECT_EQ(ReadTestFile(path), succeeds ? QByteArray("turned") : QByteArray()) << succeeds;
        EXPECT_EQ(files(), QStringList{".mbt-0123abcd.jpg"});
    }
}

TEST_F(PictureTest, WholeFilesKeepPermissionsAndNeverReplaceAReadOnlyFile)
{
    using P = QFileDevice;
    const auto bits = [](const QString& path) {
        // The User bits describe whoever runs the test and follow from the others, so they are
        // masked out to compare just owner, group and others.
        return QFile::permissions(path) & ~(P::ReadUser | P::WriteUser | P::ExeUser);
    };
    const QString locked = TempPath("locked.jpg");
    WriteTestFile(locked, "keep me");
    ASSERT_TRUE(QFile::setPermissions(locked, P::ReadOwner | P::ReadGroup));
    EXPECT_TRUE(IsReadOnlyFile(locked));
    EXPECT_FALSE(IsReadOnlyFile(TempPath("missing.jpg")));
    // Replacing a file by a rename needs write permission on the folder, not on the file, so on
    // Unix the system alone would not stop this; the writer has to look at the file's own bits.
    EXPECT_FALSE(WriteWholeFile(locked, QByteArray("replaced")));
    EXPECT_EQ(ReadTestFile(locked), "keep me");

    // A replaced file keeps its own bits unless others are asked for.
    const QString shared = TempPath("shared.jpg");
    WriteTestFile(shared, "old");
    ASSERT_TRUE(QFile::setPermissions(shared, P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup));
    ASSERT_TRUE(WriteWholeFile(shared, QByteArray("new")));
    EXPECT_EQ(bits(shared), P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup);
    // Permissions passed by the caller win over those of the file being replaced: the group loses
    // its access here.
    ASSERT_TRUE(WriteWholeFile(shared, QByteArray("newer"), P::ReadOwner | P::WriteOwner));
    EXPECT_EQ(bits(shared), P::ReadOwner | P::WriteOwner);
    // The same holds for a file that did not exist before.
    ASSERT_TRUE(WriteWholeFile(TempPath("private.jpg"), QByteArray("x"), P::ReadOwner | P::WriteOwner));
    EXPECT_EQ(bits(TempPath("private.jpg")), P::ReadOwner | P::WriteOwner);
    // The three are locked.jpg, shared.jpg and private.jpg.
    EXPECT_EQ(QDir(tempDir.path()).entryList(QDir::Files).size(), 3) << "no temporary file left behind";
}
