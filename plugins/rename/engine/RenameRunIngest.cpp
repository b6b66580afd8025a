// The rename run's part of an ingest: the manifest of what arrived, photos found already at
// the target, and whether the cards read may be formatted.
#include "plugins/rename/engine/RenameRun.h"
#include "plugins/rename/engine/Naming.h"

#include <QFileInfo>

void TRenameRun::StartIngest(const QStringList& photos)
{
    if (!m_settings.ToTarget())
        return;
    if (!Planning())
        m_manifest = std::make_unique<TRunManifest>(m_level.CurrentDir, m_env.Started, *m_journal);
    if (m_settings.SkipsIdentical())
        m_identical = std::make_unique<TIdenticalFiles>(m_level.CurrentDir);
    if (!Planning() && m_settings.Verifies()) {
        m_card = std::make_unique<TCardCheck>(photos, m_env.RemovableVolume);
        if (m_card->Empty())
            m_card.reset();
    }
}

bool TRenameRun::Verified(const TDecision& d) const
{
    if (!m_settings.Verifies() || m_mover->Turns(d.Rotation))
        return false;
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
    if (present->RunSource.isEmpty())
        m_report.Note(TProblem::AlreadyPresent, TSeverity::Information, Text("IdenticalPresent", {source, present->Where}),
                      {source, present->Where});
    else
        m_report.Note(TProblem::Duplicate, TSeverity::Information,
                      Text("IdenticalInRun", {source, present->RunSource, present->Where}), {source, present->RunSource});
    ++m_present;
    d.Proceed = false;
    d.Companions.clear();
    // A copy's node follows the copy that holds its bytes; a move leaves the photo where it is.
    if (m_settings.Action == TRenameAction::Copy) {
        d.FollowTo = present->Where;
        ++m_tally.Followed;
    }
    if (m_card)
        m_card->Safe(source, false);
    return true;
}

void TRenameRun::Arrived(const QString& source, const QString& target, const TTransferred& transferred)
{
    if (m_identical)
        m_identical->Add(source, QFileInfo(target).size(), target, transferred.Hash);
    if (m_card && transferred.Verified)
        m_card->Safe(source, true);
    if (!m_manifest || !transferred.Hash)
        return;
    bool unlisted = false;
    if (const QString error = m_manifest->Add(target, *transferred.Hash, &unlisted); !error.isEmpty()) {
        // The files are there all the same; only their record is not.
        m_report.Note(TProblem::None, TSeverity::Warning, Text("WarningManifest", {m_level.CurrentDir, error}));
        m_manifest.reset();
    } else if (unlisted) {
        m_report.Note(TProblem::None, TSeverity::Warning, Text("WarningNotInManifest", {target}));
    }
}

void TRenameRun::ReportIngest()
{
    if (m_present > 0)
        m_report.Note(TProblem::None, TSeverity::Information, Text("IdenticalCount", {QString::number(m_present)}));
    if (m_manifest && !m_manifest->Path().isEmpty())
        m_report.Note(TProblem::None, TSeverity::Information, Text("ManifestWritten", {m_manifest->Path()}));
    if (!m_card)
        return;
    for (const TCardCheck::TVolume& v : m_card->Volumes()) {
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
