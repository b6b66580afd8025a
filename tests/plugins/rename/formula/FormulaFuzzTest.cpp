// Random and mutated formulas: whatever the text, the evaluator answers with a value or a
// formula error, never with another exception, a crash or a hang.

#include "FormulaTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

const char* const Pieces[] = {
    "1", "0", "25", "2,5", "2.5", "-", "+", "*", "/", "=", "<", ">", "<>", " ", "(", ")", ";", "\"", "\"a\"",
    "\"25/12/2005\"", "\"00:02:00\"", "\"x;y\"", "INF", "TRUE", "false", " AND ", " OR ", " XOR ", "NOT ", "and",
    "A", "D", "F", "CP_DIR", "ABS(", "StrCat(", "StrLen(", "StrIns(", "StrDel(", "StrPos(", "Random",
    "FormatDate(", "FormatFloat(", "StrUniqueNumber(", "StrTrim(", "StrSubStr(", "IIF(", "\"yyyy mm dd hh:nn\"",
    "\"0.00E+00;(0);'z'\"", "\"#,##0\"", "99999999999", "1e308", "\"c\"", "\"dddddd tt am/pm\"", "_", "@", "\xc3\xa9",
};

const char* const Seeds[] = {
    "FormatDate(\"yyyymmdd_hhnnss\";D)+\"_\"+FormatFloat(\"0000\";CP_DIR)",
    "StrUniqueNumber(\"ABCD\";2;\"0000\";5)",
    "IIF(2>1;\"OK\";\"KO\")",
    "(A=\"x\") AND NOT (F=\"y\")",
    "\"01/01/2005 00:01:36\"-\"00:02:00\"",
    "StrSubStr(StrTrim(\" ABC \");1;2)+StrIns(\"X\";\"ABCD\";3)",
};

QString RandomFormula(QRandomGenerator& random)
{
    QString formula;
    const int count = random.bounded(1, 16);
    for (int i = 0; i < count; ++i)
        formula += QString::fromUtf8(Pieces[random.bounded(int(std::size(Pieces)))]);
    return formula;
}

QString Mutate(QString formula, QRandomGenerator& random)
{
    static const QString characters = QStringLiteral("()\";+-*/<>=,.AZ09 _");
    const int edits = random.bounded(1, 4);
    for (int i = 0; i < edits && !formula.isEmpty(); ++i) {
        const int at = random.bounded(int(formula.size()));
        switch (random.bounded(3)) {
        case 0: formula.remove(at, 1); break;
        case 1: formula.insert(at, characters.at(random.bounded(int(characters.size())))); break;
        default: formula.insert(at, formula.mid(random.bounded(int(formula.size())), random.bounded(1, 6))); break;
        }
    }
    return formula;
}

// One case of the corpus: a formula and the flags it is evaluated with.
struct FuzzCase {
    QString formula;
    const RegionalSettings* rs;
    bool preview, strict;
};

const RegionalSettings Settings[] = {RegionalSettings::French(), RegionalSettings::English()};

// Fixed seed, so a failure can be replayed; MBT_FORMULA_FUZZ_RUNS and _SEED allow long runs.
std::vector<FuzzCase> Corpus()
{
    const int runs = qEnvironmentVariableIsSet("MBT_FORMULA_FUZZ_RUNS") ? qEnvironmentVariableIntValue("MBT_FORMULA_FUZZ_RUNS") : 6000;
    QRandomGenerator random(qEnvironmentVariableIsSet("MBT_FORMULA_FUZZ_SEED")
                                ? quint32(qEnvironmentVariableIntValue("MBT_FORMULA_FUZZ_SEED")) : 20051225u);
    std::vector<FuzzCase> corpus;
    corpus.reserve(size_t(std::max(runs, 0)));
    for (int i = 0; i < runs; ++i) {
        QString formula = i % 2 ? RandomFormula(random)
                                : Mutate(QString::fromUtf8(Seeds[random.bounded(int(std::size(Seeds)))]), random);
        const bool preview = random.bounded(2) == 0;
        const bool strict = random.bounded(2) == 0;
        corpus.push_back({std::move(formula), &Settings[i % 2], preview, strict});
    }
    return corpus;
}

const QStringList Variables{u"A=x"_qs, u"D=25/12/2005 14:30:00"_qs, u"F=IMG_0001"_qs, u"CP_DIR=3"_qs};

}  // namespace

class FormulaFuzz : public TempDirTest {};

TEST_F(FormulaFuzz, AnyTextGivesAValueOrAFormulaError)
{
    const std::vector<FuzzCase> corpus = Corpus();
    int values = 0, errors = 0;
    for (const FuzzCase& c : corpus) {
        try {
            EvaluateFormula(tempDir.path(), c.formula, Variables, c.preview, c.strict, *c.rs);
            ++values;
        } catch (const ELineParserError&) {
            ++errors;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a formula error for " << c.formula.toStdString() << ": " << e.what();
        }
    }
    // Both outcomes must be common, or the generator is not exercising the evaluator.
    EXPECT_GT(values, int(corpus.size()) / 20);
    EXPECT_GT(errors, int(corpus.size()) / 20);
}

TEST_F(FormulaFuzz, KeptTreesGiveWhatFreshParsesGive)
{
    // The same names as Variables with other values; RANDOM answers differently on every call,
    // so formulas that may call it are left out.
    const QStringList primer{u"A=y"_qs, u"D=01/01/2006 00:00:01"_qs, u"F=DSC;1"_qs, u"CP_DIR=*"_qs};
    for (const FuzzCase& c : Corpus()) {
        if (c.formula.contains(u"random", Qt::CaseInsensitive))
            continue;
        const auto outcome = EvaluateCachedAndUncached(
            [&](const QStringList& variables) {
                return EvaluateFormula(tempDir.path(), c.formula, variables, c.preview, c.strict, *c.rs);
            },
            primer, Variables);
        ASSERT_EQ(outcome.cached, outcome.uncached) << c.formula.toStdString();
    }
}
