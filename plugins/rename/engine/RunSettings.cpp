/*
 * Translates a run's settings between their typed form and the words used by the project file, the
 * stored settings and the command line. One table per enumeration holds those words, and both
 * reading and writing go through it. Settings start from defaults or stored values, take the
 * project's lines through ReadProjectValues, and can then be changed for one run by a
 * TSettingsOverride, whose words FromContract checks before AppliedTo uses them.
 */
#include "plugins/rename/engine/RunSettings.h"
#include "platform/errors/Errors.h"
#include "platform/messages/MessageTexts.h"
#include "platform/settings/StoredSettings.h"
#include "platform/values/ValuesList.h"
#include "pluginapi/GenerationControl.h"

#include <iterator>

namespace {

// Words indexes this table by the enumeration's number, so the rows must stay in the order of
// TRenameAction: Move is 2 and must be the third row.
const TActionWords ActionTable[] = {
    {TRenameAction::Copy, "copy", "Copy", "Copy", "copy", TJournalOp::Copy, "RootNameCopy", "FileCopyOk", "FileCopyError"},
    {TRenameAction::Rename, "rename", "Rename", "Rename", "rename", TJournalOp::Rename, "RootNameRename", "FileRenameOk",
     "FileRenameError"},
    {TRenameAction::Move, "move", "Move", "Move", "move", TJournalOp::Move, "RootNameMove", "FileMoveOk", "FileMoveError"},
};

// Rows follow the order of TConflictPolicy for the same reason. The words of one row may differ by
// column: Ignore is "ignore" on the command line, "Ignore" when stored and "IgnoreAndContinue" in
// a project.
const TPolicyWords PolicyTable[] = {
    {TConflictPolicy::Stop, "stop", "Stop", "Stop", "ErrorFilesExistsStop"},
    {TConflictPolicy::ApplyNewFormula, "new-mask", "ApplyNewFormula", "ApplyNewFormula", "WarningFilesExistsNewFormula"},
    {TConflictPolicy::Ignore, "ignore", "Ignore", "IgnoreAndContinue", "WarningFilesExistsIgnored"},
    {TConflictPolicy::Replace, "replace", "Replace", "Replace", "WarningFilesExistsReplace"},
};

// Ask has an empty word, which Find never matches, so no word selects it; it stands when no answer
// is given.
const TUpdateWords UpdateTable[] = {
    {TUpdateProject::Ask, ""},
    {TUpdateProject::Yes, "yes"},
    {TUpdateProject::No, "no"},
};

// The project file's lines beside the radio lines.
const QString MaskValue = QStringLiteral("CmbFormula");
const QString CompanionsValue = QStringLiteral("Companions");
const QString SubFolderValue = QStringLiteral("SubFolderMask");
const QString WindowsNamesValue = QStringLiteral("WindowsNames");
const QString VerifyValue = QStringLiteral("VerifyCopies");
const QString SkipIdenticalValue = QStringLiteral("SkipIdentical");

// A yes/no word of the contract; an unknown one throws with Key's text.
std::optional<bool> YesNo(const QString& word, const char* key, const TMessageTexts& messages)
{
    // An empty word means no choice was made, which is kept apart from an explicit no.
    if (word.isEmpty())
        return std::nullopt;
    if (word.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
        return false;
    throw EMarrowbyError(messages.Format(QLatin1String(key), {word}));
}

// Searches one column of a table, named by a member pointer, and gives the Value of the first row
// that matches. The same search thus serves the command-line words and the stored words, each with
// its own rule on letter case.
template <typename Table, typename Column>
auto Find(const Table& table, Column column, const QString& word, Qt::CaseSensitivity cs)
    -> std::optional<decltype(std::begin(table)->Value)>
{
    for (const auto& row : table)
        if (!word.isEmpty() && word.compare(QLatin1String(row.*column), cs) == 0)
            return row.Value;
    return std::nullopt;
}

QString TrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The value of a Boolean line as the form's controls read it: only "True" and "False".
std::optional<bool> ReadTrueFalse(const QStringList& lines, const QString& name)
{
    // Anything else, such as "1", "yes" or a blank, gives no value, so callers can leave the
    // setting as it was.
    const QString text = ValuesList::Value(lines, name).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// The radio lines of a table: the last one set to true chooses.
template <typename Table, typename Value>
void ReadRadios(const Table& table, const QStringList& lines, Value& value)
{
    // The comparison with true is needed: a plain test of the optional would also accept a line
    // set to False. Rows are visited in table order, so with both Copy=True and Move=True the
    // result is Move, wherever the lines stand in the project. With no line set to True, the value
    // is left unchanged.
    for (const auto& row : table)
        if (ReadTrueFalse(lines, QLatin1String(row.ProjectValue)) == true)
            value = row.Value;
}

} // namespace

// A direct index without a range check: the value must be one of the enumeration's own.
const TActionWords& Words(TRenameAction action) { return ActionTable[int(action)]; }
const TPolicyWords& Words(TConflictPolicy policy) { return PolicyTable[int(policy)]; }
const TUpdateWords& Words(TUpdateProject answer) { return UpdateTable[int(answer)]; }

std::optional<TRenameAction> ActionOfWord(const QString& word)
{
    // Letter case is ignored, so "MOVE" gives Move; an unknown or empty word gives no value.
    return Find(ActionTable, &TActionWords::CommandLine, word, Qt::CaseInsensitive);
}
std::optional<TConflictPolicy> PolicyOfWord(const QString& word)
{
    return Find(PolicyTable, &TPolicyWords::CommandLine, word, Qt::CaseInsensitive);
}
std::optional<TUpdateProject> UpdateOfWord(const QString& word)
{
    return Find(UpdateTable, &TUpdateWords::CommandLine, word, Qt::CaseInsensitive);
}

QStringList TRunSettings::ProjectValues() const
{
    QStringList lines;
    // Writes one line per row, so exactly one of the group is True: for Move, the lines are
    // Copy=False, Rename=False and Move=True.
    for (const TActionWords& row : ActionTable)
        lines << QLatin1String(row.ProjectValue) + QLatin1Char('=') + TrueFalse(row.Value == Action);
    for (const TPolicyWords& row : PolicyTable)
        lines << QLatin1String(row.ProjectValue) + QLatin1Char('=') + TrueFalse(row.Value == Policy);
    lines << MaskValue + QLatin1Char('=') + ConflictMask.trimmed();
    lines << CompanionsValue + QLatin1Char('=') + TrueFalse(Companions);
    // Only a chosen mask adds its line: a project without sub-folders is written as before.
    if (!SubFolderMask.trimmed().isEmpty())
        lines << SubFolderValue + QLatin1Char('=') + SubFolderMask.trimmed();
    // Only when chosen, so a project without the choice is written as before.
    if (WindowsNames)
        lines << WindowsNamesValue + QLatin1Char('=') + TrueFalse(WindowsNames);
    // Each only when it differs from its default, so a project that never chose is written as before.
    if (!Verify)
        lines << VerifyValue + QLatin1Char('=') + TrueFalse(Verify);
    if (SkipIdentical)
        lines << SkipIdenticalValue + QLatin1Char('=') + TrueFalse(SkipIdentical);
    return lines;
}

// Masks are assigned in every case, so an earlier mask does not survive, while radio and Boolean
// settings change only on a readable line. ProjectValues leaves out some lines at their default,
// so start from default settings to get back exactly what it wrote.
void TRunSettings::ReadProjectValues(const QStringList& lines)
{
    ReadRadios(ActionTable, lines, Action);
    ReadRadios(PolicyTable, lines, Policy);
    ConflictMask = ValuesList::Value(lines, MaskValue).trimmed();
    if (const std::optional<bool> companions = ReadTrueFalse(lines, CompanionsValue))
        Companions = *companions;
    SubFolderMask = ValuesList::Value(lines, SubFolderValue).trimmed();
    if (const std::optional<bool> windowsNames = ReadTrueFalse(lines, WindowsNamesValue))
        WindowsNames = *windowsNames;
    // Projects saved before these lines keep the defaults.
    if (const std::optional<bool> verify = ReadTrueFalse(lines, VerifyValue))
        Verify = *verify;
    if (const std::optional<bool> skip = ReadTrueFalse(lines, SkipIdenticalValue))
        SkipIdentical = *skip;
}

TRunSettings TRunSettings::ReadStored(const TRunSettings& defaults)
{
    const QSettings settings;
    // The defaults are returned whole only when the group does not exist; once it does, the
    // settings below are read one by one.
    if (!settings.childGroups().contains(RenameSettings::Group))
        return defaults;
    // Starting from the defaults matters for what is not stored: Companions, UpdateProject and the
    // sub-folder mask and formula keep the caller's values.
    TRunSettings stored = defaults;
    stored.TargetDir = RenameSettings::CopyDirectory.Read(settings);
    // Stored words must match in letter case too: "move" is not "Move" and reads as Copy. The
    // fallback is a fixed value, not the action in the defaults.
    stored.Action = Find(ActionTable, &TActionWords::Stored, RenameSettings::Action.Read(settings), Qt::CaseSensitive)
                        .value_or(TRenameAction::Copy);
    stored.Policy = Find(PolicyTable, &TPolicyWords::Stored, RenameSettings::ConflictFile.Read(settings), Qt::CaseSensitive)
                        .value_or(TConflictPolicy::Stop);
    stored.ConflictMask = RenameSettings::ConflictFormula.Read(settings);
    stored.WindowsNames = RenameSettings::WindowsNames.Read(settings);
    stored.Replacement = RenameSettings::NameReplacement.Read(settings);
    stored.Verify = RenameSettings::VerifyCopies.Read(settings);
    stored.SkipIdentical = RenameSettings::SkipIdentical.Read(settings);
    stored.SecondTargetDir = RenameSettings::SecondDirectory.Read(settings);
    return stored;
}

// Writes the same settings that ReadStored reads, with the action and policy as words from the
// Stored column. A setting added to one of the two methods must be added to the other.
void TRunSettings::WriteStored() const
{
    QSettings settings;
    RenameSettings::CopyDirectory.Write(settings, TargetDir);
    RenameSettings::Action.Write(settings, QLatin1String(Words(Action).Stored));
    RenameSettings::ConflictFile.Write(settings, QLatin1String(Words(Policy).Stored));
    RenameSettings::ConflictFormula.Write(settings, ConflictMask);
    RenameSettings::WindowsNames.Write(settings, WindowsNames);
    RenameSettings::NameReplacement.Write(settings, Replacement);
    RenameSettings::VerifyCopies.Write(settings, Verify);
    RenameSettings::SkipIdentical.Write(settings, SkipIdentical);
    RenameSettings::SecondDirectory.Write(settings, SecondTargetDir);
}

// An empty field leaves its optional unset, so the project's choice stands; an override therefore
// cannot empty a folder or a mask. The first unknown word throws, and no partly filled result
// reaches the caller.
TSettingsOverride TSettingsOverride::FromContract(const TRunOverrides& overrides, const TMessageTexts& messages)
{
    TSettingsOverride result;
    if (!overrides.TargetFolder.isEmpty())
        result.TargetDir = overrides.TargetFolder;
    if (!overrides.Action.isEmpty()) {
        // The lookup's empty result would mean "no override" later on, so an unknown word has to
        // be refused here or it would be silently ignored.
        result.Action = ActionOfWord(overrides.Action);
        if (!result.Action)
            throw EMarrowbyError(messages.Format(QStringLiteral("ErrorUnknownAction"), {overrides.Action}));
    }
    if (!overrides.Policy.isEmpty()) {
        result.Policy = PolicyOfWord(overrides.Policy);
        if (!result.Policy)
            throw EMarrowbyError(messages.Format(QStringLiteral("ErrorUnknownPolicy"), {overrides.Policy}));
    }
    if (!overrides.UpdateProject.isEmpty()) {
        result.UpdateProject = UpdateOfWord(overrides.UpdateProject);
        if (!result.UpdateProject)
            throw EMarrowbyError(messages.Format(QStringLiteral("ErrorUnknownUpdateProject"), {overrides.UpdateProject}));
    }
    // The mask's name is checked by the plug-in, which holds the masks.
    if (!overrides.FolderMask.isEmpty())
        result.SubFolderMask = overrides.FolderMask;
    if (!overrides.FolderFormula.isEmpty())
        result.SubFolderFormula = overrides.FolderFormula;
    // Each of these three has three outcomes: yes, no, or no override when the word is empty. An
    // explicit no can thus switch off what the project switched on.
    result.WindowsNames = YesNo(overrides.WindowsNames, "ErrorUnknownUpdateProject", messages);
    result.Verify = YesNo(overrides.Verify, "ErrorUnknownUpdateProject", messages);
    result.SkipIdentical = YesNo(overrides.SkipIdentical, "ErrorUnknownUpdateProject", messages);
    if (!overrides.SecondTarget.isEmpty())
        result.SecondTargetDir = overrides.SecondTarget;
    return result;
}

// Works on its own copy of the settings, so the caller's project settings are not changed by one
// run's choices.
TRunSettings TSettingsOverride::AppliedTo(TRunSettings settings) const
{
    if (TargetDir)
        settings.TargetDir = *TargetDir;
    if (Action)
        settings.Action = *Action;
    if (Policy)
        settings.Policy = *Policy;
    if (UpdateProject)
        settings.UpdateProject = *UpdateProject;
    // A formula takes the place of the mask's, so one left in the settings would defeat the newly
    // chosen mask; it is cleared with the change.
    if (SubFolderMask) {
        settings.SubFolderMask = *SubFolderMask;
        settings.SubFolderFormula.clear();
    }
    // Must come after the mask, which clears the formula: when an override gives both, both end up
    // set.
    if (SubFolderFormula)
        settings.SubFolderFormula = *SubFolderFormula;
    if (WindowsNames)
        settings.WindowsNames = *WindowsNames;
    if (Verify)
        settings.Verify = *Verify;
    if (SkipIdentical)
        settings.SkipIdentical = *SkipIdentical;
    if (SecondTargetDir)
        settings.SecondTargetDir = *SecondTargetDir;
    return settings;
}
