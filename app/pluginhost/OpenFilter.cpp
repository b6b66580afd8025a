/*
 * Builds the open dialog's filter from the plug-ins' extensions as name and pattern pairs, then
 * rewrites such pairs for Qt.
 */
#include "app/pluginhost/OpenFilter.h"

QString BuildOpenFilter(const TMainMessages& messages, const QList<ITesseraPlugIn*>& plugins)
{
    QString all = messages.AllFilesMarrowbyTools + QLatin1Char('|');
    QString rest;
    bool hasPattern = false;
    for (ITesseraPlugIn* plugin : plugins) {
        const QString extension = plugin->GetFileExtension();
        rest += QStringLiteral("|%1 (*.%2)|*.%2").arg(plugin->GetProjectTypeName(), extension);
        if (hasPattern)
            all += QLatin1Char(';');
        // Extensions "abc" and "xyz" give "*.abc;*.xyz" in the first entry.
        all += QStringLiteral("*.") + extension;
        hasPattern = true;
    }
    return all + rest;
}

QString QtFileFilter(const QString& pairFilter)
{
    const QStringList parts = pairFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Takes two parts at a time; a last name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts.at(i);
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses; names that show them already keep them.
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        // "Album (*.abc)" stays as it is, while "All" with "*.abc;*.xyz" becomes "All (*.abc
        // *.xyz)".
        entries << (name.endsWith(shown) ? name : name + QLatin1Char(' ') + shown);
    }
    return entries.join(QStringLiteral(";;"));
}
