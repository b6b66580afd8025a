/*
 * Turns one formula plus a list of name=value lines into a string, and that string into a piece of
 * file name. Building the expression registers the extra functions, hooks the variable callbacks
 * to the list and parses; evaluation then walks the finished tree, reading the values from the
 * list at that moment. The handlers take and return values in their written form, so they check
 * the form first, work on the content without quotes and quote the result where it is a text.
 * EvaluateFormula gets its expression from the cache, runs it and strips the characters a name
 * must not hold.
 */
#include "plugins/rename/formula/TransformExpression.h"

#include "platform/regional/Pictures.h"
#include "plugins/rename/formula/FormulaCache.h"
#include "plugins/rename/formula/FormulaErrors.h"
#include "plugins/rename/formula/FormulaText.h"
#include "plugins/rename/formula/FormulaValues.h"
#include "plugins/rename/formula/UniqueNumber.h"

#include <QDir>

using namespace FormulaValues;

namespace {

void RequireText(const QString& value)
{
    if (!IsText(value))
        throw EIncompatibleTypesError();
}

double RequireNumber(const QString& value, const RegionalSettings& rs)
{
    double number = 0;
    if (!IsNumber(value, number, rs))
        throw EIncompatibleTypesError();
    return number;
}

}  // namespace

TTransformExpression::TTransformExpression(const QString& targetFolder, const QString& formula,
                                           const QStringList& variables, bool preview, bool strict,
                                           const RegionalSettings& rs)
    : m_targetFolder(targetFolder), m_preview(preview), m_rs(rs), m_parser(rs)
{
    // The list and the functions must be in place before Parse below, which asks for both while it
    // sorts the leaves.
    m_variables = variables;
    RegisterFunctions();
    // Which leaves are variables depends on the names only; their values are looked up at
    // each evaluation.
    m_parser.OnIsVariable = [this, strict](const QString& name) {
        // A call's leaf still carries its brackets, so only a bare name such as STRTRIM matches a
        // function here.
        return Variable(name).has_value() || (!strict && m_parser.FindFunction(name) != nullptr);
    };
    // The quotes make every variable a text, even one holding only digits. A bare function name
    // has no line and gives the empty text.
    m_parser.OnGetVariable = [this](const QString& name) { return Quoted(Variable(name).value_or(QString())); };
    m_parser.Parse(formula);
}

// The tree keeps its variable leaves, so a name missing from the new list would read as the empty
// text instead of raising an error.
void TTransformExpression::Rebind(const QString& targetFolder, const QStringList& variables, bool preview)
{
    m_targetFolder = targetFolder;
    m_variables = variables;
    m_preview = preview;
}

std::optional<QString> TTransformExpression::Variable(const QString& name) const
{
    // Without this test the line "A=B=C" would answer to the name "A=B".
    if (name.isEmpty() || name.contains(u'='))
        return std::nullopt;
    const qsizetype n = name.size();
    for (const QString& line : m_variables) {
        // The "=" right after the name rejects most lines before any comparison.
        if (line.size() < n || (line.size() > n && line.at(n) != u'=')
            || !FormulaText::EqualsAsciiNoCase(QStringView(line).first(n), name))
            continue;
        // Only the first "=" separates: "A=B=C" gives "B=C" for A, and a line without "=" gives an
        // empty value.
        return line.size() == n ? QString() : line.mid(n + 1);
    }
    return std::nullopt;
}

// The parser checks the argument count before it calls a handler, so the handlers index their list
// without testing its size.
void TTransformExpression::RegisterFunctions()
{
    // Lambdas holding only "this" stay inside std::function's own storage.
    m_parser.AddFunction(QStringLiteral("FormatDate"), 2, [this](const QStringList& a, QString& r) { FormatDate(a, r); });
    m_parser.AddFunction(QStringLiteral("FormatFloat"), 2, [this](const QStringList& a, QString& r) { FormatFloat(a, r); });
    m_parser.AddFunction(QStringLiteral("StrUniqueNumber"), 4,
                         [this](const QStringList& a, QString& r) { StrUniqueNumber(a, r); });
    m_parser.AddFunction(QStringLiteral("StrTrim"), 1, [this](const QStringList& a, QString& r) { StrTrim(a, r); });
    m_parser.AddFunction(QStringLiteral("StrSubStr"), 3, [this](const QStringList& a, QString& r) { StrSubStr(a, r); });
    m_parser.AddFunction(QStringLiteral("IIF"), 3, [this](const QStringList& a, QString& r) { IIF(a, r); });
}

QString TTransformExpression::Execute() { return m_parser.Evaluate(); }

void TTransformExpression::FormatDate(const QStringList& a, QString& result) const
{
    TDateTime date = 0;
    if (!IsDateTime(a[1], date, m_rs))
        throw EIncompatibleTypesError();
    RequireText(a[0]);
    result = Quoted(FormatDateTime(Content(a[0]), date, m_rs));
}

void TTransformExpression::FormatFloat(const QStringList& a, QString& result) const
{
    const double number = RequireNumber(a[1], m_rs);
    RequireText(a[0]);
    // The result stays unquoted, so one that reads as a number can be calculated with further. The
    // "::" is needed because the member of the same name hides the free function.
    result = ::FormatFloat(Content(a[0]), number, m_rs);
}

void TTransformExpression::StrUniqueNumber(const QStringList& a, QString& result)
{
    RequireText(a[0]);
    RequireNumber(a[1], m_rs);
    RequireText(a[2]);
    RequireNumber(a[3], m_rs);
    const TUniqueNumberRequest request{Content(a[0]), ToInteger(a[1], m_rs), Content(a[2]), ToInteger(a[3], m_rs)};
    if (m_preview) {
        result = Quoted(PreviewUniqueNumber(request));
        return;
    }
    // The added separator stays in the member, so later calls and TargetFolder() see it too.
    if (!m_targetFolder.endsWith(u'/') && !m_targetFolder.endsWith(QDir::separator()))
        m_targetFolder += u'/';
    result = Quoted(FindUniqueNumber(m_targetFolder, request, m_rs));
}

void TTransformExpression::StrTrim(const QStringList& a, QString& result) const
{
    RequireText(a[0]);
    // The quotes come off first, since they would shield the blanks inside them from the trim.
    result = Quoted(FormulaText::TrimControls(Content(a[0])));
}

void TTransformExpression::StrSubStr(const QStringList& a, QString& result) const
{
    RequireText(a[0]);
    RequireNumber(a[1], m_rs);
    RequireNumber(a[2], m_rs);
    const QString content = Content(a[0]);
    const int from = std::max(ToInteger(a[1], m_rs), 1);
    const int count = ToInteger(a[2], m_rs);
    // Positions count from 1 and a count past the end is cut short: "ABCDE" from 4 for 10 gives
    // "DE".
    result = Quoted(from > content.size() || count <= 0 ? QString() : content.mid(from - 1, count));
}

// Both branches are already evaluated when this runs, so an error in the one not chosen still
// surfaces, and both must be texts.
void TTransformExpression::IIF(const QStringList& a, QString& result) const
{
    RequireText(a[1]);
    RequireText(a[2]);
    if (!IsTruth(a[0]))
        throw EIncompatibleTypesError();
    result = IsTrue(a[0]) ? a[1] : a[2];
}

QString CleanFormulaValue(const QString& value, bool preview)
{
    // A preview keeps the star because it stands there for numbers not yet known.
    static const QString previewSet = QStringLiteral("\"/\\:;|=^?><");
    static const QString runSet = previewSet + u'*';
    const QString& dropped = preview ? previewSet : runSet;
    QString clean;
    clean.reserve(value.size());
    for (const QChar ch : value)
        if (!dropped.contains(ch))
            clean += ch;
    return clean;
}

QString EvaluateFormula(const QString& targetFolder, const QString& formula, const QStringList& variables,
                        bool preview, bool strict, const RegionalSettings& rs, QString* value)
{
    const std::shared_ptr<TTransformExpression> expression =
        TFormulaCache::Expression(targetFolder, formula, variables, preview, strict, rs);
    const QString executed = expression->Execute();
    if (value)
        *value = IsText(executed) ? Content(executed) : executed;
    return CleanFormulaValue(executed, preview);
}
