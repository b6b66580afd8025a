/*
 * Checks the table that maps a file's extension to its kind, pixel source, Exif layout and
 * permissions, and the lookups built on it. Known paths must yield their expected row, near misses
 * must yield none, and a walk over the whole table proves that each row can be found again by its
 * own extension. The last test compares the yes-or-no helpers with the row's own fields, so that
 * the two ways of asking cannot drift apart.
 */
#include "platform/media/MediaKinds.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using enum TMediaKind;
using enum TExifLayout;

} // namespace

TEST(MediaKinds, EachKindIsKnownByItsExtensionInAnyCase)
{
    struct Row {
        const char* path;
        TMediaKind kind;
        // Null where Qt has no format name for the file, as for HEIC, raw, sidecar and video rows.
        const char* qtFormat;
        TExifLayout exif;
        bool rotatable;
        // Written with its type's name in the rows, because its None would clash with the None of
        // TExifLayout brought in above.
        TPixelSource pixels;
    };
    // Flags belong to the extension, not to the picture format: .jpg, .jpe and .jfif are all
    // "jpeg" to Qt, yet only .jpg is rotatable and .jfif has no Exif layout. In photo.2004.jpeg
    // the last dot counts, so the extension is jpeg and not 2004.
    const Row rows[] = {
        {"/p/a.JPG", Picture, "jpeg", JpegMarkers, true, TPixelSource::Qt},
        {"/p/b.Jpe", Picture, "jpeg", JpegMarkers, false, TPixelSource::Qt},
        {"/p/c.JFIF", Picture, "jpeg", None, false, TPixelSource::Qt},
        {"/p/d.TiF", Picture, "tiff", Exiv2Reader, false, TPixelSource::Qt},
        {"/p/e.Png", Picture, "png", None, false, TPixelSource::Qt},
        {"/p/f.gif", Picture, "gif", None, true, TPixelSource::Qt},
        {"/p/g.DIB", Picture, "bmp", None, false, TPixelSource::Qt},
        {"/p/h.psp", Picture, "psp", None, false, TPixelSource::Qt},
        {"/p/IMG_0001.HEIC", Picture, nullptr, Exiv2Reader, false, TPixelSource::Heif},
        {"/p/a.avif", Picture, nullptr, Exiv2Reader, false, TPixelSource::Heif},
        {"/p/a.WebP", Picture, "webp", Exiv2Reader, false, TPixelSource::Qt},
        {"/p/i.NEF", Raw, nullptr, Exiv2Reader, false, TPixelSource::RawPreview},
        {"/p/j.Cr2", Raw, nullptr, Exiv2Reader, false, TPixelSource::RawPreview},
        {"/p/j.CR3", Raw, nullptr, Exiv2Reader, false, TPixelSource::RawPreview},
        {"/p/k.xmp", Sidecar, nullptr, None, false, TPixelSource::None},
        {"/p/l.THM", Sidecar, nullptr, None, false, TPixelSource::None},
        {"/p/m.Mov", Video, nullptr, Container, false, TPixelSource::VideoFrame},
        {"/p/n.MP4", Video, nullptr, Container, false, TPixelSource::VideoFrame},
        {"/p/o.mkv", Video, nullptr, Container, false, TPixelSource::VideoFrame},
        {"/p/photo.2004.jpeg", Picture, "jpeg", JpegMarkers, true, TPixelSource::Qt},
        {".jpg", Picture, "jpeg", JpegMarkers, true, TPixelSource::Qt},  // a name that is all extension still has one
    };
    for (const Row& row : rows) {
        // A missing row ends the test here, since the checks below read through the pointer.
        const TMediaFormat* format = MediaFormatOf(QString::fromLatin1(row.path));
        ASSERT_NE(format, nullptr) << row.path;
        EXPECT_EQ(format->Kind, row.kind) << row.path;
        // EXPECT_STREQ takes two null pointers as equal and a null as different from an empty
        // string, so rows without a Qt name are compared as well.
        EXPECT_STREQ(format->QtFormat, row.qtFormat) << row.path;
        EXPECT_EQ(format->Exif, row.exif) << row.path;
        EXPECT_EQ(format->Rotatable, row.rotatable) << row.path;
        EXPECT_EQ(format->Pixels, row.pixels) << row.path;
        EXPECT_EQ(ExifLayoutOf(QString::fromLatin1(row.path)), row.exif) << row.path;
    }
}

TEST(MediaKinds, OnlyAWholeKnownExtensionHasARow)
{
    // The near misses: no dot, nothing after the dot, a dot only in a folder's name, a known
    // extension that is not the last, and ones a letter short or long.
    for (const char* path : {"notes.txt", "README", "trailing.", "/p.jpg/file", "a.jpg.bak", "a.jp", "a.jpgx",
                             "a.pn", "", "/p/dir/"}) {
        EXPECT_EQ(MediaFormatOf(QString::fromLatin1(path)), nullptr) << path;
        // None is also the answer for known files such as a .png, so only the null row above tells
        // an unknown extension.
        EXPECT_EQ(ExifLayoutOf(QString::fromLatin1(path)), None) << path;
    }
    // A raw file is a kind of its own and does not count as a Picture too.
    EXPECT_FALSE(IsMediaKind(u"a.nef", Picture));
    EXPECT_TRUE(IsMediaKind(u"a.nef", Raw));
}

// Each extension once, as the lookups expect it, and every row found again whatever the case.
TEST(MediaKinds, TheTableNamesEachExtensionOnce)
{
    QSet<QString> seen;
    for (const TMediaFormat& format : MediaFormats()) {
        const QString extension = QString::fromLatin1(format.Extension);
        EXPECT_EQ(extension, extension.toLower()) << format.Extension;
        EXPECT_FALSE(extension.isEmpty() || extension.contains(QLatin1Char('.'))) << format.Extension;
        EXPECT_FALSE(seen.contains(extension)) << format.Extension;
        seen.insert(extension);
        // Addresses are compared, not contents: the lookup must return the table's own row. With
        // an extension listed twice, one of the two rows would fail here.
        EXPECT_EQ(FindMediaFormat(extension.toUpper()), &format) << format.Extension;
        EXPECT_EQ(FindMediaFormat(extension), &format) << format.Extension;
    }
}

TEST(MediaKinds, PhotosLeadersAndTheFilesNeverRewritten)
{
    struct Row {
        const char* path;
        bool photo;       // an item of the project
        bool leads;       // its raw file and motion clip go with it
        // Why the file is never rewritten, or No.
        TNeverRewritten kept;
    };
    using enum TNeverRewritten;
    // Raw and Video here are those of TNeverRewritten, as the using in this block hides the media
    // kinds of the same names. The columns vary independently: .heic and .avif share Heif, but
    // only .heic leads a pair.
    const Row rows[] = {
        {"a.JPG", true, true, No},          {"a.jpeg", true, true, No},        {"a.jpe", true, false, No},
        {"a.png", true, false, No},         {"a.tif", true, false, No},        {"a.HEIC", true, true, Heif},
        {"a.heif", true, true, Heif},       {"a.HIF", true, true, Heif},       {"a.avif", true, false, Heif},
        {"a.webp", true, false, No},        {"a.jxl", true, false, No},        {"a.CR2", true, false, Raw},
        {"a.dng", true, false, Raw},        {"a.x3f", true, false, Raw},       {"a.MOV", true, false, Video},
        {"a.mp4", true, false, Video},      {"a.m2ts", true, false, Video},    {"a.xmp", false, false, No},
        {"a.THM", false, false, No},        {"a.aae", false, false, No},       {"a.txt", false, false, No},
        {"README", false, false, No},
    };
    for (const Row& row : rows) {
        const QString path = QString::fromLatin1(row.path);
        const TMediaFormat* format = MediaFormatOf(path);
        EXPECT_EQ(IsPhotoFile(path), row.photo) << row.path;
        // Unknown names such as a.txt have no row, and the null test turns that into false.
        EXPECT_EQ(format && IsPhotoKind(format->Kind), row.photo) << row.path;
        EXPECT_EQ(format && format->LeadsPair, row.leads) << row.path;
        EXPECT_EQ(NeverRewrittenOf(path), row.kept) << row.path;
        // What is never rewritten is never offered a rotation code either.
        if (row.kept != No) {
            EXPECT_FALSE(format->Rotatable) << row.path;
        }
    }
}
