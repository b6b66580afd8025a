#pragma once
// Work on the formula's text itself: the preparation that rewrites it before the tree is
// built, and the two searches of tree building (split points and argument pieces). Every
// search skips quoted text and counts brackets outside it.

#include "platform/regional/RegionalSettings.h"

#include <QString>
#include <QStringList>

namespace FormulaText {

// Operator codes after preparation: "@" AND, "?" XOR, "#" OR, "!" not equal.

// Plain ASCII upper-casing, the only casing the language knows.
QString AsciiUpper(QString text);
// Equal when only the case of ASCII letters differs (inline: variable lookups call it a lot).
inline char16_t AsciiUpperOf(char16_t ch) { return ch >= u'a' && ch <= u'z' ? char16_t(ch - (u'a' - u'A')) : ch; }
inline bool EqualsAsciiNoCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiUpperOf(a[i].unicode()) != AsciiUpperOf(b[i].unicode()))
            return false;
    return true;
}

// Text without the blanks and control characters at both ends.
QString TrimControls(const QString& text);

// Checks the characters, upper-cases outside quotes, replaces the logical words and "<>" by
// their codes and removes the blanks outside quotes. Raises EIllegalCharacterError and
// EBracketError.
QString Prepare(const QString& formula, const RegionalSettings& rs);

// The rightmost operator of each precedence level that stands outside quotes at bracket
// depth zero, or -1 for a level that has none.
struct SplitPoints {
    qsizetype additive = -1;        // + -
    qsizetype comparison = -1;      // ! # < = > ? @
    qsizetype multiplicative = -1;  // * /
    bool Any() const { return additive >= 0 || comparison >= 0 || multiplicative >= 0; }
};
SplitPoints FindSplitPoints(QStringView text);

// Cuts argument text at the ";" outside quotes at depth zero (never at its last character).
QList<QStringView> SplitArguments(QStringView text);

}  // namespace FormulaText
