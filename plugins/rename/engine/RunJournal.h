#pragma once
// The undo journal as a run writes it: each file operation before it is done, with what the
// journal must know to take it back (the file's fingerprint, a kept original, a replaced file),
// the folders the run makes, those it removes, and the time of every folder whose content it
// changes, once each. Without a writer (a plan, a run without journal) nothing is written and
// every call succeeds. Each call answers an empty text, or why the journal could not be written.

#include "plugins/rename/engine/RunSettings.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class TFingerprints;
class TJournalWriter;

class TRunJournal {
public:
    // Photos: the run's photos in its order, whose fingerprints may be read ahead.
    TRunJournal(TJournalWriter* writer, TRenameAction action, const QStringList& photos);
    ~TRunJournal();
    TRunJournal(const TRunJournal&) = delete;
    TRunJournal& operator=(const TRunJournal&) = delete;

    bool Enabled() const { return m_writer != nullptr; }
    // Source about to become Target (its status just read: SourceFacts). With Replace, the file
    // at Target is kept first and its keep path given in Replaced.
    QString Operation(const QString& source, const TFileFacts& sourceFacts, const QString& target, bool replace,
                      const QString& kept, QString* replaced);
    // The turned photo about to take Target's name, now in Temporary.
    QString Written(const QString& target, const QString& temporary);
    // The levels about to be made, outermost first.
    QString MadeFolders(const QStringList& levels);
    // An emptied source folder about to be removed; false: it must stay.
    bool Removal(const QString& folder);
    // A path in the journal's keep folder for a copy of File's original.
    QString KeepPath(const QString& file, QString* error);

private:
    // A folder whose content changes: its time before, once per run.
    void FolderTime(const QString& folder);
    QString Record(const TJournalEntry& entry);

    TJournalWriter* m_writer;
    TRenameAction m_action;
    std::unique_ptr<TFingerprints> m_fingerprints;
    QSet<QString> m_timed;  // folders whose time is recorded, and folders the run made
};
