#pragma once
// The message registry: run-time texts bound to keys, each starting with its built-in default,
// replaceable by a language file. Keys are compared without regard to case; a key registered
// twice keeps its first entry and its current text.

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

class TXmlElement;

class TMessageRegistry : public QObject {
    Q_OBJECT
public:
    // The registry of a plug-in or a window is its "Variables" component: language files
    // address it by that name.
    explicit TMessageRegistry(QObject* parent = nullptr);

    void Register(const QString& key, const QString& defaultText);
    bool Contains(const QString& key) const;
    // The current text; empty for a key never registered.
    QString Text(const QString& key) const;
    // False, and nothing changes, for a key never registered.
    bool SetText(const QString& key, const QString& text);
    QStringList Keys() const;  // in registration order

    // A registry element of a language file: each child's Name attribute selects a message
    // and its Value attribute (with \n as CR LF) replaces the text. Unknown keys are ignored.
    void Apply(const TXmlElement& element);

private:
    struct TEntry {
        QString key;
        QString text;
    };
    QVector<TEntry> m_entries;
    QHash<QString, int> m_index;  // case-folded key -> entry
};
