#pragma once
// The undo journal as a run writes it: each file operation before it is done, with what the
// journal must know to take it back (the file's fingerprint, a kept original, a replaced file),
// then whether it was done; the temporary files an operation is about to make; the folders the
// run makes and removes, each confirmed once done; and the time of every folder whose content
// it changes, once each. Without a writer (a plan, a run without journal) nothing is written and
// every call succeeds. Each call answers an empty text, or why the journal could not be written
// (naming the journal); the last such reason stays in Failure().

#include "plugins/rename/engine/RunSettings.h"
#include "platform/files/FileActions.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class TFingerprints;
class TJournalWriter;
struct TFileFacts;
struct TJournalEntry;

class TRunJournal {
public:
    // Photos: the run's photos in its order, whose fingerprints may be read ahead.
    TRunJournal(TJournalWriter* writer, TRenameAction action, const QStringList& photos);
    ~TRunJournal();
    TRunJournal(const TRunJournal&) = delete;
    TRunJournal& operator=(const TRunJournal&) = delete;

    bool Enabled() const { return m_writer != nullptr; }
    // The folders the run may touch, named in the journal's head.
    void SetRoots(const QStringList& sources, const QStringList& targets);
    // Source about to become Target (its status just read: SourceFacts). With Replace, the file
    // at Target is kept first and its keep path given in Replaced. The operation stays open
    // until Done or Failed.
    QString Operation(const QString& source, const TFileFacts& sourceFacts, const QString& target, bool replace,
                      const QString& kept, QString* replaced);
    // The open operation was carried out; or it was not.
    QString Done();
    void Failed();
    // A temporary file about to be made for the open operation.
    FileActions::TTemporaryNamed Temporaries();
    // The turned photo about to take Target's name, now in Temporary.
    QString Written(const QString& target, const QString& temporary);
    // The levels about to be made, outermost first; MadeFoldersDone once they stand.
    QString MadeFolders(const QStringList& levels);
    QString MadeFoldersDone(const QStringList& levels);
    // An emptied source folder about to be removed; false: it must stay. RemovalDone once gone.
    bool Removal(const QString& folder);
    void RemovalDone();
    // The run's manifest about to be made at Path (undo removes it).
    QString Manifest(const QString& path);
    // A path in the journal's keep folder for a copy of File's original.
    QString KeepPath(const QString& file, QString* error);
    // Why the journal last could not be written; empty while it could.
    const QString& Failure() const { return m_failure; }

private:
    // A folder whose content changes: its time before, once per run.
    void FolderTime(const QString& folder);
    QString Record(const TJournalEntry& entry, int* line = nullptr);
    QString Close(int line, bool done, const QString& path);

    TJournalWriter* m_writer;
    TRenameAction m_action;
    std::unique_ptr<TFingerprints> m_fingerprints;
    QSet<QString> m_timed;  // folders whose time is recorded, and folders the run made
    int m_open = 0;         // the line of the operation under way
    QList<int> m_folderLines;  // the folder lines awaiting their done line
    QString m_failure;
};
