/*
 * Holds the current wording of the formula errors in one table for the whole process, filled from
 * the defaults at first use. ELineParserError reads it through Text while an error is being built,
 * so a text replaced by SetText shows in later errors and not in those already raised.
 */
#include "plugins/rename/formula/FormulaMessages.h"

#include <QHash>

namespace FormulaMessages {
namespace {

// The texts are the unit's own, like any message of the catalogue: one table per process.
QHash<QString, QString>& Current()
{
    static QHash<QString, QString> texts = [] {
        QHash<QString, QString> initial;
        for (const auto& [key, text] : Defaults())
            initial.insert(key, text);
        return initial;
    }();
    return texts;
}

}  // namespace

QList<std::pair<QString, QString>> Defaults()
{
    // A %s marks where FormatMessage puts the single argument ELineParserError passes, so a
    // replacement text needs no more than one.
    return {
        {NumParameterError, QStringLiteral("Wrong number of parameters")},
        {IncompatibleType, QStringLiteral("Incompatible types")},
        {InvalidFunctionNameError, QStringLiteral("Invalid function name")},
        {DuplicateFunctionError, QStringLiteral("Function name already used")},
        {UnknownFunctionError, QStringLiteral("Unknown function %s")},
        {IllegalCharacterError, QStringLiteral("Illegal charcter %s")},
        {BracketError, QStringLiteral("Wrong number of brackets")},
        {InvalidExpressionError, QStringLiteral("Invalid expression")},
        {NoFuncError, QStringLiteral("No function assigned")},
        {DivisionByZeroError, QStringLiteral("Division by zero")},
        {IntegerConversionError, QStringLiteral("Whole number expected: %s")},
        {FormulaTooLongError, QStringLiteral("Formule trop longue : %s caractères au plus")},
        {FormulaTooDeepError, QStringLiteral("Formule trop imbriquée : %s niveaux de parenthèses au plus")},
        {MissingTagError, QStringLiteral("la photo n'a pas de %s")},
    };
}

QString Text(const char* key) { return Current().value(QString::fromLatin1(key)); }

void SetText(const QString& key, const QString& text)
{
    // Looked up rather than inserted, so the table never holds a key that Defaults lacks.
    auto it = Current().find(key);
    if (it != Current().end())
        *it = text;
}

void ResetToDefaults()
{
    // Insert overwrites the text of a key already there; since SetText adds no keys, this restores
    // the whole table without clearing it.
    for (const auto& [key, text] : Defaults())
        Current().insert(key, text);
}

}  // namespace FormulaMessages
