/*
 * Answers whether a node's file is on disk from kept entries, looking at the disk for a first
 * question, a changed path or a recheck. One hash maps nodes to answers, a second maps folders to
 * nodes, so a change reported by the watcher rechecks just that folder's nodes. Both must be
 * updated together, with the folder key taken from the path stored in the entry.
 */
#include "app/treeview/FileStates.h"

#include <QFileInfo>

// The root keeps its separator: "/a.jpg" gives "/", "/p/a.jpg" gives "/p", and a name without a
// separator gives an empty string.
QString FolderOf(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    return cut <= 0 ? path.left(cut + 1) : path.left(cut);
}

namespace {

bool Exists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

} // namespace

TFileStates::TFileStates(QObject* parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &TFileStates::FolderChanged);
}

bool TFileStates::IsMissing(const TPhotoNode* node)
{
    const QString& path = node->Data.FileName;
    auto found = m_entries.find(node);
    if (found != m_entries.end() && found->Generation == m_generation && found->Path == path)
        return found->Missing;
    // The node leaves its old folder's set here and joins the new one below; otherwise a change in
    // the new folder would not recheck it.
    if (found != m_entries.end() && found->Path != path)
        m_byFolder[FolderOf(found->Path)].remove(node);
    if (found == m_entries.end() || found->Path != path)
        m_byFolder[FolderOf(path)].insert(node);
    TEntry& entry = m_entries[node];
    entry.Path = path;
    entry.Missing = !Exists(path);
    entry.Generation = m_generation;
    return entry.Missing;
}

void TFileStates::Forget(const TPhotoNode* node)
{
    const auto found = m_entries.constFind(node);
    if (found == m_entries.cend())
        return;
    // The stored path names the set that holds the node; the node's own path may have changed
    // since.
    const QString folder = FolderOf(found->Path);
    if (auto nodes = m_byFolder.find(folder); nodes != m_byFolder.end()) {
        nodes->remove(node);
        if (nodes->isEmpty())
            m_byFolder.erase(nodes);
    }
    m_entries.erase(found);
}

void TFileStates::ForgetAll()
{
    m_entries.clear();
    m_byFolder.clear();
}

void TFileStates::Watch(const QSet<QString>& folders)
{
    const QStringList watched = m_watcher.directories();
    QStringList gone;
    for (const QString& folder : watched)
        if (!folders.contains(folder))
            gone << folder;
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString& folder : folders)
        if (!watched.contains(folder) && QFileInfo(folder).isDir())
            added << folder;
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

// Changed goes out in any case, PresenceChanged just when an answer flipped. The new stamp lets
// IsMissing serve these answers without asking the disk again.
void TFileStates::Stale()
{
    ++m_generation;
    bool changed = false;
    for (TEntry& entry : m_entries) {
        const bool missing = !Exists(entry.Path);
        changed = changed || missing != entry.Missing;
        entry.Missing = missing;
        entry.Generation = m_generation;
    }
    emit Changed();
    if (changed)
        emit PresenceChanged();
}

void TFileStates::FolderChanged(const QString& folder)
{
    const auto nodes = m_byFolder.constFind(folder);
    if (nodes == m_byFolder.cend())
        return;
    bool changed = false;
    for (const TPhotoNode* node : *nodes) {
        const auto entry = m_entries.find(node);
        if (entry == m_entries.end())
            continue;
        const bool missing = !Exists(entry->Path);
        changed = changed || missing != entry->Missing;
        entry->Missing = missing;
        entry->Generation = m_generation;
    }
    // A folder that went away takes its watch with it; its parent may still be on screen.
    if (!QFileInfo(folder).isDir())
        m_watcher.removePath(folder);
    // Emitted after the loop, since a slot that calls IsMissing or Forget may alter the set being
    // walked.
    if (changed) {
        emit Changed();
        emit PresenceChanged();
    }
}
