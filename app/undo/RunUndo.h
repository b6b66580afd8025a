#pragma once
// Takes a run back from its journal (platform/journal) for the program: finds the journal
// (the last run not yet taken back, or one the user names), words every step in the
// program's language, and lets the open project follow its photos back to where they were.
// The plug-in is not needed: the journal says everything.

#include "app/i18n/MainMessages.h"
#include "platform/journal/Undo.h"

#include <QHash>

class TDocument;

class TRunUndo {
public:
    explicit TRunUndo(const TMainMessages& messages, QString folder = Journal::Folder());

    // Reads the journal Named (a path, or a name in the journals folder) or, when Named is
    // empty, the last run's. False with the reason in Error when there is none or it cannot
    // be read.
    bool Load(const QString& named, QString* error);
    const TJournal& Loaded() const { return m_journal; }

    // Takes the run back (DryRun: says what it would do); a real undo marks the journal as
    // taken back, so the next undo reaches the run before.
    TUndoReport Run(bool dryRun);

    // One line per refused journal line, then one per step, and the closing count.
    QStringList Lines(const TUndoReport& report) const;
    QString Summary(const TUndoReport& report) const;
    // "Annuler la génération du … ?"
    QString Question() const;

    // Where each file and folder the report moved back now is (old path -> path again).
    static QHash<QString, QString> MovedBack(const TUndoReport& report);

    // The project as it was when the run started; empty when the journal did not keep it.
    const QString& ProjectText() const { return m_journal.ProjectText; }
    // True when Digest (Journal::ProjectDigest of a project document) is the project the run left.
    bool IsRunResult(const QByteArray& digest) const;
    // Puts the run's project file back as it was before the run, when it is still the file the
    // run left (DryRun: says it would). Answers what became of it for the report, empty when
    // there is nothing to say; LeftAlone tells a file left as it is.
    QString RestoreProjectFile(bool dryRun, bool* leftAlone);

private:
    QString Line(const TUndoStep& step) const;
    QString Refusal(const TJournalFault& fault) const;

    const TMainMessages& m_messages;
    QString m_folder;
    TJournal m_journal;
};

// The menu command: asks, takes the last run back, shows what was done and lets the open
// project follow; all questions and notices through the Dialogs() seam.
void UndoLastRun(const TMainMessages& messages, TDocument& document, const QString& journalFolder = Journal::Folder());
