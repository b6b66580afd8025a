/*
 * Turns a formula's value into the folder levels a photo goes under. The constructor collects the
 * operands once; for each photo, Path passes the text from Value to SubFolderLevels, which cuts,
 * cleans and checks it. A refused path has no levels, so Under would give back the bare folder:
 * check Ok() first.
 */
#include "plugins/rename/engine/SubFolders.h"
#include "plugins/rename/formula/TransformExpression.h"
#include "plugins/rename/formula/VariableSubstitution.h"
#include "platform/xml/XmlElement.h"

QString TSubFolderPath::Under(const QString& folder) const
{
    QString path = folder;
    for (const QString& level : Levels)
        path = RunPath::Join(path, level);
    return path;
}

QString TSubFolderPath::Reason(qint64 nameMax, const TMessageTexts& messages) const
{
    return Why == TProblem::EmptyName ? messages.Text(QStringLiteral("SubFolderBlank")) : NameReason(Why, nameMax, messages);
}

QString CleanFolderLevel(const QString& level) { return CleanFormulaValue(level, false).trimmed(); }

TSubFolderPath SubFolderLevels(const QString& value, const TNameRules& rules)
{
    TSubFolderPath path;
    for (const QString& given : value.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString level = CleanFolderLevel(given);
        // A level that was there but cleans to nothing is no missing value: something is wrong.
        path.Why = level.isEmpty() ? TProblem::EmptyName : MaskNameProblem(level, QString(), rules);
        if (path.Why != TProblem::None) {
            path.Refused = given;
            // One bad level drops those already accepted: "2024/ /12" keeps "2024", then meets a
            // blank, and ends with no levels, EmptyName and " " in Refused.
            path.Levels.clear();
            return path;
        }
        path.Levels << level;
    }
    return path;
}

TSubFolderFormula::TSubFolderFormula(QString formula, const RegionalSettings& rs)
    : m_formula(std::move(formula)), m_rs(rs)
{
    // A blank formula is never parsed, so it raises no error and its operands stay empty.
    if (!IsEmpty())
        m_operands = FormulaOperands(m_formula, m_rs);
}

QString TSubFolderFormula::Value(const TXmlElement& element, int index, const QString& targetDir, bool preview,
                                 QStringList vars, const TSourceLinesFn& sourceLines) const
{
    if (IsEmpty())
        return {};
    // The zero-based index counts from 1 here, widened first so that the largest int cannot
    // overflow.
    return ComputeFormulaValue(targetDir, m_formula, element.Attribute(QStringLiteral("File")), vars, ItemNumber(element),
                               qint64(index) + 1, preview, m_rs, sourceLines);
}
