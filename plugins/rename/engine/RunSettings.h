#pragma once
// The user's choices for a run of the rename plug-in, as one value: what to do with the photos,
// where they go, what to do when a name is taken, and the rest. The project form shows and
// edits it, the plug-in holds it, the run receives it. Every enumeration has one table giving
// each value's words: on the command line, in the stored settings, in the project file, in the
// undo journal, and its messages.

#include "platform/journal/Journal.h"

#include <QString>
#include <QStringList>
#include <optional>

class TMessageTexts;
struct TRunOverrides;

enum class TRenameAction : quint8 { Copy = 0, Rename = 1, Move = 2 };
enum class TConflictPolicy : quint8 { Stop = 0, ApplyNewFormula = 1, Ignore = 2, Replace = 3 };
// Whether the project follows the copies of a copy run.
enum class TUpdateProject : quint8 { Ask = 0, Yes = 1, No = 2 };

struct TActionWords {
    TRenameAction Value;
    const char* CommandLine;   // --action, the plan's overrides
    const char* Stored;        // the stored settings' "Action"
    const char* ProjectValue;  // the project file's radio line ("Copy=True")
    const char* Journal;       // the journal's header
    TJournalOp JournalOp;      // the journal's line of each file
    const char* RootKey;       // the project root's caption
    const char* DoneKey;       // a file done
    const char* FailedKey;     // a file that could not be done
};

struct TPolicyWords {
    TConflictPolicy Value;
    const char* CommandLine;   // --policy
    const char* Stored;        // the stored settings' "ConflictFile"
    const char* ProjectValue;  // the project file's radio line
    const char* ConflictKey;   // what the policy makes of a taken name
};

struct TUpdateWords {
    TUpdateProject Value;
    const char* CommandLine;   // --update-project ("" for the question)
};

const TActionWords& Words(TRenameAction action);
const TPolicyWords& Words(TConflictPolicy policy);
const TUpdateWords& Words(TUpdateProject answer);
// The value a command-line word names (letter case ignored), or none.
std::optional<TRenameAction> ActionOfWord(const QString& word);
std::optional<TConflictPolicy> PolicyOfWord(const QString& word);
std::optional<TUpdateProject> UpdateOfWord(const QString& word);

struct TRunSettings {
    TRenameAction Action = TRenameAction::Copy;
    TConflictPolicy Policy = TConflictPolicy::Stop;
    QString TargetDir;       // where copies and moves go; not part of a project
    QString ConflictMask;    // the mask of ApplyNewFormula, as the project form names it
    bool Companions = true;  // a photo's companion files go with it
    TUpdateProject UpdateProject = TUpdateProject::Ask;
    // The mask whose formula gives each copied or moved photo its sub-folders under the target
    // ("2024/07/12"); empty: none. A project without one reads and writes as it always did.
    QString SubFolderMask;
    // A formula given for one run in place of the mask's; not part of a project.
    QString SubFolderFormula;
    // Every new name keeps to a Windows disk's rules, whatever the target ("Noms compatibles
    // Windows"), for trees to be copied to such a disk later.
    bool WindowsNames = false;
    // What stands for a character or a trailing dot the target refuses (a setting of the
    // plug-in, not of the project).
    QString Replacement = QStringLiteral("_");
    // Each copy (and a move's copy to another file system) is read back from the disk and
    // compared before it takes its name.
    bool Verify = true;
    // A photo whose bytes already stand at its target name, or in a manifest of the target
    // tree, is not copied again; beside the policy, which still rules differing files.
    bool SkipIdentical = false;
    // A copy run writes every file a second time there, under the same path relative to the
    // target folder; not part of a project (as TargetDir). Empty: none.
    QString SecondTargetDir;

    bool operator==(const TRunSettings&) const = default;
    bool ToTarget() const { return Action != TRenameAction::Rename; }
    bool Verifies() const { return Verify && ToTarget(); }
    bool SkipsIdentical() const { return SkipIdentical && ToTarget(); }
    bool CopiesTwice() const { return Action == TRenameAction::Copy && !SecondTargetDir.trimmed().isEmpty(); }

    // The project file's lines of these settings, in their fixed order.
    QStringList ProjectValues() const;
    // Takes the choices Lines make, as the project form's controls would: a radio line
    // "=True" chooses its value (the last one wins), "=False" changes nothing, a missing
    // CmbFormula names no mask, and anything unreadable leaves the choice as it was.
    void ReadProjectValues(const QStringList& lines);

    // The user's last choices, from the stored settings (group "Ren"); Defaults when none
    // were ever stored. A word the table does not know reads as the first value.
    static TRunSettings ReadStored(const TRunSettings& defaults);
    void WriteStored() const;
};

// Choices of one run that override the project's, checked once.
struct TSettingsOverride {
    std::optional<QString> TargetDir;
    std::optional<TRenameAction> Action;
    std::optional<TConflictPolicy> Policy;
    std::optional<TUpdateProject> UpdateProject;
    std::optional<QString> SubFolderMask;
    std::optional<QString> SubFolderFormula;
    std::optional<bool> WindowsNames;
    std::optional<bool> Verify, SkipIdentical;
    std::optional<QString> SecondTargetDir;

    // The contract's words; an unknown word throws EMarrowbyError (with Messages' text).
    static TSettingsOverride FromContract(const TRunOverrides& overrides, const TMessageTexts& messages);
    TRunSettings AppliedTo(TRunSettings settings) const;
};
