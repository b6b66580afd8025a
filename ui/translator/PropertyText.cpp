/*
 * Converts property values to and from text, with the kind of the TPropertyRef choosing the
 * conversion. ToText and FromText are a pair for stored values, while FromLanguageText reads the
 * looser notation of language files and falls back on FromText for Boolean words. Names of
 * enumerations and sets are looked up in the property's QMetaEnum by EnumValue and SetValue. The
 * readers pass on the answer of Write, so false can also mean that the property itself refused the
 * value.
 */
#include "ui/translator/PropertyText.h"
#include "platform/regional/Pictures.h"

#include <QKeySequence>
#include <QRegularExpression>

namespace PropertyText {

namespace {

// Stored floating-point values always use ".", so a project written under one regional
// setting reads back under any other.
RegionalSettings StoredNumberSettings()
{
    RegionalSettings rs = RegionalSettings::English();
    // Set explicitly, so the stored form does not depend on the separator the English settings
    // carry.
    rs.DecimalSeparator = QLatin1Char('.');
    return rs;
}

// Clearing the lowest set bit leaves 0 only for a single bit: 4 & 3 is 0, but 6 & 5 is 4. Zero has
// no bit and is excluded.
bool IsSingleBit(int value) { return value != 0 && (value & (value - 1)) == 0; }

} // namespace

std::optional<int> EnumValue(const QMetaEnum& enumerator, const QString& text, bool allowNumber)
{
    const QString key = text.trimmed();
    // Names come first; the number is used only when no key matches, and it need not be the value
    // of a key.
    for (int i = 0; i < enumerator.keyCount(); ++i)
        if (key.compare(QLatin1String(enumerator.key(i)), Qt::CaseInsensitive) == 0)
            return enumerator.value(i);
    bool ok = false;
    const int number = key.toInt(&ok);
    if (allowNumber && ok)
        return number;
    return std::nullopt;
}

int SetValue(const QMetaEnum& enumerator, const QString& text)
{
    // Runs of separators count as one, so "[AlignLeft, AlignTop]" gives two names. A member that
    // stands for several bits sets all of them, and a text without known names gives 0.
    static const QRegularExpression separators(QStringLiteral("[\\s,\\[\\]]+"));
    int value = 0;
    for (const QString& name : text.split(separators, Qt::SkipEmptyParts))
        if (auto member = EnumValue(enumerator, name, false))
            value |= *member;
    return value;
}

QString SetText(const QMetaEnum& enumerator, int value)
{
    // A member is named once: Qt gives some values two names (AlignLeft, AlignLeading).
    QStringList names;
    int named = 0;
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        const int member = enumerator.value(i);
        // Combined members are passed over because their single bits are named anyway: AlignCenter
        // is written as AlignHCenter and AlignVCenter. A zero member is never written, so an empty
        // set becomes "[]".
        if (IsSingleBit(member) && (value & member) == member && !(named & member)) {
            names << QLatin1String(enumerator.key(i));
            named |= member;
        }
    }
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString ToText(const TPropertyRef& property)
{
    const QVariant value = property.Read();
    switch (property.Kind()) {
    case TPropertyKind::Integer:
    case TPropertyKind::Int64:
        return QString::number(value.toLongLong());
    case TPropertyKind::Char: {
        const QChar c = value.toChar();
        // A null character is stored as empty text, which FromText turns back into a null
        // character.
        return c.isNull() ? QString() : QString(c);
    }
    case TPropertyKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TPropertyKind::Enumeration:
        return QLatin1String(property.Enumerator().valueToKey(value.toInt()));
    case TPropertyKind::Set:
        return SetText(property.Enumerator(), value.toInt());
    // Widening a float to double exposes digits it never held: 0.1f becomes 0.100000001490116.
    // Rounding first brings it back to 0.1.
    case TPropertyKind::Single: {
        // Seven significant digits, as a single holds.
        const double rounded = QString::number(double(value.toFloat()), 'g', 7).toDouble();
        return FloatToStrGeneral(rounded, StoredNumberSettings());
    }
    case TPropertyKind::Double:
        return FloatToStrGeneral(value.toDouble(), StoredNumberSettings());
    case TPropertyKind::String:
        return value.toString();
    case TPropertyKind::KeySequence:
        return value.value<QKeySequence>().toString(QKeySequence::PortableText);
    case TPropertyKind::StringList:
    case TPropertyKind::Unsupported:
        break;
    }
    return {};
}

bool FromText(const TPropertyRef& property, const QString& text, const RegionalSettings& regional)
{
    switch (property.Kind()) {
    case TPropertyKind::Integer:
    case TPropertyKind::Int64: {
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        return property.Write(ok ? number : 0);
    }
    case TPropertyKind::Char:
        return property.Write(text.isEmpty() ? QChar() : text.at(0));
    case TPropertyKind::Boolean:
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return property.Write(true);
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return property.Write(false);
        return false;
    case TPropertyKind::Enumeration:
        if (auto value = EnumValue(property.Enumerator(), text, false))
            return property.Write(*value);
        return false;
    case TPropertyKind::Set:
        return property.Write(SetValue(property.Enumerator(), text));
    case TPropertyKind::Single:
    case TPropertyKind::Double: {
        QString local = text;
        // The parser expects the separator of the given settings, so a stored "2.5" becomes "2,5"
        // where the comma is in use.
        local.replace(QLatin1Char('.'), regional.DecimalSeparator);
        double number = 0;
        if (!TryStrToFloat(local, number, regional))
            return false;
        return property.Kind() == TPropertyKind::Single ? property.Write(float(number)) : property.Write(number);
    }
    case TPropertyKind::String:
        return property.Write(text);
    case TPropertyKind::KeySequence:
        return property.Write(QKeySequence::fromString(text, QKeySequence::PortableText));
    case TPropertyKind::StringList:
    case TPropertyKind::Unsupported:
        break;
    }
    return false;
}

bool FromLanguageText(const TPropertyRef& property, const QString& text)
{
    switch (property.Kind()) {
    case TPropertyKind::Integer:
    case TPropertyKind::Int64: {
        bool ok = false;
        const qlonglong number = text.trimmed().toLongLong(&ok);
        // Unlike FromText, a number that does not parse leaves the property as it was instead of
        // writing 0.
        return ok && property.Write(number);
    }
    case TPropertyKind::Boolean:
        // An empty QMetaEnum has no keys, which makes EnumValue a plain number reader here. "1"
        // and "0" are taken; anything else, such as "2" or "true", goes on to FromText, which
        // accepts only True and False.
        if (auto value = EnumValue(QMetaEnum(), text, true); value && (*value == 0 || *value == 1))
            return property.Write(*value == 1);
        // The settings only fill the parameter; the Boolean branch does not read them.
        return FromText(property, text.trimmed(), RegionalSettings::English());
    case TPropertyKind::Enumeration:
        if (auto value = EnumValue(property.Enumerator(), text, true))
            return property.Write(*value);
        return false;
    case TPropertyKind::Set:
        return property.Write(SetValue(property.Enumerator(), text));
    case TPropertyKind::String: {
        // Replace works in place, so it needs a copy of the constant text.
        QString value = text;
        return property.Write(value.replace(QLatin1String("\\n"), QLatin1String("\r\n")));
    }
    case TPropertyKind::KeySequence:
        return property.Write(QKeySequence::fromString(text, QKeySequence::PortableText));
    default:
        return false;
    }
}

} // namespace PropertyText
