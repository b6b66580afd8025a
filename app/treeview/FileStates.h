#pragma once
// Whether each photo's file is there, kept per node so painting never asks the disk. A node
// is looked up once (and again when its path changes); the answers of a folder are checked
// again when the folder changes on disk (the folders of the nodes on screen are watched) and
// all of them when the window comes back to the front.

#include "pluginapi/PhotoNode.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>

class TFileStates : public QObject {
    Q_OBJECT
public:
    explicit TFileStates(QObject* parent = nullptr);

    // True when the photo's file does not exist (a stat only on the first question).
    bool IsMissing(const TPhotoNode* node);
    // Nodes leave the tree: their answers go.
    void Forget(const TPhotoNode* node);
    void ForgetAll();
    // The folders whose changes matter now (those of the nodes on screen).
    void Watch(const QSet<QString>& folders);
    QStringList Watched() const { return m_watcher.directories(); }
    // Every answer is looked up again (the window was activated): those kept are asked of the
    // disk at once, so a file that went or came meanwhile is known now; the others when next asked.
    void Stale();

signals:
    // Some answers may have changed: the nodes on screen are painted again.
    void Changed();
    // A file known to be there went, or one known missing came back: sizes are to be counted again.
    void PresenceChanged();

private:
    void FolderChanged(const QString& folder);

    struct TEntry {
        QString Path;  // the path the answer is for; a node whose path changed is asked again
        bool Missing = false;
        quint32 Generation = 0;
    };
    QHash<const TPhotoNode*, TEntry> m_entries;
    QHash<QString, QSet<const TPhotoNode*>> m_byFolder;  // never dereferenced: keys only
    QFileSystemWatcher m_watcher;
    quint32 m_generation = 0;
};

// The folder part of a path (without the last separator).
QString FolderOf(const QString& path);
