#pragma once
// A finite double as decimal digits, rounded the way the number pictures round: the value is
// first taken to 15 significant digits, then rounded half away from zero at the wanted place,
// so 2.675 gives 2.68 as the user expects rather than the binary 2.67.

#include <QString>

namespace regional_detail {

struct DecimalDigits {
    bool negative = false;
    QString digits;    // significant digits without leading or trailing zeros; empty for zero
    int exponent = 0;  // value = 0.<digits> * 10^exponent

    static DecimalDigits FromDouble(double value);  // 15 significant digits
    bool IsZero() const { return digits.isEmpty(); }
    // Keeps Count digits after the decimal point.
    void RoundToDecimals(int count);
    // Keeps Count significant digits.
    void RoundToSignificant(int count);
    // The digits of the integer part ("" for a value below 1) and of the fraction.
    QString IntegerDigits() const;
    QString FractionDigits() const;

private:
    void RoundAt(int kept);
};

}  // namespace regional_detail
