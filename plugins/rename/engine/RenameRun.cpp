#include "plugins/rename/engine/RenameRun.h"
#include "platform/clock/ClockXml.h"
#include "plugins/rename/formula/ClockLines.h"
#include "plugins/rename/engine/Companions.h"
#include "plugins/rename/engine/ConflictResolver.h"
#include "plugins/rename/engine/NameLinesAhead.h"
#include "plugins/rename/engine/Naming.h"
#include "pluginbase/run/ItemWalk.h"
#include "platform/journal/Journal.h"
#include "platform/journal/RunLock.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString FileAttr = QStringLiteral("File");
const QString RotateAttr = QStringLiteral("Rotate");

bool IsPhoto(const TXmlElement& e)
{
    return e.Name == QLatin1String("Values") &&
           !ValuesList::ReadBoolean(e.Attribute(QStringLiteral("Menu"), QStringLiteral("True")), true);
}

// The run's own numbering is no value of the nodes: it stays out of the items handed back.
void DropItemNumbers(TXmlElement& element)
{
    element.RemoveAttribute(QStringLiteral("ID"));
    for (int i = 0; i < element.ChildCount(); ++i)
        DropItemNumbers(*element.Child(i));
}

} // namespace

TRenameRun::TRenameRun(const TRunSettings& settings, TRunEnvironment environment, TGenerationPlan* plan)
    : m_settings(settings), m_env(std::move(environment)), m_plan(plan), m_report(m_env.Messages, m_env.Output, plan)
{
}

TRenameRun::~TRenameRun() = default;

bool TRenameRun::Start(const TXmlElement& items)
{
    // The photos in document order: near enough to the walk's order for reading ahead.
    QStringList photos;
    std::vector<const TXmlElement*> pending{&items};
    while (!pending.empty()) {
        const TXmlElement* e = pending.back();
        pending.pop_back();
        if (IsPhoto(*e))
            photos << e->Attribute(FileAttr);
        for (int i = e->ChildCount(); i-- > 0;)
            pending.push_back(e->Child(i));
    }
    m_projectPhotos = QSet<QString>(photos.cbegin(), photos.cend());
    if (m_settings.Action == TRenameAction::Move)
        for (const QString& photo : std::as_const(m_projectPhotos))
            ++m_photosLeft[RunPath::Folder(photo)];
    m_journal = std::make_unique<TRunJournal>(Planning() ? nullptr : m_env.Journal, m_settings.Action, photos);
    m_targets = std::make_unique<TTargetFolders>(*m_journal, m_settings.WindowsNames);
    m_written.FoldCaseWhere([this](const QString& folder) { return m_targets->Rules(folder).Target.CaseInsensitive; });
    m_mover = std::make_unique<TFileMover>(m_settings.Action, m_env.CopyCallback, *m_journal, m_settings.Verifies(),
                                           m_settings.ToTarget() && !Planning(), m_env.BeforeReadBack);
    m_namesAhead = std::make_unique<TNameLinesAhead>(photos, m_env.Regional);
    const QString target = m_settings.TargetDir.trimmed();
    // The folders the run may touch: its photos' folders, and its target folder.
    QStringList sourceFolders;
    for (const QString& photo : std::as_const(photos))
        sourceFolders << RunPath::Folder(QFileInfo(photo).absoluteFilePath());
    QStringList targetFolders;
    if (m_settings.ToTarget() && !target.isEmpty())
        targetFolders << QFileInfo(target).absoluteFilePath();
    if (m_settings.CopiesTwice() && !target.isEmpty())
        targetFolders << QFileInfo(m_settings.SecondTargetDir.trimmed()).absoluteFilePath();
    m_journal->SetRoots(RunPath::Roots(sourceFolders), RunPath::Roots(targetFolders));
    if (!Planning() && m_env.Journal && !TakeLocks())
        return false;
    if (m_settings.ToTarget() && target.isEmpty()) {
        m_report.Note(TProblem::NoTarget, TSeverity::Error, Text("ErrorDestinationDirectoryEmpty"), {}, true);
        if (!Planning())
            return false;
    }
    if (!target.isEmpty()) {
        const QString dir = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
        m_level.CurrentDir = dir == QLatin1String("/") ? QString() : dir;
        StartIngest(photos);
    }
    try {
        m_conflictFormula = m_env.MaskFormula ? m_env.MaskFormula(m_settings.ConflictMask) : QString();
    } catch (const EMarrowbyError&) {
        m_conflictFormula.clear();
    }
    return StartSubFolders() || Planning();
}

bool TRenameRun::StartSubFolders()
{
    // Renamed files stay in their folders.
    if (!m_settings.ToTarget())
        return true;
    const QString mask = m_settings.SubFolderMask.trimmed();
    QString formula = m_settings.SubFolderFormula;
    if (formula.trimmed().isEmpty() && !mask.isEmpty()) {
        try {
            formula = m_env.MaskFormula ? m_env.MaskFormula(mask) : QString();
        } catch (const EMarrowbyError&) {
            formula.clear();
        }
        // Photos meant for a tree never land flat in the target.
        if (formula.trimmed().isEmpty()) {
            m_report.Note(TProblem::Formula, TSeverity::Error, Text("ErrorSubFolderMask", {mask}), {}, true);
            return false;
        }
    }
    try {
        m_subFolders = TSubFolderFormula(formula, m_env.Regional);
    } catch (const EMarrowbyError& e) {
        m_report.Note(TProblem::Formula, TSeverity::Error,
                      Text("ErrorSubFolderFormula", {mask.isEmpty() ? formula : mask, e.Message()}), {}, true);
        return false;
    }
    return true;
}

bool TRenameRun::PlaceInSubFolders(TDecision& d, const TXmlElement& element, int index, const TMaskInForce& fileMask)
{
    const QString& source = d.Move.Source;
    // Both formulas read their lines from one reading of the photo.
    const QString& fileFormula = fileMask.Formula;
    auto operands = m_operandsOf.find(fileFormula);
    if (operands == m_operandsOf.end()) {
        QSet<QString> names;
        try {
            names = FormulaOperands(fileFormula, m_env.Regional);
        } catch (const EMarrowbyError&) {
            // The mask's own error is said when the photo is named.
        }
        operands = m_operandsOf.insert(fileFormula, names);
    }
    m_wideOperands = m_subFolders.Operands() | *operands;
    TSubFolderPath path;
    try {
        path = m_subFolders.Path(element, index, d.Move.TargetDir, false, fileMask.VariableLines(),
                                 TNameRules{m_targets->Look(d.Move.TargetDir).NameMax},
                                 [this](const QString& photo, const QSet<QString>& wanted) { return LinesOf(photo, wanted, true); });
    } catch (const EMarrowbyError& e) {
        m_report.Note(TProblem::Formula, TSeverity::Error, Text("ErrorSubFolderFormula", {source, e.Message()}), {source}, true);
        d.Proceed = d.Answer = false;
        return false;
    }
    // Each level is a name on the target's file system, kept to its rules as a file's name is.
    if (path.Ok()) {
        QString parent = d.Move.TargetDir;
        for (QString& level : path.Levels) {
            FitToTarget(source, level, parent);
            parent = RunPath::Join(parent, level);
        }
    }
    const QString folder = path.Under(d.Move.TargetDir);
    // The levels are names: none climbs out of the target, which this makes sure of once more.
    if (path.Ok() && QDir::cleanPath(folder) != folder)
        path.Why = TProblem::DotName;
    if (!path.Ok()) {
        const QString reason = path.Reason(m_targets->Look(d.Move.TargetDir).NameMax, m_env.Messages);
        const bool stops = m_settings.Policy == TConflictPolicy::Stop;
        m_report.Note(TProblem::FolderName, stops ? TSeverity::Error : TSeverity::Warning,
                      Text(stops ? "ErrorSubFolderStop" : "WarningSubFolder", {path.Refused, source, reason}), {source}, stops);
        d.Proceed = false;
        d.Answer = !stops;
        return false;
    }
    d.Move.TargetDir = folder;
    return true;
}

void TRenameRun::ListNewFolders(const QString& folder)
{
    QStringList made;
    for (QString level = folder; level != m_level.CurrentDir && !level.isEmpty() && !m_listedFolders.contains(level) &&
                                 !QFileInfo::exists(level);
         level = RunPath::Folder(level))
        made.prepend(level);
    for (const QString& level : std::as_const(made)) {
        m_listedFolders.insert(level);
        m_plan->Entries.push_back({QString(), level, true, {}, true});
    }
}

QStringList TRenameRun::LinesOf(const QString& photo, const QSet<QString>& operands, bool ahead)
{
    if (m_photoLines.Photo == photo && m_photoLines.Operands.contains(operands))
        return m_photoLines.Lines;
    const QSet<QString> wanted = operands | m_wideOperands;
    QStringList lines = ahead && m_namesAhead ? m_namesAhead->Of(photo, wanted) : *SourceLines(photo, m_env.Regional, &wanted, false);
    if (const TClockCorrection* c = CorrectDateLines(lines, photo, m_env.Clock, m_env.Regional))
        m_clockNotes.Note(photo, *c);
    m_photoLines = {photo, wanted, lines};
    return lines;
}

bool TRenameRun::TargetExists(const QString& target, bool onDisk) const
{
    // A name of this run in another letter case is one with it where case is ignored, even
    // on a disk that tells them apart (Windows names kept on a Linux disk).
    return onDisk || (Planning() && m_written.contains(target)) || m_written.HasCaseTwin(target);
}

bool TRenameRun::CheckName(const QString& source, QString& name, const QString& folder, const QString& ownName, bool* stop)
{
    const TNameRules& rules = m_targets->Rules(folder);
    const TProblem problem = MaskNameProblem(name, ownName, rules);
    *stop = false;
    if (problem == TProblem::None)
        return true;
    const QString reason = problem == TProblem::TooLong && FileSystemNames::TooLong(name, rules.Target)
                               ? Text("NameTooLongUnits", {QString::number(rules.Target.MaxUtf16)})
                               : NameReason(problem, rules.NameMax, m_env.Messages);
    if (m_settings.Policy == TConflictPolicy::Stop) {
        m_report.Note(problem, TSeverity::Error, Text("ErrorNameNotValidStop", {name, reason}), {source}, true);
        *stop = true;
        return false;
    }
    m_report.Note(problem, TSeverity::Warning, Text("WarningNameNotValid", {name, reason, ownName}), {source});
    name = ownName;
    FitToTarget(source, name, folder);
    return true;
}

void TRenameRun::FitToTarget(const QString& source, QString& name, const QString& folder)
{
    const FileSystemNames::TFittedName fitted = FileSystemNames::Fit(name, m_targets->Rules(folder).Target, m_settings.Replacement);
    if (!fitted.Changed())
        return;
    QStringList refused;
    for (const QChar c : fitted.Replaced)
        refused << (c.unicode() < 0x20 ? QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper() : QString(c));
    if (fitted.Trailing)
        refused << Text("NameTrailing");
    if (fitted.Reserved)
        refused << Text("NameDevice");
    m_report.Note(TProblem::ChangedName, TSeverity::Warning,
                  Text("WarningNameFitted", {name, source, refused.join(QStringLiteral(", ")), fitted.Name}), {source});
    name = fitted.Name;
}

void TRenameRun::NoteChanges(const QString& source, const TNameNotes& notes, const QString& name, bool file)
{
    // A mask may mean these: the run gives the name as it is, the plan says what became of it.
    if (!Planning() || notes.CleanedToNothing)
        return;
    if (const QString dropped = DroppedCharacters(notes.Value); !dropped.isEmpty()) {
        QStringList shown;
        for (const QChar c : dropped)
            shown << QString(c);
        m_report.Note(TProblem::ChangedName, TSeverity::Warning,
                      Text("WarningNameChanged", {notes.Value, source, shown.join(QLatin1Char(' ')), name}), {source});
    }
    if (file && !KeepsExtension(name, source)) {
        const QString own = RunPath::Name(source);
        m_report.Note(TProblem::LostExtension, TSeverity::Warning,
                      Text("WarningNameLosesExtension", {name, source, own.mid(own.lastIndexOf(QLatin1Char('.')))}), {source});
    }
}

bool TRenameRun::NameFile(TDecision& d, TXmlElement& element, int index, const TMaskInForce& mask, const QString& previous)
{
    const QString& source = d.Move.Source;
    TNameNotes notes;
    try {
        // A name's first try is the one read ahead; a conflict's second mask is read at once.
        const bool ahead = previous.isEmpty();
        const TSourceLinesFn lines = [this, ahead](const QString& photo, const QSet<QString>& operands) {
            return LinesOf(photo, operands, ahead);
        };
        d.Name = NewName(d.Move.TargetDir, element, mask, index, previous, false, m_env.Regional, &notes, lines);
    } catch (const EMarrowbyError& e) {
        m_report.Note(TProblem::Formula, TSeverity::Error, Text("ErrorFormula", {source, e.Message()}), {source}, true);
        return false;
    }
    // The run keeps the own name quietly, as a mask may mean it; the plan says so.
    if (notes.CleanedToNothing && Planning())
        m_report.Note(TProblem::EmptyName, TSeverity::Warning, Text("WarningNameEmpty", {source}), {source});
    bool stop = false;
    FitToTarget(source, d.Name, d.Move.TargetDir);
    const QString given = d.Name;
    if (!CheckName(source, d.Name, d.Move.TargetDir, RunPath::Name(source), &stop))
        return false;
    if (d.Name == given)
        NoteChanges(source, notes, d.Name, true);
    d.Move.Target = RunPath::Join(d.Move.TargetDir, d.Name);
    const FileActions::TTargetLook look = m_targets->LookAt(source, d.SourceFacts, d.Move.Target, m_written.contains(d.Move.Target));
    d.TargetTaken = look.Taken;
    // Only the source's own name is no conflict: another name of its file (a hard link) is
    // taken, as a rename onto it would do nothing and report success.
    d.Move.Same = look.IsSource;
    d.SameFile = look.SameFile;
    d.Companions.clear();
    if (m_settings.Companions)
        d.Companions = CompanionsOf(source, d.Move.TargetDir, d.Name);
    return true;
}

void TRenameRun::ReportClockCorrections()
{
    for (const TClockNotes::TLine& line : m_clockNotes.Lines()) {
        QStringList names;
        for (const QString& photo : line.Photos)
            names << RunPath::Name(photo);
        const QString offset = (line.Offset >= 0 ? QStringLiteral("+") : QString()) + QString::number(line.Offset);
        const QString text = line.TimeZone.isEmpty()
                                 ? Text("ClockCorrected", {line.Camera, offset, names.join(QStringLiteral(", "))})
                                 : Text("ClockCorrectedZone", {line.Camera, line.TimeZone, offset, names.join(QStringLiteral(", "))});
        m_report.Note(TProblem::ClockCorrected, TSeverity::Information, text, line.Photos);
    }
}

bool TRenameRun::InTheWay(const TDecision& d, QString* blockedSource, QString* blockedTarget) const
{
    // A rename or move onto the file itself is no conflict.
    const bool copy = m_settings.Action == TRenameAction::Copy;
    if ((!d.Move.Same || copy) && TargetExists(d.Move.Target, d.TargetTaken)) {
        *blockedSource = d.Move.Source;
        *blockedTarget = d.Move.Target;
        return true;
    }
    for (const TCompanion& c : d.Companions)
        if (TargetExists(c.Target, c.Look.Taken) && (copy || !c.Look.IsSource)) {
            *blockedSource = c.Source;
            *blockedTarget = c.Target;
            return true;
        }
    return false;
}

TRenameRun::TDecision TRenameRun::Decide(TXmlElement& element, int index)
{
    TDecision d;
    d.Move.Source = element.Attribute(FileAttr);
    d.FollowTo = d.Move.Source;
    d.Move.TargetDir = m_settings.ToTarget() ? m_level.CurrentDir : RunPath::Folder(d.Move.Source);
    const auto stop = [&d] {
        d.Proceed = d.Answer = false;
        return d;
    };
    d.SourceFacts = FileFacts::Stat(d.Move.Source);
    if (!d.SourceFacts.Exists) {
        m_report.Note(TProblem::MissingSource, TSeverity::Error, Text("ErrorOriginalFilesnotExists", {d.Move.Source}),
                      {d.Move.Source}, true);
        return stop();
    }
    const TMaskInForce fileMask = MaskOf(m_level.FileMask, element, FileMask, m_env.MaskFormula);
    if (!m_subFolders.IsEmpty()) {
        if (!PlaceInSubFolders(d, element, index, fileMask))
            return d;
        // The counters count the photos of the folder they end up in.
        index = m_inFolder[d.Move.TargetDir]++;
    }
    if (!NameFile(d, element, index, fileMask, {}))
        return stop();
    if (AlreadyPresent(d))
        return d;
    if (!Resolve(d, element, index))
        return stop();
    if (!d.Proceed)
        return d;
    d.Rotation = RotationOf(element, d.Move.Source);
    if (!TargetTakes(d))
        return stop();
    // A run learns it when the host turns the photo; a plan asks the host beforehand, and
    // both answer it alike: a failure as TurnRefused says, a refusal as a warning (the photo
    // goes unturned).
    if (Planning() && m_mover->Turns(d.Rotation)) {
        QString refused;
        if (const QString reason = m_mover->CheckTurn(d.Move.Source, d.Rotation, &refused); !reason.isEmpty()) {
            if (!TurnRefused(d.Move.Source, reason))
                return stop();
            d.Proceed = false;
        } else if (!refused.isEmpty()) {
            m_report.Note(TProblem::CannotTurn, TSeverity::Warning, refused, {d.Move.Source});
        }
    }
    return d;
}

bool TRenameRun::FolderWritable(const QString& folder)
{
    if (folder.isEmpty())
        return true;  // no target folder at all: said once, as such
    const QString reason = m_targets->Look(folder).NotWritable;
    if (reason.isEmpty())
        return true;
    if (!m_refused.contains(folder)) {
        m_refused.insert(folder);
        m_report.Note(TProblem::NotWritable, TSeverity::Error, Text("ErrorTargetNotWritable", {folder, reason}), {folder}, true);
    }
    return false;
}

bool TRenameRun::TargetTakes(const TDecision& d)
{
    const bool turns = m_mover->Turns(d.Rotation);
    if (d.Move.Same && d.Move.Source == d.Move.Target && !turns)
        return true;  // nothing is written
    if (!FolderWritable(d.Move.TargetDir))
        return false;
    // What arrives anew on the target's file system: every copy, a move from another one, a
    // turned photo.
    const quint64 device = m_targets->Look(d.Move.TargetDir).Device;
    const auto arrives = [&](const TFileFacts& facts, bool turned) {
        return turned || m_settings.Action == TRenameAction::Copy
               || (m_settings.Action == TRenameAction::Move && facts.Device != device);
    };
    QList<qint64> sizes;
    if (arrives(d.SourceFacts, turns))
        sizes << d.SourceFacts.Size;
    for (const TCompanion& c : d.Companions)
        if (arrives(c.SourceFacts, false))
            sizes << c.SourceFacts.Size;
    qint64 needed = 0, left = 0;
    if (sizes.isEmpty() || m_targets->Reserve(d.Move.TargetDir, sizes, &needed, &left))
        return true;
    if (!m_full.contains(device)) {
        m_full.insert(device);
        m_report.Note(TProblem::NoSpace, TSeverity::Error,
                      Text("ErrorNoSpace", {d.Move.TargetDir, d.Move.Source, QString::number(needed), QString::number(left)}),
                      {d.Move.Source}, true);
    }
    return false;
}

bool TRenameRun::TurnRefused(const QString& source, const QString& reason)
{
    // A photo that cannot be read is no reason to stop under the ignore policy: it keeps its place.
    const bool goOn = m_settings.Policy == TConflictPolicy::Ignore;
    m_report.Note(TProblem::CannotTurn, goOn ? TSeverity::Warning : TSeverity::Error,
                  Text(goOn ? "WarningCannotTurn" : "ErrorCannotTurn", {source, reason}), {source}, !goOn);
    return goOn;
}

bool TRenameRun::Resolve(TDecision& d, TXmlElement& element, int index)
{
    QString blockedSource, blockedTarget;
    if (!InTheWay(d, &blockedSource, &blockedTarget))
        return true;
    TConflict conflict;
    conflict.Clash = m_written.contains(blockedTarget);
    conflict.OwnTarget = blockedTarget == d.Move.Target;
    conflict.SameFile = d.SameFile;
    const TConflictDecision decision = ResolveConflict(m_settings.Policy, m_settings.Action, conflict);
    const QString blockedName = RunPath::Name(blockedTarget);
    const QStringList paths = conflict.Clash ? QStringList{m_written.value(blockedTarget), blockedSource}
                                             : QStringList{blockedSource, blockedTarget};
    // The plan names what is in the way; the run says what its policy does about it.
    const auto text = [&](const QStringList& args) {
        return Planning() && conflict.Clash ? Text("TargetClash", {paths.at(0), paths.at(1), blockedTarget})
                                            : Text(decision.MessageKey, args);
    };
    switch (decision.Outcome) {
    case TConflictOutcome::Stop:
        m_report.Note(decision.Problem, decision.Severity, text({blockedName}), paths, true);
        return false;
    case TConflictOutcome::Retry: {
        const QString previous = d.Name;
        // The conflict mask reads the variables the photo's own mask had.
        TMaskInForce conflictMask = MaskOf(m_level.FileMask, element, FileMask, m_env.MaskFormula);
        conflictMask.Formula = m_conflictFormula;
        if (!NameFile(d, element, index, conflictMask, previous))
            return false;
        // The line names the file in the way, the photo's or a companion's, and its new name.
        QString renamed = d.Name;
        for (const TCompanion& c : d.Companions)
            if (c.Source == blockedSource)
                renamed = RunPath::Name(c.Target);
        m_report.Note(decision.Problem, decision.Severity,
                      text({blockedSource == d.Move.Source ? previous : blockedName, renamed}), paths);
        if (!InTheWay(d, &blockedSource, &blockedTarget))
            return true;
        conflict.Retried = true;
        const TConflictDecision again = ResolveConflict(m_settings.Policy, m_settings.Action, conflict);
        m_report.Note(again.Problem, again.Severity, Text(again.MessageKey, {RunPath::Name(blockedTarget)}),
                      {blockedSource, blockedTarget}, true);
        return false;
    }
    case TConflictOutcome::Skip:
        m_report.Note(decision.Problem, decision.Severity, text({blockedName}), paths);
        d.Proceed = false;
        if (decision.FollowExisting) {
            d.FollowTo = m_targets->AsSpelt(d.Move.Target);
            ++m_tally.Followed;
        }
        return true;
    case TConflictOutcome::Proceed:
        m_report.Note(decision.Problem, decision.Severity, Text(decision.MessageKey, {blockedName}), paths);
        d.Move.Replace = true;
        return true;
    }
    return true;
}

std::vector<TRenameRun::TCompanion> TRenameRun::CompanionsOf(const QString& source, const QString& targetDir,
                                                              const QString& newName)
{
    const QString folder = RunPath::Folder(source);
    auto index = m_companions.find(folder);
    if (index == m_companions.end())
        index = m_companions.insert(folder, TFolderPairs(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted)));
    const QString ownName = RunPath::Name(source);
    std::vector<TCompanion> found;
    for (const QString& name : index->CompanionsOf(ownName)) {
        const QString path = RunPath::Join(folder, name);
        if (m_projectPhotos.contains(path) || m_claimed.contains(path))
            continue;
        TCompanion& c = found.emplace_back();
        c.Source = path;
        c.Target = RunPath::Join(targetDir, Companions::NewName(name, ownName, newName));
        c.SourceFacts = FileFacts::Stat(path);
        c.Look = m_targets->LookAt(c.Source, c.SourceFacts, c.Target, m_written.contains(c.Target));
    }
    return found;
}

void TRenameRun::Reach(const TXmlElement& element)
{
    if (element.Name == QLatin1String("Values"))
        m_report.At(element.Attribute(QStringLiteral("ID")).toInt());
}

bool TRenameRun::ProcessFile(TXmlElement& element, int index)
{
    Reach(element);
    const TDecision d = Decide(element, index);
    for (const TCompanion& c : d.Companions)
        m_claimed.insert(c.Source);
    if (!Planning())
        return Apply(element, d);
    if (d.Proceed && !m_subFolders.IsEmpty())
        ListNewFolders(d.Move.TargetDir);
    TPlanEntry entry{d.Move.Source, d.Proceed ? d.Move.Target : d.FollowTo, false, {}};
    entry.Item = m_report.Item();
    if (d.Proceed) {
        if (m_identical)
            m_identical->Add(d.Move.Source, d.SourceFacts.Size, d.Move.Target, std::nullopt);
        entry.Verified = Verified(d);
        entry.SecondTarget = SecondTargetOf(d.Move.Target);
        m_written.insert(d.Move.Target, d.Move.Source);
        for (const TCompanion& c : d.Companions) {
            entry.Companions.push_back({c.Source, c.Target});
            m_written.insert(c.Target, c.Source);
        }
    }
    m_plan->Entries.push_back(std::move(entry));
    return true;  // a plan goes on, to show every problem
}

bool TRenameRun::Failed(const QString& text)
{
    ++m_tally.Failed;
    const bool goOn = m_settings.Policy == TConflictPolicy::Ignore;
    m_report.Note(TProblem::None, TSeverity::Error, text, {}, !goOn);
    return goOn;
}

bool TRenameRun::JournalFailed(const QString& reason)
{
    // Without its journal a run could not be taken back: it never goes on.
    m_report.Note(TProblem::None, TSeverity::Error, Text("ErrorJournal", {reason}), {}, true);
    return false;
}

bool TRenameRun::TakeLocks()
{
    const TJournalHead& head = m_env.Journal->Head();
    QStringList paths = head.TargetRoots.isEmpty() ? head.SourceRoots : head.TargetRoots;
    if (!head.Project.isEmpty())
        paths.prepend(head.Project);
    m_locks = std::make_unique<TRunLocks>(m_env.Journal->Folder());
    const TLockHolder me{head.Project, QCoreApplication::applicationPid(),
                         QDateTime::currentDateTime().toString(Qt::ISODate)};
    QString taken, reason;
    TLockHolder holder;
    if (!m_locks->Take(paths, me, &taken, &holder, &reason)) {
        if (!reason.isEmpty())
            return JournalFailed(taken + QStringLiteral(" : ") + reason);
        const QDateTime started = QDateTime::fromString(holder.Started, Qt::ISODate);
        m_report.Note(TProblem::None, TSeverity::Error,
                      Text("ErrorRunLocked", {taken, holder.Project, QString::number(holder.Pid),
                                              started.isValid() ? QLocale().toString(started, QLocale::ShortFormat) : holder.Started}),
                      {}, true);
        m_heldElsewhere = true;
        return false;
    }
    // A killed run's temporary files are no one's now.
    for (const QString& path : Journal::RemoveLeftovers(m_env.Journal->Folder()))
        m_report.Note(TProblem::None, TSeverity::Information, Text("TemporaryLeftRemoved", {path}));
    return true;
}

void TRenameRun::OperationBegun()
{
    ++m_begun;
    if (m_env.OperationBegun)
        m_env.OperationBegun(m_begun);
}

void TRenameRun::ReportDone(const QString& source, const QString& name, bool same)
{
    ++m_tally.Done;
    if (m_settings.Action == TRenameAction::Move && !same) {
        const QString folder = RunPath::Folder(source);
        m_movedFrom.insert(folder);
        if (--m_photosLeft[folder] <= 0)
            m_toLookAt.insert(folder);
    }
    m_report.Note(TProblem::None, TSeverity::Information, Text(Words(m_settings.Action).DoneKey, {source, name}));
}

namespace {

// A file the action could not be done to, in the words of the action.
QString FailureText(const TRunReport& report, TRenameAction action, const QString& source, const QString& target,
                    const QString& error)
{
    const char* key = Words(action).FailedKey;
    if (action == TRenameAction::Rename)
        return report.Text(key, {RunPath::Name(target)}) + QStringLiteral(" : ") + error;
    return report.Text(key, {source, target, error});
}

} // namespace

QString TRenameRun::TransferFailure(const QString& source, const QString& target, const QString& error,
                                    const TTransferred& transferred) const
{
    // The bad copy is gone and the source untouched: the line says so rather than give hashes alone.
    const QString reason = transferred.Mismatch ? Text("CopyReadBackDiffers", {error}) : error;
    return FailureText(m_report, m_settings.Action, source, target, reason);
}

bool TRenameRun::ApplyCompanions(const TDecision& d)
{
    for (const TCompanion& c : d.Companions) {
        const bool same = c.Look.IsSource;
        if (!(same && c.Source == c.Target))
            if (const QString error = m_journal->Operation(c.Source, c.SourceFacts, c.Target, d.Move.Replace && !same, {}, nullptr);
                !error.isEmpty())
                return JournalFailed(error);
        OperationBegun();
        TTransferred transferred;
        if (const QString error = m_mover->Transfer(c.Source, c.Target, d.Move.Replace, same, &transferred); !error.isEmpty()) {
            m_journal->Failed();
            if (m_card)
                m_card->Unsafe(d.Move.Source);
            if (!Failed(TransferFailure(c.Source, c.Target, error, transferred)))
                return false;
            continue;
        }
        if (const QString error = m_journal->Done(); !error.isEmpty())
            return JournalFailed(error);
        m_written.insert(c.Target, c.Source);
        Arrived(c.Source, c.Target, transferred);
        if (!CopyAgain(c.Source, c.SourceFacts, c.Target, d.Move.Source))
            return false;
        ReportDone(c.Source, RunPath::Name(c.Target), same);
    }
    return true;
}

int TRenameRun::RotationOf(const TXmlElement& element, const QString& source)
{
    bool ok = false;
    const int rotation = element.Attribute(RotateAttr).trimmed().toInt(&ok);
    if (!ok)
        return -1;
    const TNeverRewritten kind = NeverRewrittenOf(source);
    if (kind == TNeverRewritten::No)
        return rotation;
    // Every photo dropped starts at code 1: a card of raw files would say so for each file.
    const unsigned bit = 1u << unsigned(kind);
    if (rotation > 0 && !(m_unturnedKinds & bit)) {
        m_unturnedKinds |= bit;
        const char* word = kind == TNeverRewritten::Raw ? "KindRaw" : kind == TNeverRewritten::Heif ? "KindHeif" : "KindVideo";
        m_report.Note(TProblem::None, TSeverity::Information, Text("RotationNotApplied", {Text(word), source}));
    }
    return -1;
}

bool TRenameRun::Apply(TXmlElement& element, const TDecision& d)
{
    if (!d.Proceed) {
        if (d.Answer)
            element.SetAttribute(FileAttr, d.FollowTo);
        return d.Answer;
    }
    const TMove& move = d.Move;
    const int rotation = d.Rotation;
    const bool turns = m_mover->Turns(rotation);
    QString error, leftBehind;
    // The folder first: its journal lines come before the operation's, so that undo, newest
    // line first, empties the folder before it removes it.
    if (m_settings.ToTarget())
        if (error = m_targets->Make(move.TargetDir); !error.isEmpty()) {
            if (!m_journal->Failure().isEmpty())
                return JournalFailed(m_journal->Failure());
            OperationBegun();
            return Failed(FailureText(m_report, m_settings.Action, move.Source, move.Target,
                                      Text("CreateDirectoryError", {move.TargetDir}) + QStringLiteral(" : ") + error));
        }
    QString kept;
    if (m_journal->Enabled() && !(move.Same && move.Source == move.Target && !turns)) {
        if (turns && m_settings.Action != TRenameAction::Copy) {
            kept = m_journal->KeepPath(move.Source, &error);
            if (kept.isEmpty())
                return JournalFailed(error);
        }
        if (error = m_journal->Operation(move.Source, d.SourceFacts, move.Target, move.Replace && !move.Same, kept, nullptr);
            !error.isEmpty())
            return JournalFailed(error);
    }
    OperationBegun();
    QString refused;
    bool turnFailed = false;
    TTransferred transferred;
    error = m_mover->Perform(move, rotation, kept, &leftBehind, &turnFailed, &refused, &transferred);
    if (!refused.isEmpty())
        m_report.Note(TProblem::CannotTurn, TSeverity::Warning, refused, {move.Source});
    if (!error.isEmpty()) {
        m_journal->Failed();
        if (!m_journal->Failure().isEmpty())
            return JournalFailed(m_journal->Failure());
        if (turnFailed)
            return TurnRefused(move.Source, error);
        return Failed(TransferFailure(move.Source, move.Target, error, transferred));
    }
    if (const QString journalError = m_journal->Done(); !journalError.isEmpty())
        return JournalFailed(journalError);
    m_written.insert(move.Target, move.Source);
    Arrived(move.Source, move.Target, transferred);
    if (!CopyAgain(move.Source, d.SourceFacts, move.Target, move.Source))
        return false;
    // The photo now lives at its target (a copy's node follows the copy): the project follows it at once.
    element.SetAttribute(FileAttr, move.Target);
    element.RemoveAttribute(RotateAttr);
    if (!leftBehind.isEmpty())
        return Failed(Text("ErrorSourceNotRemoved", {leftBehind}));
    // The line names the sub-folders the photo went into with its name.
    ReportDone(move.Source, m_subFolders.IsEmpty() ? d.Name : QDir(m_level.CurrentDir).relativeFilePath(move.Target), move.Same);
    return ApplyCompanions(d);
}

std::optional<QString> TRenameRun::FolderName(TXmlElement& element, int index, bool* stop)
{
    *stop = false;
    const QString folder = element.Attribute(FileAttr);
    if (folder.isEmpty())
        return QString();  // the project root adds no level
    QString name;
    TNameNotes notes;
    try {
        name = NewName(m_level.CurrentDir, element, MaskOf(m_level.FolderMask, element, FolderMask, m_env.MaskFormula),
                       index, QString(), false, m_env.Regional, &notes);
    } catch (const EMarrowbyError& e) {
        m_report.Note(TProblem::Formula, TSeverity::Error, Text("ErrorFormula", {folder, e.Message()}), {folder}, true);
        return std::nullopt;
    }
    FitToTarget(folder, name, m_level.CurrentDir);
    if (!CheckName(folder, name, m_level.CurrentDir, RunPath::Name(folder), stop))
        name = RunPath::Name(folder);  // a plan goes on as if the folder kept its name
    else
        NoteChanges(folder, notes, name, false);
    return name;
}

bool TRenameRun::EnterFolder(TXmlElement& element, int index)
{
    Reach(element);
    m_levels.push_back(m_level);
    m_level.FileMask = PassedOn(m_level.FileMask, element, FileMask, m_env.MaskFormula);
    m_level.FolderMask = PassedOn(m_level.FolderMask, element, FolderMask, m_env.MaskFormula);
    // Renamed files stay in their own folders: a folder's own name is neither computed nor made.
    if (!m_settings.ToTarget())
        return true;
    bool stop = false;
    const std::optional<QString> dirName = FolderName(element, index, &stop);
    if (!dirName)
        return Planning();
    if (stop && !Planning())
        return false;
    if (!dirName->isEmpty())
        m_level.CurrentDir = RunPath::Join(m_level.CurrentDir, *dirName);
    const QString folder = element.Attribute(FileAttr);
    // A folder to be made needs a writable place; files that go into it are asked about their own.
    if (!QFileInfo(m_level.CurrentDir).isDir() && !FolderWritable(m_level.CurrentDir) && !Planning())
        return false;
    if (Planning()) {
        TPlanEntry entry{folder, m_level.CurrentDir, true, {}};
        entry.Item = m_report.Item();
        m_plan->Entries.push_back(std::move(entry));
        return true;
    }
    if (const QString error = m_targets->Make(m_level.CurrentDir); !error.isEmpty()) {
        if (!m_journal->Failure().isEmpty())
            return JournalFailed(m_journal->Failure());
        return Failed(Text("CreateDirectoryError", {m_level.CurrentDir}) + QStringLiteral(" : ") + error);
    }
    // The project root has no folder of its own: it stands for the target folder itself.
    m_report.Note(TProblem::None, TSeverity::Information,
                  folder.isEmpty() ? Text("TargetDirectoryOk", {m_level.CurrentDir})
                                   : Text(m_settings.Action == TRenameAction::Move ? "DirectoryMoveToOk" : "DirectoryCopyOk",
                                          {folder, m_level.CurrentDir}));
    element.SetAttribute(FileAttr, m_level.CurrentDir);
    return true;
}

void TRenameRun::RemoveEmptiedSources(bool all)
{
    // Only folders this run took photos out of, and only when nothing at all is left in them.
    // A folder left with only an emptied subfolder goes once that subfolder has gone. A folder
    // is looked at once the last of the project's photos in it has gone, or a subfolder of it
    // was removed, so each leave costs what changed, not every folder still in use (photos of
    // one folder spread over many folders of the project: a date tree). The end of the run
    // looks at every one left, for photos the run could not move.
    if (all)
        m_toLookAt.unite(m_movedFrom);
    while (!m_toLookAt.isEmpty()) {
        const QString folder = *m_toLookAt.begin();
        m_toLookAt.erase(m_toLookAt.begin());
        const QDir dir(folder);
        if (!dir.exists()) {
            m_movedFrom.remove(folder);
        } else if (dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) &&
                   m_journal->Removal(folder) && QDir().rmdir(folder)) {
            m_journal->RemovalDone();
            m_report.Note(TProblem::None, TSeverity::Information, Text("DirectoryMoveOk", {folder}));
            m_targets->Forget(folder);
            m_movedFrom.remove(folder);
            if (const QString parent = RunPath::Folder(folder); m_movedFrom.contains(parent))
                m_toLookAt.insert(parent);
        }
    }
}

bool TRenameRun::LeaveFolder(TXmlElement& element, int)
{
    // Every level starts from what its parent had: a sibling never inherits a sibling's masks.
    if (element.Name == QLatin1String("Values") && !m_levels.isEmpty())
        m_level = m_levels.takeLast();
    if (m_settings.Action == TRenameAction::Move && !Planning())
        RemoveEmptiedSources(false);
    return true;
}

void TRenameRun::Finish()
{
    if (m_settings.Action == TRenameAction::Move && !Planning())
        RemoveEmptiedSources(true);
    ReportClockCorrections();
    ReportIngest();
}


namespace {
// Under the stop policy a run can be all or nothing: its plan, the same walk with the disk
// actions off, is made once the run holds its locks, and a problem the run would stop on stops
// it before its first file. What the plan found goes to the run's log, each problem a line, and
// one error box; false: stop. The run still stops by itself on what changes meanwhile.
bool PlanLetsRun(const QString& projectXml, const TRunSettings& settings, const TRunEnvironment& environment,
                 IWalkControl& control)
{
    TRunJob planJob;
    planJob.Settings = settings;
    planJob.Environment = environment;
    planJob.Environment.Output = nullptr;
    planJob.Environment.Journal = nullptr;
    planJob.Environment.OperationBegun = nullptr;
    TGenerationPlan plan;
    RunProject(projectXml, std::move(planJob), control, &plan, nullptr);
    if (!plan.WouldStop())
        return true;
    const TMessageTexts& messages = environment.Messages;
    QStringList stops;
    for (const TPlanProblem& problem : plan.Problems)
        if (problem.Stops)
            stops << problem.Text;
    const QString summary = messages.Format(QStringLiteral("ErrorPlanStops"), {QString::number(stops.size())});
    if (IRunOutput* output = environment.Output) {
        for (const QString& text : std::as_const(stops))
            output->Report(text, TSeverity::Error);
        output->ErrorList(summary, stops);
    }
    return false;
}

} // namespace

void RunProject(const QString& projectXml, TRunJob job, IWalkControl& control, TGenerationPlan* plan, QString* items)
{
    const std::unique_ptr<TXmlElement> document = Xml::ParseText(projectXml);
    TXmlElement* itemsElement = document->FindChild(QStringLiteral("Items"));
    if (!itemsElement)
        itemsElement = document->AddChild(QStringLiteral("Items"));
    std::unique_ptr<TJournalWriter> journal;
    if (!plan && !job.JournalFolder.isEmpty()) {
        // The project text goes with the journal, so that undo can give the project back too.
        journal = std::make_unique<TJournalWriter>(
            job.JournalFolder, TJournalHead{job.ProjectName, QLatin1String(Words(job.Settings.Action).Journal), job.ProjectText, {}, {}});
        journal->OnLine(std::move(job.JournalLine));
        job.Environment.Journal = journal.get();
    }
    job.Environment.Clock = ClockXml::FromDocument(*document);
    const TMessageTexts messages = job.Environment.Messages;
    std::optional<TRunEnvironment> planFirst;
    if (!plan && job.PlanFirst)
        planFirst = job.Environment;
    TRenameRun run(job.Settings, std::move(job.Environment), plan);
    // Whatever ends the run, the items handed back name every file where it now is; a run that
    // changed nothing hands back nothing, so the project is not asked to follow copies never made.
    const auto keepItems = [&, journalPath = job.JournalPath] {
        if (journalPath)
            *journalPath = journal ? journal->Path() : QString();
        if (!items)
            return;
        items->clear();
        if (run.Tally().NothingToFollow())
            return;
        DropItemNumbers(*itemsElement);
        *items = Xml::WriteElement(*itemsElement);
    };
    try {
        if (!run.Start(*itemsElement) && !plan) {
            // Another run holds the project or a target: this one hands nothing back to save.
            if (run.HeldElsewhere())
                items = nullptr;
            throw EAbort();
        }
        if (planFirst && !PlanLetsRun(projectXml, job.Settings, *planFirst, control))
            throw EAbort();
        int counter = 0;
        TWalkProgress progress;
        progress.Total = NumberItems(*itemsElement, counter);
        WalkItems(*itemsElement, progress,
                  {[&run](TXmlElement& e, int i) { return run.ProcessFile(e, i); },
                   [&run](TXmlElement& e, int i) { return run.EnterFolder(e, i); },
                   [&run](TXmlElement& e, int i) { return run.LeaveFolder(e, i); }},
                  control);
        run.Finish();
    } catch (...) {
        keepItems();
        throw;
    }
    keepItems();
    // The ignore policy goes on past failures; when every one failed, the run did not succeed.
    if (!plan && run.Tally().Failed > 0 && run.Tally().Done == 0)
        throw EMarrowbyError(messages.Format(QStringLiteral("ErrorNothingDone"), {QString::number(run.Tally().Failed)}));
}
