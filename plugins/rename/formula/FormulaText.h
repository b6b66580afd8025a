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
// their codes and removes the blanks outside quotes. Raises EFormulaTooLongError (before
// anything else), EIllegalCharacterError, EBracketError and EFormulaTooDeepError.
QString Prepare(const QString& formula, const RegionalSettings& rs);

// A formula is one line: longer or more deeply bracketed texts are refused before any work,
// which also bounds the tree that the parser builds and the evaluator walks.
inline constexpr qsizetype MaxLength = 4096;  // characters of the formula as written
inline constexpr int MaxDepth = 64;           // brackets open at once outside quotes (a call opens one)

// One operator that stands outside quotes at bracket depth zero. Level 0 binds loosest
// ("+" "-"), then 1 ("!" "#" "<" "=" ">" "?" "@"), then 2 ("*" "/").
struct TopLevelOperator {
    qsizetype at;
    int level;
};
inline constexpr int OperatorLevels = 3;
// The top-level operators of Text in text order. Quotes and depth are counted from the end of
// Text, as the split searches of tree building count them, in one backward scan.
QList<TopLevelOperator> TopLevelOperators(QStringView text);

// Cuts argument text at the ";" outside quotes at depth zero (never at its last character).
QList<QStringView> SplitArguments(QStringView text);
// True when Value is one piece that SplitArguments would give back unchanged from any list of
// such values joined by ";": not empty, no ";" outside quotes, ending outside quotes and brackets.
bool IsWholeArgument(const QString& value);

}  // namespace FormulaText
