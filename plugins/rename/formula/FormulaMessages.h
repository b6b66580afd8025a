#pragma once
// The run-time texts of the formula errors: a key and a default text each, in catalogue
// order. The plug-in's translation step replaces them per language through SetText.

#include <QList>
#include <QString>
#include <utility>

namespace FormulaMessages {

inline constexpr const char* NumParameterError = "ParserNumParameterError";
inline constexpr const char* IncompatibleType = "ParserIncompatibleType";
inline constexpr const char* InvalidFunctionNameError = "ParserInvalidFunctionNameError";
inline constexpr const char* DuplicateFunctionError = "ParserDuplicateFunctionError";
inline constexpr const char* UnknownFunctionError = "ParserUnknownFunctionError";
inline constexpr const char* IllegalCharacterError = "ParserEIllegalCharacterError";
inline constexpr const char* BracketError = "ParserEBracketError";
inline constexpr const char* InvalidExpressionError = "ParserInvalidExpressionError";
inline constexpr const char* NoFuncError = "ParserNoFuncError";
inline constexpr const char* DivisionByZeroError = "ParserDivisionByZeroError";
inline constexpr const char* IntegerConversionError = "ParserIntegerConversionError";
inline constexpr const char* FormulaTooLongError = "ParserFormulaTooLongError";
inline constexpr const char* FormulaTooDeepError = "ParserFormulaTooDeepError";
inline constexpr const char* MissingTagError = "ParserMissingTagError";

// Every key with its default text, in catalogue order.
QList<std::pair<QString, QString>> Defaults();
// The current text of a key (its default until replaced); empty for an unknown key.
QString Text(const char* key);
// Replaces the text of a known key; unknown keys are ignored.
void SetText(const QString& key, const QString& text);
// Back to the defaults (a language switch starts from them).
void ResetToDefaults();

}  // namespace FormulaMessages
