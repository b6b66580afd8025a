#pragma once
// The message registry: run-time texts bound to keys, each starting with its built-in default,
// replaceable by a language file. A text is either kept by the registry (Register with a
// default) or is the caller's own string, bound by address, which the caller reads each time
// it shows it. Keys are compared without regard to case; a key registered twice keeps its
// first entry and its current text.

#include "platform/messages/MessageTexts.h"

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
    // Binds Key to the caller's string, which must outlive the registry's use of it.
    void Register(const QString& key, QString* message);
    bool Contains(const QString& key) const;
    // The current text; empty for a key never registered.
    Q_INVOKABLE QString Text(const QString& key) const;
    // False, and nothing changes, for a key never registered.
    bool SetText(const QString& key, const QString& text);
    Q_INVOKABLE QStringList Keys() const;  // in registration order; invokable from another library
    // Every current text, for a reader on another thread.
    TMessageTexts Snapshot() const;

    // A registry element of a language file: each child's Name attribute selects a message
    // and its Value attribute (with \n as CR LF) replaces the text. Unknown keys are ignored.
    void Apply(const TXmlElement& element);

private:
    struct TEntry {
        QString key;
        QString text;              // the registry's own text
        QString* bound = nullptr;  // or the caller's
        QString& Message() { return bound ? *bound : text; }
        const QString& Message() const { return bound ? *bound : text; }
    };
    void Add(TEntry entry);
    QVector<TEntry> m_entries;
    QHash<QString, int> m_index;  // case-folded key -> entry
};
