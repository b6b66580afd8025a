#pragma once
// TLineParser: turns a formula into a tree once (Parse) and evaluates the tree into one
// string (Evaluate) as often as wanted. Every value is a string whose form tells its kind
// (see FormulaValues.h); the functions that a formula may call are registered by name.

#include "platform/regional/RegionalSettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// A function's handler: receives the argument values in order, sets the call's value.
using TPFunctionEvent = std::function<void(const QStringList& arguments, QString& result)>;

struct TPFunction {
    QString Name;  // upper case
    int ParamCount = 0;
    TPFunctionEvent OnCall;
};

// A leaf (Token only), an operator node (Op, left and right child) or a call node (Func and
// one child per written argument). A variable leaf holds the variable's name as Token; its
// value is asked for at each evaluation, so one tree serves any values of the same names.
struct TParserNode {
    std::vector<std::unique_ptr<TParserNode>> Children;
    QChar Op;
    QString Token;
    const TPFunction* Func = nullptr;
    bool Variable = false;
};

class TLineParser {
public:
    // Registers the built-in functions; values are read and written with Rs.
    explicit TLineParser(const RegionalSettings& rs);
    TLineParser(const TLineParser&) = delete;
    TLineParser& operator=(const TLineParser&) = delete;
    ~TLineParser();

    // Raises EInvalidFunctionNameError or EDuplicateFunctionError.
    void AddFunction(const QString& name, int paramCount, TPFunctionEvent handler);
    // Exact (upper-case) name; nullptr when not registered.
    TPFunction* FindFunction(const QString& name) const;
    // Names of the registered functions in their sorted order.
    QStringList FunctionNames() const;

    // Replaces the tree; raises the formula errors of the text (length, characters, brackets,
    // depth, malformed operators, unknown names). Linear in the text's length for a given
    // bracket depth, and without recursion, so the longest formula parses at once.
    void Parse(const QString& formula);
    // The value of the whole tree; raises the formula errors of evaluation.
    QString Evaluate();

    const QString& PreparedText() const { return m_preparedText; }
    const TParserNode* Root() const { return m_root.get(); }
    const RegionalSettings& Regional() const { return m_rs; }

    // OnIsVariable is asked at parse time for every leaf with its prepared text (while it is
    // unset no leaf is a variable): the answer decides the tree. OnGetVariable is asked for a
    // variable's value each time its leaf is evaluated; the value is never parsed.
    std::function<bool(const QString& name)> OnIsVariable;
    std::function<QString(const QString& name)> OnGetVariable;

private:
    // Texts are views into PreparedText, which outlives the parse.
    void BuildTree(QStringView text, TParserNode& root);
    // Makes Node a leaf or a call; a call gets one empty child per argument text returned.
    QList<QStringView> ParseLeaf(QStringView text, TParserNode& node);
    QString EvaluateNode(const TParserNode& node);
    QString Call(const TPFunction& function, const TParserNode& node);

    RegionalSettings m_rs;
    std::vector<std::unique_ptr<TPFunction>> m_functions;  // sorted by Name, ordinal
    std::unique_ptr<TParserNode> m_root;
    QString m_preparedText;
};
