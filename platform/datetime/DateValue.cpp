#include "platform/datetime/DateValue.h"

#include <cmath>

namespace {
constexpr double MsPerDay = 86400000.0;
}

QDate DateValueEpoch() { return QDate(1899, 12, 30); }

TDateTime DateTimeToValue(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const QDateTime local = dateTime.toLocalTime();
    const double days = double(DateValueEpoch().daysTo(local.date()));
    const double fraction = double(local.time().msecsSinceStartOfDay()) / MsPerDay;
    // Before the epoch the fraction counts away from zero, as the date value always did.
    return days >= 0 ? days + fraction : days - fraction;
}

bool DecodeDateTime(TDateTime value, QDate& date, QTime& time)
{
    // Beyond about 3 million days each way no year 1..9999 is left, and a far value would not
    // fit the whole-day count.
    if (value == 0 || !(std::fabs(value) < 1.0e7))
        return false;
    const double days = std::trunc(value);
    long long ms = std::llround(std::fabs(value - days) * MsPerDay);
    qint64 whole = qint64(days);
    if (ms >= qint64(MsPerDay)) {  // rounding reached the next day
        ms -= qint64(MsPerDay);
        whole += value >= 0 ? 1 : -1;
    }
    date = DateValueEpoch().addDays(whole);
    time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

QDateTime ValueToDateTime(TDateTime value)
{
    QDate date;
    QTime time;
    if (!DecodeDateTime(value, date, time))
        return {};
    return QDateTime(date, time);
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       TDateTime& value)
{
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1 || year > 9999 || !QTime::isValid(hour, minute, second, msec))
        return false;
    const double days = double(DateValueEpoch().daysTo(date));
    const double fraction = double(QTime(hour, minute, second, msec).msecsSinceStartOfDay()) / MsPerDay;
    value = days >= 0 ? days + fraction : days - fraction;
    return true;
}

TDateTime DatePart(TDateTime value) { return std::trunc(value); }
TDateTime TimePart(TDateTime value) { return std::fabs(value - std::trunc(value)); }
