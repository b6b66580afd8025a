/*
 * Looks a text up under its lower-cased key, the form Set stores, and fills its placeholders; for
 * a missing key, the key itself serves as the pattern.
 */
#include "platform/messages/MessageTexts.h"
#include "platform/messages/FormatMessage.h"

QString TMessageTexts::Text(const QString& key) const
{
    const auto it = m_texts.constFind(key.toLower());
    return it == m_texts.constEnd() ? key : *it;
}

QString TMessageTexts::Format(const QString& key, const QStringList& arguments) const
{
    return FormatMessage(Text(key), arguments);
}
