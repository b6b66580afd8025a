#include "plugins/rename/engine/RunJournal.h"
#include "plugins/rename/engine/Naming.h"
#include "platform/journal/Fingerprints.h"
#include "platform/files/FileActions.h"
#include "platform/journal/Journal.h"

#include <QFileInfo>

TRunJournal::TRunJournal(TJournalWriter* writer, TRenameAction action, const QStringList& photos)
    : m_writer(writer), m_action(action)
{
    if (m_writer)
        m_fingerprints = std::make_unique<TFingerprints>(photos);
}

TRunJournal::~TRunJournal() = default;

QString TRunJournal::Record(const TJournalEntry& entry) { return m_writer ? m_writer->Record(entry) : QString(); }

void TRunJournal::FolderTime(const QString& folder)
{
    if (!m_writer || m_timed.contains(folder))
        return;
    m_timed.insert(folder);
    TJournalEntry entry{TJournalOp::FolderTime, {}, folder, FileFacts::Stat(folder), {}, {}};
    if (entry.Facts.Exists)
        Record(entry);  // only the folder's time is at stake: the run goes on without it
}

QString TRunJournal::Operation(const QString& source, const TFileFacts& sourceFacts, const QString& target, bool replace,
                               const QString& kept, QString* replaced)
{
    if (!m_writer)
        return {};
    const bool copy = m_action == TRenameAction::Copy;
    if (!copy)
        FolderTime(RunPath::Folder(source));
    FolderTime(RunPath::Folder(target));
    TJournalEntry entry{Words(m_action).JournalOp, source, target,
                        m_fingerprints->Of(source, sourceFacts, RunPath::Folder(target), copy), kept, {}};
    QString error;
    if (replace && QFileInfo::exists(target)) {
        entry.Replaced = m_writer->KeepPath(target, &error);
        if (entry.Replaced.isEmpty())
            return error;
    }
    if (error = Record(entry); !error.isEmpty())
        return error;
    // The file about to be replaced is kept until the journal goes.
    if (!entry.Replaced.isEmpty())
        error = FileActions::KeepCopy(target, entry.Replaced);
    if (replaced)
        *replaced = entry.Replaced;
    return error;
}

QString TRunJournal::Written(const QString& target, const QString& temporary)
{
    if (!m_writer)
        return {};
    return Record({TJournalOp::Written, {}, target, FileFacts::Read(temporary), {}, {}});
}

QString TRunJournal::MadeFolders(const QStringList& levels)
{
    if (!m_writer || levels.isEmpty())
        return {};
    FolderTime(RunPath::Folder(levels.first()));
    for (const QString& level : levels) {
        m_timed.insert(level);  // a folder the run makes needs no time: undo removes it
        if (const QString error = Record({TJournalOp::MakeFolder, {}, level, {}, {}, {}}); !error.isEmpty())
            return error;
    }
    return {};
}

bool TRunJournal::Removal(const QString& folder)
{
    if (!m_writer)
        return true;
    FolderTime(RunPath::Folder(folder));
    return Record({TJournalOp::RemoveFolder, {}, folder, FileFacts::Stat(folder), {}, {}}).isEmpty();
}

QString TRunJournal::KeepPath(const QString& file, QString* error)
{
    return m_writer ? m_writer->KeepPath(file, error) : QString();
}
