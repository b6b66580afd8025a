#include "plugins/rename/formula/LineParser.h"

#include "plugins/rename/formula/BuiltinFunctions.h"
#include "plugins/rename/formula/FormulaErrors.h"
#include "plugins/rename/formula/FormulaOperators.h"
#include "plugins/rename/formula/FormulaText.h"
#include "plugins/rename/formula/FormulaValues.h"

#include <algorithm>

namespace {

bool IsNameStart(QChar ch) { return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || ch == u'_'; }

bool IsIdentifier(const QString& name)
{
    if (name.isEmpty() || !IsNameStart(name.at(0)))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar ch) { return IsNameStart(ch) || (ch >= u'0' && ch <= u'9'); });
}

bool NameLess(const std::unique_ptr<TPFunction>& function, const QString& name) { return function->Name < name; }

}  // namespace

TLineParser::TLineParser(const RegionalSettings& rs) : m_rs(rs), m_root(std::make_unique<TParserNode>())
{
    m_functions.reserve(16);  // the built-ins and the evaluator's six
    RegisterBuiltinFunctions(*this);
}

TLineParser::~TLineParser() = default;

void TLineParser::AddFunction(const QString& name, int paramCount, TPFunctionEvent handler)
{
    const QString upper = FormulaText::AsciiUpper(name);
    if (!IsIdentifier(upper))
        throw EInvalidFunctionNameError();
    const auto place = std::lower_bound(m_functions.begin(), m_functions.end(), upper, NameLess);
    if (place != m_functions.end() && (*place)->Name == upper)
        throw EDuplicateFunctionError();
    auto function = std::make_unique<TPFunction>();
    function->Name = upper;
    function->ParamCount = paramCount;
    function->OnCall = std::move(handler);
    m_functions.insert(place, std::move(function));
}

TPFunction* TLineParser::FindFunction(const QString& name) const
{
    const auto place = std::lower_bound(m_functions.begin(), m_functions.end(), name, NameLess);
    return place != m_functions.end() && (*place)->Name == name ? place->get() : nullptr;
}

QStringList TLineParser::FunctionNames() const
{
    QStringList names;
    for (const auto& function : m_functions)
        names << function->Name;
    return names;
}

void TLineParser::Parse(const QString& formula)
{
    m_preparedText = FormulaText::Prepare(formula, m_rs);
    m_root = std::make_unique<TParserNode>();
    ParseNode(m_preparedText, *m_root);
}

void TLineParser::ParseNode(QStringView text, TParserNode& node)
{
    using namespace FormulaText;
    if (text.isEmpty())
        return;
    SplitPoints points = FindSplitPoints(text);
    while (!points.Any() && text.startsWith(u'(') && text.endsWith(u')')) {
        text = text.sliced(1, text.size() - 2);
        points = FindSplitPoints(text);
    }

    qsizetype split = points.additive;
    if (split < 0)
        split = points.comparison;
    if (split < 0)
        split = points.multiplicative;
    if (split < 0) {
        ParseLeaf(text, node);
        return;
    }
    if (split == text.size() - 1)
        throw EInvalidExpressionError();
    node.Op = text.at(split);
    node.Children.push_back(std::make_unique<TParserNode>());
    node.Children.push_back(std::make_unique<TParserNode>());
    // A leading sign reads as a subtraction from (or addition to) 0.
    const bool leadingSign = split == 0 && split == points.additive;
    ParseNode(leadingSign ? QStringView(u"0") : text.first(split), *node.Children[0]);
    ParseNode(text.sliced(split + 1), *node.Children[1]);
}

void TLineParser::ParseLeaf(QStringView text, TParserNode& node)
{
    const QString leaf = text.toString();
    if (OnIsVariable && OnIsVariable(leaf)) {
        node.Token = OnGetVariable ? OnGetVariable(leaf) : QString();
        return;  // a variable's value is never split again
    }
    if (text.isEmpty() || !IsNameStart(text.at(0))) {  // "()" leaves an empty text
        node.Token = leaf;
        return;
    }
    const qsizetype bracket = text.indexOf(u'(');
    const QStringView name = bracket < 0 ? text : text.first(bracket);
    QStringView arguments = bracket < 0 ? QStringView() : text.sliced(bracket + 1);
    arguments.chop(std::min<qsizetype>(1, arguments.size()));  // the closing bracket
    if (arguments.isEmpty() && (name == FormulaValues::True || name == FormulaValues::False || name == FormulaValues::Inf)) {
        node.Token = name.toString();
        return;
    }
    node.Func = FindFunction(name.toString());
    if (!node.Func)
        throw EUnknownFunctionError(name.toString());
    for (const QStringView piece : FormulaText::SplitArguments(arguments)) {
        node.Children.push_back(std::make_unique<TParserNode>());
        ParseNode(piece, *node.Children.back());
    }
}

QString TLineParser::Evaluate() { return EvaluateNode(*m_root); }

QString TLineParser::EvaluateNode(const TParserNode& node)
{
    if (node.Func)
        return Call(*node.Func, node);
    if (node.Op.isNull())
        return node.Token;
    const QString right = EvaluateNode(*node.Children[1]);
    const QString left = EvaluateNode(*node.Children[0]);
    return ApplyOperator(node.Op, left, right, m_rs);
}

QString TLineParser::Call(const TPFunction& function, const TParserNode& node)
{
    // The argument values are joined and cut again: an empty value does not count, and a
    // value holding a top-level ";" counts as several arguments.
    QStringList values;
    for (const auto& child : node.Children)
        values << EvaluateNode(*child);
    const QString joined = values.join(u';');
    QStringList arguments;
    for (const QStringView piece : FormulaText::SplitArguments(joined))
        if (!piece.isEmpty())
            arguments << piece.toString();
    if (!function.OnCall && !function.CallProc)
        throw ENoFuncError();
    if (arguments.size() != function.ParamCount)
        throw ENumParameterError();
    QString result;
    if (function.OnCall)
        function.OnCall(arguments, result);
    if (function.CallProc)
        function.CallProc(arguments, result);
    return result;
}
