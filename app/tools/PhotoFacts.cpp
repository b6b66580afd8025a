#include "app/tools/PhotoFacts.h"

#include "platform/exif/ExifBlock.h"
#include "platform/exif/ExifDate.h"
#include "platform/exif/ExifDateScan.h"
#include "platform/media/MediaKinds.h"

#include <QFileInfo>

namespace {

// 1 January 1980 00:00:00, the date value of a lost creation time.
constexpr TDateTime LostCreationTime = 29221;

}  // namespace

QString PictureMask()
{
    QStringList entries;
    for (const TMediaFormat& format : MediaFormats())
        if (IsPhotoKind(format.Kind))
            entries.append(QStringLiteral("*.") + QLatin1String(format.Extension));
    return entries.join(QLatin1Char(';'));
}

TDateTime FileTimeToLocalDate(const QDateTime& fileTime) { return DateTimeToValue(fileTime); }

TDateTime FileDateOf(const QDateTime& created, const QDateTime& lastWritten)
{
    const TDateTime date = FileTimeToLocalDate(created);
    return date == LostCreationTime ? FileTimeToLocalDate(lastWritten) : date;
}

TDateTime GetPhotoDate(const QString& path)
{
    // The original date first: DateTime is rewritten by every editor that saves the file.
    const QString dateTags[] = {QStringLiteral("DateTimeOriginal"), QStringLiteral("DateTimeDigitized"),
                                QStringLiteral("DateTime")};
    // The quick walk answers for nearly every camera JPEG; the full reader settles the rest.
    if (const std::optional<QHash<QString, QString>> dates = ScanJpegExifDates(path)) {
        for (const QString& tag : dateTags)
            if (dates->contains(tag))
                return ExifDateToValue(dates->value(tag));
    }
    const ExifBlock exif = ReadExif(path);
    if (exif.HasExif()) {
        for (const QString& tag : dateTags)
            if (exif.Has(tag))
                return ExifDateToValue(exif.Value(tag));
        return 0;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    // Not every file system records a birth time; the last write stands in for it there.
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    return FileDateOf(created, info.lastModified());
}

qint64 GetPhotoSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

bool IsImageFile(const QString& path) { return IsPhotoFile(path); }
