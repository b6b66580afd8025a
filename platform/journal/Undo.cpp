#include "platform/journal/Undo.h"
#include "platform/files/FileActions.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <optional>

namespace {

// What the lines after an operation's own say of it (journals of version 3 on).
struct TOutcomeLines {
    bool Done = false;
    bool Failed = false;
    TFileFacts Left;                  // what a done line found the operation left
    std::optional<TFileFacts> Written;  // the turned photo the operation wrote
    QStringList Temporaries;
};

class TUndoRun {
public:
    TUndoRun(const TJournal& journal, bool dryRun) : m_journal(journal), m_dryRun(dryRun) {}

    TUndoReport Run();

private:
    void ReadOutcomes();
    void UndoFile(const TJournalEntry& e, const TOutcomeLines& outcome);
    void UndoCopy(const TJournalEntry& e, const TFileFacts& expected);
    void UndoInPlace(const TJournalEntry& e, const std::optional<TFileFacts>& written);
    void UndoMove(const TJournalEntry& e, const std::optional<TFileFacts>& written);
    void RestoreReplaced(const TJournalEntry& e);
    void UndoFolder(const TJournalEntry& e, const TOutcomeLines& outcome);
    void RemoveTemporaries(const QStringList& temporaries);
    void RestoreFolderTimes();

    // Removes Copy, the run's copy of Source: only while Source, another file, still is what
    // the journal recorded, so that the photo's last copy never goes.
    bool RemoveCopy(const QString& copy, const QString& source, const TFileFacts& sourceFacts);
    // True when the kept original of E still has the photo's recorded content.
    bool KeptIntact(const TJournalEntry& e) const { return FileFacts::Read(e.Kept).Matches(e.Facts); }

    // Records a step, carrying it out first unless this is a dry run; Work answers the
    // system's reason of a failure.
    bool Step(TUndoAction action, const QString& from, const QString& to, const std::function<QString()>& work);
    void LeftAlone(TUndoAction action, TUndoOutcome outcome, const QString& from, const QString& to = {});
    void RestoreTime(const QString& path, const TFileFacts& was);

    const TJournal& m_journal;
    bool m_dryRun;
    TUndoReport m_report;
    QHash<int, TOutcomeLines> m_outcomes;  // by the line of the operation or folder line
    QSet<QString> m_remade;                // folders this undo made again
};

// In a dry run Work is not called and the step counts as a success, so callers go on to report the
// steps that would follow. On a failure the answer is false, which lets a caller hold back what
// depends on the step: UndoCopy does not bring a replaced file back while the copy still stands in
// its place.
bool TUndoRun::Step(TUndoAction action, const QString& from, const QString& to, const std::function<QString()>& work)
{
    TUndoStep step{action, TUndoOutcome::WouldDo, from, to, {}};
    if (!m_dryRun) {
        step.Reason = work();
        step.Outcome = step.Reason.isEmpty() ? TUndoOutcome::Done : TUndoOutcome::Failed;
    }
    m_report.Steps.push_back(step);
    return step.Outcome != TUndoOutcome::Failed;
}

void TUndoRun::LeftAlone(TUndoAction action, TUndoOutcome outcome, const QString& from, const QString& to)
{
    m_report.Steps.push_back({action, outcome, from, to, {}});
}

void TUndoRun::RestoreTime(const QString& path, const TFileFacts& was)
{
    const TFileFacts now = FileFacts::Stat(path);
    if (now.Exists && (now.MTimeSec != was.MTimeSec || now.MTimeNsec != was.MTimeNsec))
        FileActions::SetModificationTime(path, was.MTimeSec, was.MTimeNsec);
}

// A file moved back into a folder that may have gone meanwhile.
QString MoveBack(const QString& from, const QString& to)
{
    if (const QString error = FileActions::MakeFolder(QFileInfo(to).absolutePath()); !error.isEmpty())
        return error;
    return FileActions::MoveFile(from, to, false);
}

// Answers an empty text on success, as Step expects of its work, else the reason Qt gives.
QString Remove(const QString& path)
{
    QFile file(path);
    return file.remove() ? QString() : file.errorString();
}

bool IsThere(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

bool TUndoRun::RemoveCopy(const QString& copy, const QString& source, const TFileFacts& sourceFacts)
{
    if (FileActions::SameFile(copy, source) || !FileFacts::Read(source).Matches(sourceFacts)) {
        LeftAlone(TUndoAction::RemoveCopy, TUndoOutcome::LastCopy, copy, source);
        return false;
    }
    return Step(TUndoAction::RemoveCopy, copy, {}, [&] { return Remove(copy); });
}

void TUndoRun::UndoCopy(const TJournalEntry& e, const TFileFacts& expected)
{
    const TFileFacts target = FileFacts::Read(e.Target);
    if (!target.Exists) {
        // Never written (the run stopped first) or deleted since: either way nothing to remove.
        if (IsThere(e.Target))
            LeftAlone(TUndoAction::RemoveCopy, TUndoOutcome::Changed, e.Target);
    } else if (!target.Matches(expected)) {
        LeftAlone(TUndoAction::RemoveCopy, TUndoOutcome::Changed, e.Target);
        return;
    } else if (!RemoveCopy(e.Target, e.Source, e.Facts)) {
        return;
    }
    RestoreReplaced(e);
}

void TUndoRun::UndoInPlace(const TJournalEntry& e, const std::optional<TFileFacts>& written)
{
    const TFileFacts target = FileFacts::Read(e.Target);
    if (target.Matches(e.Facts))
        return;  // the turned photo never took the original's place
    if (!written || !target.Matches(*written)) {
        LeftAlone(TUndoAction::RestoreOriginal, target.Exists ? TUndoOutcome::Changed : TUndoOutcome::Missing, e.Target);
        return;
    }
    if (!KeptIntact(e)) {
        LeftAlone(TUndoAction::RestoreOriginal, IsThere(e.Kept) ? TUndoOutcome::Changed : TUndoOutcome::Missing, e.Kept,
                  e.Target);
        return;
    }
    // The file in the way is the run's own turned photo, just checked: it may be replaced.
    if (Step(TUndoAction::RestoreOriginal, e.Kept, e.Target, [&] { return FileActions::MoveFile(e.Kept, e.Target, true); }) &&
        !m_dryRun)
        RestoreTime(e.Target, e.Facts);
}

void TUndoRun::UndoMove(const TJournalEntry& e, const std::optional<TFileFacts>& written)
{
    const TFileFacts target = FileFacts::Read(e.Target);
    TFileFacts source = FileFacts::Read(e.Source);
    const bool turned = !e.Kept.isEmpty();
    if (FileActions::SameFile(e.Source, e.Target))
        return;  // one file under both names: it is where it was
    if (target.Exists && written && target.Matches(*written)) {
        // The turned photo the run wrote: the original comes back from the kept copy, so the
        // turned one goes only when that copy is sound.
        if (!source.Exists && !KeptIntact(e)) {
            LeftAlone(TUndoAction::RestoreOriginal, IsThere(e.Kept) ? TUndoOutcome::Changed : TUndoOutcome::Missing, e.Kept,
                      e.Source);
            return;
        }
        if (source.Exists ? !RemoveCopy(e.Target, e.Source, e.Facts)
                          : !Step(TUndoAction::RemoveCopy, e.Target, {}, [&] { return Remove(e.Target); }))
            return;
    } else if (target.Exists && target.Matches(e.Facts)) {
        if (source.Exists && source.Matches(e.Facts)) {
            // Killed between the copy and the removal of a move across volumes: two of one.
            if (!RemoveCopy(e.Target, e.Source, e.Facts))
                return;
        } else if (IsThere(e.Source)) {
            LeftAlone(TUndoAction::MoveBack, TUndoOutcome::InTheWay, e.Target, e.Source);
            return;
        } else {
            if (!Step(TUndoAction::MoveBack, e.Target, e.Source, [&] { return MoveBack(e.Target, e.Source); }))
                return;
            if (!m_dryRun)
                RestoreTime(e.Source, e.Facts);
            source = e.Facts;
        }
    } else if (IsThere(e.Target)) {
        LeftAlone(TUndoAction::MoveBack, TUndoOutcome::Changed, e.Target, e.Source);
        return;
    } else if (!source.Exists && !turned) {
        LeftAlone(TUndoAction::MoveBack, TUndoOutcome::Missing, e.Target, e.Source);
        return;
    }
    if (turned && !source.Exists) {
        if (!KeptIntact(e)) {
            LeftAlone(TUndoAction::RestoreOriginal, IsThere(e.Kept) ? TUndoOutcome::Changed : TUndoOutcome::Missing, e.Kept,
                      e.Source);
            return;
        }
        if (Step(TUndoAction::RestoreOriginal, e.Kept, e.Source, [&] { return MoveBack(e.Kept, e.Source); }) && !m_dryRun)
            RestoreTime(e.Source, e.Facts);
    }
    RestoreReplaced(e);
}

void TUndoRun::RestoreReplaced(const TJournalEntry& e)
{
    if (e.Replaced.isEmpty() || !QFileInfo::exists(e.Replaced))
        return;
    // Journals of version 3 on know the replaced file's content: nothing else comes back for it.
    if (e.ReplacedFacts.Exists && !FileFacts::Read(e.Replaced).Matches(e.ReplacedFacts)) {
        LeftAlone(TUndoAction::RestoreReplaced, TUndoOutcome::Changed, e.Replaced, e.Target);
        return;
    }
    if (!m_dryRun && IsThere(e.Target)) {
        LeftAlone(TUndoAction::RestoreReplaced, TUndoOutcome::InTheWay, e.Replaced, e.Target);
        return;
    }
    Step(TUndoAction::RestoreReplaced, e.Replaced, e.Target, [&] { return FileActions::MoveFile(e.Replaced, e.Target, false); });
}

void TUndoRun::RemoveTemporaries(const QStringList& temporaries)
{
    // Made under a name nothing else had just after this line was written: what stands there
    // is the run's own unfinished file.
    for (const QString& path : temporaries)
        if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
            Step(TUndoAction::RemoveTemporary, path, {}, [&] { return Remove(path); });
}

void TUndoRun::UndoFile(const TJournalEntry& e, const TOutcomeLines& outcome)
{
    RemoveTemporaries(outcome.Temporaries);
    if (outcome.Failed)
        return;  // never carried out: the disk holds nothing of it
    if (e.Op == TJournalOp::Copy)
        UndoCopy(e, outcome.Written ? *outcome.Written : e.Facts);
    else if (e.Source == e.Target)
        UndoInPlace(e, outcome.Written);
    else
        UndoMove(e, outcome.Written);
}

void TUndoRun::UndoFolder(const TJournalEntry& e, const TOutcomeLines& outcome)
{
    // A sealed journal says which folder lines were carried out; only those are taken back.
    if (m_journal.Sealed() && !outcome.Done)
        return;
    if (e.Op == TJournalOp::MakeFolder) {
        const TFileFacts now = FileFacts::Stat(e.Target);
        if (!now.Exists || !QFileInfo(e.Target).isDir())
            return;
        // Another folder of that name is not the run's to remove.
        if (outcome.Left.Exists && now.Inode != outcome.Left.Inode) {
            LeftAlone(TUndoAction::RemoveFolder, TUndoOutcome::Changed, e.Target);
            return;
        }
        // A dry run cannot know what the files' undo will leave in it: it says it would go.
        if (!m_dryRun && !QDir(e.Target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            LeftAlone(TUndoAction::RemoveFolder, TUndoOutcome::NotEmpty, e.Target);
            return;
        }
        Step(TUndoAction::RemoveFolder, e.Target, {}, [&] {
            return QDir().rmdir(e.Target) ? QString() : QStringLiteral("rmdir");
        });
    } else if (e.Op == TJournalOp::RemoveFolder && !IsThere(e.Target)) {
        // One level, in a folder that stands: the run removed one emptied folder, no tree.
        if (!QFileInfo(QFileInfo(e.Target).absolutePath()).isDir()) {
            LeftAlone(TUndoAction::MakeFolder, TUndoOutcome::Missing, QFileInfo(e.Target).absolutePath());
            return;
        }
        if (Step(TUndoAction::MakeFolder, e.Target, {}, [&] {
                return QDir().mkdir(e.Target) ? QString() : QStringLiteral("mkdir");
            }))
            m_remade.insert(e.Target);
    }
}

void TUndoRun::RestoreFolderTimes()
{
    // The first time a run noted for a folder is the one it had before the run; it is set
    // only on that folder (its identity, where the journal has it) or on one this undo made again.
    QHash<QString, TFileFacts> times;
    for (const TJournalEntry& e : m_journal.Entries)
        if ((e.Op == TJournalOp::FolderTime || e.Op == TJournalOp::RemoveFolder) && !times.contains(e.Target))
            times.insert(e.Target, e.Facts);
    for (auto it = times.cbegin(); it != times.cend(); ++it) {
        const TFileFacts now = FileFacts::Stat(it.key());
        if (!now.Exists || !QFileInfo(it.key()).isDir())
            continue;
        if (it->Exists && now.Inode != it->Inode && !m_remade.contains(it.key()))
            continue;
        FileActions::SetModificationTime(it.key(), it->MTimeSec, it->MTimeNsec);
    }
}

void TUndoRun::ReadOutcomes()
{
    const auto& entries = m_journal.Entries;
    if (m_journal.Sealed()) {
        for (const TJournalEntry& e : entries) {
            TOutcomeLines& o = m_outcomes[e.For];
            switch (e.Op) {
            case TJournalOp::Done:
                o.Done = true;
                o.Left = e.Facts;
                break;
            case TJournalOp::Failed:
                o.Failed = true;
                break;
            case TJournalOp::Written:
                o.Written = e.Facts;
                break;
            case TJournalOp::Temporary:
                o.Temporaries << e.Target;
                break;
            default:
                m_outcomes.remove(e.For);
                break;
            }
        }
        return;
    }
    // Earlier journals: the facts of a turned photo follow its operation's line with its target.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Op != TJournalOp::Written)
            continue;
        for (size_t j = i; j-- > 0;)
            if (entries[j].IsFileOperation() && entries[j].Target == entries[i].Target) {
                m_outcomes[entries[j].Line].Written = entries[i].Facts;
                break;
            }
    }
}

TUndoReport TUndoRun::Run()
{
    // Not one step on a journal that cannot be trusted whole.
    m_report.Refused = Journal::Check(m_journal);
    if (!m_report.Refused.empty())
        return std::move(m_report);
    ReadOutcomes();
    const auto& entries = m_journal.Entries;
    for (size_t i = entries.size(); i-- > 0;) {
        const TJournalEntry& e = entries[i];
        const TOutcomeLines outcome = m_outcomes.value(e.Line);
        if (e.IsFileOperation())
            UndoFile(e, outcome);
        else if (e.Op == TJournalOp::MakeFolder || e.Op == TJournalOp::RemoveFolder)
            UndoFolder(e, outcome);
        else if (e.Op == TJournalOp::Manifest && QFileInfo(e.Target).isFile() && !QFileInfo(e.Target).isSymLink())
            // Named by this run's start, made under a name nothing had: its lines are this run's alone.
            Step(TUndoAction::RemoveManifest, e.Target, {}, [&] { return Remove(e.Target); });
    }
    if (!m_dryRun)
        RestoreFolderTimes();
    return std::move(m_report);
}

} // namespace

int TUndoReport::Count(bool leftAlone) const
{
    const int steps =
        int(std::count_if(Steps.begin(), Steps.end(), [leftAlone](const TUndoStep& s) { return s.LeftAlone() == leftAlone; }));
    return steps + (leftAlone ? int(Refused.size()) : 0);
}

TUndoReport UndoJournal(const TJournal& journal, bool dryRun) { return TUndoRun(journal, dryRun).Run(); }
