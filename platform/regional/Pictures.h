#pragma once
// Delphi-style formatting and reading of numbers and date values under given regional
// settings. Date values are TDateTime (days since 30 December 1899, fraction = time).

#include "platform/datetime/DateValue.h"
#include "platform/regional/RegionalSettings.h"

// Number pictures: 0 (digit, zero-filled), # (optional digit), . (decimal separator),
// , (thousands grouping), E+ E- e+ e- (exponent), ; (positive;negative;zero sections),
// text between single or double quotes copied. An empty picture gives the general format.
QString FormatFloat(const QString& picture, double value, const RegionalSettings& rs);

// Date-time pictures (letters in any case): c, d dd ddd dddd ddddd dddddd, m mm mmm mmmm
// (minutes right after an hour letter), yy yyyy (three or more y give four digits), h hh,
// n nn, s ss, z zzz, t tt, am/pm a/p ampm (12-hour clock), / and : for the regional
// separators, text between single or double quotes copied. An empty picture reads as "c".
// A value outside the years 1..9999 gives the empty text.
QString FormatDateTime(const QString& picture, TDateTime dateValue, const RegionalSettings& rs);

// General format with 15 significant digits: no thousands separator, no trailing zeros,
// scientific notation only below 0.00001 or beyond 15 integer digits ("1,5E-6", "1E20").
QString FloatToStrGeneral(double value, const RegionalSettings& rs);

// A whole text as a number: optional sign, digits with at most one decimal separator,
// optional exponent. No blanks, no thousands separators; "INF" is no number.
bool TryStrToFloat(const QString& text, double& value, const RegionalSettings& rs);

// A whole text as a date value: a date in the order and with the separator of the short
// date format (the year may be left out), optionally followed by blanks and a time, or a
// time alone (hours, optional minutes, seconds and milliseconds, optional AM/PM marker);
// a time alone lies on day 0.
bool TryStrToDateTime(const QString& text, TDateTime& value, const RegionalSettings& rs);

// The date-time text of a value: short date, one blank, long time (the time always shown).
QString DateTimeToStr(TDateTime value, const RegionalSettings& rs);
