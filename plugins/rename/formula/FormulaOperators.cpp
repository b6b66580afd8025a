/*
 * Computes one binary operator on two operand texts and returns the result as text, so it can be
 * an operand again. ApplyOperator picks the rule by operator code. The arithmetic codes first
 * classify both sides as Operand and then try number, infinity and date-time rules in an order
 * that differs per operator. Comparisons and logical operators work on the texts directly.
 */
#include "plugins/rename/formula/FormulaOperators.h"

#include "plugins/rename/formula/FormulaErrors.h"
#include "plugins/rename/formula/FormulaValues.h"

using namespace FormulaValues;

namespace {

// What the arithmetic rules need to know of one operand, worked out once.
struct Operand {
    // A reference, not a copy: an Operand must not outlive the text it was built from.
    const QString& text;
    bool number = false, dateTime = false, inf = false;
    double value = 0;  // the number, or the date value

    Operand(const QString& text, const RegionalSettings& rs) : text(text)
    {
        number = IsNumber(text, value, rs);
        inf = IsInf(text);
        // The date test also writes the value, so it runs only when the text is neither a number
        // nor infinity and cannot disturb a number already read.
        if (!number && !inf)
            dateTime = IsDateTime(text, value, rs);
    }
};

QString Add(const Operand& l, const Operand& r, const RegionalSettings& rs)
{
    if (l.number && r.number)
        return Number(l.value + r.value, rs);
    // Tested before dates and plain text, so infinity plus anything is infinity.
    if (l.inf || r.inf)
        return Inf;
    if ((l.dateTime || l.number) && (r.dateTime || r.number))  // at least one date-time
        return DateTime(l.value + r.value, rs);
    // The fallback for all other forms, so addition has no incompatible operands, unlike the three
    // functions below.
    return Concatenate(l.text, r.text);
}

QString Subtract(const Operand& l, const Operand& r, const RegionalSettings& rs)
{
    if (l.number && r.number)
        return Number(l.value - r.value, rs);
    // The result is written as a date-time even when both sides are dates.
    if ((l.dateTime || l.number) && (r.dateTime || r.number))
        return DateTime(l.value - r.value, rs);
    // Infinity minus infinity is 0, and infinity minus any other form stays infinity. Infinity on
    // the right alone reaches the error below.
    if (l.inf)
        return r.inf ? QStringLiteral("0") : Inf;
    throw EIncompatibleTypesError();
}

QString Multiply(const Operand& l, const Operand& r, const RegionalSettings& rs)
{
    if (l.number && r.number)
        return Number(l.value * r.value, rs);
    if (l.inf || r.inf)
        return Inf;
    throw EIncompatibleTypesError();
}

QString Divide(const Operand& l, const Operand& r, const RegionalSettings& rs)
{
    if (l.number && r.number) {
        // Only a number divided by zero raises this; infinity divided by 0 gives infinity further
        // down.
        if (r.value == 0)
            throw EDivisionByZeroError();
        return Number(l.value / r.value, rs);
    }
    // Must precede the two single tests, or infinity divided by infinity would give 0.
    if (l.inf && r.inf)
        return QStringLiteral("1");
    if (r.inf)
        return QStringLiteral("0");
    if (l.inf)
        return Inf;
    throw EIncompatibleTypesError();
}

// "<" and ">": numbers by value, anything else by character codes.
int Compare(const QString& left, const QString& right, const RegionalSettings& rs)
{
    double l = 0, r = 0;
    // Both sides must be numbers to compare by value: 10 is then greater than 9. If either is not,
    // the texts are compared, and 10 sorts before 9 because 1 comes before 9.
    if (IsNumber(left, l, rs) && IsNumber(right, r, rs))
        return l < r ? -1 : (l > r ? 1 : 0);
    return left.compare(right, Qt::CaseSensitive);
}

QString Logical(QChar op, const QString& left, const QString& right)
{
    // Both sides are checked before either is used, so a false left side does not excuse a right
    // side that is no truth value.
    if (!IsTruth(left) || !IsTruth(right))
        throw EIncompatibleTypesError();
    const bool l = IsTrue(left), r = IsTrue(right);
    if (op == u'@')
        return Truth(l && r);
    if (op == u'#')
        return Truth(l || r);
    // Exclusive or, reached by any code other than "@" and "#". A new operator therefore needs its
    // own case in ApplyOperator, whose default leads here.
    return Truth(l != r);
}

}  // namespace

QString ApplyOperator(QChar op, const QString& left, const QString& right, const RegionalSettings& rs)
{
    switch (op.unicode()) {
    case u'+':
        return Add(Operand(left, rs), Operand(right, rs), rs);
    case u'-':
        return Subtract(Operand(left, rs), Operand(right, rs), rs);
    case u'*':
        return Multiply(Operand(left, rs), Operand(right, rs), rs);
    case u'/':
        return Divide(Operand(left, rs), Operand(right, rs), rs);
    case u'=':
        // Equality compares the exact texts without converting numbers, so 2.0 and 2 are not
        // equal.
        return Truth(left == right);
    case u'!':
        return Truth(left != right);
    case u'<':
        return Truth(Compare(left, right, rs) < 0);
    case u'>':
        return Truth(Compare(left, right, rs) > 0);
    default:
        return Logical(op, left, right);
    }
}
