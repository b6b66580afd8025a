#pragma once
// Formula errors: every fault of a formula, from its text to its evaluation, is one of these,
// so a caller that shows a live result catches ELineParserError alone and shows its message.

#include "pluginapi/PluginErrors.h"
#include "plugins/rename/formula/FormulaMessages.h"
#include "platform/messages/FormatMessage.h"

class ELineParserError : public EMarrowbyError {
public:
    ELineParserError(const char* key, const QString& argument = {})
        : EMarrowbyError(FormatMessage(FormulaMessages::Text(key), {argument})), m_key(key) {}
    // The catalogue key of the message.
    const char* Key() const noexcept { return m_key; }

private:
    const char* m_key;
};

#define MBT_FORMULA_ERROR(Class, Key)                                          \
    class Class : public ELineParserError {                                    \
    public:                                                                    \
        explicit Class(const QString& argument = {}) : ELineParserError(Key, argument) {} \
    };

MBT_FORMULA_ERROR(EIllegalCharacterError, FormulaMessages::IllegalCharacterError)
MBT_FORMULA_ERROR(EBracketError, FormulaMessages::BracketError)
MBT_FORMULA_ERROR(EInvalidExpressionError, FormulaMessages::InvalidExpressionError)
MBT_FORMULA_ERROR(EUnknownFunctionError, FormulaMessages::UnknownFunctionError)
// An EXIF date tag named by the formula that the photo does not have; the placeholder is its
// name in upper case.
MBT_FORMULA_ERROR(EMissingTagError, FormulaMessages::MissingTagError)
MBT_FORMULA_ERROR(EIncompatibleTypesError, FormulaMessages::IncompatibleType)
MBT_FORMULA_ERROR(ENumParameterError, FormulaMessages::NumParameterError)
MBT_FORMULA_ERROR(ENoFuncError, FormulaMessages::NoFuncError)
MBT_FORMULA_ERROR(EInvalidFunctionNameError, FormulaMessages::InvalidFunctionNameError)
MBT_FORMULA_ERROR(EDuplicateFunctionError, FormulaMessages::DuplicateFunctionError)
// A number divided by zero.
MBT_FORMULA_ERROR(EDivisionByZeroError, FormulaMessages::DivisionByZeroError)
// A count, position or start that is no whole number within the integer range.
MBT_FORMULA_ERROR(EIntegerConversionError, FormulaMessages::IntegerConversionError)
// A formula longer, or more deeply bracketed, than a mask line may be (FormulaText::MaxLength,
// FormulaText::MaxDepth); the placeholder is the limit.
MBT_FORMULA_ERROR(EFormulaTooLongError, FormulaMessages::FormulaTooLongError)
MBT_FORMULA_ERROR(EFormulaTooDeepError, FormulaMessages::FormulaTooDeepError)

#undef MBT_FORMULA_ERROR
