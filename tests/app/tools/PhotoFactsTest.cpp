/*
 * Checks the answers the photo tools give for a path: the date a picture was taken, the file's
 * size and whether its name is that of a picture. The tests that need files write them into a
 * temporary folder, call the function and compare its answer with the metadata put in, or with the
 * date worked out from the file system. Where no metadata date can be read, a date from the file's
 * own times is expected. Local time matters throughout, since EXIF dates carry no zone here while
 * video and file times are converted.
 */
#include "app/tools/PhotoFacts.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

// Adds two helpers to the temporary folder: one writes a small tagged JPEG, the other works out
// the fallback date that GetPhotoDate is measured against.
class PhotoFactsTest : public TempDirTest {
protected:
    // An empty tag list gives the photo without EXIF that the fallback test needs. A name used
    // twice in one test would write to the same path, so the callers pick different ones.
    QString Photo(const QString& name, const std::vector<std::pair<std::string, std::string>>& tags)
    {
        const QString path = TempPath(name);
        PhotoMetadata metadata;
        metadata.exif = tags;
        WritePhoto(path, MakeJpeg(QuadrantImage(16, 16)), metadata);
        return path;
    }

    // The date a file without EXIF must give: its birth time where the file system keeps one.
    static TDateTime FileDate(const QString& path)
    {
        // birthTime() is invalid where the platform or file system records none, and the last
        // write is then expected instead. The conversion runs through FileTimeToLocalDate here
        // too, so these comparisons check which time was chosen; the conversion has its own test
        // below.
        const QFileInfo info(path);
        return FileTimeToLocalDate(info.birthTime().isValid() ? info.birthTime() : info.lastModified());
    }
};

// Gives a local time, as QDateTime does when no zone is named. An expected value therefore depends
// on the time zone in force when this runs.
QDateTime At(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

}  // namespace

TEST_F(PhotoFactsTest, DateTakenComesFromTheFirstDateTagInOrder)
{
    const std::string original = "Exif.Photo.DateTimeOriginal", digitized = "Exif.Photo.DateTimeDigitized",
                      changed = "Exif.Image.DateTime";
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> tags;
        QDateTime expected;  // invalid: the file's date, as for a photo without EXIF
    };
    // The first three rows pin the order original, digitized, DateTime, whatever the order in
    // which the tags were written. The later ones show that an impossible or unreadable date
    // counts as none: "unknown" passes the choice on to DateTime, while month 13 with no other tag
    // ends at the file's date.
    const Row rows[] = {
        {"original wins over an editor's DateTime",
         {{changed, "2004:05:06 07:08:09"}, {original, "2004:05:01 10:00:00"}, {digitized, "2004:05:02 11:00:00"}},
         At(2004, 5, 1, 10, 0, 0)},
        {"digitized before DateTime", {{changed, "2004:05:06 07:08:09"}, {digitized, "2004:05:02 11:00:00"}},
         At(2004, 5, 2, 11, 0, 0)},
        {"only digitized", {{digitized, "2004:05:02 11:00:00"}}, At(2004, 5, 2, 11, 0, 0)},
        {"only DateTime", {{changed, "2004:05:06 07:08:09"}}, At(2004, 5, 6, 7, 8, 9)},
        {"other separators", {{original, "2004-05-06 07.08.09"}}, At(2004, 5, 6, 7, 8, 9)},
        {"month 13", {{original, "2004:13:02 10:00:00"}}, {}},
        {"all zero", {{original, "0000:00:00 00:00:00"}}, {}},
        {"unreadable original gives way to DateTime", {{original, "unknown"}, {changed, "2004:05:06 07:08:09"}},
         At(2004, 5, 6, 7, 8, 9)},
        {"block without date tags", {{"Exif.Image.Make", "Marrowby"}}, {}},
    };
    // Numbers the files p0.jpg, p1.jpg and so on, so no row reads a photo left by the row before.
    int n = 0;
    for (const Row& row : rows) {
        const QString path = Photo(QStringLiteral("p%1.jpg").arg(n++), row.tags);
        const TDateTime date = GetPhotoDate(path);
        // The rows ending in {} hold a default QDateTime, which is invalid and so selects the
        // comparison with the file's date.
        if (row.expected.isValid())
            EXPECT_EQ(ValueToDateTime(date), row.expected) << row.name;
        else
            EXPECT_EQ(date, FileDate(path)) << row.name;
    }
}

TEST_F(PhotoFactsTest, FilesWithoutExifGiveTheirFileDate)
{
    const QString jpeg = Photo("plain.JPG", {});
    const QString png = TempPath("picture.png");
    ASSERT_TRUE(QuadrantImage(8, 8).save(png));
    const QString gifWithExifBytes = TempPath("photo.gif");  // EXIF is never read from a GIF
    // The bytes are those of a JPEG dated 2004, so a reader that went by content instead of the
    // extension would answer 2004 and fail the comparison below.
    WriteTestFile(gifWithExifBytes, ReadTestFile(Photo("tagged.jpg", {{"Exif.Photo.DateTimeOriginal",
                                                                      "2004:05:01 10:00:00"}})));
    for (const QString& path : {jpeg, png, gifWithExifBytes}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Moves the last write to 2001, away from the moment of creation. Where the birth time
        // stays put, taking the wrong one of the two times gives a date that is years off.
        ASSERT_TRUE(file.setFileTime(At(2001, 2, 3, 4, 5, 6), QFileDevice::FileModificationTime));
        file.close();
        const TDateTime date = GetPhotoDate(path);
        // Zero is what a missing file gives. Without this check, two failed lookups would both be
        // 0.0 and pass as equal.
        EXPECT_NE(date, 0.0) << path.toStdString();
        EXPECT_EQ(date, FileDate(path)) << path.toStdString();
    }
}

// Every kind a phone or a camera writes is dated by its own metadata; a clip's UTC time is
// shown in local time; what gives no date, broken or empty, gets its file's date.
TEST_F(PhotoFactsTest, TodaysFilesAreDatedByTheirMetadata)
{
    // A named object, so it lives until the test ends and covers the expected values as well as
    // the calls. 10:34:56 UTC becomes 12:34:56 in Paris, the same clock time as the EXIF date
    // below, which lets one expected value serve photos and clips.
    const TLocalTimeZone paris("Europe/Paris");  // two hours ahead of UTC in May
    PhotoMetadata taken;
    // DateTime is set to a later year, so a reader taking that tag instead of DateTimeOriginal
    // would answer 2022.
    taken.exif = {{"Exif.Image.Make", "Apple"}, {"Exif.Photo.DateTimeOriginal", "2021:05:06 12:34:56"},
                  {"Exif.Image.DateTime", "2022:01:01 00:00:00"}};
    const QDateTime utc(QDate(2021, 5, 6), QTime(10, 34, 56), Qt::UTC);
    // Written once before the rows run: the "cut.mp4" row reads it back and keeps its first 300
    // bytes as a damaged clip.
    const QString whole = TempPath(QStringLiteral("whole.mp4"));
    WriteVideo(whole, utc);
    struct Row {
        const char* file;
        // Called with the row's path inside the loop. The lambdas capture by reference, so taken,
        // utc and whole must outlive the table, as they do here.
        std::function<void(const QString&)> write;
        bool dated;  // false: the file's date
    };
    const Row rows[] = {
        {"IMG_0001.jpg", [&](const QString& p) { WritePhoto(p, MakeJpeg(QuadrantImage(16, 16)), taken); }, true},
        {"IMG_0001.HEIC", [&](const QString& p) { WriteHeif(p, taken); }, true},
        {"IMG_0002.avif", [&](const QString& p) { WriteHeif(p, taken); }, true},
        {"IMG_0003.DNG", [&](const QString& p) { WriteDng(p, taken); }, true},
        {"clip.mp4", [&](const QString& p) { WriteVideo(p, utc); }, true},
        {"IMG_0004.MOV", [&](const QString& p) { WriteVideo(p, utc); }, true},
        {"timeless.mp4", [&](const QString& p) { WriteVideo(p, QDateTime()); }, false},
        {"top-down.bmp", [&](const QString& p) { WriteTestFile(p, TopDownBmp(QuadrantImage(16, 12))); }, false},
        {"empty.heic", [&](const QString& p) { WriteTestFile(p, {}); }, false},
        {"text.dng", [&](const QString& p) { WriteTestFile(p, "no raw file"); }, false},
        {"cut.mp4", [&](const QString& p) { WriteTestFile(p, ReadTestFile(whole).left(300)); }, false},
        {"empty.mov", [&](const QString& p) { WriteTestFile(p, {}); }, false},
    };
    for (const Row& row : rows) {
        const QString path = TempPath(QLatin1String(row.file));
        row.write(path);
        const TDateTime date = GetPhotoDate(path);
        if (row.dated)
            EXPECT_EQ(ValueToDateTime(date), At(2021, 5, 6, 12, 34, 56)) << row.file;
        else
            EXPECT_EQ(date, FileDate(path)) << row.file;
    }
}

TEST(PhotoFacts, LostCreationTimeFallsBackToTheLastWrite)
{
    const QDateTime written = At(2003, 4, 5, 6, 7, 8);
    struct Row { const char* name; QDateTime created; QDateTime expected; };
    // Exactly midnight on 1 January 1980 counts as a lost creation time and gives way to the last
    // write. The match is to the millisecond: 00:00:00.001 on that day is kept as a real time.
    const Row rows[] = {
        {"1980-01-01 00:00:00.000 is replaced", At(1980, 1, 1, 0, 0, 0), written},
        {"one second later stays", At(1980, 1, 1, 0, 0, 1), At(1980, 1, 1, 0, 0, 1)},
        {"one millisecond later stays", At(1980, 1, 1, 0, 0, 0).addMSecs(1), At(1980, 1, 1, 0, 0, 0).addMSecs(1)},
        {"any other time stays", At(2002, 1, 1, 12, 0, 0), At(2002, 1, 1, 12, 0, 0)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ValueToDateTime(FileDateOf(row.created, written)), row.expected) << row.name;
}

TEST(PhotoFacts, FileTimesBecomeLocalDatesWithMilliseconds)
{
    // A quarter second is used because it must survive the trip through TDateTime and back; a
    // conversion that dropped to whole seconds would return 0 milliseconds.
    const QDateTime utc(QDate(2005, 12, 25), QTime(13, 30, 0, 250), Qt::UTC);
    const QDateTime back = ValueToDateTime(FileTimeToLocalDate(utc));
    EXPECT_EQ(back, utc.toLocalTime().toTimeSpec(Qt::LocalTime));
    EXPECT_EQ(back.time().msec(), 250);
    // An invalid time maps to 0.0, the same value that GetPhotoDate gives for a missing file.
    EXPECT_EQ(FileTimeToLocalDate(QDateTime()), 0.0);
}

TEST_F(PhotoFactsTest, MissingFilesGiveNeutralAnswers)
{
    EXPECT_EQ(GetPhotoDate(TempPath("missing.jpg")), 0.0);
    EXPECT_EQ(GetPhotoDate(TempPath("missing.png")), 0.0);
    EXPECT_EQ(GetPhotoSize(TempPath("missing.jpg")), 0);
    EXPECT_TRUE(IsImageFile(TempPath("missing.jpg")));  // the extension alone decides
}

TEST_F(PhotoFactsTest, SizeKeepsAllSixtyFourBits)
{
    WriteTestFile(TempPath("small.jpg"), QByteArray(1234, 'x'));
    EXPECT_EQ(GetPhotoSize(TempPath("small.jpg")), 1234);

    QFile big(TempPath("big.tif"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The size is 6442450949, chosen to go wrong in 32 bits either way: cut to an unsigned number
    // it would read 2147483653, to a signed one -2147483643.
    const qint64 size = (qint64(1) << 32) + (qint64(1) << 31) + 5;  // 6 GiB + 5: sparse, no disk used
    // A file system that refuses the length says nothing about GetPhotoSize, so the test is
    // skipped instead of failing.
    if (!big.resize(size))
        GTEST_SKIP() << "the temporary folder's file system cannot hold a sparse 6 GiB file";
    big.close();
    EXPECT_EQ(GetPhotoSize(big.fileName()), size);
}

TEST(PhotoFacts, ImageFilesAreKnownByTheirWholeExtension)
{
    struct Row { const char* path; bool image; };
    // Names such as "d.jp", "h.c" and "j.ps" end in the beginning of a known extension (jpg, cut,
    // psp), so a plain text search in the mask would wrongly accept them. "dir.jpg/file" shows
    // that a folder's extension does not count, and "a.jpg.bak" that the last one decides.
    const Row rows[] = {
        {"a.JPG", true},        {"b.tiff", true},     {"c.Png", true},          {"x/y.jfif", true},
        {"e.PSP", true},        {"f.rgba", true},     {"g.bw", true},           {"photo.2004.gif", true},
        {"d.jp", false},        {"h.c", false},       {"i.p", false},           {"j.ps", false},
        {"k.jpe g", false},     {"notes.txt", false}, {"README", false},        {"archive.zip", false},
        {"dir.jpg/file", false}, {"trailing.", false}, {".jpg", true},          {"a.jpg.bak", false},
        // Today's photos, raw files and clips are photos of the project; sidecars are not.
        {"IMG_0001.HEIC", true}, {"a.avif", true},    {"a.CR2", true},          {"a.dng", true},
        {"a.MOV", true},        {"a.mp4", true},      {"a.xmp", false},         {"a.THM", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsImageFile(QString::fromLatin1(row.path)), row.image) << row.path;
}

TEST(PhotoFacts, PictureMaskListsTheFortyExtensionsThenTodaysPhotosRawFilesAndVideos)
{
    const QString mask = PictureMask();
    EXPECT_TRUE(mask.startsWith("*.bmp;*.ico;*.wmf;*.emf;*.jpg;*.jpeg;*.jpe;*.jfif;*.gif;*.png;"));
    // The semicolons on both sides tie neighbouring entries together: psp is directly followed by
    // heic, and below jxl by cr2 and rwl by mp4. An entry slipped in at one of these joints breaks
    // the match.
    EXPECT_TRUE(mask.contains(";*.cut;*.psp;*.heic;"));
    EXPECT_TRUE(mask.contains(";*.jxl;*.cr2;"));
    EXPECT_TRUE(mask.contains(";*.rwl;*.mp4;"));
    EXPECT_TRUE(mask.endsWith(";*.mkv"));
    EXPECT_FALSE(mask.contains("xmp"));
    // 74 entries in total, so adding or removing an extension has to be matched here.
    EXPECT_EQ(mask.split(';').size(), 46 + 20 + 8);
    // Ties the mask to IsImageFile: "*.bmp" loses its star and becomes "photo.bmp", which must be
    // accepted. An extension offered in the mask but unknown to IsImageFile fails here.
    for (const QString& entry : mask.split(';'))
        EXPECT_TRUE(IsImageFile("photo" + entry.mid(1))) << entry.toStdString();
}
