/*
 * Keeps a run's file and folder changes on record for undo: a line goes in before each change, and
 * a closing line that points back to it by number follows. Operation leaves its line number in
 * m_open, which Temporaries and Written attach to their own lines and which Done or Failed uses
 * up. The folder calls hold theirs in m_folderLines until the change is confirmed. Record turns a
 * writer's error into a text naming the journal and stores it in m_failure.
 */
#include "plugins/rename/engine/RunJournal.h"
#include "plugins/rename/engine/Naming.h"
#include "platform/journal/Fingerprints.h"
#include "platform/journal/Journal.h"

#include <QFileInfo>

TRunJournal::TRunJournal(TJournalWriter* writer, TRenameAction action, const QStringList& photos)
    : m_writer(writer), m_action(action)
{
    // Fingerprints exist only beside a writer; without one, Operation returns before it would use
    // them.
    if (m_writer)
        m_fingerprints = std::make_unique<TFingerprints>(photos);
}

// Defined here because the header only declares TFingerprints, and unique_ptr needs the complete
// type to delete it.
TRunJournal::~TRunJournal() = default;

void TRunJournal::SetRoots(const QStringList& sources, const QStringList& targets)
{
    if (m_writer)
        m_writer->SetRoots(sources, targets);
}

QString TRunJournal::Record(const TJournalEntry& entry, int* line)
{
    if (!m_writer)
        return {};
    const QString error = m_writer->Record(entry, line);
    if (error.isEmpty())
        return {};
    // The journal's own path, not the folder the run was writing into, is what failed.
    m_failure = m_writer->Where() + QStringLiteral(" : ") + error;
    return m_failure;
}

void TRunJournal::FolderTime(const QString& folder)
{
    if (!m_writer || m_timed.contains(folder))
        return;
    // Marked before the status is read, so a folder that does not exist yet is not tried again
    // once the run has changed things.
    m_timed.insert(folder);
    TJournalEntry entry;
    entry.Op = TJournalOp::FolderTime;
    entry.Target = folder;
    entry.Facts = FileFacts::Stat(folder);
    if (entry.Facts.Exists)
        Record(entry);  // only the folder's time is at stake: the run goes on without it
}

QString TRunJournal::Operation(const QString& source, const TFileFacts& sourceFacts, const QString& target, bool replace,
                               const QString& kept, QString* replaced)
{
    if (!m_writer)
        return {};
    const bool copy = m_action == TRenameAction::Copy;
    // A copy leaves the content of its source folder alone. A rename inside one folder asks for
    // the same folder twice, and m_timed lets only the first through.
    if (!copy)
        FolderTime(RunPath::Folder(source));
    FolderTime(RunPath::Folder(target));
    TJournalEntry entry;
    entry.Op = Words(m_action).JournalOp;
    entry.Source = source;
    entry.Target = target;
    // A kept original is checked by its content before it is put back: the source is read.
    entry.Facts = m_fingerprints->Of(source, sourceFacts, RunPath::Folder(target), copy || !kept.isEmpty());
    entry.Kept = kept;
    QString error;
    // With nothing at the target, Replaced stays empty and no copy is kept below.
    if (replace && QFileInfo::exists(target)) {
        entry.Replaced = m_writer->KeepPath(target, &error);
        if (entry.Replaced.isEmpty())
            return m_failure = m_writer->Where() + QStringLiteral(" : ") + error;
        // Read while the old file still stands at the target, since the operation will overwrite
        // it.
        entry.ReplacedFacts = FileFacts::Read(target);
    }
    // The line goes in before the copy is made, so the journal already names the keep path if the
    // run stops between the two.
    if (error = Record(entry, &m_open); !error.isEmpty())
        return error;
    // The file about to be replaced is kept until the journal goes.
    if (!entry.Replaced.isEmpty())
        error = FileActions::KeepCopy(target, entry.Replaced);
    if (replaced)
        *replaced = entry.Replaced;
    return error;
}

QString TRunJournal::Close(int line, bool done, const QString& path)
{
    TJournalEntry entry;
    entry.Op = done ? TJournalOp::Done : TJournalOp::Failed;
    entry.For = line;
    // Facts are taken only for a change that succeeded and whose caller gave a path; other closing
    // lines carry just the number they close.
    if (done && !path.isEmpty())
        entry.Facts = FileFacts::Stat(path);
    return Record(entry);
}

QString TRunJournal::Done()
{
    if (!m_writer || !m_open)
        return {};
    // What a file operation left is checked against its own line's facts: no status is read.
    const int line = std::exchange(m_open, 0);
    // m_open is already 0 here, so even if this write fails, a later Failed adds no second closing
    // line.
    return Close(line, true, {});
}

void TRunJournal::Failed()
{
    if (m_writer && m_open)
        Close(std::exchange(m_open, 0), false, {});
}

FileActions::TTemporaryNamed TRunJournal::Temporaries()
{
    if (!m_writer)
        return {};
    // m_open is read when the callback runs, not when it is made, so the line belongs to the
    // operation open at that moment. The callback holds this object and must not outlive it.
    return [this](const QString& path) {
        TJournalEntry entry;
        entry.Op = TJournalOp::Temporary;
        entry.For = m_open;
        entry.Target = path;
        return Record(entry);
    };
}

QString TRunJournal::Written(const QString& target, const QString& temporary)
{
    if (!m_writer)
        return {};
    TJournalEntry entry;
    entry.Op = TJournalOp::Written;
    entry.For = m_open;
    entry.Target = target;
    // The facts come from the temporary file, because the target does not hold the new content
    // yet.
    entry.Facts = FileFacts::Read(temporary);
    return Record(entry);
}

QString TRunJournal::MadeFolders(const QStringList& levels)
{
    if (!m_writer || levels.isEmpty())
        return {};
    // Only the parent of the outermost level existed before. For /t/2024 and /t/2024/07, the time
    // of /t is recorded and both levels are marked as needing none.
    FolderTime(RunPath::Folder(levels.first()));
    m_folderLines.clear();
    for (const QString& level : levels) {
        m_timed.insert(level);  // a folder the run makes needs no time: undo removes it
        TJournalEntry entry;
        entry.Op = TJournalOp::MakeFolder;
        entry.Target = level;
        int line = 0;
        if (const QString error = Record(entry, &line); !error.isEmpty())
            return error;
        m_folderLines << line;
    }
    return {};
}

QString TRunJournal::Manifest(const QString& path)
{
    TJournalEntry entry;
    entry.Op = TJournalOp::Manifest;
    entry.Target = path;
    return Record(entry);
}

QString TRunJournal::MadeFoldersDone(const QStringList& levels)
{
    if (!m_writer)
        return {};
    // Each level's identity, so that undo removes that folder and no other of its name.
    for (qsizetype i = 0; i < levels.size() && i < m_folderLines.size(); ++i)
        if (const QString error = Close(m_folderLines[i], true, levels[i]); !error.isEmpty())
            return error;
    m_folderLines.clear();
    return {};
}

bool TRunJournal::Removal(const QString& folder)
{
    if (!m_writer)
        return true;
    FolderTime(RunPath::Folder(folder));
    TJournalEntry entry;
    entry.Op = TJournalOp::RemoveFolder;
    entry.Target = folder;
    entry.Facts = FileFacts::Stat(folder);
    int line = 0;
    if (!Record(entry, &line).isEmpty())
        return false;
    // Replaces the whole list, so folders made earlier must be confirmed with MadeFoldersDone
    // before a removal starts.
    m_folderLines = {line};
    return true;
}

void TRunJournal::RemovalDone()
{
    if (m_writer && !m_folderLines.isEmpty())
        Close(m_folderLines.takeFirst(), true, {});
}

QString TRunJournal::KeepPath(const QString& file, QString* error)
{
    // Without a writer the path is empty too but the error is left untouched, so callers must tell
    // the two cases apart by the error text.
    if (!m_writer)
        return {};
    const QString path = m_writer->KeepPath(file, error);
    if (path.isEmpty())
        *error = m_failure = m_writer->Where() + QStringLiteral(" : ") + *error;
    return path;
}
