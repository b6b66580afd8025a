#pragma once
// Work on the formula's text itself: the preparation that rewrites it before the tree is
// built, and the two searches of tree building (split points and argument pieces). Every
// search skips quoted text and counts brackets outside it.

#include "platform/regional/RegionalSettings.h"

#include <QString>
#include <QStringList>

namespace FormulaText {

// Operator codes after preparation: "@" AND, "?" XOR, "#" OR, "!" not equal.
inline const QString AllOperators = QStringLiteral("!#*+-/<=>?@");
inline const QString AdditiveOperators = QStringLiteral("+-");
inline const QString ComparisonOperators = QStringLiteral("!#<=>?@");
inline const QString MultiplicativeOperators = QStringLiteral("*/");

// Checks the characters, upper-cases outside quotes, replaces the logical words and "<>" by
// their codes and removes the blanks outside quotes. Raises EIllegalCharacterError and
// EBracketError.
QString Prepare(const QString& formula, const RegionalSettings& rs);

// The position of the rightmost character of Set that stands outside quotes at bracket
// depth zero, or -1.
qsizetype LastTopLevel(const QString& text, const QString& set);

// Cuts argument text at the ";" outside quotes at depth zero (never at its last character).
QStringList SplitArguments(const QString& text);

}  // namespace FormulaText
