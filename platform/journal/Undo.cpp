/*
 * Walks a journal's entries from last to first and takes each back after comparing the facts noted
 * for it with what is on disk now. Run first pairs the facts of turned photos with their
 * operations, then sends each entry to UndoFile or UndoFolder; folder times come last, since
 * moving files changes them. Moves, deletions and folder changes go through Step, while LeftAlone
 * notes what was not touched, and both append to the one report. A failed step does not stop the
 * run: the next entry is still tried.
 */
#include "platform/journal/Undo.h"
#include "platform/files/FileActions.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <optional>

namespace {

// Serves one undo: the journal is held by reference and must outlive the object, and Run moves the
// report out at its end.
class TUndoRun {
public:
    TUndoRun(const TJournal& journal, bool dryRun) : m_journal(journal), m_dryRun(dryRun) {}

    TUndoReport Run();

private:
    void UndoFile(const TJournalEntry& e, const std::optional<TFileFacts>& written);
    void UndoCopy(const TJournalEntry& e, const TFileFacts& expected);
    void UndoInPlace(const TJournalEntry& e, const std::optional<TFileFacts>& written);
    void UndoMove(const TJournalEntry& e, const std::optional<TFileFacts>& written);
    void RestoreReplaced(const TJournalEntry& e);
    void UndoFolder(const TJournalEntry& e);
    void RestoreFolderTimes();

    // Records a step, carrying it out first unless this is a dry run; Work answers the
    // system's reason of a failure.
    bool Step(TUndoAction action, const QString& from, const QString& to, const std::function<QString()>& work);
    void LeftAlone(TUndoAction action, TUndoOutcome outcome, const QString& from, const QString& to = {});
    void RestoreTime(const QString& path, const TFileFacts& was);

    const TJournal& m_journal;
    bool m_dryRun;
    TUndoReport m_report;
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

// A target that is gone still leads to RestoreReplaced, so a run stopped between setting the old
// file aside and writing the new one gets the old one back.
void TUndoRun::UndoCopy(const TJournalEntry& e, const TFileFacts& expected)
{
    const TFileFacts target = FileFacts::Read(e.Target);
    if (!target.Exists) {
        // Never written (the run stopped first) or deleted since: either way nothing to remove.
        if (QFileInfo::exists(e.Target) || QFileInfo(e.Target).isSymLink())
            LeftAlone(TUndoAction::RemoveCopy, TUndoOutcome::Changed, e.Target);
    } else if (!target.Matches(expected)) {
        LeftAlone(TUndoAction::RemoveCopy, TUndoOutcome::Changed, e.Target);
        return;
    } else if (!Step(TUndoAction::RemoveCopy, e.Target, {}, [&] { return Remove(e.Target); })) {
        return;
    }
    RestoreReplaced(e);
}

void TUndoRun::UndoInPlace(const TJournalEntry& e, const std::optional<TFileFacts>& written)
{
    const TFileFacts target = FileFacts::Read(e.Target);
    if (target.Matches(e.Facts))
        return;  // the turned photo never took the original's place
    // Without the facts of a Written line nothing shows that this photo is the run's own, so a
    // target that differs from the original is not touched.
    if (!written || !target.Matches(*written)) {
        LeftAlone(TUndoAction::RestoreOriginal, target.Exists ? TUndoOutcome::Changed : TUndoOutcome::Missing, e.Target);
        return;
    }
    if (!QFileInfo::exists(e.Kept)) {
        LeftAlone(TUndoAction::RestoreOriginal, TUndoOutcome::Missing, e.Kept, e.Target);
        return;
    }
    // The file in the way is the run's own turned photo, just checked: it may be replaced.
    if (Step(TUndoAction::RestoreOriginal, e.Kept, e.Target, [&] { return FileActions::MoveFile(e.Kept, e.Target, true); }) &&
        !m_dryRun)
        RestoreTime(e.Target, e.Facts);
}

// The target's state picks the case: the run's turned photo is deleted, an unchanged original is
// moved back, and a file that matches neither ends the undo of this entry. With no target, it goes
// on only if the source is already there or the entry names a kept original.
void TUndoRun::UndoMove(const TJournalEntry& e, const std::optional<TFileFacts>& written)
{
    const TFileFacts target = FileFacts::Read(e.Target);
    TFileFacts source = FileFacts::Read(e.Source);
    const bool turned = !e.Kept.isEmpty();
    if (target.Exists && written && target.Matches(*written)) {
        // The turned photo the run wrote: the original comes back from the kept copy, so the
        // turned one goes only when that copy is there.
        if (!source.Exists && !QFileInfo::exists(e.Kept)) {
            LeftAlone(TUndoAction::RestoreOriginal, TUndoOutcome::Missing, e.Kept, e.Source);
            return;
        }
        if (!Step(TUndoAction::RemoveCopy, e.Target, {}, [&] { return Remove(e.Target); }))
            return;
    } else if (target.Exists && target.Matches(e.Facts)) {
        if (source.Exists && source.Matches(e.Facts)) {
            // Killed between the copy and the removal of a move across volumes: two of one.
            if (!Step(TUndoAction::RemoveCopy, e.Target, {}, [&] { return Remove(e.Target); }))
                return;
        } else if (source.Exists || QFileInfo(e.Source).isSymLink()) {
            LeftAlone(TUndoAction::MoveBack, TUndoOutcome::InTheWay, e.Target, e.Source);
            return;
        } else {
            if (!Step(TUndoAction::MoveBack, e.Target, e.Source, [&] { return MoveBack(e.Target, e.Source); }))
                return;
            if (!m_dryRun)
                RestoreTime(e.Source, e.Facts);
            // Marks the source as back, in a dry run too, where nothing was moved, so that the
            // kept copy is not sent to the same path below.
            source = e.Facts;
        }
    } else if (target.Exists || QFileInfo(e.Target).isSymLink()) {
        LeftAlone(TUndoAction::MoveBack, TUndoOutcome::Changed, e.Target, e.Source);
        return;
    } else if (!source.Exists && !turned) {
        LeftAlone(TUndoAction::MoveBack, TUndoOutcome::Missing, e.Target, e.Source);
        return;
    }
    // A source that is already there makes the kept copy unnecessary. Otherwise the original
    // returns to Source, the path it had before the run, and not to Target.
    if (turned && !source.Exists) {
        if (!QFileInfo::exists(e.Kept)) {
            LeftAlone(TUndoAction::RestoreOriginal, TUndoOutcome::Missing, e.Kept, e.Source);
            return;
        }
        if (Step(TUndoAction::RestoreOriginal, e.Kept, e.Source, [&] { return MoveBack(e.Kept, e.Source); }) && !m_dryRun)
            RestoreTime(e.Source, e.Facts);
    }
    // Comes last because the run's own file must have left Target before the replaced one can
    // return to it.
    RestoreReplaced(e);
}

void TUndoRun::RestoreReplaced(const TJournalEntry& e)
{
    if (e.Replaced.isEmpty() || !QFileInfo::exists(e.Replaced))
        return;
    // A dry run has not cleared Target, so the run's own file would look like an obstacle; the
    // test is left out then. exists() follows links and answers false for a broken one, hence the
    // second question.
    if (!m_dryRun && (QFileInfo::exists(e.Target) || QFileInfo(e.Target).isSymLink())) {
        LeftAlone(TUndoAction::RestoreReplaced, TUndoOutcome::InTheWay, e.Replaced, e.Target);
        return;
    }
    Step(TUndoAction::RestoreReplaced, e.Replaced, e.Target, [&] { return FileActions::MoveFile(e.Replaced, e.Target, false); });
}

// A turned copy no longer matches its source, so the facts of the written photo take precedence
// when there are any. Equal paths mean a photo turned in place.
void TUndoRun::UndoFile(const TJournalEntry& e, const std::optional<TFileFacts>& written)
{
    if (e.Op == TJournalOp::Copy)
        UndoCopy(e, written ? *written : e.Facts);
    else if (e.Source == e.Target)
        UndoInPlace(e, written);
    else
        UndoMove(e, written);
}

// Going backwards makes nested folders work out: a run that made "a" and then "a/b" has "a/b"
// removed first, and one that removed "a/b" and then "a" gets "a" back first. Other kinds of line
// pass through without a step.
void TUndoRun::UndoFolder(const TJournalEntry& e)
{
    if (e.Op == TJournalOp::MakeFolder) {
        const QDir folder(e.Target);
        if (!folder.exists())
            return;
        // A dry run cannot know what the files' undo will leave in it: it says it would go.
        if (!m_dryRun && !folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // Hidden and system entries count as content here, though isEmpty leaves them out by
            // default.
            LeftAlone(TUndoAction::RemoveFolder, TUndoOutcome::NotEmpty, e.Target);
            return;
        }
        Step(TUndoAction::RemoveFolder, e.Target, {}, [&] {
            return QDir().rmdir(e.Target) ? QString() : QStringLiteral("rmdir");
        });
    } else if (e.Op == TJournalOp::RemoveFolder && !QFileInfo(e.Target).isDir()) {
        Step(TUndoAction::MakeFolder, e.Target, {}, [&] { return FileActions::MakeFolder(e.Target); });
    }
}

void TUndoRun::RestoreFolderTimes()
{
    // The first time a run noted for a folder is the one it had before the run.
    QHash<QString, TFileFacts> times;
    // If one folder was noted with 100 s and later with 160 s, contains() keeps the 100.
    for (const TJournalEntry& e : m_journal.Entries)
        if ((e.Op == TJournalOp::FolderTime || e.Op == TJournalOp::RemoveFolder) && !times.contains(e.Target))
            times.insert(e.Target, e.Facts);
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        if (QFileInfo(it.key()).isDir())
            FileActions::SetModificationTime(it.key(), it->MTimeSec, it->MTimeNsec);
}

TUndoReport TUndoRun::Run()
{
    const auto& entries = m_journal.Entries;
    // The facts of a turned photo follow its operation's line.
    std::vector<std::optional<TFileFacts>> written(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Op != TJournalOp::Written)
            continue;
        // Looks back for the nearest file operation on the same path, so a target written twice
        // gets the right facts: in Copy, Written, Copy, Written on one path, entry 3 belongs to
        // entry 2 and entry 1 to entry 0.
        for (size_t j = i; j-- > 0;)
            if (entries[j].IsFileOperation() && entries[j].Target == entries[i].Target) {
                written[j] = entries[i].Facts;
                break;
            }
    }
    // The test comes before the decrement, so the unsigned index reaches entry 0 and an empty
    // journal never enters the loop.
    for (size_t i = entries.size(); i-- > 0;) {
        if (entries[i].IsFileOperation())
            UndoFile(entries[i], written[i]);
        else
            UndoFolder(entries[i]);
    }
    if (!m_dryRun)
        RestoreFolderTimes();
    return std::move(m_report);
}

} // namespace

// Entries that needed nothing leave no step and so appear in neither count.
int TUndoReport::Count(bool leftAlone) const
{
    return int(std::count_if(Steps.begin(), Steps.end(), [leftAlone](const TUndoStep& s) { return s.LeftAlone() == leftAlone; }));
}

TUndoReport UndoJournal(const TJournal& journal, bool dryRun) { return TUndoRun(journal, dryRun).Run(); }
