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

}  // namespace

class FormulaFuzz : public TempDirTest {};

TEST_F(FormulaFuzz, AnyTextGivesAValueOrAFormulaError)
{
    // Fixed seed, so a failure can be replayed; MBT_FORMULA_FUZZ_RUNS and _SEED allow long runs.
    const int runs = qEnvironmentVariableIsSet("MBT_FORMULA_FUZZ_RUNS") ? qEnvironmentVariableIntValue("MBT_FORMULA_FUZZ_RUNS") : 6000;
    QRandomGenerator random(qEnvironmentVariableIsSet("MBT_FORMULA_FUZZ_SEED")
                                ? quint32(qEnvironmentVariableIntValue("MBT_FORMULA_FUZZ_SEED")) : 20051225u);
    const RegionalSettings settings[] = {RegionalSettings::French(), RegionalSettings::English()};
    const QStringList variables{u"A=x"_qs, u"D=25/12/2005 14:30:00"_qs, u"F=IMG_0001"_qs, u"CP_DIR=3"_qs};
    int values = 0, errors = 0;
    for (int i = 0; i < runs; ++i) {
        const QString formula = i % 2 ? RandomFormula(random)
                                      : Mutate(QString::fromUtf8(Seeds[random.bounded(int(std::size(Seeds)))]), random);
        const RegionalSettings& rs = settings[i % 2];
        const bool preview = random.bounded(2) == 0;
        const bool strict = random.bounded(2) == 0;
        try {
            EvaluateFormula(tempDir.path(), formula, variables, preview, strict, rs);
            ++values;
        } catch (const ELineParserError&) {
            ++errors;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a formula error for " << formula.toStdString() << ": " << e.what();
        }
    }
    // Both outcomes must be common, or the generator is not exercising the evaluator.
    EXPECT_GT(values, runs / 20);
    EXPECT_GT(errors, runs / 20);
}
