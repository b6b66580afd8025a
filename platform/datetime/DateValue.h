#pragma once
// The date value used throughout: days since 30 December 1899 00:00 as a double, the
// fraction being the time of day, in local time. 0 means "no date".

#include <QDateTime>

using TDateTime = double;

// The day the count starts from.
QDate DateValueEpoch();

// Local date and time to a date value (milliseconds kept as the fraction).
TDateTime DateTimeToValue(const QDateTime& dateTime);
// Date value to local date and time; 0 and non-finite values give an invalid QDateTime.
QDateTime ValueToDateTime(TDateTime value);
// Y-M-D h:m:s.z to a date value; false when any part is out of range.
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       TDateTime& value);
// The date part (whole days) and time part (fraction of a day) of a value.
TDateTime DatePart(TDateTime value);
TDateTime TimePart(TDateTime value);
// Splits a value into its fields; false for 0 or values outside the years 1..9999.
bool DecodeDateTime(TDateTime value, QDate& date, QTime& time);
