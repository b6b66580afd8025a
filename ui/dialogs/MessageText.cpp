/*
 * Splits a long message into a first-line summary and the remaining details.
 */
#include "ui/dialogs/MessageText.h"

#include <QStringList>

TMessageText SplitMessage(const QString& text)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = normal.split(QLatin1Char('\n'));
    // Exactly 12 lines or 1200 characters still stay inline, with the original line ends.
    if (lines.size() <= MaxInlineLines && normal.size() <= MaxInlineChars)
        return {text, {}};
    if (lines.size() == 1)  // one very long line: nothing to call a summary
        return {{}, normal};
    return {lines.first(), lines.mid(1).join(QLatin1Char('\n'))};
}
