#pragma once
// The folders a run writes into: made once each (every missing level journaled first, so undo
// removes them innermost first), looked at once each, and what the run knows of them: a folder
// the run made holds only what the run put there, so nothing in it needs a look on the disk.

#include "platform/files/FileActions.h"

#include <QHash>
#include <QSet>
#include <QString>

class TRunJournal;
struct TFileFacts;

class TTargetFolders {
public:
    explicit TTargetFolders(TRunJournal& journal) : m_journal(journal) {}

    // Makes Folder with its missing parents; an empty text on success, else the reason.
    QString Make(const QString& folder);
    // What stands at Target for Source (its status SourceFacts). WrittenByRun: the run put a
    // file there.
    FileActions::TTargetLook LookAt(const QString& source, const TFileFacts& sourceFacts, const QString& target,
                                    bool writtenByRun) const;
    // The longest name Folder accepts, asked once per folder.
    qint64 NameMax(const QString& folder);
    // A folder the run removed: it must be made again if wanted.
    void Forget(const QString& folder) { m_ready.remove(folder); }

private:
    TRunJournal& m_journal;
    QSet<QString> m_ready;  // known to stand
    QSet<QString> m_made;   // made by this run
    QHash<QString, qint64> m_nameMax;
};
