// The kept trees of EvaluateFormula: what decides the reuse of a tree, and what must never be
// reused (values, parse errors, another thread's trees).

#include "FormulaTestSupport.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

const RegionalSettings Fr = RegionalSettings::French();
const RegionalSettings En = RegionalSettings::English();

QString Name(const char* formula, const QStringList& variables, bool strict = false, const RegionalSettings& rs = Fr)
{
    return FormulaOutcome([&] { return EvaluateFormula(QString(), QString::fromUtf8(formula), variables, true, strict, rs); });
}

class FormulaCacheTest : public ::testing::Test {
protected:
    void SetUp() override { TFormulaCache::Clear(); }
    void TearDown() override
    {
        TFormulaCache::SetCapacity(TFormulaCache::DefaultCapacity);
        TFormulaCache::Clear();
    }
};

}  // namespace

TEST_F(FormulaCacheTest, EachCallSeesItsOwnValuesAndNames)
{
    struct Step { const char* formula; QStringList variables; bool strict; const char* name; };
    const Step steps[] = {
        {"F+\"_\"+W", {u"F=IMG"_qs, u"W=640"_qs}, false, "IMG_640"},
        {"F+\"_\"+W", {u"F=DSC"_qs, u"W=800"_qs}, false, "DSC_800"},
        // The same formula over other names is another tree: W is no variable here.
        {"F+\"_\"+W", {u"F=IMG"_qs}, false, "EUnknownFunctionError: Unknown function W"},
        {"F+\"_\"+W", {u"F=IMG"_qs, u"W=1024"_qs}, false, "IMG_1024"},
        // The first line of a name counts, whatever the earlier calls held.
        {"A", {u"A=1"_qs, u"A=2"_qs}, false, "1"},
        {"A", {u"A=3"_qs, u"A=4"_qs}, false, "3"},
        // A value is never parsed, also when it reads as a formula.
        {"A", {u"A=FOO(1"_qs, u"A=4"_qs}, false, "FOO(1"},
        // A bare function name is the empty text when lenient, a call when strict.
        {"ABS+F", {u"F=x"_qs}, false, "x"},
        {"ABS+F", {u"F=x"_qs}, true, "ENumParameterError: Wrong number of parameters"},
        {"ABS+F", {u"F=y"_qs}, false, "y"},
    };
    for (const Step& step : steps)
        EXPECT_EQ(Name(step.formula, step.variables, step.strict), QString::fromUtf8(step.name)) << step.formula;
}

TEST_F(FormulaCacheTest, RegionalSettingsAndLetterCaseOfNamesAreOwnTrees)
{
    EXPECT_EQ(Name("1,5+1", {}, true, Fr), u"2,5"_qs);
    EXPECT_EQ(Name("1,5+1", {}, true, En), u"EIllegalCharacterError: Illegal charcter ,"_qs);
    EXPECT_EQ(Name("1,5+1", {}, true, Fr), u"2,5"_qs);
    EXPECT_EQ(Name("\"25/12/2005\"+1", {}, true, En), u"25122005"_qs);  // no date there: joined text
    EXPECT_EQ(Name("\"25/12/2005\"+1", {}, true, Fr), u"26122005 000000"_qs);
    // Names are compared without regard to case, whichever spelling came first.
    EXPECT_EQ(Name("f", {u"F=one"_qs}), u"one"_qs);
    EXPECT_EQ(Name("f", {u"f=two"_qs}), u"two"_qs);
}

TEST_F(FormulaCacheTest, ParseErrorsComeOnEveryCallAndAreNotKept)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_THROW(EvaluateFormula(QString(), QStringLiteral("F+"), {u"F=x"_qs}, true, false, Fr), EInvalidExpressionError);
        EXPECT_THROW(EvaluateFormula(QString(), QStringLiteral("(F"), {u"F=x"_qs}, true, false, Fr), EBracketError);
    }
    EXPECT_EQ(TFormulaCache::Size(), 0);
    // An evaluation error belongs to the values and comes from the kept tree each time.
    EXPECT_EQ(Name("N*2", {u"N=3"_qs}), u"EIncompatibleTypesError: Incompatible types"_qs);
    EXPECT_EQ(Name("N*2", {u"N=4"_qs}), u"EIncompatibleTypesError: Incompatible types"_qs);
    EXPECT_EQ(TFormulaCache::Size(), 1);
}

TEST_F(FormulaCacheTest, KeepsAFewRecentTreesOnItsOwnThread)
{
    TFormulaCache::SetCapacity(3);
    for (const char* formula : {"1", "2", "3", "4", "5"})
        Name(formula, {});
    EXPECT_EQ(TFormulaCache::Size(), 3);
    EXPECT_EQ(Name("3", {}), u"3"_qs);  // still kept: no new entry
    EXPECT_EQ(TFormulaCache::Size(), 3);
    TFormulaCache::SetCapacity(0);
    EXPECT_EQ(TFormulaCache::Size(), 0);
    EXPECT_EQ(Name("F", {u"F=x"_qs}), u"x"_qs);
    EXPECT_EQ(TFormulaCache::Size(), 0);

    TFormulaCache::SetCapacity(TFormulaCache::DefaultCapacity);
    Name("1", {});
    int otherThreadsSize = -1;
    QString otherThreadsName;
    std::thread other([&] {
        otherThreadsSize = TFormulaCache::Size();
        otherThreadsName = Name("F", {u"F=y"_qs});
    });
    other.join();
    EXPECT_EQ(otherThreadsSize, 0);
    EXPECT_EQ(otherThreadsName, u"y"_qs);
    EXPECT_EQ(TFormulaCache::Size(), 1);
}
