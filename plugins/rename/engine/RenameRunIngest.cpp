// The rename run's part of an ingest: the manifest of what arrived, photos found already at
// the target, and whether the cards read may be formatted.
#include "plugins/rename/engine/RenameRun.h"
#include "plugins/rename/engine/Naming.h"

#include <QDir>
#include <QFileInfo>

// Needs m_level.CurrentDir and m_journal already set, since the manifests, the search and the
// second mover are built from them. Each member left null here switches its part off: the methods
// below test the pointer, not the settings again.
void TRenameRun::StartIngest(const QStringList& photos)
{
    if (!m_settings.ToTarget())
        return;
    // A plan makes no manifest, and List returns at once on the null pointer. The search for
    // identical files below is made for a plan too, so that it reports the same photos as present.
    if (!Planning())
        m_manifest = std::make_unique<TRunManifest>(m_level.CurrentDir, m_env.Started, *m_journal);
    if (m_settings.SkipsIdentical())
        m_identical = std::make_unique<TIdenticalFiles>(m_level.CurrentDir);
    if (m_settings.CopiesTwice()) {
        m_second.emplace();
        m_second->FirstRoot = m_level.CurrentDir;
        // Trimmed, made absolute and cleaned, so "/mnt/x/../b/ " becomes "/mnt/b". SecondTargetOf
        // appends a path that begins with "/" and relies on there being no trailing one.
        m_second->Root = QDir::cleanPath(QFileInfo(m_settings.SecondTargetDir.trimmed()).absoluteFilePath());
        // The empty callback keeps the host's rotating copy out of the second target.
        m_second->Mover = std::make_unique<TFileMover>(TRenameAction::Copy, TCopyFileCallback(), *m_journal,
                                                       m_settings.Verifies(), !Planning(), m_env.BeforeReadBack);
        if (!Planning())
            m_second->Manifest = std::make_unique<TRunManifest>(m_second->Root, m_env.Started, *m_journal);
    }
    if (!Planning() && m_settings.Verifies()) {
        m_card = std::make_unique<TCardCheck>(photos, m_env.RemovableVolume);
        // With no card to follow, the null pointer spares the later calls and ends ReportIngest
        // before its card lines.
        if (m_card->Empty())
            m_card.reset();
    }
}

bool TRenameRun::Verified(const TDecision& d) const
{
    if (!m_settings.Verifies() || m_mover->Turns(d.Rotation))
        return false;
    // A move whose source and target folder are on the same device has no new copy of the bytes to
    // read back.
    return m_settings.Action == TRenameAction::Copy || d.SourceFacts.Device != m_targets->Look(d.Move.TargetDir).Device;
}

bool TRenameRun::AlreadyPresent(TDecision& d)
{
    if (!m_identical)
        return false;
    const std::optional<TIdenticalFiles::TPresent> present = m_identical->Find(d.Move.Source, d.SourceFacts.Size, d.Move.Target);
    // The manifests are read at the first question: their faults are said once.
    for (const QString& line : m_identical->TakeSkipped())
        m_report.Note(TProblem::None, TSeverity::Warning, Text("ManifestLineSkipped", {line}));
    if (!present)
        return false;
    const QString& source = d.Move.Source;
    // An empty RunSource means the match was not brought by a photo of this run; otherwise that
    // photo is named, and the problem is a duplicate within the run.
    if (present->RunSource.isEmpty())
        m_report.Note(TProblem::AlreadyPresent, TSeverity::Information, Text("IdenticalPresent", {source, present->Where}),
                      {source, present->Where});
    else
        m_report.Note(TProblem::Duplicate, TSeverity::Information,
                      Text("IdenticalInRun", {source, present->RunSource, present->Where}), {source, present->RunSource});
    ++m_present;
    d.Proceed = false;
    // The companions are dropped from the decision with their photo, so they are not transferred
    // without it.
    d.Companions.clear();
    // A copy's node follows the copy that holds its bytes; a move leaves the photo where it is.
    if (m_settings.Action == TRenameAction::Copy) {
        d.FollowTo = present->Where;
        ++m_tally.Followed;
    }
    // The bytes exist at the target, so the photo does not hold back its card although nothing was
    // copied for it.
    if (m_card)
        m_card->Safe(source, false);
    return true;
}

void TRenameRun::Arrived(const QString& source, const QString& target, const TTransferred& transferred)
{
    if (m_identical)
        m_identical->Add(source, QFileInfo(target).size(), target, transferred.Hash);
    // A transfer that was not read back leaves the card's state for this photo as it was.
    if (m_card && transferred.Verified)
        m_card->Safe(source, true);
    List(m_manifest, target, transferred);
}

void TRenameRun::List(std::unique_ptr<TRunManifest>& manifest, const QString& target, const TTransferred& transferred)
{
    if (!manifest || !transferred.Hash)
        return;
    bool unlisted = false;
    if (const QString error = manifest->Add(target, *transferred.Hash, &unlisted); !error.isEmpty()) {
        // The files are there all the same; only their record is not.
        m_report.Note(TProblem::None, TSeverity::Warning, Text("WarningManifest", {manifest->Root(), error}));
        // The manifest comes by reference, so this clears the caller's own member: later files
        // return at the first check and the warning is said once.
        manifest.reset();
    } else if (unlisted) {
        m_report.Note(TProblem::None, TSeverity::Warning, Text("WarningNotInManifest", {target}));
    }
}

QString TRenameRun::SecondTargetOf(const QString& target) const
{
    // The added "/" keeps out sibling folders: with the first root "/a/photos", "/a/photos2/x.jpg"
    // gives an empty result, which CopyAgain takes as nothing to do.
    if (!m_second || !target.startsWith(m_second->FirstRoot + QLatin1Char('/')))
        return {};
    // With the roots "/a/photos" (9 characters) and "/b/copy", "/a/photos/May/x.jpg" leaves
    // "/May/x.jpg" and gives "/b/copy/May/x.jpg".
    return m_second->Root + target.mid(m_second->FirstRoot.size());
}

bool TRenameRun::CopyAgain(const QString& source, const TFileFacts& facts, const QString& target, const QString& photo)
{
    const QString again = SecondTargetOf(target);
    if (again.isEmpty())
        return true;
    QString error = m_targets->Make(RunPath::Folder(again));
    // A journal failure is asked for before the folder's own error, as it must not pass for a mere
    // fault of the second target.
    if (!m_journal->Failure().isEmpty())
        return JournalFailed(m_journal->Failure());
    TTransferred transferred;
    if (error.isEmpty()) {
        // The operation is journaled before the transfer starts, then closed by Failed or Done, so
        // the journal has a line for a copy that was cut short. If it cannot be written, nothing
        // is copied.
        if (const QString journalError = m_journal->Operation(source, facts, again, false, {}, nullptr); !journalError.isEmpty())
            return JournalFailed(journalError);
        OperationBegun();
        error = m_second->Mover->Transfer(source, again, false, false, &transferred);
        if (!error.isEmpty())
            m_journal->Failed();
        else if (const QString journalError = m_journal->Done(); !journalError.isEmpty())
            return JournalFailed(journalError);
    }
    // Reached both when the folder could not be made and when the transfer failed.
    if (!error.isEmpty()) {
        // The first target has its copy: only the stop policy gives up the rest.
        ++m_tally.Failed;
        // Marks the photo of the group, not Source: a companion that failed also holds back its
        // photo's card.
        if (m_card)
            m_card->Unsafe(photo);
        const bool stops = m_settings.Policy == TConflictPolicy::Stop;
        m_report.Note(TProblem::None, TSeverity::Error,
                      Text("ErrorSecondCopy", {m_second->Root, TransferFailure(source, again, error, transferred)}), {}, stops);
        return !stops;
    }
    m_report.Note(TProblem::None, TSeverity::Information, Text(Words(TRenameAction::Copy).DoneKey, {source, again}));
    // A second copy that was not read back counts against the card even when the first one was
    // verified.
    if (!transferred.Verified && m_card)
        m_card->Unsafe(photo);
    List(m_second->Manifest, again, transferred);
    return true;
}

void TRenameRun::ReportIngest()
{
    if (m_present > 0)
        m_report.Note(TProblem::None, TSeverity::Information, Text("IdenticalCount", {QString::number(m_present)}));
    for (const TRunManifest* manifest : {m_manifest.get(), m_second ? m_second->Manifest.get() : nullptr})
        if (manifest && !manifest->Path().isEmpty())
            m_report.Note(TProblem::None, TSeverity::Information, Text("ManifestWritten", {manifest->Path()}));
    if (!m_card)
        return;
    for (const TCardCheck::TVolume& v : m_card->Volumes()) {
        // One missing photo is enough to withhold the formatting message; the warning then names
        // the missing ones.
        if (v.Missing.isEmpty()) {
            m_report.Note(TProblem::None, TSeverity::Information,
                          Text("CardCanBeFormatted", {v.Root, QString::number(v.Total), QString::number(v.Copied),
                                                      QString::number(v.Identical)}));
            continue;
        }
        QStringList names;
        for (const QString& photo : v.Missing)
            names << RunPath::Name(photo);
        m_report.Note(TProblem::None, TSeverity::Warning,
                      Text("CardNotComplete", {v.Root, QString::number(v.Missing.size()), QString::number(v.Total),
                                               names.join(QStringLiteral(", "))}));
    }
}
