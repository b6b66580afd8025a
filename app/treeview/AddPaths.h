#pragma once
// Adding disk paths to the project tree: folders with everything below them, pictures as
// photos, anything else skipped. The work is a job that lists and creates nodes in slices of
// bounded time, so a caller on the UI thread can keep the window alive between slices; a job
// stopped halfway leaves the nodes it made in place. Nothing here recounts: the caller
// recounts once when the job ends.

#include "app/project/Project.h"

#include <QFileInfo>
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

private:
    // One folder's listing (or the paths given) being added below, or beside, Reference.
    struct TFrame {
        QFileInfoList Entries;
        qsizetype Next = 0;
        TPhotoNode* Reference;
        TAttachMode Mode;
    };
    void AddEntry(const QFileInfo& entry);
    // Places a new node and lets the next path of the same frame follow it.
    void Placed(TPhotoNode* node);

    TProject& m_project;
    TPhotoNode* m_target;
    TAttachMode m_mode;
    std::vector<TFrame> m_frames;
    std::vector<TPhotoNode*> m_made;  // this step's new nodes, measured at its end
    QSet<QByteArray> m_visited;  // folders entered, by device and inode: links never loop
    qint64 m_entries = 0;
    qint64 m_nodes = 0;
};

// The whole job at once (a double click, tests, the headless side).
void AddPaths(TProject& project, const QStringList& paths, TAttachMode mode, TPhotoNode* target);
void AddDirectoryTree(TProject& project, const QString& directory, TAttachMode mode, TPhotoNode* target);

// What identifies a folder on its volume (device and inode), following links; empty when it
// cannot be read.
QByteArray DirectoryIdentity(const QString& path);
