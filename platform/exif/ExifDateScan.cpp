#include "platform/exif/ExifDateScan.h"

#include "platform/exif/ExifBlock.h"
#include "platform/exif/JpegSegments.h"
#include "platform/exif/TiffStructure.h"
#include "platform/media/MediaKinds.h"


namespace {

// Looks Tag up in one directory and adds its text under Name; false when the walk cannot go on.
bool Collect(const TiffStructure& tiff, quint32 directory, quint16 tag, const QString& name,
             QHash<QString, QString>& texts)
{
    const std::optional<qsizetype> entry = tiff.FindEntry(directory, tag);
    if (!entry)
        return false;
    // A negative entry means the tag is absent, which is no failure. A name already found is left
    // alone: DateTimeOriginal from the main directory beats the one in the EXIF directory.
    if (*entry < 0 || texts.contains(name))
        return true;
    const std::optional<QString> text = tiff.Text(*entry);
    if (text)
        texts.insert(name, *text);
    return text.has_value();
}

}  // namespace

std::optional<QHash<QString, QString>> ScanJpegExifDates(const QString& path)
{
    if (ExifLayoutOf(path) != TExifLayout::JpegMarkers)
        return std::nullopt;
    const std::optional<QByteArray> head = ReadJpegHead(path);
    if (!head)
        return std::nullopt;
    const TiffStructure tiff(ExifPayload(*head));
    const std::optional<quint32> ifd0 = tiff.Directory(TiffDirectory::Image);
    if (!ifd0)
        return std::nullopt;

    // The names these tags carry in the tag list, where the main image's come first.
    QHash<QString, QString> texts;
    const QString original = QStringLiteral("DateTimeOriginal");
    if (!Collect(tiff, *ifd0, TiffTag::DateTime, QStringLiteral("DateTime"), texts)
        || !Collect(tiff, *ifd0, TiffTag::DateTimeOriginal, original, texts))
        return std::nullopt;
    if (tiff.Entry(TiffDirectory::Image, TiffTag::ExifIfd)) {
        const std::optional<quint32> exifIfd = tiff.Directory(TiffDirectory::Photo);
        if (!exifIfd || !Collect(tiff, *exifIfd, TiffTag::DateTimeOriginal, original, texts)
            || !Collect(tiff, *exifIfd, TiffTag::DateTimeDigitized, QStringLiteral("DateTimeDigitized"), texts))
            return std::nullopt;
        // A burst's order and the photo's time zone; a broken one only loses them.
        Collect(tiff, *exifIfd, TiffTag::SubSecTimeOriginal, QStringLiteral("SubSecTimeOriginal"), texts);
        Collect(tiff, *exifIfd, TiffTag::OffsetTimeOriginal, QStringLiteral("OffsetTimeOriginal"), texts);
    }
    if (!texts.contains(original) && !texts.contains(QStringLiteral("DateTimeDigitized"))
        && !texts.contains(QStringLiteral("DateTime")))
        return std::nullopt;
    return texts;
}
