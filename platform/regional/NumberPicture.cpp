/*
 * Writes numbers by pictures such as "#,##0.00" and reads them back from text. FormatFloat cuts
 * the picture into sections and picks one by the value's sign or by its being zero. SectionLayout
 * then counts that section's places, RoundForSection rounds the value to them, and SectionWriter
 * walks the section again to fill in the digits. Both walks must treat quotes, points and
 * exponents alike, or the digits would not fit the places counted.
 */
#include "platform/regional/DecimalDigits.h"
#include "platform/regional/Pictures.h"

#include <charconv>
#include <cmath>
#include <string>

using regional_detail::DecimalDigits;

namespace {

bool IsQuote(QChar ch) { return ch == u'"' || ch == u'\''; }

bool IsExponentAt(const QString& s, qsizetype i)
{
    // An "E" without a sign after it is ordinary text.
    return (s.at(i) == u'E' || s.at(i) == u'e') && i + 1 < s.size()
           && (s.at(i + 1) == u'+' || s.at(i + 1) == u'-');
}

// Cuts a picture into its sections at the ";" outside quotes.
QStringList Sections(const QString& picture)
{
    // There is at least one section, even for an empty picture. Quotes stay in the sections,
    // because the later walks need them to tell literals from places.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar ch : picture) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (IsQuote(ch)) {
            quote = ch;
        } else if (ch == u';') {
            sections << QString();
            continue;
        }
        sections.last() += ch;
    }
    return sections;
}

// What one section asks for: the digit places around its decimal point, grouping, exponent.
struct SectionLayout {
    int integerPlaces = 0;   // "0" and "#" before the point
    int minInteger = 0;      // places from the first integer "0" to the point
    int minFraction = 0;     // places after the point up to the last "0"
    int maxFraction = 0;     // all places after the point
    // A comma anywhere in the section outside quotes turns grouping on; where it stands does not
    // matter.
    bool grouping = false;
    bool scientific = false;
    // The least number of exponent digits; a longer exponent is written in full.
    int exponentDigits = 0;

    explicit SectionLayout(const QString& section)
    {
        bool afterPoint = false;
        // For "#,##0.00#" the first "0" follows three places, which gives integerPlaces 4,
        // minInteger 1, minFraction 2 and maxFraction 3.
        int firstZero = -1;
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar ch = section.at(i);
            if (IsQuote(ch)) {
                const qsizetype end = section.indexOf(ch, i + 1);
                i = end < 0 ? section.size() : end;
            } else if (IsExponentAt(section, i) && !scientific) {
                scientific = true;
                for (i += 2; i < section.size() && section.at(i) == u'0'; ++i)
                    ++exponentDigits;
                // Steps back onto the last character used, since the loop moves on by one.
                --i;
            } else if (ch == u'0' || ch == u'#') {
                if (afterPoint) {
                    ++maxFraction;
                    if (ch == u'0')
                        minFraction = maxFraction;
                } else {
                    if (ch == u'0' && firstZero < 0)
                        firstZero = integerPlaces;
                    ++integerPlaces;
                }
            } else if (ch == u'.') {
                afterPoint = true;
            } else if (ch == u',') {
                grouping = true;
            }
        }
        // Every place from the first "0" on is filled, "#" included: "0#" shows 5 as "05".
        minInteger = firstZero < 0 ? 0 : integerPlaces - firstZero;
    }
};

// Writes Digits into the places of Section; the caller has rounded them to the layout.
class SectionWriter {
public:
    SectionWriter(const SectionLayout& layout, const RegionalSettings& rs) : layout(layout), rs(rs) {}

    QString Write(const QString& section, const DecimalDigits& digits, int exponent)
    {
        // A value below 1 has no integer digits, so 0.5 gives "0.5" by "0.0" but ".5" by "#.0".
        integer = digits.IntegerDigits().rightJustified(layout.minInteger, u'0');
        fraction = digits.FractionDigits().leftJustified(layout.minFraction, u'0');
        QString out;
        int integerSeen = 0;
        int fractionSeen = 0;
        bool afterPoint = false;
        bool exponentDone = false;
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar ch = section.at(i);
            if (IsQuote(ch)) {
                const qsizetype end = section.indexOf(ch, i + 1);
                out += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
                i = end < 0 ? section.size() : end;
            } else if (IsExponentAt(section, i) && !exponentDone) {
                exponentDone = true;
                out += ch;
                // A negative exponent shows its minus in either form, a plus appears for "E+"
                // alone: 3 gives "E+03" by "E+00" and "E03" by "E-00".
                if (exponent < 0)
                    out += u'-';
                else if (section.at(i + 1) == u'+')
                    out += u'+';
                out += QString::number(std::abs(exponent)).rightJustified(layout.exponentDigits, u'0');
                for (i += 2; i < section.size() && section.at(i) == u'0'; ++i) {}
                --i;
            } else if (ch == u'0' || ch == u'#') {
                if (afterPoint) {
                    if (fractionSeen < fraction.size())
                        out += fraction.at(fractionSeen);
                    ++fractionSeen;
                } else {
                    // Places count leftwards from the units, which are place 0. For 1234 by "#0"
                    // the first mark is place 1: the digits at places 3 and 2 go out ahead of it,
                    // so a number wider than its picture loses nothing.
                    const int place = layout.integerPlaces - 1 - integerSeen++;
                    if (integerSeen == 1)  // digits beyond the written places go first
                        for (int p = int(integer.size()) - 1; p > place; --p)
                            WriteIntegerDigit(out, p);
                    // A "#" to the left of the number's first digit writes nothing.
                    if (place < integer.size())
                        WriteIntegerDigit(out, place);
                }
            } else if (ch == u'.') {
                // With no digit place before the point, the integer digits stand right before it.
                if (!afterPoint && layout.integerPlaces == 0)
                    for (int p = int(integer.size()) - 1; p >= 0; --p)
                        WriteIntegerDigit(out, p);
                // No separator without a fraction: 5 by "0.##" gives "5".
                if (!afterPoint && !fraction.isEmpty())
                    out += rs.DecimalSeparator;
                afterPoint = true;
            } else if (ch != u',') {
                out += ch;
            }
        }
        return out;
    }

private:
    void WriteIntegerDigit(QString& out, int place) const
    {
        out += integer.at(integer.size() - 1 - place);
        // The separator follows the digits at places 3, 6 and so on: 1234567 becomes "1",
        // separator, "234", separator, "567".
        if (layout.grouping && place > 0 && place % 3 == 0)
            out += rs.ThousandSeparator;
    }

    // Layout and settings are held by reference and must outlive the writer.
    const SectionLayout& layout;
    const RegionalSettings& rs;
    QString integer, fraction;
};

// The value rounded to what the section shows; Exponent receives the power of ten.
DecimalDigits RoundForSection(double value, const SectionLayout& layout, int& exponent)
{
    DecimalDigits digits = DecimalDigits::FromDouble(value);
    exponent = 0;
    if (!layout.scientific) {
        digits.RoundToDecimals(layout.maxFraction);
        return digits;
    }
    // A picture with no integer place still gets one digit before the point, or the exponent would
    // have nothing to count from.
    const int integerPlaces = std::max(layout.integerPlaces, 1);
    digits.RoundToSignificant(integerPlaces + layout.maxFraction);
    if (!digits.IsZero()) {
        // Taken after rounding, which may have carried. By "0.00E+00", 12345 keeps "123" and gives
        // 1.23E+04, while 9.999 rounds to 10 and gives 1.00E+01.
        exponent = digits.exponent - integerPlaces;
        digits.exponent = integerPlaces;
    }
    return digits;
}

QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

}  // namespace

QString FormatFloat(const QString& picture, double value, const RegionalSettings& rs)
{
    // Must come first: FromDouble turns infinities and NaN into zero digits, which would print as
    // 0.
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (picture.isEmpty())
        return FloatToStrGeneral(value, rs);
    const QStringList sections = Sections(picture);
    // An empty second section does not count: negative values then use the first one with a minus
    // in front.
    const bool ownNegative = value < 0 && sections.size() > 1 && !sections.at(1).isEmpty();
    QString section = ownNegative ? sections.at(1) : sections.at(0);

    SectionLayout layout(section);
    int exponent = 0;
    DecimalDigits digits = RoundForSection(value, layout, exponent);
    // Judged after rounding: -0.001 by "0.00;(0.00);zero" rounds to nothing and gives "zero". The
    // layout is built anew because the section has changed.
    if (digits.IsZero() && sections.size() > 2 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
        layout = SectionLayout(section);
        digits = RoundForSection(0, layout, exponent);
    }
    const QString text = SectionWriter(layout, rs).Write(section, digits, exponent);
    // A section for negatives shows the sign in its own way. A value rounded to zero loses its
    // minus, so -0.001 by "0.00" is "0.00".
    return digits.negative && !digits.IsZero() && !ownNegative ? u'-' + text : text;
}

QString FloatToStrGeneral(double value, const RegionalSettings& rs)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    const DecimalDigits d = DecimalDigits::FromDouble(value);
    if (d.IsZero())
        return QStringLiteral("0");
    QString text = d.negative ? QStringLiteral("-") : QString();
    // Plain digits are used while the integer part has at most 15 of them and at most four zeros
    // follow the point: 1E14 is written out and 1E15 is not; 0.00001 is, 1E-6 is not.
    if (d.exponent > 15 || d.exponent < -4) {
        text += d.digits.left(1);
        if (d.digits.size() > 1)
            text += rs.DecimalSeparator + d.digits.mid(1);
        // The stored exponent belongs to 0.ddd, the printed one to d.dd, hence one less.
        return text + u'E' + QString::number(d.exponent - 1);
    }
    const QString integer = d.IntegerDigits();
    const QString fraction = d.FractionDigits();
    text += integer.isEmpty() ? QStringLiteral("0") : integer;
    if (!fraction.isEmpty())
        text += rs.DecimalSeparator + fraction;
    return text;
}

bool TryStrToFloat(const QString& text, double& value, const RegionalSettings& rs)
{
    // Checked here rather than by a locale so that exactly the regional separator passes;
    // the checked text is then read in the C form.
    std::string plain;
    plain.reserve(size_t(text.size()));
    qsizetype i = 0;
    const qsizetype n = text.size();
    // ASCII digits only, so narrowing them to char loses nothing.
    auto isDigit = [&](qsizetype at) { return at < n && text.at(at).unicode() >= u'0' && text.at(at).unicode() <= u'9'; };
    auto digitsFrom = [&]() {
        const qsizetype start = i;
        while (isDigit(i))
            plain += char(text.at(i++).unicode());
        return i - start;
    };
    // from_chars takes a leading minus but no leading plus, so a plus is skipped without being
    // copied.
    if (i < n && text.at(i) == u'-')
        plain += '-';
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype mantissaDigits = digitsFrom();
    if (i < n && text.at(i) == rs.DecimalSeparator) {
        plain += '.';
        ++i;
        mantissaDigits += digitsFrom();
    }
    // At least one digit is needed on either side of the separator: "5." and ".5" pass with a
    // point as separator, "." does not.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
            plain += char(text.at(i++).unicode());
        if (digitsFrom() == 0)
            return false;
    }
    // Blanks, thousand separators and other trailing text are refused.
    if (i != n)
        return false;
    double parsed = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    // A number too large for a double, such as 1e999, fails here. Value is written only on
    // success.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
