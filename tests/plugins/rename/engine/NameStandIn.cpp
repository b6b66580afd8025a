// A stand-in for the name computation while it is being built: the file lines F, EXT and
// F_CFT, the caller's lines and the counters, evaluated by the formula library.
#include "plugins/rename/formula/TransformExpression.h"
#include "plugins/rename/formula/VariableSubstitution.h"

#include <QFileInfo>

// The file's own lines come first, then the caller's, then stars for both counters. Numbers added
// by ComputeNewNameCounted therefore stand ahead of the stars.
QString ComputeNewName(const QString& targetFolder, const QString& formula, const QString& fileName,
                       const QStringList& userVars, bool preview, bool strict, const QString& conflictName,
                       const RegionalSettings& rs)
{
    const QFileInfo info(fileName);
    QStringList vars = {QStringLiteral("F=") + info.completeBaseName(),
                        QStringLiteral("F_CFT=") + (conflictName.isEmpty() ? info.fileName() : conflictName)};
    // EXT is given only when the file is on the disk, unlike F and F_CFT, which need just its
    // name.
    if (info.exists())
        vars << QStringLiteral("EXT=") + info.suffix();
    vars << userVars << QStringLiteral("CP_DIR=*") << QStringLiteral("CP_ALL=*");
    QString value = EvaluateFormula(targetFolder, formula, vars, preview, strict, rs).trimmed();
    // A blank result falls back to the file's own full name, so "   " for b.jpg gives b.jpg.
    if (value.isEmpty())
        value = info.fileName();
    // The extension is added only to a result without a dot: "n_a" for a.jpg becomes n_a.jpg.
    if (!value.contains(QLatin1Char('.')) && !info.suffix().isEmpty())
        value += QLatin1Char('.') + info.suffix();
    return value;
}

QString ComputeNewNameCounted(const QString& targetFolder, const QString& formula, const QString& fileName,
                              QStringList& userVars, qint64 cpAll, qint64 cpDir, bool preview, bool strict,
                              const QString& conflictName, const RegionalSettings& rs)
{
    // The lines are appended to the caller's own list. With cpAll at 4 the mask "n"+CP_ALL gives
    // n4, and a preview shows n* instead.
    userVars << QStringLiteral("CP_DIR=") + (preview ? QStringLiteral("*") : QString::number(cpDir))
             << QStringLiteral("CP_ALL=") + (preview ? QStringLiteral("*") : QString::number(cpAll));
    return ComputeNewName(targetFolder, formula, fileName, userVars, preview, strict, conflictName, rs);
}
