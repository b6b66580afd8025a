/*
 * Converts a double to a digit string and a decimal exponent once, then rounds and splits that
 * string, so no binary error enters later.
 */
#include "platform/regional/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace regional_detail {

DecimalDigits DecimalDigits::FromDouble(double value)
{
    DecimalDigits d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    // "d.dddddddddddddde+XX": 15 significant digits and a decimal exponent.
    char sci[32];
    char* const end = std::to_chars(sci, sci + sizeof sci - 1, std::fabs(value), std::chars_format::scientific, 14).ptr;
    *end = '\0';  // to_chars does not terminate, and atoi below reads up to a terminator
    const char* e = std::find(static_cast<const char*>(sci), static_cast<const char*>(end), 'e');
    // 123.45 prints as "1.23450000000000e+02": the digits become "12345" and the exponent 2 + 1 =
    // 3, as 0.12345 * 10^3.
    d.digits = QString(QLatin1Char(sci[0])) + QLatin1StringView(sci + 2, e);
    d.exponent = std::atoi(e + 1) + 1;
    while (d.digits.endsWith(u'0'))
        d.digits.chop(1);
    return d;
}

// Exponent counts the digits before the point: 2.675 to 2 decimals keeps 1 + 2 = 3 digits.
void DecimalDigits::RoundToDecimals(int count) { RoundAt(exponent + count); }

void DecimalDigits::RoundToSignificant(int count) { RoundAt(count); }

void DecimalDigits::RoundAt(int kept)
{
    if (kept >= digits.size())
        return;
    // The first digit lies beyond the rounding place: 0.004 to one decimal is zero. At exactly 0
    // it can still round up, as 0.05 does to 0.1.
    if (kept < 0) {
        digits.clear();
        return;
    }
    const bool up = digits.at(kept) >= u'5';
    digits.truncate(kept);
    if (up) {
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits.at(i) == u'9') {
            digits[i] = u'0';
            --i;
        }
        // The carry ran through every kept digit: 9.99 to one decimal becomes 10.
        if (i < 0) {
            digits.prepend(u'1');
            ++exponent;
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
        }
    }
    while (digits.endsWith(u'0'))
        digits.chop(1);
}

QString DecimalDigits::IntegerDigits() const
{
    if (IsZero() || exponent <= 0)
        return {};
    return digits.left(exponent).leftJustified(exponent, u'0');
}

QString DecimalDigits::FractionDigits() const
{
    if (IsZero())
        return {};
    if (exponent >= 0)
        return digits.mid(exponent);
    // 0.0025 is "25" with exponent -2, giving "0025".
    return QString(-exponent, u'0') + digits;
}

}  // namespace regional_detail
