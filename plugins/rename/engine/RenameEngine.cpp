/*
 * Computes each photo's new name and place, then either carries out the copy, rename or move or
 * records it in a plan. Start prepares the state; afterwards EnterFolder and LeaveFolder bracket a
 * folder's photos, which go through ProcessFile. There Decide settles name, conflicts and
 * companions without changing a file, and Apply journals the step, performs it and points the
 * project element at the result. m_info carries the current level's folder and masks and is saved
 * and restored around folders. The sets of written targets and claimed companions let later photos
 * see what earlier ones took.
 */
#include "plugins/rename/engine/RenameEngine.h"
#include "platform/files/FileActions.h"
#include "platform/journal/Fingerprints.h"
#include "platform/journal/Journal.h"
#include "plugins/rename/engine/NameLinesAhead.h"
#include "plugins/rename/formula/VariableSubstitution.h"
#include "platform/translator/MessageRegistry.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"
#include "pluginapi/PhotoNode.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString FileAttr = QStringLiteral("File");
const QString RotateAttr = QStringLiteral("Rotate");
const QString TypeFormulaAttr = QStringLiteral("TypeFormula");
const QString FormulaAttr = QStringLiteral("Formula");
const QString TypeFormulaDirAttr = QStringLiteral("TypeFormulaDir");
const QString FormulaDirAttr = QStringLiteral("FormulaDir");

QString FileNamePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }
QString FolderPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // The root keeps its slash and a bare name has no folder: "/p/a.jpg" gives "/p", "/a.jpg"
    // gives "/", and "a.jpg" gives an empty string.
    return slash <= 0 ? QString(slash == 0 ? QStringLiteral("/") : QString()) : path.left(slash);
}
QString Join(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Fills "%s" and "%d" in order.
QString Fill(QString text, const QStringList& args)
{
    // The search resumes behind the inserted argument, so a file name that contains "%s" is not
    // filled in turn: "%s copié vers %s" with "a%s.jpg" and "b.jpg" gives "a%s.jpg copié vers
    // b.jpg".
    qsizetype from = 0;
    for (const QString& arg : args) {
        qsizetype at = from;
        while ((at = text.indexOf(QLatin1Char('%'), at)) >= 0 && at + 1 < text.size() && text[at + 1] != QLatin1Char('s') &&
               text[at + 1] != QLatin1Char('d'))
            ++at;
        // No placeholder is left, or the text ends in a lone percent sign; the remaining arguments
        // are dropped.
        if (at < 0 || at + 1 >= text.size())
            break;
        text.replace(at, 2, arg);
        from = at + arg.size();
    }
    return text;
}

} // namespace

void TRunSettings::Override(const TRunOverrides& overrides, const TMessageRegistry& messages)
{
    // An empty override leaves the project's own setting as it is; the same holds for the action
    // and the policy below.
    if (!overrides.TargetFolder.isEmpty())
        TargetDir = overrides.TargetFolder;
    // A word's position becomes the enum value through the casts below, so both lists must keep
    // the order of TRenameAction and TConflictPolicy. "move" is at position 2 and becomes
    // TRenameAction(2).
    static const QStringList actions = {QStringLiteral("copy"), QStringLiteral("rename"), QStringLiteral("move")};
    static const QStringList policies = {QStringLiteral("stop"), QStringLiteral("new-mask"), QStringLiteral("ignore"),
                                         QStringLiteral("replace")};
    if (!overrides.Action.isEmpty()) {
        const qsizetype i = actions.indexOf(overrides.Action.toLower());
        // An unknown word throws instead of falling back to the project's choice, so a mistyped
        // action cannot start a different operation.
        if (i < 0)
            throw EMarrowbyError(Fill(messages.Text(QStringLiteral("ErrorUnknownAction")), {overrides.Action}));
        Action = TRenameAction(i);
    }
    if (!overrides.Policy.isEmpty()) {
        const qsizetype i = policies.indexOf(overrides.Policy.toLower());
        if (i < 0)
            throw EMarrowbyError(Fill(messages.Text(QStringLiteral("ErrorUnknownPolicy")), {overrides.Policy}));
        Policy = TConflictPolicy(i);
    }
}

// Answers which mask formula applies to one element. An empty result means that no mask applies,
// and NewName then keeps the element's own name.
QString ResolveFormula(const TXmlElement& element, const QString& inherited, const QString& typeAttr,
                       const QString& formulaAttr, const TMaskFormula& maskFormula)
{
    const QString code = element.Attribute(typeAttr).trimmed().toUpper();
    if (code.isEmpty() || code == QLatin1String("D"))
        return inherited;
    if (code == QLatin1String("F"))
        return maskFormula ? maskFormula(element.Attribute(formulaAttr)) : QString();
    // "N", and any other code, means no mask, even where the parent level has one.
    return {};
}

// Gives the bare name, without a folder, that the formula yields for the element. Errors in the
// formula come out as EMarrowbyError, which the callers catch and turn into a note or a caption.
QString NewName(const QString& targetDir, const TXmlElement& element, const QString& formula, int index,
                const QString& varPrefix, const QString& previousName, bool preview, const RegionalSettings& rs,
                bool* cleanedToNothing, const TSourceLinesFn& sourceLines)
{
    const QString source = element.Attribute(FileAttr);
    // Cleared before the early return below, so the caller reads a defined value on each path.
    if (cleanedToNothing)
        *cleanedToNothing = false;
    // No mask: the element keeps its own name, and nothing needs to be read from the disk.
    if (formula.trimmed().isEmpty())
        return FileNamePart(source);
    QStringList vars;
    vars.reserve(11);
    // The formula sees VAR1 to VAR9 whatever the prefix: a folder's attribute VARDIR3 is passed as
    // VAR3, so photo and folder masks are written alike.
    for (int n = 1; n <= 9; ++n)
        vars << QStringLiteral("VAR") + QString::number(n) + QLatin1Char('=') + element.Attribute(varPrefix + QString::number(n));
    bool ok = false;
    // An ID that is missing or not a number is passed on as -1.
    qint64 cpAll = element.Attribute(QStringLiteral("ID")).toLongLong(&ok);
    if (!ok)
        cpAll = -1;
    // Index counts from zero, and the counter passed on counts from one: the first element gets 1.
    QString name = ComputeNewNameCounted(targetDir, formula, source, vars, cpAll, qint64(index) + 1, preview, false,
                                         previousName, rs, cleanedToNothing, sourceLines);
    // A formula that gives nothing falls back to the element's own name. CleanedToNothing lets the
    // caller tell this case from a mask that gave that very name.
    if (name.isEmpty())
        name = FileNamePart(source);
    return name;
}

// Asks the file system for the limit at each call; the run uses the overload below with a limit it
// remembers per folder.
QString NameProblem(const QString& name, const QString& folder) { return NameProblem(name, FileActions::NameMax(folder)); }

// Returns a short code, not a text for the user, and an empty string for a usable name. CheckName
// chooses its message by this code.
QString NameProblem(const QString& name, qint64 nameMax)
{
    if (name.isEmpty())
        return QStringLiteral("empty-name");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("dot-name");
    // A slash inside the name would send the file into another folder, so it is refused along with
    // the control characters.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/'))
            return QStringLiteral("control");
    // The limit counts UTF-8 bytes, not characters: 130 times "é" makes 260 bytes and fails a
    // limit of 255.
    if (name.toUtf8().size() > nameMax)
        return QStringLiteral("too-long");
    return {};
}

namespace {

// The mask name a node's pair chooses: its own (F), its parent's answer to the same question
// (D, or no choice at all), none (N).
QString InheritedMask(const QString& ownValues, const TPhotoNode& node, const QString& typeAttr, const QString& formulaAttr)
{
    // The node's own values come from the caller, while those of its ancestors are read from the
    // tree.
    QString values = ownValues;
    for (const TPhotoNode* n = &node; n;) {
        // Climbs until a level decides. With "D" on the photo, nothing on its folder and "F" with
        // mask "Date" above, the third turn returns "Date".
        const QStringList lines = ValuesList::FromText(values);
        const QString code = ValuesList::Value(lines, typeAttr).trimmed().toUpper();
        if (code == QLatin1String("F"))
            return ValuesList::Value(lines, formulaAttr);
        // "N" ends the climb, so a mask further up does not apply.
        if (!code.isEmpty() && code != QLatin1String("D"))
            return {};
        n = n->Parent();
        if (n)
            values = n->Data.Values;
    }
    return {};
}

} // namespace

// Previews the name for the tree as "old -> new", or shows the own name alone when no mask
// applies. It shares NewName with the run, in preview mode and without a target folder.
QString NodeCaption(const QString& values, const TPhotoNode& node, const TMaskFormula& maskFormula,
                    const RegionalSettings& rs)
{
    const TPhotoNodeData& data = node.Data;
    const QString own = FileNamePart(data.FileName);
    const QString mask = data.IsFolder ? InheritedMask(values, node, TypeFormulaDirAttr, FormulaDirAttr)
                                       : InheritedMask(values, node, TypeFormulaAttr, FormulaAttr);
    const QString formula = mask.isEmpty() || !maskFormula ? QString() : maskFormula(mask);
    if (formula.isEmpty())
        return own;
    // NewName reads attributes, so the values go into a throwaway element and the project itself
    // is not touched.
    TXmlElement scratch(QStringLiteral("Values"));
    Xml::WriteValuesAsAttributes(scratch, values);
    // Set after the values, so that the node's own file name wins over a "File" line among them.
    scratch.SetAttribute(FileAttr, data.FileName);
    QString newName;
    try {
        newName = NewName(QString(), scratch, formula, node.Index(), data.IsFolder ? QStringLiteral("VARDIR") : QStringLiteral("VAR"),
                          QString(), true, rs);
    } catch (const EMarrowbyError& e) {
        // The error takes the place of the new name, so a broken mask shows in the caption and
        // does not interrupt the tree.
        newName = e.Message();
    }
    return own + QStringLiteral(" -> ") + newName;
}

// --- The run ---------------------------------------------------------------------------------

struct TRenameRun::TCompanion {
    QString Source, Target;
    TFileFacts SourceFacts;          // the companion's status when decided, for the journal
    FileActions::TTargetLook Look;   // what stood at the target then
};

// The outcome of Decide, with defaults that mean "go ahead". Proceed false with Answer true skips
// the photo and lets its element point to FollowTo; both false stop the run. Name, Target, Same,
// TargetTaken and Companions describe one candidate name and are renewed together when a second
// mask is tried.
struct TRenameRun::TDecision {
    QString Source, TargetDir, Name, Target;
    std::vector<TCompanion> Companions;  // go where the photo goes, or stay with it
    QString FollowTo;      // where the element points when the file is not processed
    bool Proceed = true;   // carry out the action
    bool Answer = true;    // false: the run stops
    bool Replace = false;  // an existing target is replaced
    bool Same = false;     // source and target are one file
    bool TargetTaken = false;  // something stands at the target on the disk
    TFileFacts SourceFacts;    // the source's status when decided, for the journal
};

TRenameRun::TRenameRun(const TRunSettings& settings, TRunEnvironment environment, TGenerationPlan* plan)
    : m_settings(settings), m_env(std::move(environment)), m_plan(plan)
{
    m_info.Action = settings.Action;
    m_info.ConflictPolicy = settings.Policy;
}

QString TRenameRun::Text(const char* key, const QStringList& args) const
{
    // Without a registry the key itself stands in for the text.
    return Fill(m_env.Messages ? m_env.Messages->Text(QString::fromLatin1(key)) : QString::fromLatin1(key), args);
}

void TRenameRun::Note(const QString& code, const QString& text, const QStringList& paths, quint8 kind, bool stops,
                      bool box)
{
    // A plan collects coded notes as problems; success reports carry no code and are left out. A
    // run does the reverse: it sends the text to the output and makes no use of code, paths or
    // stops.
    if (Planning()) {
        if (!code.isEmpty())
            m_plan->Problems.push_back({code, text, paths, stops});
        return;
    }
    if (m_env.Output) {
        m_env.Output->Report(text, kind);
        if (box)
            m_env.Output->ErrorBox(text);
    }
}

// Defined here, where the classes held by the unique pointers are complete, as deleting them
// requires.
TRenameRun::~TRenameRun() = default;

// Gathers what the later steps rely on: the list of photos, the fingerprints, the names read
// ahead, the target folder and the conflict mask. False means that the run must not begin.
bool TRenameRun::Start(const TXmlElement& items)
{
    // The photos in document order: near enough to the walk's order for reading ahead.
    QStringList photos;
    // An own stack replaces recursion. Children are pushed last to first, so they are taken off in
    // document order: for A and B, B goes in first and A comes out first.
    std::vector<const TXmlElement*> pending{&items};
    while (!pending.empty()) {
        const TXmlElement* e = pending.back();
        pending.pop_back();
        // A "Values" element counts as a folder unless its Menu attribute says false, so a missing
        // attribute does not make it a photo.
        if (e->Name == QLatin1String("Values") &&
            !ValuesList::ReadBoolean(e->Attribute(QStringLiteral("Menu"), QStringLiteral("True")), true))
            photos << e->Attribute(FileAttr);
        for (int i = e->ChildCount(); i-- > 0;)
            pending.push_back(e->Child(i));
    }
    m_projectPhotos = QSet<QString>(photos.cbegin(), photos.cend());
    if (m_env.Journal && !Planning())
        m_fingerprints = std::make_unique<TFingerprints>(photos);
    m_namesAhead = std::make_unique<TNameLinesAhead>(photos, m_env.Regional);
    const QString target = m_settings.TargetDir.trimmed();
    // Renaming stays in the photo's own folder and needs no target. A plan notes the missing
    // target and goes on, to show the remaining problems too.
    if (m_info.Action != TRenameAction::Rename && target.isEmpty()) {
        Note(QStringLiteral("no-target"), Text("ErrorDestinationDirectoryEmpty"), {}, 2, true, true);
        if (!Planning())
            return false;
    }
    if (!target.isEmpty()) {
        // Absolute and cleaned, so that paths built from it can be compared as text: "/out/x/../"
        // becomes "/out".
        const QString dir = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
        m_info.CurrentDir = dir == QLatin1String("/") ? QString() : dir;
    }
    try {
        m_info.ConflictFormula = m_env.MaskFormula ? m_env.MaskFormula(m_settings.ConflictMask) : QString();
    } catch (const EMarrowbyError&) {
        // A broken conflict mask does not end a run that may meet no conflict. Should one occur,
        // the empty formula makes the second try use the photo's own name.
        m_info.ConflictFormula.clear();
    }
    return true;
}

bool TRenameRun::TargetExists(const QString& target, bool onDisk) const
{
    // A plan writes nothing, so the disk cannot show that two photos lead to one target; the
    // targets planned so far stand in for it.
    return onDisk || (Planning() && m_written.contains(target));
}

// Checks a computed name and may change it: under Stop a bad name ends the run, under the other
// policies OwnName takes its place and the result is true. D.Source must be set, as the notes name
// it.
bool TRenameRun::CheckName(TDecision& d, QString& name, const QString& folder, const QString& ownName)
{
    // One question to the file system per folder, not per photo.
    auto known = m_nameMax.constFind(folder);
    if (known == m_nameMax.constEnd())
        known = m_nameMax.insert(folder, FileActions::NameMax(folder));
    const QString problem = NameProblem(name, *known);
    if (problem.isEmpty())
        return true;
    const QString reason = problem == QLatin1String("too-long")
                               ? Text("NameTooLong", {QString::number(*known)})
                               : Text(problem == QLatin1String("control") ? "NameControlCharacter" : "NameReserved");
    if (m_info.ConflictPolicy == TConflictPolicy::Stop) {
        Note(problem, Text("ErrorNameNotValidStop", {name, reason}), {d.Source}, 2, true, true);
        d.Proceed = d.Answer = false;
        return false;
    }
    Note(problem, Text("WarningNameNotValid", {name, reason, ownName}), {d.Source}, 1, false, false);
    name = ownName;
    return true;
}

// Settles what happens to one photo: compute a name, look at what stands at the target, then let
// the conflict policy choose. It changes no file; the caller records the companions as claimed and
// carries out the result.
TRenameRun::TDecision TRenameRun::Decide(TXmlElement& element, int index)
{
    TDecision d;
    d.Source = element.Attribute(FileAttr);
    d.FollowTo = d.Source;
    d.TargetDir = m_info.Action == TRenameAction::Rename ? FolderPart(d.Source) : m_info.CurrentDir;
    const auto stop = [&d] { d.Proceed = d.Answer = false; return d; };

    // Taken once before any change. Its device and inode tell whether a target is this same file,
    // and the journal uses the same facts later.
    d.SourceFacts = FileFacts::Stat(d.Source);
    if (!d.SourceFacts.Exists) {
        Note(QStringLiteral("missing-source"), Text("ErrorOriginalFilesnotExists", {d.Source}), {d.Source}, 2, true, true);
        return stop();
    }
    const QString ownName = FileNamePart(d.Source);
    // Fills the decision for one formula. It runs again with the conflict mask, so it sets the
    // target and its look anew and leaves nothing of the first try behind.
    const auto computeName = [&](const QString& formula, const QString& previous) -> bool {
        bool cleanedToNothing = false;
        try {
            // A name's first try is the one read ahead; a conflict's second mask is read at once.
            TSourceLinesFn ahead;
            if (previous.isEmpty() && m_namesAhead)
                ahead = [this](const QString& photo, const QSet<QString>& operands) { return m_namesAhead->Of(photo, operands); };
            d.Name = NewName(d.TargetDir, element, formula, index, QStringLiteral("VAR"), previous, false, m_env.Regional,
                             &cleanedToNothing, ahead);
        } catch (const EMarrowbyError& e) {
            Note(QStringLiteral("formula"), Text("ErrorFormula", {d.Source, e.Message()}), {d.Source}, 2, true, true);
            return false;
        }
        // The run keeps the own name quietly, as a mask may mean it; the plan says so.
        if (cleanedToNothing && Planning())
            Note(QStringLiteral("empty-name"), Text("WarningNameEmpty", {d.Source}), {d.Source}, 1, false, false);
        if (!CheckName(d, d.Name, d.TargetDir, ownName))
            return false;
        d.Target = Join(d.TargetDir, d.Name);
        // Must follow CheckName, which may have put the own name in place of the computed one.
        const FileActions::TTargetLook look = LookAt(d.Source, d.SourceFacts, d.Target);
        d.TargetTaken = look.Taken;
        d.Same = look.IsSource;
        // Companion targets derive from the photo's new name, so a second try has to work them out
        // again.
        if (m_settings.Companions)
            d.Companions = CompanionsOf(d.Source, d.TargetDir, d.Name);
        return true;
    };
    if (!computeName(ResolveFormula(element, m_info.FileFormula, TypeFormulaAttr, FormulaAttr, m_env.MaskFormula), {}))
        return stop();

    // The photo and its companions are one group: what stands in the way of any of them stands
    // in the way of the group. A rename or move onto the file itself is no conflict.
    QString blockedSource, blockedTarget;
    const auto inTheWay = [&] {
        const bool copy = m_info.Action == TRenameAction::Copy;
        // A copy onto itself is a conflict, since it would need a second file under the same name;
        // for a rename or move the file is merely already in place.
        if ((!d.Same || copy) && TargetExists(d.Target, d.TargetTaken)) {
            blockedSource = d.Source;
            blockedTarget = d.Target;
            return true;
        }
        for (const TCompanion& c : d.Companions)
            if (TargetExists(c.Target, c.Look.Taken) && (copy || !c.Look.IsSource)) {
                blockedSource = c.Source;
                blockedTarget = c.Target;
                return true;
            }
        return false;
    };
    if (!inTheWay())
        return d;
    // A clash is a target that this run has written or planned for another photo, as opposed to a
    // file that was there before.
    const bool clash = m_written.contains(blockedTarget);
    const bool photoBlocked = blockedTarget == d.Target;
    const QString blockedName = FileNamePart(blockedTarget);
    const QString code = clash ? QStringLiteral("clash") : QStringLiteral("exists");
    const QStringList paths = clash ? QStringList{m_written.value(blockedTarget), blockedSource}
                                    : QStringList{blockedSource, blockedTarget};
    // The plan names what is in the way; the run says what its policy does about it.
    const auto conflictText = [&](const QString& runText) {
        return Planning() && clash ? Text("TargetClash", {paths.at(0), paths.at(1), blockedTarget}) : runText;
    };
    switch (m_info.ConflictPolicy) {
    case TConflictPolicy::Stop:
        Note(code, conflictText(Text("ErrorFilesExistsStop", {blockedName})), paths, 2, true, true);
        return stop();
    case TConflictPolicy::ApplyNewFormula: {
        // Kept because computeName overwrites d.Name: the message needs both names, and the second
        // mask receives the first result.
        const QString previous = d.Name;
        if (!computeName(m_info.ConflictFormula, previous))
            return stop();
        Note(code, conflictText(Text("WarningFilesExistsNewFormula", {previous, d.Name})), paths, 1, false, false);
        // There is one second try. If that group is blocked as well, the run stops rather than
        // search for further names.
        if (inTheWay()) {
            Note(QStringLiteral("exists"), Text("ErrorFilesExistsStop", {FileNamePart(blockedTarget)}),
                 {blockedSource, blockedTarget}, 2, true, true);
            return stop();
        }
        return d;
    }
    case TConflictPolicy::Ignore:
        Note(code, conflictText(Text("WarningFilesExistsIgnored", {blockedName})), paths, 1, false, false);
        d.Proceed = false;
        // A copy points the node at the file already there; a photo that stays keeps its path.
        if (m_info.Action == TRenameAction::Copy && !clash && photoBlocked)
            d.FollowTo = d.Target;
        return d;
    case TConflictPolicy::Replace:
        // Never a file of this very run, nor the source by itself: that would lose a photo.
        if (clash || (photoBlocked && d.Same)) {
            // Under the replace policy this photo is skipped with a warning, and the run
            // continues.
            Note(code, conflictText(Text("WarningNotReplaced", {blockedName})), paths, 1, false, false);
            d.Proceed = false;
            return d;
        }
        Note(code, Text("WarningFilesExistsReplace", {blockedName}), paths, 1, false, false);
        d.Replace = true;
        return d;
    }
    return d;
}

FileActions::TTargetLook TRenameRun::LookAt(const QString& source, const TFileFacts& sourceFacts, const QString& target) const
{
    // A folder this run made holds only what the run put there. Should another program put a
    // file there meanwhile, the kernel still refuses to write over it.
    if (m_madeFolders.contains(FolderPart(target)))
        return {m_written.contains(target), false};
    // Elsewhere one look at the target says whether anything is there and whether it is the source.
    const FileActions::TTargetLook look = FileActions::LookAtTarget(target, sourceFacts.Device, sourceFacts.Inode);
    // The comparison as text covers equal paths; the look also recognises the source under another
    // spelling.
    return {look.Taken, look.IsSource || source == target};
}

std::vector<TRenameRun::TCompanion> TRenameRun::CompanionsOf(const QString& source, const QString& targetDir,
                                                              const QString& newName)
{
    const QString folder = FolderPart(source);
    // A folder is listed at its first photo and the index is kept, so names that the run creates
    // there later are not taken for companions.
    auto index = m_companions.find(folder);
    if (index == m_companions.end())
        index = m_companions.insert(folder, TCompanionIndex(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted)));
    const QString ownName = FileNamePart(source);
    std::vector<TCompanion> found;
    for (const QString& name : index->Of(ownName)) {
        const QString path = Join(folder, name);
        // A file that is a project photo gets its own turn. One claimed earlier stays with its
        // first photo: if IMG.jpg and IMG.png share IMG.xmp, the first one processed takes it.
        if (m_projectPhotos.contains(path) || m_claimed.contains(path))
            continue;
        TCompanion& c = found.emplace_back();
        c.Source = path;
        c.Target = Join(targetDir, Companions::NewName(name, ownName, newName));
        c.SourceFacts = FileFacts::Stat(path);
        c.Look = LookAt(c.Source, c.SourceFacts, c.Target);
    }
    return found;
}

// One photo's whole turn; false tells the caller to stop the run.
bool TRenameRun::ProcessFile(TXmlElement& element, int index)
{
    const TDecision d = Decide(element, index);
    if (Planning()) {
        // For a photo left alone the entry shows FollowTo, which is its source or, for an ignored
        // copy, the file already at the target.
        TPlanEntry entry{d.Source, d.Proceed ? d.Target : d.FollowTo, false, {}};
        if (d.Proceed) {
            // Recorded so that a later photo of the plan with the same target is seen as a clash.
            m_written.insert(d.Target, d.Source);
            for (const TCompanion& c : d.Companions) {
                entry.Companions.push_back({c.Source, c.Target});
                m_written.insert(c.Target, c.Source);
            }
        }
        // Claimed even if the photo is skipped, because its companions stay with it. This comes
        // after Decide, whose second try must still find them.
        for (const TCompanion& c : d.Companions)
            m_claimed.insert(c.Source);
        m_plan->Entries.push_back(std::move(entry));
        return true;  // a plan goes on, to show every problem
    }
    for (const TCompanion& c : d.Companions)
        m_claimed.insert(c.Source);
    return Apply(element, d);
}

void TRenameRun::Follow(TXmlElement& element, const QString& path) { element.SetAttribute(FileAttr, path); }

// Turns a failed file operation into the answer for the caller: the Ignore policy logs it and goes
// on, the others show a box and stop.
bool TRenameRun::Failed(const QString& text)
{
    const bool goOn = m_info.ConflictPolicy == TConflictPolicy::Ignore;
    Note({}, text, {}, 2, !goOn, !goOn);
    return goOn;
}

bool TRenameRun::JournalFailed(const QString& reason)
{
    // Without its journal a run could not be taken back: it never goes on.
    Note({}, Text("ErrorJournal", {reason}), {}, 2, true, true);
    return false;
}

// An empty result means success, and also that no journal is kept, so callers need not tell the
// two apart.
QString TRenameRun::Journal(TJournalEntry& entry) { return m_env.Journal ? m_env.Journal->Record(entry) : QString(); }

// Has to be called before the first change inside the folder, as that change alters the time to be
// recorded. Later calls for the folder do nothing, which preserves the first value.
void TRenameRun::NoteFolderTime(const QString& folder)
{
    if (!m_env.Journal || m_timedFolders.contains(folder) || m_madeFolders.contains(folder))
        return;
    m_timedFolders.insert(folder);
    TJournalEntry entry{TJournalOp::FolderTime, {}, folder, FileFacts::Stat(folder), {}, {}};
    if (entry.Facts.Exists)
        Journal(entry);  // only the folder's time is at stake: the run goes on without it
}

// Makes sure that a folder exists and returns an error text or an empty string. Ready folders are
// known to exist; made folders are those this run created, about which LookAt need not ask the
// disk.
QString TRenameRun::MakeFolder(const QString& folder)
{
    if (m_readyFolders.contains(folder))
        return {};
    if (QFileInfo(folder).isDir()) {
        m_readyFolders.insert(folder);
        return {};
    }
    // Every level the run makes, outermost first, so that undoing removes them innermost first.
    QStringList missing;
    // With "/out" present and "/out/a/b" wanted, the loop collects "/out/a/b", then "/out/a", and
    // leaves them as "/out/a", "/out/a/b".
    for (QString level = QDir::cleanPath(folder); !QFileInfo::exists(level); level = FolderPart(level)) {
        missing.prepend(level);
        // The root is its own parent and a relative name has none; without this exit the loop
        // would not end there.
        if (FolderPart(level) == level || FolderPart(level).isEmpty())
            break;
    }
    if (m_env.Journal) {
        if (!missing.isEmpty())
            NoteFolderTime(FolderPart(missing.first()));
        // Written before the folders are made, so an interrupted run leaves no folder that its
        // journal does not mention.
        for (const QString& level : missing) {
            TJournalEntry entry{TJournalOp::MakeFolder, {}, level, {}, {}, {}};
            if (const QString error = Journal(entry); !error.isEmpty())
                return error;
        }
    }
    const QString error = FileActions::MakeFolder(folder);
    if (!error.isEmpty())
        return error;
    m_readyFolders.insert(folder);
    // Noted after success, since LookAt takes a made folder to hold just what the run put there.
    for (const QString& level : missing)
        m_madeFolders.insert(level);
    return {};
}

// Writes the journal's entry for one file before the file is touched. An error returned here means
// the operation must not start. With a journal, Start must have created the fingerprints.
QString TRenameRun::JournalOperation(const QString& source, const TFileFacts& sourceFacts, const QString& target,
                                     bool replace, const QString& kept, QString* replaced)
{
    if (!m_env.Journal)
        return {};
    // Indexed by the action's value, so the order has to match TRenameAction.
    static const TJournalOp Ops[] = {TJournalOp::Copy, TJournalOp::Rename, TJournalOp::Move};
    // A copy takes nothing out of the source's folder, so that folder's time is not at stake.
    if (m_info.Action != TRenameAction::Copy)
        NoteFolderTime(FolderPart(source));
    NoteFolderTime(FolderPart(target));
    TJournalEntry entry{Ops[int(m_info.Action)], source, target,
                        m_fingerprints->Of(source, sourceFacts, FolderPart(target), m_info.Action == TRenameAction::Copy), kept,
                        {}};
    QString error;
    // The place for the old target is chosen first because the entry names it; the bytes are saved
    // there once the entry is written.
    if (replace && QFileInfo::exists(target)) {
        entry.Replaced = m_env.Journal->KeepPath(target, &error);
        if (entry.Replaced.isEmpty())
            return error;
    }
    if (error = Journal(entry); !error.isEmpty())
        return error;
    // The file about to be replaced is kept until the journal goes.
    if (!entry.Replaced.isEmpty())
        error = FileActions::KeepCopy(target, entry.Replaced);
    *replaced = entry.Replaced;
    return error;
}

// Carries out the plain operation for a photo or a companion and returns an error text, empty on
// success. Same says that source and target are one file.
QString TRenameRun::Transfer(const QString& source, const QString& target, bool replace, bool same)
{
    switch (m_info.Action) {
    case TRenameAction::Copy:
        return FileActions::CopyFile(source, target, replace);
    case TRenameAction::Rename:
    case TRenameAction::Move:
        // Already in place under the same path: success with nothing to do.
        if (same && source == target)
            return {};
        // The same file under another spelling (a case-only change): a rename onto itself.
        if (m_info.Action == TRenameAction::Rename || same)
            return FileActions::RenameInto(source, target, replace || same);
        return FileActions::MoveFile(source, target, replace);
    }
    return {};
}

// Puts the photo at its target, turned if asked, and returns an error text or an empty string.
// Done is filled in one case: the turned photo is in place but its original could not be removed;
// it then holds the original's path.
QString TRenameRun::Perform(const TDecision& d, int rotation, const QString& kept, QString& done)
{
    const bool copy = m_info.Action == TRenameAction::Copy;
    // A renamed photo stays in the folder it came from, which therefore exists already.
    if (m_info.Action != TRenameAction::Rename)
        if (QString error = MakeFolder(d.TargetDir); !error.isEmpty())
            return Text("CreateDirectoryError", {d.TargetDir}) + QStringLiteral(" : ") + error;
    // A turned photo: the host writes it into a temporary file beside the target, which then
    // takes the target's name; the source goes only once the turned file is in place.
    if (rotation > 0 && m_env.CopyCallback) {
        QString error;
        const QString suffix = QFileInfo(d.Target).suffix();
        const QString temporary =
            FileActions::CreateTemporaryIn(d.TargetDir, suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix, &error);
        if (temporary.isEmpty())
            return error;
        // The original's bytes stay with the journal: a turn cannot be undone from the turned file.
        if (!kept.isEmpty())
            if (error = FileActions::KeepCopy(d.Source, kept); !error.isEmpty()) {
                FileActions::RemoveQuietly(temporary);
                return error;
            }
        bool turned = false;
        try {
            turned = m_env.CopyCallback(d.Source, temporary, rotation);
        } catch (const std::exception& e) {
            // An exception from the host's callback becomes an ordinary error text, so it is
            // handled like other failures and the temporary file does not stay behind.
            FileActions::RemoveQuietly(temporary);
            return QString::fromUtf8(e.what());
        }
        if (turned) {
            TJournalEntry written{TJournalOp::Written, {}, d.Target, {}, {}, {}};
            if (m_env.Journal) {
                // Read from the temporary file, because the turned content is not at the target
                // yet, but recorded under the target's path, where the rename below puts it.
                written.Facts = FileFacts::Read(temporary);
                error = Journal(written);
            }
            if (error.isEmpty())
                error = FileActions::RenameInto(temporary, d.Target, d.Replace || d.Same);
            if (!error.isEmpty()) {
                FileActions::RemoveQuietly(temporary);
                return error;
            }
            // When source and target are one file, the turned photo has already taken the
            // original's place, and removing the source would delete the result.
            if (!copy && !d.Same && !QFile::remove(d.Source))
                done = d.Source;  // the turned photo is in place; the original could not go
            return {};
        }
        // The callback declined the turn: its temporary file goes, and the photo is transferred as
        // it is.
        FileActions::RemoveQuietly(temporary);
    }
    return Transfer(d.Source, d.Target, d.Replace, d.Same);
}

void TRenameRun::Report(const QString& source, const QString& name, bool same)
{
    switch (m_info.Action) {
    case TRenameAction::Copy:
        Note({}, Text("FileCopyOk", {source, name}), {}, 0, false, false);
        break;
    case TRenameAction::Move:
        // Remembers the folder as one that may now be empty. A photo moved onto itself has not
        // left its folder and does not count.
        if (!same)
            m_movedFrom.insert(FolderPart(source));
        Note({}, Text("FileMoveOk", {source, name}), {}, 0, false, false);
        break;
    case TRenameAction::Rename:
        Note({}, Text("FileRenameOk", {source, name}), {}, 0, false, false);
        break;
    }
}

// Takes the companions after their photo, one by one, each with its own journal entry. False stops
// the run.
bool TRenameRun::CompanionsApplied(const TDecision& d)
{
    for (const TCompanion& c : d.Companions) {
        const bool same = c.Look.IsSource;
        QString error, replaced;
        // A companion that keeps its exact path has nothing to undo; Transfer leaves it alone as
        // well.
        if (!(same && c.Source == c.Target))
            if (error = JournalOperation(c.Source, c.SourceFacts, c.Target, d.Replace && !same, {}, &replaced); !error.isEmpty())
                return JournalFailed(error);
        if (m_env.OperationBegun)
            m_env.OperationBegun(++m_begun);
        error = Transfer(c.Source, c.Target, d.Replace, same);
        if (!error.isEmpty()) {
            const QString key = m_info.Action == TRenameAction::Copy ? QStringLiteral("FileCopyError") : QStringLiteral("FileMoveError");
            // Under Ignore one failed companion does not hold back the others; otherwise the run
            // ends here, with the photo already in place.
            if (!Failed(Text(key.toLatin1().constData(), {c.Source, c.Target, error})))
                return false;
            continue;
        }
        // Recorded after success, so a later clash is reported against a file that was really
        // written.
        m_written.insert(c.Target, c.Source);
        Report(c.Source, FileNamePart(c.Target), same);
    }
    return true;
}

// Carries out one decision in a fixed order: journal, file operation, project element, report,
// companions. An error in the journal ends it before the photo is touched.
bool TRenameRun::Apply(TXmlElement& element, const TDecision& d)
{
    if (!d.Proceed) {
        if (d.Answer)
            Follow(element, d.FollowTo);
        return d.Answer;
    }
    bool ok = false;
    // Text that is not a number gives -1; zero and negative values mean no turn.
    int rotation = element.Attribute(RotateAttr).trimmed().toInt(&ok);
    if (!ok)
        rotation = -1;
    const bool turns = rotation > 0 && bool(m_env.CopyCallback);
    QString kept;
    // A photo that keeps its exact path without a turn changes nothing and gets no entry. Turned
    // in place it is rewritten, so it does get one.
    if (m_env.Journal && !(d.Same && d.Source == d.Target && !turns)) {
        QString error, replaced;
        // A copy leaves the original's bytes where they are. For a rename or move, a place to keep
        // them is chosen here and journaled; Perform fills it before the turn.
        if (turns && m_info.Action != TRenameAction::Copy) {
            kept = m_env.Journal->KeepPath(d.Source, &error);
            if (kept.isEmpty())
                return JournalFailed(error);
        }
        if (error = JournalOperation(d.Source, d.SourceFacts, d.Target, d.Replace && !d.Same, kept, &replaced); !error.isEmpty())
            return JournalFailed(error);
    }
    // Called between the journal entry and the file operation, with a running count that
    // companions share.
    if (m_env.OperationBegun)
        m_env.OperationBegun(++m_begun);
    QString leftBehind;
    const QString error = Perform(d, rotation, kept, leftBehind);
    if (!error.isEmpty()) {
        switch (m_info.Action) {
        case TRenameAction::Copy:
            return Failed(Text("FileCopyError", {d.Source, d.Target, error}));
        case TRenameAction::Move:
            return Failed(Text("FileMoveError", {d.Source, d.Target, error}));
        case TRenameAction::Rename:
            return Failed(Text("FileRenameError", {d.Name}) + QStringLiteral(" : ") + error);
        }
    }
    m_written.insert(d.Target, d.Source);
    // The photo now lives at its target (a copy's node follows the copy): the project follows it at once.
    Follow(element, d.Target);
    element.RemoveAttribute(RotateAttr);
    if (!leftBehind.isEmpty())
        return Failed(Text("ErrorSourceNotRemoved", {leftBehind}));
    Report(d.Source, d.Name, d.Same);
    return CompanionsApplied(d);
}

bool TRenameRun::EnterFolder(TXmlElement& element, int index)
{
    // Saved before the masks and folder change below, so that LeaveFolder can give the siblings
    // the parent's state.
    m_dirStack.push_back(m_info);
    // A folder with no mask choice of its own takes what its level has (as "D" does).
    const QString fileCode = element.Attribute(TypeFormulaAttr).trimmed().toUpper();
    if (fileCode == QLatin1String("N"))
        m_info.FileFormula.clear();
    else if (fileCode == QLatin1String("F"))
        m_info.FileFormula = m_env.MaskFormula ? m_env.MaskFormula(element.Attribute(FormulaAttr)) : QString();
    const QString dirCode = element.Attribute(TypeFormulaDirAttr).trimmed().toUpper();
    if (dirCode == QLatin1String("N"))
        m_info.FolderFormula.clear();
    else if (dirCode == QLatin1String("F"))
        m_info.FolderFormula = m_env.MaskFormula ? m_env.MaskFormula(element.Attribute(FormulaDirAttr)) : QString();

    const QString folder = element.Attribute(FileAttr);
    QString dirName;
    if (!folder.isEmpty()) {
        // A throwaway decision: CheckName needs its source for the notes, and its other fields are
        // not used.
        TDecision d;
        d.Source = folder;
        try {
            // CurrentDir is still the parent's folder here. The folder's nine variables are read
            // from the VARDIR attributes, apart from those of the photos.
            dirName = NewName(m_info.CurrentDir, element,
                              ResolveFormula(element, m_info.FolderFormula, TypeFormulaDirAttr, FormulaDirAttr, m_env.MaskFormula),
                              index, QStringLiteral("VARDIR"), QString(), false, m_env.Regional);
        } catch (const EMarrowbyError& e) {
            Note(QStringLiteral("formula"), Text("ErrorFormula", {folder, e.Message()}), {folder}, 2, true, true);
            return Planning();
        }
        if (!CheckName(d, dirName, m_info.CurrentDir, FileNamePart(folder))) {
            if (!Planning())
                return false;
            dirName = FileNamePart(folder);  // the plan goes on as if the folder kept its name
        }
    }
    // From here on this level's photos and subfolders go below the new folder: "/out" and "Paris"
    // give "/out/Paris" until LeaveFolder restores "/out".
    if (!dirName.isEmpty())
        m_info.CurrentDir = Join(m_info.CurrentDir, dirName);
    if (m_info.Action == TRenameAction::Rename)
        return true;  // renamed files stay in their own folders
    if (Planning()) {
        m_plan->Entries.push_back({folder, m_info.CurrentDir, true, {}});
        return true;
    }
    // If the policy lets the run go on after a failure, Perform tries to make the folder again for
    // its photos.
    if (const QString error = MakeFolder(m_info.CurrentDir); !error.isEmpty())
        return Failed(Text("CreateDirectoryError", {m_info.CurrentDir}) + QStringLiteral(" : ") + error);
    Note({}, Text("DirectoryCopyOk", {folder, m_info.CurrentDir}), {}, 0, false, false);
    Follow(element, m_info.CurrentDir);
    return true;
}

bool TRenameRun::JournalRemoval(const QString& folder)
{
    if (!m_env.Journal)
        return true;
    // Removing a folder changes its parent's time, so that time is noted first.
    NoteFolderTime(FolderPart(folder));
    TJournalEntry entry{TJournalOp::RemoveFolder, {}, folder, FileFacts::Stat(folder), {}, {}};
    return Journal(entry).isEmpty();  // a folder the journal cannot give back stays
}

void TRenameRun::RemoveEmptiedSources()
{
    // Only folders this run took photos out of, and only when nothing at all is left in them.
    // A folder left with only an emptied subfolder goes once that subfolder has gone.
    for (bool removed = true; removed;) {
        // Another pass follows if something was removed. With "/p/a" visited before "/p/a/b", the
        // first pass finds "/p/a" occupied and removes "b"; the second pass removes "/p/a".
        removed = false;
        for (auto it = m_movedFrom.begin(); it != m_movedFrom.end();) {
            const QString folder = *it;
            const QDir dir(folder);
            // The folder has gone by other means, so there is nothing left to remove or to report.
            if (!dir.exists()) {
                it = m_movedFrom.erase(it);
            } else if (dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) &&
                       JournalRemoval(folder) && QDir().rmdir(folder)) {
                Note({}, Text("DirectoryMoveOk", {folder}), {}, 0, false, false);
                // MakeFolder would otherwise take the removed folder as ready when a later photo
                // is sent there.
                m_readyFolders.remove(folder);
                it = m_movedFrom.erase(it);
                removed = true;
            } else {
                // Kept in the set: photos still to be moved may empty it before a later call.
                ++it;
            }
        }
    }
}

bool TRenameRun::LeaveFolder(TXmlElement& element, int)
{
    // Every level starts from what its parent had: a sibling never inherits a sibling's masks.
    if (element.Name == QLatin1String("Values") && !m_dirStack.isEmpty())
        m_info = m_dirStack.takeLast();
    // Runs at the end of each folder rather than once at the end of the run. A plan has moved
    // nothing, so it removes nothing.
    if (m_info.Action == TRenameAction::Move && !Planning())
        RemoveEmptiedSources();
    return true;
}
