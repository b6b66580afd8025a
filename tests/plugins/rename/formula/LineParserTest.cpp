// The parser on its own: preparation, tree shapes, the function list, calls and messages.

#include "FormulaTestSupport.h"
#include "plugins/rename/formula/FormulaText.h"
#include "plugins/rename/formula/LineParser.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const RegionalSettings Fr = RegionalSettings::French();

// A tree as text: (left op right) for operators, NAME[arg,arg] for calls, tokens as they are.
QString Shape(const TParserNode& node)
{
    // Calls are told apart first. One without arguments still gets its brackets, as in RANDOM[],
    // and an empty argument shows as nothing between two commas.
    if (node.Func) {
        QStringList args;
        for (const auto& child : node.Children)
            args << Shape(*child);
        return node.Func->Name + u'[' + args.join(u',') + u']';
    }
    // An operator node has both children even when the formula gives one operand: -5 has the leaf
    // 0 on the left, *5 an empty leaf.
    if (!node.Op.isNull())
        return u'(' + Shape(*node.Children[0]) + u' ' + node.Op + u' ' + Shape(*node.Children[1]) + u')';
    return node.Token;
}

// A parser on which A, B and C are variables whose values are their own names.
class ShapeParser : public TLineParser {
public:
    // The names are compared in upper case because preparation raises everything outside quotes,
    // so a formula may spell them a, b and c.
    ShapeParser() : TLineParser(Fr)
    {
        OnIsVariable = [](const QString& name) { return name == u"A" || name == u"B" || name == u"C"; };
        OnGetVariable = [](const QString& name) { return name; };
    }
};

}  // namespace

TEST(LineParser, PreparationRewritesTheText)
{
    // Word operators shrink to one character: AND is @, OR is #, XOR is ?, and <> is !. NOT x
    // turns into TRUE?x, an exclusive or with TRUE. A word counts as an operator between blanks,
    // between brackets or at the ends of the text, but not with a blank before it and a bracket
    // after it, hence AAND(B). Blanks go after <> has been looked for, so "< >" ends as two
    // characters.
    struct Row { const char* formula; const char* prepared; };
    const Row rows[] = {
        {"a and b", "A@B"},
        {"a xor b or c", "A?B#C"},
        {"not a", "TRUE?A"},
        {"a and not b", "A@TRUE?B"},
        {"and", "@"},
        {"(A)AND(B)", "(A)@(B)"},
        {"(OR)", "(#)"},
        {"A AND(B)", "AAND(B)"},
        {"NOT(A)", "NOT(A)"},
        {"color or order", "COLOR#ORDER"},
        {"\"x and y\" and z", "\"x and y\"@Z"},
        {"A<>B", "A!B"},
        {"A < > B", "A<>B"},
        {"\"<>\" <> \" \"", "\"<>\"!\" \""},
        {"strcat( \"a b\" ; x )", "STRCAT(\"a b\";X)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormulaText::Prepare(QString::fromUtf8(r.formula), Fr), QString::fromUtf8(r.prepared)) << r.formula;
    // Parse runs the same preparation and keeps its result readable afterwards.
    TLineParser parser(Fr);
    parser.Parse(QStringLiteral("not true"));
    EXPECT_EQ(parser.PreparedText(), QStringLiteral("TRUE?TRUE"));
}

TEST(LineParser, TreeShapesFollowPrecedence)
{
    // Comparisons bind tighter than +, so 1+2=3 compares 2 with 3 first. They share one level with
    // the logical operators, read from left to right: A=1 AND B=2 compares the result of (A=1) AND
    // B with 2, and A AND NOT B is (A AND TRUE) XOR B. In argument lists an empty middle argument
    // survives as a child, while a trailing semicolon stays glued to the last one.
    struct Row { const char* formula; const char* shape; };
    const Row rows[] = {
        {"a-b-c", "((A - B) - C)"},
        {"a+b*c", "(A + (B * C))"},
        {"a*b-c/a", "((A * B) - (C / A))"},
        {"1+2=3", "(1 + (2 = 3))"},
        {"(1+2)=3", "((1 + 2) = 3)"},
        {"A=1 AND B=2", "(((A = 1) @ B) = 2)"},
        {"(A=1) AND (B=2)", "((A = 1) @ (B = 2))"},
        {"NOT A", "(TRUE ? A)"},
        {"A AND NOT B", "((A @ TRUE) ? B)"},
        {"A <> B", "(A ! B)"},
        {"-5", "(0 - 5)"},
        {"+5", "(0 + 5)"},
        {"-A*B", "(0 - (A * B))"},
        {"*5", "( * 5)"},
        {"(1)+(2)", "(1 + 2)"},
        {"((1)+(2))", "(1 + 2)"},
        {"((a))", "A"},
        {"strcat(a;b)", "STRCAT[A,B]"},
        {"strcat(1;;2)", "STRCAT[1,,2]"},
        {"strcat(\"x;y\";strcat(a;b))", "STRCAT[\"x;y\",STRCAT[A,B]]"},
        {"strcat(1;2;)", "STRCAT[1,2;]"},
        {"random", "RANDOM[]"},
        {"random()", "RANDOM[]"},
        {"abs(-a)+1", "(ABS[(0 - A)] + 1)"},
        {"TRUE", "TRUE"},
        {"\"a\"+b", "(\"a\" + B)"},
        {"", ""},
    };
    for (const Row& r : rows) {
        // Root is dereferenced for the empty formula too: it parses to a single leaf with an empty
        // token.
        ShapeParser parser;
        parser.Parse(QString::fromUtf8(r.formula));
        EXPECT_EQ(Shape(*parser.Root()), QString::fromUtf8(r.shape)) << r.formula;
    }
}

TEST(LineParser, VariablesAreAskedAtParseTimeAndNeverSplit)
{
    TLineParser parser(Fr);
    QStringList asked;
    parser.OnIsVariable = [&](const QString& name) {
        asked << name;
        return name == u"X";
    };
    parser.OnGetVariable = [](const QString&) { return QStringLiteral("1+2"); };
    parser.Parse(QStringLiteral("x+strlen(\"ab\")"));
    // Compared before Evaluate runs, so these are the questions of the parse alone. Operands are
    // asked from left to right, and a call is offered whole as a possible variable name before its
    // argument is.
    EXPECT_EQ(asked, (QStringList{u"X"_qs, u"STRLEN(\"ab\")"_qs, u"\"ab\""_qs}));
    // "1+2" stays one token: joined to 2 it loses the seam instead of being summed.
    EXPECT_EQ(parser.Evaluate(), QStringLiteral("1+"));
}

TEST(LineParser, FunctionListStaysSortedAndRefusesBadNames)
{
    // The parser starts with these seven functions, and the names added below are stored in upper
    // case. The underscore sorts after Z, so _MID9 comes behind ZETA.
    TLineParser parser(Fr);
    EXPECT_EQ(parser.FunctionNames(),
              (QStringList{u"ABS"_qs, u"RANDOM"_qs, u"STRCAT"_qs, u"STRDEL"_qs, u"STRINS"_qs, u"STRLEN"_qs, u"STRPOS"_qs}));
    parser.AddFunction(QStringLiteral("zeta"), 0, [](const QStringList&, QString& r) { r = QStringLiteral("z"); });
    parser.AddFunction(QStringLiteral("_Mid9"), 0, [](const QStringList&, QString& r) { r = QStringLiteral("m"); });
    const QStringList names = parser.FunctionNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    ASSERT_NE(parser.FindFunction(QStringLiteral("ZETA")), nullptr);
    EXPECT_EQ(parser.FindFunction(QStringLiteral("zeta")), nullptr);  // callers pass upper case
    EXPECT_NE(parser.FindFunction(QStringLiteral("_MID9")), nullptr);

    // Names consist of ASCII letters, digits and underscores and don't begin with a digit; the
    // accented row shows that other letters are refused. Duplicates are found whatever the case,
    // among built-in and added functions alike.
    struct Bad { const char* name; const char* error; };
    const Bad bad[] = {
        {"1abc", "EInvalidFunctionNameError: Invalid function name"},
        {"", "EInvalidFunctionNameError: Invalid function name"},
        {"a-b", "EInvalidFunctionNameError: Invalid function name"},
        {"\xc3\xa9t\xc3\xa9", "EInvalidFunctionNameError: Invalid function name"},
        {"StrCat", "EDuplicateFunctionError: Function name already used"},
        {"Zeta", "EDuplicateFunctionError: Function name already used"},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(FormulaOutcome([&] {
                      // The empty text returned after AddFunction matches no expected error, so a
                      // bad name that is accepted fails the row.
                      parser.AddFunction(QString::fromUtf8(b.name), 1, {});
                      return QString();
                  }),
                  QString::fromUtf8(b.error))
            << b.name;
}

TEST(LineParser, CallsCountArgumentsAfterTheSecondCut)
{
    // Arguments are evaluated, then cut at semicolons once more, and only then counted. A result
    // that contains a semicolon therefore becomes two arguments (PAIR alone satisfies TWO), and
    // empty ones vanish, as with NOTHING. Semicolons inside quotes don't cut, and the handler
    // receives the quotes as well.
    TLineParser parser(Fr);
    QStringList received;
    parser.AddFunction(QStringLiteral("TWO"), 2, [&](const QStringList& a, QString& r) {
        received = a;
        r = QStringLiteral("ok");
    });
    parser.AddFunction(QStringLiteral("PAIR"), 0, [](const QStringList&, QString& r) { r = QStringLiteral("1;2"); });
    parser.AddFunction(QStringLiteral("NOTHING"), 0, [](const QStringList&, QString& r) { r.clear(); });
    // Registering without a handler is accepted; the error comes when a formula uses the function.
    parser.AddFunction(QStringLiteral("NOHANDLER"), 0, {});

    struct Row { const char* formula; const char* outcome; QStringList arguments; };
    const Row rows[] = {
        {"two(1;;2)", "ok", {u"1"_qs, u"2"_qs}},
        {"two(pair)", "ok", {u"1"_qs, u"2"_qs}},
        {"two(1;nothing;2)", "ok", {u"1"_qs, u"2"_qs}},
        {"two(\"a;b\";1)", "ok", {u"\"a;b\""_qs, u"1"_qs}},
        {"two(1)", "ENumParameterError: Wrong number of parameters", {}},
        {"two(1;2;3)", "ENumParameterError: Wrong number of parameters", {}},
        {"nohandler", "ENoFuncError: No function assigned", {}},
    };
    for (const Row& r : rows) {
        // Emptied for each row, so that the empty lists expected in the error rows prove the
        // handler of TWO was not run.
        received.clear();
        EXPECT_EQ(FormulaOutcome([&] {
                      parser.Parse(QString::fromUtf8(r.formula));
                      return parser.Evaluate();
                  }),
                  QString::fromUtf8(r.outcome))
            << r.formula;
        EXPECT_EQ(received, r.arguments) << r.formula;
    }
}

TEST(LineParser, RightOperandIsEvaluatedFirst)
{
    // The counter makes the order visible: with the left side first the formula would give 1*10-2,
    // which is 8.
    TLineParser parser(Fr);
    int calls = 0;
    parser.AddFunction(QStringLiteral("NEXT"), 0, [&](const QStringList&, QString& r) { r = QString::number(++calls); });
    parser.Parse(QStringLiteral("next*10-next"));
    EXPECT_EQ(parser.Evaluate(), QStringLiteral("19"));  // right first: 2*10-1
    EXPECT_EQ(parser.Evaluate(), QStringLiteral("37"));  // 4*10-3  // each evaluation runs again
}

TEST(LineParser, MessagesComeFromTheReplaceableTable)
{
    const auto defaults = FormulaMessages::Defaults();
    // Stops the test before front() is used and before any text has been replaced.
    ASSERT_EQ(defaults.size(), 14);
    EXPECT_EQ(defaults.front().first, QStringLiteral("ParserNumParameterError"));

    // The %s is filled with the name as prepared, hence BOF for bof. Setting a key the table
    // doesn't have adds no entry.
    FormulaMessages::SetText(QStringLiteral("ParserUnknownFunctionError"), QStringLiteral("Fonction inconnue %s"));
    FormulaMessages::SetText(QStringLiteral("NoSuchKey"), QStringLiteral("ignored"));
    TLineParser parser(Fr);
    try {
        parser.Parse(QStringLiteral("bof"));
        ADD_FAILURE() << "no error";
    } catch (const EUnknownFunctionError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Fonction inconnue BOF"));
        EXPECT_STREQ(e.Key(), "ParserUnknownFunctionError");
    }
    // The texts belong to FormulaMessages and not to the parser, so without this reset later tests
    // would see the French message.
    FormulaMessages::ResetToDefaults();
    EXPECT_EQ(FormulaMessages::Text(FormulaMessages::UnknownFunctionError), QStringLiteral("Unknown function %s"));
    EXPECT_EQ(FormulaMessages::Text("NoSuchKey"), QString());
}

TEST(LineParser, LongAndDeepFormulasStopAtTheirLimits)
{
    // These two messages are expected in French although the other defaults are English.
    const QString tooLong = QStringLiteral("EFormulaTooLongError: Formule trop longue : 4096 caractères au plus");
    const QString tooDeep = QStringLiteral("EFormulaTooDeepError: Formule trop imbriquée : 64 niveaux de parenthèses au plus");
    // One closing bracket per level is enough for calls too, since the opening text may be a name
    // with its bracket, such as ABS(.
    auto nested = [](const QString& open, const QString& inner, int depth) {
        return open.repeated(depth) + inner + QStringLiteral(")").repeated(depth);
    };
    // The longest sum has 2047*2+2 = 4096 characters and the value 2047+11 = 2058; one more
    // character is refused. Length is measured with blanks and checked before depth, as 19,000
    // nested calls break both limits and report the length. The 1,300 calls take only 3,900
    // characters and report the depth, not the unknown function A. Depth counts brackets open at
    // the same time, so 800 closed pairs in a row pass.
    struct Row { const char* name; QString formula; QString outcome; };
    const Row rows[] = {
        {"longest sum", QStringLiteral("1+").repeated(2047) + u"11"_qs, QStringLiteral("2058")},
        {"sum one character too long", QStringLiteral("1+").repeated(2048) + u"1"_qs, tooLong},
        {"longest product", QStringLiteral("1*").repeated(2047) + u"11"_qs, QStringLiteral("11")},
        {"longest comparison chain", QStringLiteral("1=").repeated(2047) + u"11"_qs, QStringLiteral("FALSE")},
        {"blanks count as written", QStringLiteral(" ").repeated(4096) + u"1"_qs, tooLong},
        {"deepest brackets", nested(u"("_qs, u"-1"_qs, 64), QStringLiteral("-1")},
        {"brackets one level too deep", nested(u"("_qs, u"-1"_qs, 65), tooDeep},
        {"deepest calls", nested(u"ABS("_qs, u"-1"_qs, 64), QStringLiteral("1")},
        {"calls one level too deep", nested(u"ABS("_qs, u"-1"_qs, 65), tooDeep},
        {"brackets inside quotes do not nest", u'"' + QStringLiteral("(").repeated(100) + u'"', u'"' + QStringLiteral("(").repeated(100) + u'"'},
        {"deep but closed again", QStringLiteral("(1)+").repeated(800) + u"1"_qs, QStringLiteral("801")},
        // The shapes that used to exhaust the stack.
        {"94 KB sum", QStringLiteral("1+").repeated(47000) + u"1"_qs, tooLong},
        {"19,000 nested calls", nested(u"ABS("_qs, u"1"_qs, 19000), tooLong},
        {"1,300 nested calls in a short line", nested(u"A("_qs, QString(), 1300), tooDeep},
    };
    for (const Row& r : rows) {
        TLineParser parser(Fr);
        // Parse and Evaluate run inside one outcome, so a row may name a value or an error from
        // either step.
        EXPECT_EQ(FormulaOutcome([&] {
                      parser.Parse(r.formula);
                      return parser.Evaluate();
                  }),
                  r.outcome)
            << r.name;
    }
}
