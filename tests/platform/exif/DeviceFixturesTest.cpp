// The device fixtures are what they claim to be, as exiftool (a reader of its own) sees them.
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/support/TestSupport.h"

#include <QProcess>

namespace {

// Gives the values alone, one to a line in the order of Tags, without the last line break. A tool
// that cannot start gives an empty text, so the caller's comparison fails.
QString ExifTool(const QString& path, const QStringList& tags)
{
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), QStringList{QStringLiteral("-s3"), QStringLiteral("-d"), QStringLiteral("%Y:%m:%d %H:%M:%S")} + tags + QStringList{path});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(DeviceFixturesTest, EachKindCarriesItsFacts)
{
    QTemporaryDir dir;
    PhotoMetadata metadata;
    metadata.exif = {{"Exif.Image.Make", "Apple"}, {"Exif.Image.Model", "iPhone 12"},
                     {"Exif.Photo.DateTimeOriginal", "2021:05:06 12:34:56"}};
    const struct {
        const char* name;
        const char* file;
        const char* type;
    } rows[] = {{"heic", "IMG_0001.HEIC", "HEIC"}, {"avif", "a.avif", "AVIF"}, {"dng", "IMG_0002.dng", "DNG"},
                {"cr2", "IMG_0004.CR2", "CR2"}};
    // The type both picks the writer and is the first line expected from exiftool. HEIC and AVIF
    // share WriteHeif, which tells them apart by the file's extension, so the names in the table
    // matter.
    for (const auto& row : rows) {
        const QString path = dir.filePath(QLatin1String(row.file));
        const QLatin1String type(row.type);
        if (type == QLatin1String("DNG"))
            WriteDng(path, metadata, {80, 60});
        else if (type == QLatin1String("CR2"))
            WriteCr2(path, metadata, {80, 60});
        else
            WriteHeif(path, metadata, {80, 60});
        EXPECT_EQ(ExifTool(path, {QStringLiteral("-FileType"), QStringLiteral("-DateTimeOriginal"), QStringLiteral("-Model"),
                                  QStringLiteral("-ImageSize")}),
                  QStringLiteral("%1\n2021:05:06 12:34:56\niPhone 12\n80x60").arg(QLatin1String(row.type)))
            << row.name;
    }
    for (const char* file : {"clip.mp4", "IMG_0003.MOV"}) {
        const QString path = dir.filePath(QLatin1String(file));
        WriteVideo(path, QDateTime(QDate(2021, 5, 6), QTime(10, 34, 56), Qt::UTC), {80, 60});
        // The expected hour is the UTC one passed in, since exiftool by default shows an MP4 or
        // MOV time as stored, without turning it to local time. The result does not depend on the
        // machine's zone.
        EXPECT_EQ(ExifTool(path, {QStringLiteral("-CreateDate"), QStringLiteral("-ImageSize")}),
                  QStringLiteral("2021:05:06 10:34:56\n80x60"))
            << file;
    }
}
