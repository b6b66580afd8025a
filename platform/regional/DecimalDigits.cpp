#include "platform/regional/DecimalDigits.h"

#include <cmath>

namespace regional_detail {

DecimalDigits DecimalDigits::FromDouble(double value)
{
    DecimalDigits d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    // "d.dddddddddddddde+XX": 15 significant digits and a decimal exponent.
    const QString sci = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = sci.indexOf(u'e');
    d.digits = sci.left(1) + sci.mid(2, e - 2);
    d.exponent = sci.mid(e + 1).toInt() + 1;
    while (d.digits.endsWith(u'0'))
        d.digits.chop(1);
    return d;
}

void DecimalDigits::RoundToDecimals(int count) { RoundAt(exponent + count); }

void DecimalDigits::RoundToSignificant(int count) { RoundAt(count); }

void DecimalDigits::RoundAt(int kept)
{
    if (kept >= digits.size())
        return;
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
    return QString(-exponent, u'0') + digits;
}

}  // namespace regional_detail
