#pragma once
// TTransformExpression: one rename formula ready to evaluate. It owns a parser with the six
// functions of the rename masks added, answers the parser's variable questions from its own
// copy of the variable list, and parses the formula when it is created. EvaluateFormula keeps
// the expressions it parses (FormulaCache) and evaluates them again with other values.

#include "plugins/rename/formula/LineParser.h"

#include <optional>
#include <QString>
#include <QStringList>

class TTransformExpression {
public:
    // Variables are name=value lines (values unquoted); the first line of a name counts and
    // names are compared without regard to case. Strict: only listed names are variables;
    // otherwise the bare name of a function also reads as the empty text. Preview: nothing on
    // disk is looked at and StrUniqueNumber writes stars. Raises every parse error.
    TTransformExpression(const QString& targetFolder, const QString& formula, const QStringList& variables,
                         bool preview, bool strict, const RegionalSettings& rs);

    // The formula's raw value (quotes included).
    QString Execute();

    const QString& TargetFolder() const { return m_targetFolder; }
    const TLineParser& Parser() const { return m_parser; }

private:
    friend class TFormulaCache;
    // Ready to evaluate the same tree with other values. Variables must carry the names of the
    // list the formula was parsed with, line for line (which the cache checks).
    void Rebind(const QString& targetFolder, const QStringList& variables, bool preview);

    void RegisterFunctions();
    void FormatDate(const QStringList& a, QString& result) const;
    void FormatFloat(const QStringList& a, QString& result) const;
    void StrUniqueNumber(const QStringList& a, QString& result);
    void StrTrim(const QStringList& a, QString& result) const;
    void StrSubStr(const QStringList& a, QString& result) const;
    void IIF(const QStringList& a, QString& result) const;

    // The value of the first line of that name, letter case ignored.
    std::optional<QString> Variable(const QString& name) const;

    QStringList m_variables;  // name=value lines; a short list, so a scan beats a hash
    QString m_targetFolder;
    bool m_preview;
    RegionalSettings m_rs;
    TLineParser m_parser;
};

// Evaluates Formula and cleans the value into a file name: the characters "/\:;|=^?>< and
// the double quote are dropped, and the star too unless this is a preview. Formula errors
// pass through, parse errors on every call. The parsed formula is kept (FormulaCache). Value,
// when given, receives the formula's value before the cleaning (a text without its quotes).
QString EvaluateFormula(const QString& targetFolder, const QString& formula, const QStringList& variables,
                        bool preview, bool strict, const RegionalSettings& rs, QString* value = nullptr);

// The cleaning step alone.
QString CleanFormulaValue(const QString& value, bool preview);
