#pragma once
// The recent explorer folders: newest first, each folder once, at most ten, kept in the
// user's settings.

#include <QStringList>

class TRecentFolders {
public:
    static constexpr int Maximum = 10;

    const QStringList& Folders() const { return m_folders; }
    bool IsEmpty() const { return m_folders.isEmpty(); }
    // The most recent folder; empty when there is none.
    QString Latest() const { return m_folders.value(0); }

    // Puts Folder first; a folder already listed keeps its place.
    void Add(const QString& folder);

    void Load();
    void Store() const;

private:
    QStringList m_folders;
};
