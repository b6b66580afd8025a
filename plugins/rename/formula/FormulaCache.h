#pragma once
// Parsed formulas kept for reuse. A run or a preview computes the names of many photos with one
// mask: the mask is parsed once and its tree evaluated for each photo, with the variables'
// values looked up at evaluation time. Which operands are variables depends on the variable
// names, so an expression is kept per formula text, variable names (line by line, in order),
// strict flag and regional settings. A few dozen are kept, the least recently used dropped
// first; a formula that fails to parse is not kept, so its error comes on every call.
//
// One cache per thread (thread_local): the formula library serves one thread at a time, and an
// expression taken from the cache is used on the thread that took it.

#include "platform/regional/RegionalSettings.h"

#include <QString>
#include <QStringList>
#include <memory>

class TTransformExpression;

class TFormulaCache {
public:
    static constexpr int DefaultCapacity = 32;

    // An expression for these arguments, ready to Execute: a kept one bound to Variables,
    // TargetFolder and Preview, or a new one (raising the formula's parse errors), then kept.
    static std::shared_ptr<TTransformExpression> Expression(const QString& targetFolder, const QString& formula,
                                                            const QStringList& variables, bool preview, bool strict,
                                                            const RegionalSettings& rs);
    // Entries kept at most; 0 parses every formula again (as the uncached evaluator did).
    static void SetCapacity(int entries);
    static int Capacity();
    static int Size();
    static void Clear();
};
