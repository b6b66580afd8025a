#pragma once
// What a formula gives, as one comparable text: its raw value, or the class and message of
// the formula error it raises.

#include "plugins/rename/formula/FormulaErrors.h"
#include "platform/regional/Pictures.h"
#include "plugins/rename/formula/FormulaCache.h"
#include "plugins/rename/formula/TransformExpression.h"

#include <functional>

inline QString FormulaErrorClass(const ELineParserError& e)
{
    const std::pair<const char*, std::function<bool()>> classes[] = {
        {"EIllegalCharacterError", [&] { return dynamic_cast<const EIllegalCharacterError*>(&e) != nullptr; }},
        {"EBracketError", [&] { return dynamic_cast<const EBracketError*>(&e) != nullptr; }},
        {"EInvalidExpressionError", [&] { return dynamic_cast<const EInvalidExpressionError*>(&e) != nullptr; }},
        {"EUnknownFunctionError", [&] { return dynamic_cast<const EUnknownFunctionError*>(&e) != nullptr; }},
        {"EMissingTagError", [&] { return dynamic_cast<const EMissingTagError*>(&e) != nullptr; }},
        {"EIncompatibleTypesError", [&] { return dynamic_cast<const EIncompatibleTypesError*>(&e) != nullptr; }},
        {"ENumParameterError", [&] { return dynamic_cast<const ENumParameterError*>(&e) != nullptr; }},
        {"ENoFuncError", [&] { return dynamic_cast<const ENoFuncError*>(&e) != nullptr; }},
        {"EInvalidFunctionNameError", [&] { return dynamic_cast<const EInvalidFunctionNameError*>(&e) != nullptr; }},
        {"EDuplicateFunctionError", [&] { return dynamic_cast<const EDuplicateFunctionError*>(&e) != nullptr; }},
        {"EDivisionByZeroError", [&] { return dynamic_cast<const EDivisionByZeroError*>(&e) != nullptr; }},
        {"EIntegerConversionError", [&] { return dynamic_cast<const EIntegerConversionError*>(&e) != nullptr; }},
        {"EFormulaTooLongError", [&] { return dynamic_cast<const EFormulaTooLongError*>(&e) != nullptr; }},
        {"EFormulaTooDeepError", [&] { return dynamic_cast<const EFormulaTooDeepError*>(&e) != nullptr; }},
    };
    for (const auto& [name, matches] : classes)
        if (matches())
            return QString::fromLatin1(name);
    return QStringLiteral("ELineParserError");
}

// "value" or "EClass: message".
template <typename Run>
QString FormulaOutcome(Run run)
{
    try {
        return run();
    } catch (const ELineParserError& e) {
        return FormulaErrorClass(e) + QStringLiteral(": ") + e.Message();
    }
}

// The same name as EvaluateFormula gives it with the cache off (every call parses) and with a
// cache primed by other values of the same names: the kept tree must look the variables up anew.
struct CachedAndUncached {
    QString uncached, cached;
};
template <typename Evaluate>
CachedAndUncached EvaluateCachedAndUncached(Evaluate evaluate, const QStringList& primer, const QStringList& variables)
{
    CachedAndUncached outcome;
    TFormulaCache::SetCapacity(0);
    outcome.uncached = FormulaOutcome([&] { return evaluate(variables); });
    TFormulaCache::SetCapacity(TFormulaCache::DefaultCapacity);
    TFormulaCache::Clear();
    FormulaOutcome([&] { return evaluate(primer); });
    outcome.cached = FormulaOutcome([&] { return evaluate(variables); });
    return outcome;
}
