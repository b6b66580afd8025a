#pragma once
// Adding disk paths to the project tree: folders with everything below them, photos (pictures,
// raw files, videos) as photo nodes, anything else skipped. A raw file or a motion clip that
// comes with the JPEG or HEIC of its base name is no node of its own: it travels with that
// photo (platform/media/MediaPairs.h), and sidecars never are nodes. The work is a job that lists and creates nodes in slices of
// bounded time, so a caller on the UI thread can keep the window alive between slices; a job
// stopped halfway leaves the nodes it made in place. Nothing here recounts: the caller
// recounts once when the job ends.

#include "app/project/Project.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <vector>

class TAddPathsJob {
public:
    // Paths go relative to Target with Mode; several paths keep their order.
    TAddPathsJob(TProject& project, const QStringList& paths, TPhotoNode* target, TAttachMode mode);

    // Lists folders and creates nodes until Budget has passed (at least one entry per call),
    // inside one tree update, and has the new nodes measured by the plug-in. True once every
    // path has been handled.
    bool Step(std::chrono::nanoseconds budget);
    bool Done() const { return m_frames.empty(); }

    TPhotoNode* Target() const { return m_target; }
    TAttachMode Mode() const { return m_mode; }
    // Entries handled so far (paths given and found in folders, skipped ones included).
    qint64 Entries() const { return m_entries; }
    qint64 NodesAdded() const { return m_nodes; }
    // Photos refused because their folder holds them already (counted once in the gauge), and
    // the first of them.
    qint64 Duplicates() const { return m_duplicates; }
    const QString& FirstDuplicate() const { return m_firstDuplicate; }

private:
    // One folder's listing (or the paths given) being added below, or beside, Reference.
    struct TFrame {
        QFileInfoList Entries;
        std::vector<bool> Items;  // which entries are photos of the project, pairs judged
        qsizetype Next = 0;
        TPhotoNode* Reference;
        TAttachMode Mode;
    };
    void Push(QFileInfoList entries, TPhotoNode* reference, TAttachMode mode);
    void AddEntry(const QFileInfo& entry, bool item);
    // Places a new node and lets the next path of the same frame follow it.
    void Placed(TPhotoNode* node);
    // True when the folder the frame adds into already holds a node of Path (noted).
    bool AlreadyThere(const TFrame& frame, const QString& path);

    TProject& m_project;
    TPhotoNode* m_target;
    TAttachMode m_mode;
    std::vector<TFrame> m_frames;
    std::vector<TPhotoNode*> m_made;  // this step's new nodes, measured at its end
    QSet<QByteArray> m_visited;  // folders entered, by device and inode: links never loop
    QHash<const TPhotoNode*, QSet<QString>> m_photosIn;  // each folder added into: its photos' paths
    qint64 m_entries = 0;
    qint64 m_nodes = 0;
    qint64 m_duplicates = 0;
    QString m_firstDuplicate;
};

// Entries in the order a file manager lists them: folders first, then files, each by name with
// numbers compared as numbers and letter case ignored ("img2" before "IMG10").
void SortAsListed(QFileInfoList& entries);

// Which of Entries are photos of the project: each file judged with the other entries of its
// own folder (ItemsAmong({"a.jpg", "a.cr2"}) keeps the JPEG alone, ItemsAmong({"a.cr2"}) the
// raw file). Folders are no items.
std::vector<bool> ItemsAmong(const QFileInfoList& entries);

// The whole job at once (a double click, tests, the headless side).
void AddPaths(TProject& project, const QStringList& paths, TAttachMode mode, TPhotoNode* target);
void AddDirectoryTree(TProject& project, const QString& directory, TAttachMode mode, TPhotoNode* target);

// What identifies a folder on its volume (device and inode), following links; empty when it
// cannot be read.
QByteArray DirectoryIdentity(const QString& path);
