#pragma once
// The texts of a message registry at one moment, as a plain value: a run on a worker thread
// reads these while the registry itself stays with the thread that applies language files.
// Keys are compared without regard to case, as the registry compares them.

#include <QHash>
#include <QString>
#include <QStringList>

class TMessageTexts {
public:
    void Set(const QString& key, const QString& text) { m_texts.insert(key.toLower(), text); }
    // The text of Key; the key itself for a key that has none, so a missing text is visible.
    QString Text(const QString& key) const;
    // The text of Key with its placeholders filled (FormatMessage).
    QString Format(const QString& key, const QStringList& arguments = {}) const;

private:
    QHash<QString, QString> m_texts;
};
