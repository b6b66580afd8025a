// Formula -> raw value (quotes kept) or formula error, under the French and the English
// regional settings. The English column is given only where it differs.

#include "FormulaTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Pins down the formula language row by row, then checks the cleaned names built on top of it.
// Each Row runs along two paths. Outcome executes a TTransformExpression directly and compares the
// raw text, while the kept-tree test goes through EvaluateFormula with the cache off and then
// primed, and compares the two answers. Variables and OtherValues supply the same names with
// different values, written for the regional settings in use. The free-standing tests at the end
// cover what EvaluateFormula adds or changes: dropped characters, the preview flag and lenient
// names.
struct Row {
    // Becomes the suffix of the test name, with each character other than a letter or digit turned
    // into an underscore. Names must stay unique after that: "a-b" and "a b" would collide, and
    // GoogleTest refuses duplicate parameter names.
    const char* name;
    // Read as UTF-8, so an accented letter is spelled as its bytes. A hex escape swallows any hex
    // digits that follow it, so a letter from a to f right after one needs a split literal.
    const char* formula;
    // Either the raw value or "EClass: message" as FormulaOutcome builds it. Quotes are part of
    // the comparison: StrSubStr gives "BCD" with its quotes, StrIns gives ABXCD without any.
    const char* french;
    const char* englishFormula = nullptr;  // same formula when null
    // Rows are filled by position, so a row whose formula stays the same but whose outcome differs
    // must write nullptr for englishFormula first, as 7/2 does for 3,5 and 3.5.
    const char* english = nullptr;         // same outcome when null
};

// Test listings show the formula instead of the row's bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.formula; }

// Strict variables, as the mask wizard passes them: every value becomes quoted text.
QStringList Variables(const RegionalSettings& rs)
{
    TDateTime christmas = 0;
    // 25 December has a day above 12, so reading day and month in the wrong order cannot pass
    // unnoticed.
    TryEncodeDateTime(2005, 12, 25, 14, 30, 0, 0, christmas);
    // The date text is written with the same settings that later read it, which lets one formula
    // such as D+1 serve both columns. The name is a lower case d while the rows write D, so the
    // lookup without regard to case is exercised too. The second A line must stay behind the
    // first: the row "A" expects "x".
    return {QStringLiteral("A=x"), QStringLiteral("B=y"), QStringLiteral("N=5"), QStringLiteral("d=") + DateTimeToStr(christmas, rs),
            QStringLiteral("A=second line of A is never seen")};
}

// The same names with other values, the dates included.
QStringList OtherValues(const RegionalSettings& rs)
{
    TDateTime newYear = 0;
    TryEncodeDateTime(2006, 1, 1, 0, 0, 1, 0, newYear);
    // The names and their order match Variables, because a formula over other names gets a tree of
    // its own and the primed tree would then not be the one tested. The values are chosen to catch
    // stale or parsed ones: B is empty, N reads as a formula but must stay text, and the ignored
    // second A holds the x that is the real A in Variables.
    return {QStringLiteral("A=z"), QStringLiteral("B="), QStringLiteral("N=1+2"), QStringLiteral("d=") + DateTimeToStr(newYear, rs),
            QStringLiteral("A=x")};
}

// Uses the expression itself instead of EvaluateFormula, whose cleaning would remove the quotes,
// slashes and colons that the rows compare.
QString Outcome(const char* formula, const RegionalSettings& rs)
{
    // Building the expression and executing it both happen inside the lambda, so a formula error
    // from either step becomes text. FormulaOutcome catches nothing but ELineParserError; another
    // exception type escapes and fails the test.
    return FormulaOutcome([&] {
        // The two flags are preview and strict, both on. Preview is why StrUniqueNumber shows
        // asterisks, as in "AB****CD", where a number would go.
        TTransformExpression expression(QString(), QString::fromUtf8(formula), Variables(rs), true, true, rs);
        return expression.Execute();
    });
}

// A plus that joins texts drops the last character of the left side and the first of the right.
// For "AB"+"CD" these are the inner quotes, giving "ABCD". With a number the same cut eats digits:
// 12+"AB" leaves 1 and AB", so 1AB". In 1+2=3 the right part 2=3 is worked out first as FALSE;
// joined to 1, it loses its F and the 1 vanishes, leaving ALSE. Keep RANDOM out of these rows,
// since two evaluations of it differ and the kept-tree test compares two.
const Row Rows[] = {
    // Numbers and arithmetic
    {"empty formula", "", ""},
    {"subtraction", "3-1", "2"},
    {"product", "3*2", "6"},
    {"quotient", "6/2", "3"},
    {"fraction uses the decimal separator", "7/2", "3,5", nullptr, "3.5"},
    {"decimal literal", "1,5+1", "2,5", "1.5+1", "2.5"},
    {"leading minus", "-5", "-5"},
    {"minus before brackets", "-(1+2)", "-3"},
    {"left to right within a level", "10-4-3", "3"},
    {"product binds tighter", "2+3*4", "14"},
    {"operator before a sign", "2*-3", "EInvalidExpressionError: Invalid expression"},
    {"operator at the end", "5-", "EInvalidExpressionError: Invalid expression"},
    {"lone minus", "-", "EInvalidExpressionError: Invalid expression"},
    {"missing left operand reads empty", "*5", "EIncompatibleTypesError: Incompatible types"},
    {"blank between digits", "1 2+1", "13"},
    // Comparisons and truth values
    {"bracketed comparison", "(1+2)=3", "TRUE"},
    {"comparison binds as loosely as the sum's right part", "1+2=3", "ALSE"},
    {"equality is textual", "1=1,0", "FALSE", "1=1.0", "FALSE"},
    {"not equal", "1<>2", "TRUE"},
    {"blanks split the not-equal sign", "1 < > 2", "EInvalidExpressionError: Invalid expression"},
    {"numbers compare by value", "9<10", "TRUE"},
    {"texts compare by character codes", "\"b\">\"a\"", "TRUE"},
    {"lower case words and constants", "true and false", "FALSE"},
    {"or", "FALSE OR TRUE", "TRUE"},
    {"xor", "TRUE XOR TRUE", "FALSE"},
    {"not", "NOT FALSE", "TRUE"},
    {"and with not rewrites", "TRUE AND NOT FALSE", "TRUE"},
    {"number is no truth value", "1 AND TRUE", "EIncompatibleTypesError: Incompatible types"},
    {"quoted TRUE is text", "\"TRUE\" AND TRUE", "EIncompatibleTypesError: Incompatible types"},
    {"compound condition in brackets", "(A=\"x\") AND (B=\"y\")", "TRUE"},
    {"compound condition without brackets", "A=\"x\" AND B=\"y\"", "EIncompatibleTypesError: Incompatible types"},
    // Infinity
    {"number plus INF", "5+INF", "INF"},
    {"INF plus number", "INF+5", "INF"},
    {"INF minus number", "INF-5", "INF"},
    {"number minus INF", "5-INF", "EIncompatibleTypesError: Incompatible types"},
    {"INF minus INF", "INF-INF", "0"},
    {"INF over INF", "INF/INF", "1"},
    {"number over INF", "5/INF", "0"},
    {"INF over number", "INF/5", "INF"},
    {"number times INF", "2*INF", "INF"},
    {"text times number", "\"a\"*2", "EIncompatibleTypesError: Incompatible types"},
    // Faults mended: formula errors instead of platform errors
    {"division by zero", "1/0", "EDivisionByZeroError: Division by zero"},
    {"zero over zero", "0/0", "EDivisionByZeroError: Division by zero"},
    {"fraction as a position", "StrIns(\"X\";\"ABCD\";2,5)", "EIntegerConversionError: Whole number expected: 2,5",
     "StrIns(\"X\";\"ABCD\";2.5)", "EIntegerConversionError: Whole number expected: 2.5"},
    {"over-large count", "StrSubStr(\"ABC\";1;99999999999)", "EIntegerConversionError: Whole number expected: 99999999999"},
    {"text as a built-in position", "StrDel(\"ABCD\";\"2\";1)", "EIntegerConversionError: Whole number expected: \"2\""},
    // Numbers at the edges of the ranges: refused or clamped, never converted out of range
    {"huge day count after a date", "\"01/01/2000\"+1E300", "EIncompatibleTypesError: Incompatible types"},
    {"huge day count before a date", "1E300+\"01/01/2000\"", "EIncompatibleTypesError: Incompatible types"},
    {"huge day count from a date", "\"01/01/2000\"-1E300", "EIncompatibleTypesError: Incompatible types"},
    {"overflowing product", "1E308*10", "INF"},
    {"smallest position of strins", "StrIns(\"x\";\"abc\";-2147483648)", "xabc"},
    {"position below the integers", "StrIns(\"x\";\"abc\";-2147483649)",
     "EIntegerConversionError: Whole number expected: -2147483649"},
    {"largest position of strins", "StrIns(\"x\";\"abc\";2147483647)", "abcx"},
    {"strdel from the smallest position", "StrDel(\"abcd\";-2147483648;2147483647)", "abcd"},
    {"strdel of the largest count", "StrDel(\"abcd\";2;2147483647)", "a"},
    {"StrSubStr from the smallest position", "StrSubStr(\"abc\";-2147483648;2147483647)", "\"abc\""},
    {"StrSubStr from the largest position", "StrSubStr(\"abc\";2147483647;2147483647)", "\"\""},
    {"extreme StrUniqueNumber", "StrUniqueNumber(\"ab\";-2147483648;\"0\";-2147483648)", "\"*ab\""},
    {"huge number in a picture", "FormatFloat(\"0.00E+00\";1E300)", "1,00E+300", nullptr,
     "1.00E+300"},
    // Date-times
    {"date plus days", "\"25/12/2005\"+1", "26/12/2005 00:00:00", "\"12/25/2005\"+1", "12/26/2005 12:00:00 AM"},
    {"days plus date", "1+\"25/12/2005\"", "26/12/2005 00:00:00", "1+\"12/25/2005\"", "12/26/2005 12:00:00 AM"},
    {"date-time minus time", "\"01/01/2005 00:01:36\"-\"00:02:00\"", "31/12/2004 23:59:36", nullptr,
     "12/31/2004 11:59:36 PM"},
    {"date minus days", "\"25/12/2005\"-0,5", "24/12/2005 12:00:00", "\"12/25/2005\"-0.5", "12/24/2005 12:00:00 PM"},
    {"short quoted time is text", "\"2:00\"+1", "\"2:00"},
    {"date variable in arithmetic", "D+1", "26/12/2005 14:30:00", nullptr, "12/26/2005 2:30:00 PM"},
    {"date out of range", "\"25/12/2005\"+9999999", "EIncompatibleTypesError: Incompatible types",
     "\"12/25/2005\"+9999999"},
    // Texts and concatenation
    {"two texts join", "\"AB\"+\"CD\"", "\"ABCD\""},
    {"number joined to text loses the seam", "12+\"AB\"", "1AB\""},
    {"variables are quoted texts", "N+1", "\"5"},
    {"first line of a variable counts", "A", "\"x\""},
    {"blanks and operators inside quotes stay", "\"a <> b AND c\"", "\"a <> b AND c\""},
    {"unterminated quote", "\"abc d, \xc3\xa9", "\"abc d, \xc3\xa9"},
    // Characters and brackets
    {"illegal character", "1#2", "EIllegalCharacterError: Illegal charcter #"},
    {"point is no French decimal separator", "1.5", "EIllegalCharacterError: Illegal charcter .", nullptr, "1.5"},
    {"comma is no English decimal separator", "1,5", "1,5", nullptr, "EIllegalCharacterError: Illegal charcter ,"},
    {"character checked before brackets", "(1?2", "EIllegalCharacterError: Illegal charcter ?"},
    {"accented letter outside quotes", "\xc3\xa9t\xc3\xa9", "EIllegalCharacterError: Illegal charcter \xc3\xa9"},
    {"missing bracket", "(1+2", "EBracketError: Wrong number of brackets"},
    {"only the bracket count matters", ")(", ")("},
    {"empty brackets", "()", ""},
    {"empty brackets as an argument", "StrLen(())", "ENumParameterError: Wrong number of parameters"},
    {"brackets inside quotes do not count", "STRLEN(\"((\")", "2"},
    // Names and calls
    {"unknown word", "foo+1", "EUnknownFunctionError: Unknown function FOO"},
    {"juxtaposed names join", "A B", "EUnknownFunctionError: Unknown function AB"},
    {"function name without brackets is a call", "ABS", "ENumParameterError: Wrong number of parameters"},
    {"empty argument does not count", "STRCAT(\"A\";;\"B\")", "\"AB\""},
    {"semicolon inside quotes does not cut", "STRLEN(\"a;b\")", "3"},
    {"too many arguments", "StrTrim(\"a\";\"b\")", "ENumParameterError: Wrong number of parameters"},
    // Built-in functions
    {"strcat", "StrCat(\"ABC\";\"DEF\")", "\"ABCDEF\""},
    {"strlen", "StrLen(\"ABC\")", "3"},
    {"strins", "StrIns(\"X\";\"ABCD\";3)", "ABXCD"},
    {"strins before the start", "StrIns(\"X\";\"ABCD\";-4)", "XABCD"},
    {"strins beyond the end", "StrIns(\"X\";\"ABCD\";9)", "ABCDX"},
    {"strdel", "StrDel(\"ABCD\";2;1)", "ACD"},
    {"strdel count cut at the end", "StrDel(\"ABCD\";3;9)", "AB"},
    {"strdel outside the text", "StrDel(\"ABCD\";5;1)", "ABCD"},
    {"strpos", "StrPos(\"C\";\"ABCD\")", "3"},
    {"strpos absent", "StrPos(\"Z\";\"ABCD\")", "0"},
    {"abs", "Abs(-2)", "2"},
    {"abs of text", "Abs(\"-a\")", "\"-a\""},
    // Evaluator functions
    {"FormatDate", "FormatDate(\"yyymmdd\";\"25/12/2003\")", "\"20031225\"", "FormatDate(\"yyymmdd\";\"12/25/2003\")"},
    {"FormatDate of a variable", "FormatDate(\"yyyymmdd_hhnnss\";D)", "\"20051225_143000\""},
    {"FormatDate day name", "FormatDate(\"dddd\";\"25/12/2003\")", "\"jeudi\"", "FormatDate(\"dddd\";\"12/25/2003\")",
     "\"Thursday\""},
    {"FormatDate minutes after hours", "FormatDate(\"hh:mm\";D)", "\"14:30\""},
    {"FormatDate of no date", "FormatDate(\"yyyy\";5)", "EIncompatibleTypesError: Incompatible types"},
    {"FormatDate picture must be text", "FormatDate(5;D)", "EIncompatibleTypesError: Incompatible types"},
    {"FormatFloat zero-filled", "FormatFloat(\"000\";25)", "025"},
    {"FormatFloat wider number", "FormatFloat(\"0\";12345)", "12345"},
    {"FormatFloat decimals", "FormatFloat(\"0.00\";2,5)", "2,50", "FormatFloat(\"0.00\";2.5)", "2.50"},
    {"FormatFloat of text", "FormatFloat(\"0\";\"1\")", "EIncompatibleTypesError: Incompatible types"},
    {"StrUniqueNumber preview", "StrUniqueNumber(\"ABCD\";2;\"0000\";5)", "\"AB****CD\""},
    {"StrUniqueNumber checks its text", "StrUniqueNumber(1;2;\"0000\";5)", "EIncompatibleTypesError: Incompatible types"},
    {"StrTrim", "StrTrim(\" ABCD \")", "\"ABCD\""},
    {"StrTrim of a number", "StrTrim(5)", "EIncompatibleTypesError: Incompatible types"},
    {"StrSubStr", "StrSubStr(\"ABCDE\";2;3)", "\"BCD\""},
    {"StrSubStr beyond the end", "StrSubStr(\"ABCDE\";9;3)", "\"\""},
    {"StrSubStr from below 1", "StrSubStr(\"ABCDE\";-1;2)", "\"AB\""},
    {"StrSubStr of a number", "StrSubStr(12345;2;3)", "EIncompatibleTypesError: Incompatible types"},
    {"IIF true", "IIF(2>1;\"OK\";\"KO\")", "\"OK\""},
    {"IIF false", "IIF(1>2;\"OK\";\"KO\")", "\"KO\""},
    {"IIF number in then", "IIF(2>1;1;\"KO\")", "EIncompatibleTypesError: Incompatible types"},
    {"IIF number in else", "IIF(2>1;\"OK\";2)", "EIncompatibleTypesError: Incompatible types"},
    {"IIF condition no truth", "IIF(\"x\";\"OK\";\"KO\")", "EIncompatibleTypesError: Incompatible types"},
};

}  // namespace

// Holds no state and no set-up. The cache-off run and the primed run are arranged by
// EvaluateCachedAndUncached, which ends with the default capacity restored.
class FormulaTable : public ::testing::TestWithParam<Row> {};

// Both settings are checked with EXPECT, so a French mismatch does not hide the English result.
TEST_P(FormulaTable, GivesItsValueUnderFrenchAndEnglishSettings)
{
    const Row& row = GetParam();
    EXPECT_EQ(Outcome(row.formula, RegionalSettings::French()), QString::fromUtf8(row.french))
        << "French: " << row.formula;
    // The formula and the outcome fall back separately. "FormatDate" gives an English formula only
    // and shares the French result, "date variable in arithmetic" gives an English outcome only,
    // and "date plus days" gives both.
    const char* englishFormula = row.englishFormula ? row.englishFormula : row.formula;
    const char* english = row.english ? row.english : row.french;
    EXPECT_EQ(Outcome(englishFormula, RegionalSettings::English()), QString::fromUtf8(english))
        << "English: " << englishFormula;
}

// Four comparisons per row: two regional settings, each strict and lenient. The expected columns
// are not used, since lenient names and cleaning change the results; only agreement between the
// two runs counts.
TEST_P(FormulaTable, KeptTreeGivesWhatAFreshParseGives)
{
    const Row& row = GetParam();
    // The list keeps its own copies of the settings for the whole loop, so the reference that the
    // lambda captures stays valid.
    for (const RegionalSettings& rs : {RegionalSettings::French(), RegionalSettings::English()})
        for (const bool strict : {true, false}) {
            // The English spelling is taken only under English settings. The French one would
            // often fail there with an illegal character, as 1,5 does, and the row would then test
            // little more than an error.
            const QString formula = QString::fromUtf8(row.englishFormula && rs == RegionalSettings::English()
                                                          ? row.englishFormula : row.formula);
            // Variables is the primer here and OtherValues the set compared. For the formula A the
            // cache is first filled while A is x, then both runs must give z; a tree that held on
            // to its first value would answer x.
            const auto outcome = EvaluateCachedAndUncached(
                [&](const QStringList& variables) { return EvaluateFormula(QString(), formula, variables, true, strict, rs); },
                Variables(rs), OtherValues(rs));
            // Formula errors are compared as text too, so a kept tree must fail with the same
            // class and message as a fresh parse.
            EXPECT_EQ(outcome.cached, outcome.uncached) << formula.toStdString() << (strict ? " strict" : " lenient");
        }
}

INSTANTIATE_TEST_SUITE_P(Examples, FormulaTable, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "division by zero" turns into division_by_zero.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Quotes go in both modes, while the asterisk survives only in preview, where it marks the digits
// still to come.
TEST(FormulaEvaluation, CleaningDropsWhatAFileNameCannotHold)
{
    const RegionalSettings fr = RegionalSettings::French();
    struct Case { const char* formula; bool preview; const char* name; };
    // D+1 has the raw value 26/12/2005 14:30:00; without slashes and colons, but with its blank,
    // it becomes 26122005 143000. The row of punctuation comes out empty even in preview, so the
    // asterisk is the exception there.
    const Case cases[] = {
        {"IIF(2>1;\"OK\";\"KO\")", false, "OK"},
        {"D+1", false, "26122005 143000"},
        {"\"a*b\"", true, "a*b"},
        {"\"a*b\"", false, "ab"},
        {"StrUniqueNumber(\"ABCD\";2;\"0000\";5)", true, "AB****CD"},
        {"\"/\\:;|=^?><\"", true, ""},
        {"\"*\"", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateFormula(QString(), QString::fromUtf8(c.formula), Variables(fr), c.preview, true, fr),
                  QString::fromUtf8(c.name)) << c.formula;
}

// Strict and lenient differ only for a function name without brackets; each part below fixes one
// side of that border.
TEST(FormulaEvaluation, LenientVariablesReadBareFunctionNamesAsEmptyText)
{
    const RegionalSettings fr = RegionalSettings::French();
    // Strict: RANDOM is a call and gives a fraction; lenient: the empty text.
    const QString strict = EvaluateFormula(QString(), QStringLiteral("RANDOM"), {}, false, true, fr);
    // Starts outside the expected range, so a value that was never written cannot pass the checks
    // below.
    double value = -1;
    // Read with the same French settings that wrote it, because the fraction carries a decimal
    // comma. ASSERT ends the test here, as the range checks mean nothing without a number.
    ASSERT_TRUE(TryStrToFloat(strict, value, fr)) << strict.toStdString();
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 1);
    EXPECT_EQ(EvaluateFormula(QString(), QStringLiteral("RANDOM"), {}, false, false, fr), QString());
    // The same bare ABS under strict variables is a call without arguments and raises
    // ENumParameterError, as the table shows.
    EXPECT_EQ(EvaluateFormula(QString(), QStringLiteral("ABS"), {}, false, false, fr), QString());
    // A listed variable wins over nothing in both modes; an unlisted name stays unknown.
    EXPECT_EQ(EvaluateFormula(QString(), QStringLiteral("f+\"_\"+cp_dir"), {u"F=IMG"_qs, u"CP_DIR=*"_qs}, true, false, fr),
              QStringLiteral("IMG_*"));
    // Lenient reading covers function names only. W is neither a function nor a listed variable,
    // so it still raises an error instead of vanishing from the name.
    EXPECT_THROW(EvaluateFormula(QString(), QStringLiteral("W"), {}, true, false, fr), EUnknownFunctionError);
    // Random calls with brackets are calls in both modes, and a new value each evaluation.
    TTransformExpression twice(QString(), QStringLiteral("RANDOM()"), {}, true, false, fr);
    // One expression is executed twice, so the difference shows that Execute evaluates again and
    // does not hand back an earlier result. The order of the two calls does not matter to the
    // comparison.
    EXPECT_NE(twice.Execute(), twice.Execute());
}
