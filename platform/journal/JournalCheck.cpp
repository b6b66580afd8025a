// Where each line of a journal belongs in its run, checked before an undo acts on any of them:
// a journal is a file in the user's folder that a disk, an editor or a sync tool may change.
#include "platform/files/FileActions.h"
#include "platform/files/Manifest.h"
#include "platform/journal/Journal.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace Journal {

namespace {

// Path as it is compared with the roots: absolute, without "." or repeated separators, and
// empty when it climbs with "..", which the kernel would follow through links.
QString Plain(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')) || path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};
    return QDir::cleanPath(path);
}

bool Within(const QString& path, const QString& root)
{
    return !path.isEmpty() && !root.isEmpty() &&
           (path == root || path.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/')));
}

bool WithinAny(const QString& path, const QStringList& roots)
{
    return std::any_of(roots.begin(), roots.end(), [&path](const QString& root) { return Within(path, root); });
}

class TChecker {
public:
    explicit TChecker(const TJournal& journal) : m_journal(journal), m_kept(Plain(KeptFolder(journal.Path)))
    {
        for (const QStringList* roots : {&journal.SourceRoots, &journal.TargetRoots})
            for (const QString& root : *roots)
                (roots == &journal.SourceRoots ? m_sources : m_targets) << Plain(root);
        m_faults = journal.Faults;
    }

    std::vector<TJournalFault> Run()
    {
        if (m_journal.Sealed()) {
            // A folder's time is noted before the levels made in it, and before an emptied
            // folder in it is removed.
            for (const TJournalEntry& e : m_journal.Entries)
                if (e.Op == TJournalOp::MakeFolder || e.Op == TJournalOp::RemoveFolder)
                    m_madeParents.insert(QFileInfo(Plain(e.Target)).absolutePath());
            for (const TJournalEntry& e : m_journal.Entries)
                Sealed(e);
        } else {
            Earlier();
        }
        std::sort(m_faults.begin(), m_faults.end(), [](const TJournalFault& a, const TJournalFault& b) { return a.Line < b.Line; });
        return std::move(m_faults);
    }

private:
    void Fault(const TJournalEntry& e, TLineFault fault, const QString& path = {}) { m_faults.push_back({e.Line, fault, path}); }

    // Inside Roots, else a fault naming the path; False when at fault.
    bool Inside(const TJournalEntry& e, const QString& path, const QStringList& roots)
    {
        if (WithinAny(Plain(path), roots))
            return true;
        Fault(e, TLineFault::Outside, path);
        return false;
    }

    // A kept original or replaced file: in this journal's own keep folder, one line each.
    void KeepFile(const TJournalEntry& e, const QString& path)
    {
        if (path.isEmpty())
            return;
        if (QFileInfo(Plain(path)).absolutePath() != m_kept)
            Fault(e, TLineFault::Outside, path);
        else if (m_keptFiles.contains(path))
            Fault(e, TLineFault::Unplaced);
        m_keptFiles.insert(path);
    }

    void FileOperation(const TJournalEntry& e, const QStringList& sources, const QStringList& targets)
    {
        if (Inside(e, e.Source, sources))
            Inside(e, e.Target, targets);
        // A copy onto its own source would be a copy whose removal takes the photo.
        if (e.Op == TJournalOp::Copy && Plain(e.Source) == Plain(e.Target))
            Fault(e, TLineFault::Unplaced);
        KeepFile(e, e.Kept);
        KeepFile(e, e.Replaced);
    }

    // A journal of version 3: every path within the head's roots, every line about an
    // operation before it, no operation left open while the run went on.
    void Sealed(const TJournalEntry& e)
    {
        // Lines of the operation under way, and folder lines, which may come between an
        // operation's line and its done line.
        const bool ownLine = ((e.Op == TJournalOp::Temporary || e.Op == TJournalOp::Written || e.Op == TJournalOp::Done ||
                               e.Op == TJournalOp::Failed) && e.For == m_open) ||
                             e.Op == TJournalOp::MakeFolder || e.Op == TJournalOp::FolderTime || e.Op == TJournalOp::Manifest ||
                             ((e.Op == TJournalOp::Done || e.Op == TJournalOp::Failed) && m_folders.contains(e.For));
        if (m_open && !ownLine) {
            m_faults.push_back({m_open, TLineFault::Unfinished, {}});
            m_operations.remove(m_open);
            m_open = 0;
        }
        switch (e.Op) {
        case TJournalOp::Copy:
        case TJournalOp::Move:
        case TJournalOp::Rename:
            FileOperation(e, m_sources, m_journal.Action == QLatin1String("rename") ? m_sources : m_targets);
            m_operations.insert(e.Line, &e);
            m_open = e.Line;
            break;
        case TJournalOp::Temporary:
        case TJournalOp::Written: {
            const TJournalEntry* op = m_operations.value(e.For);
            const bool placed = op && e.For == m_open &&
                                (e.Op == TJournalOp::Written
                                     ? e.Target == op->Target
                                     : QFileInfo(e.Target).absolutePath() == QFileInfo(op->Target).absolutePath() &&
                                           FileActions::IsTemporaryName(QFileInfo(e.Target).fileName()));
            if (!placed)
                Fault(e, TLineFault::Unplaced);
            break;
        }
        case TJournalOp::Done:
        case TJournalOp::Failed:
            if (e.For == m_open && m_open) {
                m_open = 0;
            } else if (m_folders.contains(e.For)) {
                m_folders.remove(e.For);
            } else {
                Fault(e, TLineFault::Unplaced);
            }
            break;
        case TJournalOp::MakeFolder: {
            // The levels the run made, some of them perhaps above its target folder.
            const QString path = Plain(e.Target);
            const bool onTheWay = std::any_of(m_targets.begin(), m_targets.end(), [&path](const QString& root) {
                return Within(root, path);
            });
            if (onTheWay || Inside(e, e.Target, m_targets))
                m_folders.insert(e.Line);
            break;
        }
        case TJournalOp::RemoveFolder:
            if (m_journal.Action != QLatin1String("move"))
                Fault(e, TLineFault::Unplaced);
            else if (Inside(e, e.Target, m_sources))
                m_folders.insert(e.Line);
            break;
        case TJournalOp::FolderTime:
            if (!m_madeParents.contains(Plain(e.Target)))
                Inside(e, e.Target, m_sources + m_targets);
            break;
        case TJournalOp::Manifest:
            // Undo removes it: it must be a manifest, of a target folder.
            if (!Manifest::IsManifestName(QFileInfo(e.Target).fileName()))
                Fault(e, TLineFault::Unplaced);
            else
                Inside(e, e.Target, m_targets);
            break;
        case TJournalOp::Undone:
        case TJournalOp::End:
        case TJournalOp::Project:
            break;
        }
    }

    // A journal of versions 1 and 2 names no roots: its folder lines are placed by its own
    // file operations, and every path must at least be a plain absolute one.
    void Earlier()
    {
        QSet<QString> folders, movedFrom;
        for (const TJournalEntry& e : m_journal.Entries) {
            if (e.IsFileOperation()) {
                folders << QFileInfo(Plain(e.Source)).absolutePath() << QFileInfo(Plain(e.Target)).absolutePath();
                if (e.Op == TJournalOp::Move)
                    movedFrom << QFileInfo(Plain(e.Source)).absolutePath();
            } else if (e.Op == TJournalOp::MakeFolder) {
                folders << QFileInfo(Plain(e.Target)).absolutePath();
            }
        }
        const QStringList anywhere{QStringLiteral("/")};
        for (const TJournalEntry& e : m_journal.Entries) {
            const QString path = Plain(e.Target);
            switch (e.Op) {
            case TJournalOp::Copy:
            case TJournalOp::Move:
            case TJournalOp::Rename:
                FileOperation(e, anywhere, anywhere);
                break;
            case TJournalOp::RemoveFolder:
                if (!movedFrom.contains(path))
                    Fault(e, TLineFault::Outside, e.Target);
                break;
            case TJournalOp::FolderTime:
                if (!folders.contains(path))
                    Fault(e, TLineFault::Outside, e.Target);
                break;
            default:
                Inside(e, e.Target, anywhere);
                break;
            }
        }
    }

    const TJournal& m_journal;
    const QString m_kept;
    QStringList m_sources, m_targets;
    std::vector<TJournalFault> m_faults;
    QSet<QString> m_keptFiles;
    QHash<int, const TJournalEntry*> m_operations;  // file operations by line
    QSet<int> m_folders;        // folder lines not yet done or failed
    QSet<QString> m_madeParents;  // the folders holding a folder the run made or removed
    int m_open = 0;             // the file operation under way
};

} // namespace

std::vector<TJournalFault> Check(const TJournal& journal) { return TChecker(journal).Run(); }

} // namespace Journal
