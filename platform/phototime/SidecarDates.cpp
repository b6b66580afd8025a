/*
 * Finds a JSON file beside a photo and converts the capture time in it to a local date value.
 * SidecarNames builds the candidate paths and SidecarDate tries them in that order. A name that
 * cannot be opened is skipped, but the first file that opens settles the answer, even with 0.
 */
#include "platform/phototime/SidecarDates.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

namespace {

// The largest sidecar read: Takeout's are a few hundred bytes; anything this large is no
// sidecar and is not read into memory.
constexpr qint64 LargestSidecar = 1 << 20;

}  // namespace

QStringList SidecarNames(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.path() + QLatin1Char('/');
    QStringList names = {path + QStringLiteral(".json"), path + QStringLiteral(".supplemental-metadata.json"),
                         folder + info.completeBaseName() + QStringLiteral(".json")};
    // "IMG_1(2)" splits into "IMG_1" and "(2)", and the suffix goes between them. The first group
    // is greedy, so "a(1)(2)" gives up only its last number.
    static const QRegularExpression copy(QStringLiteral(R"(^(.*)(\(\d+\))$)"));
    if (const QRegularExpressionMatch match = copy.match(info.completeBaseName()); match.hasMatch())
        names.append(folder + match.captured(1) + QLatin1Char('.') + info.suffix() + match.captured(2)
                     + QStringLiteral(".json"));
    return names;
}

TDateTime SidecarDate(const QString& path)
{
    for (const QString& name : SidecarNames(path)) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (file.size() > LargestSidecar)
            return 0;
        // Broken JSON or a missing key yields empty objects down the chain and at last an
        // undefined value, which is neither number nor string and so ends as 0.
        const QJsonValue stamp = QJsonDocument::fromJson(file.readAll())
                                     .object()
                                     .value(QStringLiteral("photoTakenTime"))
                                     .toObject()
                                     .value(QStringLiteral("timestamp"));
        // A number is accepted as it is; for a string, toLongLong overwrites this with its own
        // verdict.
        bool ok = stamp.isDouble();
        const qint64 seconds = stamp.isString() ? stamp.toString().toLongLong(&ok) : qint64(stamp.toDouble());
        if (!ok || seconds <= 0)
            return 0;
        return DateTimeToValue(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toLocalTime());
    }
    return 0;
}
