/*
 * Keeps the entries in a list, in registration order, with a hash from case-folded key to list
 * position for the lookups. Entries are appended and not removed or reordered, so the stored
 * positions stay right. Language files come in through Apply, which goes through SetText and so
 * writes straight into the caller's string when the entry is bound.
 */
#include "platform/messages/MessageRegistry.h"
#include "platform/xml/XmlElement.h"

TMessageRegistry::TMessageRegistry(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Variables"));
}

void TMessageRegistry::Register(const QString& key, const QString& defaultText) { Add({key, defaultText}); }

void TMessageRegistry::Register(const QString& key, QString* message) { Add({key, QString(), message}); }

void TMessageRegistry::Add(TEntry entry)
{
    const QString folded = entry.key.toCaseFolded();
    if (m_index.contains(folded))
        return;
    // Taken before the append, while the size is still the position the new entry will get.
    m_index.insert(folded, int(m_entries.size()));
    m_entries.append(std::move(entry));
}

bool TMessageRegistry::Contains(const QString& key) const { return m_index.contains(key.toCaseFolded()); }

QString TMessageRegistry::Text(const QString& key) const
{
    const int i = m_index.value(key.toCaseFolded(), -1);
    return i < 0 ? QString() : m_entries[i].Message();
}

bool TMessageRegistry::SetText(const QString& key, const QString& text)
{
    const int i = m_index.value(key.toCaseFolded(), -1);
    if (i < 0)
        return false;
    m_entries[i].Message() = text;
    return true;
}

QStringList TMessageRegistry::Keys() const
{
    QStringList keys;
    for (const TEntry& e : m_entries)
        keys << e.key;
    return keys;
}

void TMessageRegistry::Apply(const TXmlElement& element)
{
    for (int i = 0; i < element.ChildCount(); ++i) {
        const TXmlElement* child = element.Child(i);
        QString text = child->Attribute(QStringLiteral("Value"));
        // The text replaced is a backslash followed by the letter n, two characters in the
        // attribute, not a line feed.
        SetText(child->Attribute(QStringLiteral("Name")), text.replace(QLatin1String("\\n"), QLatin1String("\r\n")));
    }
}

TMessageTexts TMessageRegistry::Snapshot() const
{
    TMessageTexts texts;
    // Bound strings are read here too, so this belongs on the thread that changes them; later
    // changes do not reach the result.
    for (const TEntry& entry : m_entries)
        texts.Set(entry.key, entry.Message());
    return texts;
}
