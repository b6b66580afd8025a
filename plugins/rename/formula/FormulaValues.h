#pragma once
// The forms a formula value can take. Every value is a string; its form decides how the
// operators and functions treat it: number, quoted text, truth value, date-time, infinity.

#include "platform/regional/Pictures.h"

#include <QString>

namespace FormulaValues {

inline const QString Inf = QStringLiteral("INF");
inline const QString True = QStringLiteral("TRUE");
inline const QString False = QStringLiteral("FALSE");

bool IsNumber(const QString& value, double& number, const RegionalSettings& rs);
bool IsInf(const QString& value);
bool IsText(const QString& value);  // begins with a double quote
bool IsTruth(const QString& value); // TRUE or FALSE in any case
bool IsTrue(const QString& value);
// A value of at least 8 characters whose inner part (first and last characters dropped)
// reads as a date, a date and a time, or a time.
bool IsDateTime(const QString& value, TDateTime& dateValue, const RegionalSettings& rs);

// The value without its first and last characters (the quotes of a text).
QString Content(const QString& value);
QString Quoted(const QString& content);
QString Truth(bool value);
QString Number(double number, const RegionalSettings& rs);
// A date-time result; one that falls outside the years 1..9999 cannot be written and is
// refused as incompatible types.
QString DateTime(TDateTime dateValue, const RegionalSettings& rs);
// Left then right with the two characters at the seam dropped: two texts become one text.
QString Concatenate(const QString& left, const QString& right);
// A count, position or start: a number without fraction within the integer range.
int ToInteger(const QString& value, const RegionalSettings& rs);

}  // namespace FormulaValues
