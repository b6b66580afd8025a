#pragma once
// Takes a run back from its journal, newest operation first: moved and renamed files go back,
// copies are deleted, turned photos get their kept original back, files a run replaced come
// back, folders the run made are removed when empty, folders it removed are made again, the
// temporary files a killed run left are removed, and the folders' times are set back.
//
// The journal is checked whole first (Journal::Check): one line that cannot be trusted or
// placed refuses the whole undo, before anything is touched. Then every step checks the disk:
// a copy goes only while its source is still there with the recorded fingerprint, a kept
// original comes back only when it has the recorded fingerprint, a folder goes only when it is
// the one the run made and it is empty. A file that is not what the run left there is left
// alone and reported; nothing is ever written over an existing file. A dry run decides the
// same way and changes nothing.
//
// The steps carry what happened, not texts: the caller words them in its own language.

#include "platform/journal/Journal.h"

#include <vector>

enum class TUndoAction { MoveBack, RemoveCopy, RestoreOriginal, RestoreReplaced, RemoveFolder, MakeFolder, RemoveTemporary, RemoveManifest };

enum class TUndoOutcome {
    Done,       // carried out
    WouldDo,    // a dry run's answer
    Changed,    // the file is not what the run left there: left alone
    InTheWay,   // something else stands where the file would go back: left alone
    Missing,    // the file the run left is gone: nothing to take back
    NotEmpty,   // a folder the run made holds other files: kept
    LastCopy,   // a copy whose source is gone or changed (To): kept, it may be the last one
    Failed      // the system refused (Reason says why)
};

struct TUndoStep {
    TUndoAction Action = TUndoAction::MoveBack;
    TUndoOutcome Outcome = TUndoOutcome::Done;
    QString From;    // the file or folder acted on
    QString To;      // where it goes back (MoveBack, RestoreOriginal, RestoreReplaced)
    QString Reason;  // the system's reason of a failure

    bool LeftAlone() const { return Outcome != TUndoOutcome::Done && Outcome != TUndoOutcome::WouldDo; }
};

struct TUndoReport {
    std::vector<TJournalFault> Refused;  // the lines that stopped the undo: then no step was taken
    std::vector<TUndoStep> Steps;
    int Count(bool leftAlone) const;
};

// Takes the run of Journal back (DryRun: only says what it would do). The caller marks the
// journal as taken back (Journal::MarkUndone) once it is content with the report.
TUndoReport UndoJournal(const TJournal& journal, bool dryRun);
