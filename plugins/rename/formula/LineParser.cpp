#include "plugins/rename/formula/LineParser.h"

#include "plugins/rename/formula/BuiltinFunctions.h"
#include "plugins/rename/formula/ExifDateTags.h"
#include "plugins/rename/formula/FormulaErrors.h"
#include "plugins/rename/formula/FormulaOperators.h"
#include "plugins/rename/formula/FormulaText.h"
#include "plugins/rename/formula/FormulaValues.h"

#include <algorithm>
#include <array>
#include <deque>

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
    BuildTree(m_preparedText, *m_root);
}

namespace {

// The top-level operators of one text, each with the last operator of every level up to it,
// so that the split of any run of them is found at once. The two parts of a split keep their
// share of the run: scanned on their own they would give the same operators, since the split
// stands outside quotes at depth zero.
class OperatorIndex {
public:
    explicit OperatorIndex(QStringView text)
    {
        const QList<FormulaText::TopLevelOperator> found = FormulaText::TopLevelOperators(text);
        entries.reserve(size_t(found.size()));
        std::array<int, FormulaText::OperatorLevels> last;
        last.fill(-1);
        for (const FormulaText::TopLevelOperator& op : found) {
            last[size_t(op.level)] = int(entries.size());
            entries.push_back({text.data() + op.at, op.level, last});
        }
    }

    int Count() const { return int(entries.size()); }
    const QChar* At(int i) const { return entries[size_t(i)].at; }
    int Level(int i) const { return entries[size_t(i)].level; }
    // Where operators First to End - 1 split: the last one of the loosest level among them.
    int Split(int first, int end) const
    {
        const auto& last = entries[size_t(end - 1)].last;
        for (const int candidate : last)
            if (candidate >= first)
                return candidate;
        return -1;  // not reached while First < End
    }

private:
    struct Entry {
        const QChar* at;
        int level;
        std::array<int, FormulaText::OperatorLevels> last;
    };
    std::vector<Entry> entries;
};

}  // namespace

void TLineParser::BuildTree(QStringView text, TParserNode& root)
{
    // Depth first, left part before right part, as a recursive descent would go, so the same
    // error is met first; the pending stack replaces the recursion.
    struct Pending {
        QStringView text;
        TParserNode* node;
        const OperatorIndex* operators = nullptr;  // null: Text is not scanned yet
        int first = 0, end = 0;                    // Text's share of Operators
    };
    std::deque<OperatorIndex> indexes;  // stable addresses for the pending parts
    auto scan = [&indexes](Pending& part) {
        part.operators = &indexes.emplace_back(part.text);
        part.first = 0;
        part.end = part.operators->Count();
    };
    std::vector<Pending> pending{{text, &root}};
    while (!pending.empty()) {
        Pending part = pending.back();
        pending.pop_back();
        if (part.text.isEmpty())
            continue;  // an empty leaf
        if (!part.operators)
            scan(part);
        while (part.first == part.end && part.text.startsWith(u'(') && part.text.endsWith(u')')) {
            part.text = part.text.sliced(1, part.text.size() - 2);
            scan(part);
        }
        if (part.first == part.end) {
            const QList<QStringView> arguments = ParseLeaf(part.text, *part.node);
            for (qsizetype i = arguments.size() - 1; i >= 0; --i)  // the first argument on top
                pending.push_back({arguments[i], part.node->Children[size_t(i)].get()});
            continue;
        }
        const int split = part.operators->Split(part.first, part.end);
        const qsizetype at = part.operators->At(split) - part.text.data();
        if (at == part.text.size() - 1)
            throw EInvalidExpressionError();
        TParserNode& node = *part.node;
        node.Op = part.text.at(at);
        node.Children.push_back(std::make_unique<TParserNode>());
        node.Children.push_back(std::make_unique<TParserNode>());
        pending.push_back({part.text.sliced(at + 1), node.Children[1].get(), part.operators, split + 1, part.end});
        // A leading sign reads as a subtraction from (or addition to) 0.
        if (at == 0 && part.operators->Level(split) == 0)
            pending.push_back({u"0", node.Children[0].get()});
        else
            pending.push_back({part.text.first(at), node.Children[0].get(), part.operators, part.first, split});
    }
}

QList<QStringView> TLineParser::ParseLeaf(QStringView text, TParserNode& node)
{
    const QString leaf = text.toString();
    if (OnIsVariable && OnIsVariable(leaf)) {
        node.Token = leaf;
        node.Variable = true;
        return {};  // a variable's value is never split
    }
    if (text.isEmpty() || !IsNameStart(text.at(0))) {  // "()" leaves an empty text
        node.Token = leaf;
        return {};
    }
    const qsizetype bracket = text.indexOf(u'(');
    const QStringView name = bracket < 0 ? text : text.first(bracket);
    QStringView arguments = bracket < 0 ? QStringView() : text.sliced(bracket + 1);
    arguments.chop(std::min<qsizetype>(1, arguments.size()));  // the closing bracket
    if (arguments.isEmpty() && (name == FormulaValues::True || name == FormulaValues::False || name == FormulaValues::Inf)) {
        node.Token = name.toString();
        return {};
    }
    node.Func = FindFunction(name.toString());
    if (!node.Func && IsExifDateTag(name))
        throw EMissingTagError(FormulaText::AsciiUpper(name.toString()));
    if (!node.Func)
        throw EUnknownFunctionError(name.toString());
    QList<QStringView> pieces = FormulaText::SplitArguments(arguments);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        node.Children.push_back(std::make_unique<TParserNode>());
    return pieces;
}

QString TLineParser::Evaluate() { return EvaluateNode(*m_root); }

QString TLineParser::EvaluateNode(const TParserNode& node)
{
    if (node.Func)
        return Call(*node.Func, node);
    if (node.Op.isNull())
        return node.Variable ? (OnGetVariable ? OnGetVariable(node.Token) : QString()) : node.Token;
    const QString right = EvaluateNode(*node.Children[1]);
    const QString left = EvaluateNode(*node.Children[0]);
    return ApplyOperator(node.Op, left, right, m_rs);
}

QString TLineParser::Call(const TPFunction& function, const TParserNode& node)
{
    // The argument values are joined and cut again: an empty value does not count, and a
    // value holding a top-level ";" counts as several arguments. Values that the cut would
    // give back unchanged are taken as they are.
    QStringList arguments;
    arguments.reserve(qsizetype(node.Children.size()));
    for (const auto& child : node.Children)
        arguments << EvaluateNode(*child);
    if (!std::all_of(arguments.cbegin(), arguments.cend(), FormulaText::IsWholeArgument)) {
        const QString joined = arguments.join(u';');
        arguments.clear();
        for (const QStringView piece : FormulaText::SplitArguments(joined))
            if (!piece.isEmpty())
                arguments << piece.toString();
    }
    if (!function.OnCall)
        throw ENoFuncError();
    if (arguments.size() != function.ParamCount)
        throw ENumParameterError();
    QString result;
    function.OnCall(arguments, result);
    return result;
}
