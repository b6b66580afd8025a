#pragma once
// The folders a run writes into: made once each (every missing level journaled first, so undo
// removes them innermost first), looked at once each, and what the run knows of them: a folder
// the run made holds only what the run put there, so nothing in it needs a look on the disk.
// Whether a folder can be written to, the names it takes and the space left on its file system
// are asked before anything is written there, so a plan finds what the run will meet.

#include "plugins/rename/engine/Naming.h"
#include "platform/files/FileActions.h"

#include <QHash>
#include <QStringList>
#include <QSet>
#include <QString>

class TRunJournal;
struct TFileFacts;

class TTargetFolders {
public:
    // WindowsNames: every folder keeps to a Windows disk's rules besides its own.
    explicit TTargetFolders(TRunJournal& journal, bool windowsNames = false)
        : m_journal(journal), m_windowsNames(windowsNames) {}

    // Makes Folder with its missing parents; an empty text on success, else the reason.
    QString Make(const QString& folder);
    // What stands at Target for Source (its status SourceFacts). WrittenByRun: the run put a
    // file there. Where the rules ignore letter case, a name of the folder that differs only by
    // case takes the target too, unless it is the source's own.
    FileActions::TTargetLook LookAt(const QString& source, const TFileFacts& sourceFacts, const QString& target,
                                    bool writtenByRun);
    // Whether the folder (or where it would be made) can be written to, its file system and
    // the longest name it accepts, asked once per folder.
    const FileActions::TFolderLook& Look(const QString& folder);
    // Target as a name already there spells it, where letter case is ignored; else Target.
    QString AsSpelt(const QString& target);
    // The names the folder's file system takes (its kind looked at once per folder), Windows'
    // rules added when the run keeps to them.
    const TNameRules& Rules(const QString& folder);
    // Takes the space of files of these sizes, each in whole blocks, from what is left on the
    // file system of Folder: looked at at its first file, then counted down by what the run
    // writes (or its plan would), so that both stop at the same photo. False when they do not
    // fit; Needed and Left then say how much they take and how much there is.
    bool Reserve(const QString& folder, const QList<qint64>& sizes, qint64* needed, qint64* left);
    // A folder the run removed: it must be made again if wanted.
    void Forget(const QString& folder) { m_ready.remove(folder); }

private:
    // The names of Folder that fold to Key (listed once per folder).
    const QStringList& CaseTwins(const QString& folder, const QString& key);

    TRunJournal& m_journal;
    bool m_windowsNames;
    QSet<QString> m_ready;  // known to stand
    QSet<QString> m_made;   // made by this run
    QHash<QString, FileActions::TFolderLook> m_looks;
    QHash<QString, TNameRules> m_rules;
    QHash<QString, QHash<QString, QStringList>> m_folded;  // a folder's names by their folded form
    QHash<quint64, qint64> m_left;  // bytes left on each file system the run writes to
};
