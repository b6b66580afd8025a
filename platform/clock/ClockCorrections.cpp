/*
 * Finds the correction that fits a photo's camera, shifts the photo's date by it, and parses
 * offsets typed as text. Set replaces or removes an entry in place while Add appends without
 * comparing, and Find searches from the end, so the order of the list decides which match wins.
 * Apply hands the date back unchanged when it is zero, has no match or makes no valid moment.
 */
#include "platform/clock/ClockCorrections.h"

#include <QTimeZone>
#include <algorithm>

namespace {

bool SameText(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

}  // namespace

bool TClockCorrection::Matches(const TCameraId& camera) const
{
    // Without a name, make, model and serial must all be equal, letter case included.
    if (Name.trimmed().isEmpty())
        return Camera == camera;
    if (camera.IsEmpty())
        return false;
    return SameText(Name, camera.Model) || SameText(Name, camera.Make + QLatin1Char(' ') + camera.Model)
        || (!camera.Serial.isEmpty() && SameText(Name, camera.Serial));
}

bool TClockCorrection::SameCamera(const TClockCorrection& other) const
{
    return Name.trimmed().isEmpty() ? other.Name.trimmed().isEmpty() && Camera == other.Camera : SameText(Name, other.Name);
}

const TClockCorrection* TClockCorrections::Find(const TCameraId& camera) const
{
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it)
        if (it->Matches(camera))
            return &*it;
    return nullptr;
}

void TClockCorrections::Add(const TClockCorrection& correction) { m_items.append(correction); }

void TClockCorrections::Set(const TClockCorrection& correction)
{
    const bool nothing = correction.Offset == 0 && correction.TimeZone.isEmpty();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].SameCamera(correction)) {
            if (nothing)
                m_items.removeAt(i);
            else
                m_items[i] = correction;
            return;
        }
    }
    if (!nothing)
        m_items.append(correction);
}

TDateTime TClockCorrections::Apply(TDateTime date, const TCameraId& camera) const
{
    const TClockCorrection* correction = date == 0 ? nullptr : Find(camera);
    if (!correction)
        return date;
    QDateTime moment = ValueToDateTime(date);
    if (!moment.isValid())
        return date;
    // The clock's reading is kept but taken as a time in that zone, then converted: 12:00 on a
    // clock set to UTC becomes 14:00 where local time is two hours ahead. An unknown zone id skips
    // this step, and the offset still applies.
    if (const QTimeZone zone(correction->TimeZone.toUtf8()); !correction->TimeZone.isEmpty() && zone.isValid())
        moment = QDateTime(moment.date(), moment.time(), zone).toLocalTime();
    return DateTimeToValue(moment.addSecs(correction->Offset));
}

TDateTime TClockCorrections::Apply(TDateTime date, const QString& path) const
{
    if (IsEmpty() || date == 0)
        return date;
    return Apply(date, ReadCameraId(path));
}

std::optional<qint64> ParseClockOffset(QStringView text)
{
    text = text.trimmed();
    const QStringView digits = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    // Only ASCII digits may follow the one optional sign, so "+-5" and "1 000" give nothing.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(seconds) : std::nullopt;
}
