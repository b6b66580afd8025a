/*
 * Builds a camera's identity from the EXIF of its photo, and the label that shows it to a user.
 */
#include "platform/clock/CameraId.h"

#include "platform/exif/ExifBlock.h"

QString TCameraId::Label() const
{
    QString label = Model;
    if (!Make.isEmpty() && !Model.startsWith(Make, Qt::CaseInsensitive))
        label = Model.isEmpty() ? Make : Make + QLatin1Char(' ') + Model;
    // With neither make nor model the serial stands alone, so "123" gives "#123" with no blank in
    // front.
    if (!Serial.isEmpty())
        label += (label.isEmpty() ? QStringLiteral("#") : QStringLiteral(" #")) + Serial;
    return label;
}

TCameraId ReadCameraId(const QString& path) { return CameraIdOf(ReadExif(path)); }

TCameraId CameraIdOf(const ExifBlock& exif)
{
    if (!exif.HasExif())
        return {};
    // Cameras pad these ASCII fields with blanks.
    return {exif.Value(QStringLiteral("Make")).trimmed(), exif.Value(QStringLiteral("Model")).trimmed(),
            exif.Value(QStringLiteral("BodySerialNumber")).trimmed()};
}
