/*
 * Finds a parsed formula in the calling thread's list, or parses it and appends it. VariableNames
 * reduces the variable lines to their names, Key joins them with the formula, strict flag and
 * settings, and Entry pairs the key with its expression. A hit is moved to the end of the list and
 * rebound to the caller's folder, variables and preview flag, so the front holds the entry unused
 * for longest. Lookup is a linear search.
 */
#include "plugins/rename/formula/FormulaCache.h"

#include "plugins/rename/formula/TransformExpression.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <vector>

namespace {

// The names of variable lines (the text before the first "=", or the whole line), with a
// quick hash of their lengths that rules out most other lists before the names are compared.
class VariableNames {
public:
    // The names are views, so the lines must outlive this object. The seed is the formula's hash,
    // which lets one comparison rule out most other formulas too. For the names a and bc the hash
    // is (seed * 31 + 1) * 31 + 2, wrapping on overflow.
    explicit VariableNames(const QStringList& lines, size_t seed)
    {
        hash = seed;
        for (const QString& line : lines) {
            const QStringView name(line.cbegin(), std::find(line.cbegin(), line.cend(), u'='));
            hash = hash * 31 + size_t(name.size());
            names.append(name);
        }
    }

    bool operator==(const VariableNames& other) const
    {
        return hash == other.hash && names.size() == other.names.size()
               && std::equal(names.begin(), names.end(), other.names.begin());
    }

private:
    QVarLengthArray<QStringView, 64> names;
    size_t hash = 0;
};

struct Key {
    QString formula;
    bool strict = false;
    RegionalSettings rs;
    QStringList variables;  // the lines the formula was parsed with, kept for their names
    // Must stay declared after the kept lines: members are initialised in declaration order, and
    // this one reads them. The views point at character data that QString shares, so moving the
    // key into its entry leaves them valid.
    VariableNames names;

    // The names are views into the kept lines, not into the caller's.
    Key(const QString& formula, bool strict, const RegionalSettings& rs, const QStringList& variables)
        : formula(formula), strict(strict), rs(rs), variables(variables), names(this->variables, qHash(formula)) {}

    bool Matches(const QString& otherFormula, const VariableNames& otherNames, bool otherStrict,
                 const RegionalSettings& otherRs) const
    {
        return names == otherNames && strict == otherStrict && formula == otherFormula && rs == otherRs;
    }
};

struct Entry {
    Key key;
    std::shared_ptr<TTransformExpression> expression;
};

struct Cache {
    int capacity = TFormulaCache::DefaultCapacity;
    std::vector<std::unique_ptr<Entry>> entries;  // the most recently used last
};

Cache& ThisThreadsCache()
{
    thread_local Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<TTransformExpression> TFormulaCache::Expression(const QString& targetFolder, const QString& formula,
                                                                const QStringList& variables, bool preview,
                                                                bool strict, const RegionalSettings& rs)
{
    Cache& cache = ThisThreadsCache();
    if (cache.capacity <= 0)
        return std::make_shared<TTransformExpression>(targetFolder, formula, variables, preview, strict, rs);

    // These names view the caller's lines and serve this search only; a new entry builds its own.
    const VariableNames names(variables, qHash(formula));
    const auto found = std::find_if(cache.entries.begin(), cache.entries.end(), [&](const std::unique_ptr<Entry>& entry) {
        return entry->key.Matches(formula, names, strict, rs);
    });
    if (found != cache.entries.end()) {
        // Moves the hit to the end and keeps the order of the others: with B found, A B C D
        // becomes A C D B. Only pointers move, not the entries.
        std::rotate(found, found + 1, cache.entries.end());
        const std::shared_ptr<TTransformExpression>& expression = cache.entries.back()->expression;
        // The kept object itself is rebound, so a caller still holding it from an earlier call
        // shares the new binding.
        expression->Rebind(targetFolder, variables, preview);
        return expression;
    }
    // Parsing comes before any eviction, so a formula that raises an error leaves the cache as it
    // was.
    auto expression = std::make_shared<TTransformExpression>(targetFolder, formula, variables, preview, strict, rs);
    // Leaves capacity - 1 entries to make room for the new one: with 32 of 32 used, the first is
    // dropped. Callers that still hold a dropped expression keep it alive.
    if (int(cache.entries.size()) >= cache.capacity)
        cache.entries.erase(cache.entries.begin(), cache.entries.end() - (cache.capacity - 1));
    cache.entries.push_back(std::make_unique<Entry>(Entry{Key(formula, strict, rs, variables), expression}));
    return expression;
}

void TFormulaCache::SetCapacity(int entries)
{
    Cache& cache = ThisThreadsCache();
    // A negative capacity counts as 0. Lowering it drops entries from the front at once: 32
    // entries cut to 10 lose the first 22.
    cache.capacity = std::max(entries, 0);
    if (int(cache.entries.size()) > cache.capacity)
        cache.entries.erase(cache.entries.begin(), cache.entries.end() - cache.capacity);
}

int TFormulaCache::Capacity() { return ThisThreadsCache().capacity; }

int TFormulaCache::Size() { return int(ThisThreadsCache().entries.size()); }

// The capacity stays as set.
void TFormulaCache::Clear() { ThisThreadsCache().entries.clear(); }
