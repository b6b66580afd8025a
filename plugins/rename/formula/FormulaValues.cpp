/*
 * Tells the kind of a formula value from the form of its string, and builds strings in those
 * forms. No state is kept, and the tests do not consult one another, so a caller decides which
 * kind is tried first.
 */
#include "plugins/rename/formula/FormulaValues.h"

#include "plugins/rename/formula/FormulaErrors.h"

#include <cmath>
#include <limits>

namespace FormulaValues {

bool IsNumber(const QString& value, double& number, const RegionalSettings& rs)
{
    return TryStrToFloat(value, number, rs);
}

bool IsInf(const QString& value) { return value == Inf; }

bool IsText(const QString& value) { return value.startsWith(u'"'); }

bool IsTruth(const QString& value)
{
    return value.compare(True, Qt::CaseInsensitive) == 0 || value.compare(False, Qt::CaseInsensitive) == 0;
}

bool IsTrue(const QString& value) { return value.compare(True, Qt::CaseInsensitive) == 0; }

bool IsDateTime(const QString& value, TDateTime& dateValue, const RegionalSettings& rs)
{
    return value.size() >= 8 && TryStrToDateTime(Content(value), dateValue, rs);
}

QString Content(const QString& value) { return value.size() < 2 ? QString() : value.mid(1, value.size() - 2); }

QString Quoted(const QString& content) { return u'"' + content + u'"'; }

QString Truth(bool value) { return value ? True : False; }

QString Number(double number, const RegionalSettings& rs) { return FloatToStrGeneral(number, rs); }

QString DateTime(TDateTime dateValue, const RegionalSettings& rs)
{
    // Far beyond the years 1..9999 (about 3 million days each way) a day count may not even
    // fit an integer: refused before any conversion.
    constexpr double Farthest = 1.0e7;
    // The negated "less than" also refuses a NaN, for which the comparison is false.
    if (!(std::fabs(dateValue) < Farthest))
        throw EIncompatibleTypesError();
    const QString text = DateTimeToStr(dateValue, rs);
    if (text.isEmpty())
        throw EIncompatibleTypesError();
    return text;
}

QString Concatenate(const QString& left, const QString& right)
{
    // "ab" and "cd" give "ab and cd", which join to "abcd"; the bound of 0 covers an empty left
    // value.
    return left.left(std::max<qsizetype>(left.size() - 1, 0)) + right.mid(1);
}

int ToInteger(const QString& value, const RegionalSettings& rs)
{
    double number = 0;
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. 2.5 fails the fraction test, 3000000000 the range test.
    if (!IsNumber(value, number, rs) || number != std::trunc(number)
        || number < double(std::numeric_limits<int>::min()) || number > double(std::numeric_limits<int>::max()))
        throw EIntegerConversionError(value);
    return int(number);
}

}  // namespace FormulaValues
