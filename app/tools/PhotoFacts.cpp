/*
 * Answers questions about a photo file by handing them to the platform's media table, photo time
 * reader and file information, keeping no state between calls.
 */
#include "app/tools/PhotoFacts.h"

#include "platform/media/MediaKinds.h"

#include <QFileInfo>

QString PictureMask()
{
    QStringList entries;
    for (const TMediaFormat& format : MediaFormats())
        if (IsPhotoKind(format.Kind))
            entries.append(QStringLiteral("*.") + QLatin1String(format.Extension));
    return entries.join(QLatin1Char(';'));
}

TPhotoTime GetPhotoTime(const QString& path) { return ReadPhotoTime(path); }

// Goes through GetPhotoTime so that a change made there reaches this too.
TDateTime GetPhotoDate(const QString& path) { return GetPhotoTime(path).date; }

qint64 GetPhotoSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

bool IsImageFile(const QString& path) { return IsPhotoFile(path); }
