#include "platform/phototime/PhotoTime.h"

#include "platform/containers/VideoFacts.h"
#include "platform/exif/ExifBlock.h"
#include "platform/exif/ExifDate.h"
#include "platform/exif/ExifDateScan.h"
#include "platform/exif/XmpDates.h"
#include "platform/media/MediaKinds.h"
#include "platform/phototime/NameDates.h"
#include "platform/phototime/SidecarDates.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// 1 January 1980 00:00:00, the date value of a lost creation time.
constexpr TDateTime LostCreationTime = 29221;
constexpr double MillisecondsPerDay = 86400000.0;

// Makers whose clips carry the camera's local clock in the QuickTime creation time: GoPro's
// cameras have no time zone setting and write their clock as it stands.
const char* const LocalTimeMakers[] = {"GoPro"};

const QList<const char*> XmpDateKeys = {"Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated",
                                        "Xmp.xmp.CreateDate"};
// A raw file's own capture time, where Exiv2 finds it outside the main directories: the
// sensor's sub-image and the maker notes' preview directories.
const char* const RawDateKeys[] = {
    "Exif.SubImage1.DateTimeOriginal", "Exif.SubImage2.DateTimeOriginal", "Exif.SubImage3.DateTimeOriginal",
    "Exif.NikonPreview.DateTimeOriginal", "Exif.SamsungPreview.DateTimeOriginal",
};

// "25" (hundredths) as milliseconds: the first three digits, padded.
int SubSecondMilliseconds(const QString& digits)
{
    QString ms = digits.trimmed().left(3);
    for (QChar c : ms)
        if (!c.isDigit() || c.unicode() > '9')
            return 0;
    while (ms.size() < 3)
        ms.append(QLatin1Char('0'));
    return ms.toInt();
}

TPhotoTime Dated(TDateTime date, TDateSource source, const QString& subSec = {}, const QString& offset = {})
{
    const QString digits = subSec.trimmed();
    return {date + SubSecondMilliseconds(digits) / MillisecondsPerDay, source, digits, offset.trimmed()};
}

// An EXIF date tag's source when its text is a moment, with the original's sub-seconds.
std::optional<TPhotoTime> FromExifTexts(const QString& original, const QString& digitized, const QString& subSec,
                                        const QString& offset)
{
    if (const TDateTime date = ExifDateToValue(original))
        return Dated(date, TDateSource::DateTimeOriginal, subSec, offset);
    if (const TDateTime date = ExifDateToValue(digitized))
        return Dated(date, TDateSource::DateTimeDigitized);
    return std::nullopt;
}

// An XMP date: "YYYY-MM-DDThh:mm[:ss[.s+]][Z|+hh:mm]", the wall-clock time as written.
std::optional<TPhotoTime> FromXmpText(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d)(?::(\d\d)(?:\.(\d+))?)?(Z|[+-]\d\d:\d\d)?$)"));
    const QRegularExpressionMatch match = iso.match(text);
    TDateTime date = 0;
    if (!match.hasMatch()
        || !TryEncodeDateTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                              match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), 0,
                              date))
        return std::nullopt;
    const QString zone = match.captured(8);
    return Dated(date, TDateSource::Xmp, match.captured(7), zone == QLatin1String("Z") ? QStringLiteral("+00:00") : zone);
}

std::optional<TPhotoTime> FromContainer(const QString& path, const QString& exifMake)
{
    const std::optional<TVideoFacts> video = ReadVideoFacts(path);
    if (!video || !video->created.isValid())
        return std::nullopt;
    const bool local = WritesLocalContainerTime(video->maker) || WritesLocalContainerTime(exifMake);
    // Written in UTC: shown as the local time of this computer, like every other date.
    const QDateTime moment = local ? QDateTime(video->created.date(), video->created.time()) : video->created.toLocalTime();
    return TPhotoTime{DateTimeToValue(moment), TDateSource::Container, {}, {}};
}

TPhotoTime FromFileTimes(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // Not every file system records a birth time; the last write stands in for it there.
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    return {FileDateOf(created, info.lastModified()), TDateSource::FileTime, {}, {}};
}

std::optional<TPhotoTime> FromScan(const std::optional<QHash<QString, QString>>& scanned)
{
    if (!scanned)
        return std::nullopt;
    return FromExifTexts(scanned->value(QStringLiteral("DateTimeOriginal")),
                         scanned->value(QStringLiteral("DateTimeDigitized")),
                         scanned->value(QStringLiteral("SubSecTimeOriginal")),
                         scanned->value(QStringLiteral("OffsetTimeOriginal")));
}

}  // namespace

bool WritesLocalContainerTime(const QString& maker)
{
    for (const char* known : LocalTimeMakers)
        if (maker.startsWith(QLatin1StringView(known), Qt::CaseInsensitive))
            return true;
    return false;
}

TDateTime FileTimeToLocalDate(const QDateTime& fileTime) { return DateTimeToValue(fileTime); }

TDateTime FileDateOf(const QDateTime& created, const QDateTime& lastWritten)
{
    const TDateTime date = FileTimeToLocalDate(created);
    return date == LostCreationTime ? FileTimeToLocalDate(lastWritten) : date;
}


std::optional<TPhotoTime> QuickPhotoTime(const QString& path) { return FromScan(ScanJpegExifDates(path)); }

TPhotoTime ReadPhotoTime(const QString& path)
{
    // The quick walk answers for nearly every camera JPEG.
    const std::optional<QHash<QString, QString>> scanned = ScanJpegExifDates(path);
    if (std::optional<TPhotoTime> time = FromScan(scanned))
        return *time;

    const TMediaFormat* format = MediaFormatOf(path);
    const TExifLayout layout = format ? format->Exif : TExifLayout::None;
    // A quick walk that answered has nothing more to give from the EXIF block.
    const ExifBlock exif = scanned || layout == TExifLayout::Container ? ExifBlock() : ReadExif(path);
    if (std::optional<TPhotoTime> time = FromExifTexts(exif.KeyValue("Exif.Photo.DateTimeOriginal"),
                                                       exif.KeyValue("Exif.Photo.DateTimeDigitized"),
                                                       exif.KeyValue("Exif.Photo.SubSecTimeOriginal"),
                                                       exif.KeyValue("Exif.Photo.OffsetTimeOriginal")))
        return *time;
    // TIFF/EP's place for the original date, in the main directory (DNG, NEF, scanners).
    if (const TDateTime date = ExifDateToValue(exif.KeyValue("Exif.Image.DateTimeOriginal")))
        return Dated(date, TDateSource::DateTimeOriginal);

    for (const TXmpDate& xmp : ReadXmpDates(path, XmpDateKeys))
        if (std::optional<TPhotoTime> time = FromXmpText(xmp.text))
            return *time;
    if (format && format->Kind == TMediaKind::Raw)
        for (const char* key : RawDateKeys)
            if (const TDateTime date = ExifDateToValue(exif.KeyValue(key)))
                return Dated(date, TDateSource::RawHeader);
    if (layout == TExifLayout::Container || (format && format->Pixels == TPixelSource::Heif))
        if (std::optional<TPhotoTime> time = FromContainer(path, exif.KeyValue("Exif.Image.Make")))
            return *time;
    if (const TDateTime date = FileNameDate(path))
        return Dated(date, TDateSource::FileName);
    if (const TDateTime date = SidecarDate(path))
        return Dated(date, TDateSource::Sidecar);
    const QString lastEdit = scanned ? scanned->value(QStringLiteral("DateTime")) : exif.KeyValue("Exif.Image.DateTime");
    if (const TDateTime date = ExifDateToValue(lastEdit))
        return Dated(date, TDateSource::DateTime);
    return FromFileTimes(path);
}
