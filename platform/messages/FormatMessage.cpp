/*
 * Fills a pattern in one pass from left to right, so a percent sign inside an argument is copied
 * as text and not read as a placeholder.
 */
#include "platform/messages/FormatMessage.h"

QString FormatMessage(const QString& pattern, const QStringList& arguments)
{
    QString out;
    out.reserve(pattern.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A "%" that ends the pattern is paired with a null character, so it matches no
        // placeholder and is copied.
        const QChar k = i + 1 < pattern.size() ? pattern.at(i + 1) : QChar();
        if (c == QLatin1Char('%') && (k == QLatin1Char('s') || k == QLatin1Char('d')) && next < arguments.size()) {
            out += arguments.at(next++);
            ++i;
        } else if (c == QLatin1Char('%') && k == QLatin1Char('%')) {
            out += c;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
