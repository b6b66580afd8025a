#pragma once
// The rename run: walks a project's items (files of a folder before its subfolders), gives
// every photo and folder its new name from the mask in force, resolves existing targets by
// the chosen policy and copies, moves or renames the files.
//
// Each file is first decided (source, target, what the policy makes of a conflict) and then
// applied. A plan (the dry run) walks the very same way and decides with the very same code,
// with the disk actions switched off: it only collects what would happen and what would go
// wrong. The element's File attribute follows each file as soon as it has moved, so the
// project can follow the photos whatever ends the run.

#include "plugins/rename/engine/Companions.h"
#include "plugins/rename/formula/VariableSubstitution.h"
#include "pluginapi/GenerationControl.h"
#include "pluginapi/PlugInInterface.h"
#include "platform/regional/RegionalSettings.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TFingerprints;
class TJournalWriter;
class TMessageRegistry;
class TNameLinesAhead;
class TPhotoNode;
class TXmlElement;
struct TFileFacts;
namespace FileActions {
struct TTargetLook;
}
struct TJournalEntry;

enum class TRenameAction : quint8 { Copy = 0, Rename = 1, Move = 2 };
enum class TConflictPolicy : quint8 { Stop = 0, ApplyNewFormula = 1, Ignore = 2, Replace = 3 };

// The user's choices for one run.
struct TRunSettings {
    TRenameAction Action = TRenameAction::Copy;
    TConflictPolicy Policy = TConflictPolicy::Stop;
    QString TargetDir;     // where copies and moves go
    QString ConflictMask;  // the mask of ApplyNewFormula
    bool Companions = true;  // a photo's companion files go with it

    // Takes the overrides' non-empty choices; unknown words throw EMarrowbyError.
    void Override(const TRunOverrides& overrides, const TMessageRegistry& messages);
};

// The state of one run.
struct TInfoItem {
    QString FolderFormula;  // folder mask formula in force at the current level
    QString FileFormula;    // file mask formula in force at the current level
    QString CurrentDir;     // target folder of the current level, no trailing "/"
    TRenameAction Action = TRenameAction::Copy;
    TConflictPolicy ConflictPolicy = TConflictPolicy::Stop;
    QString ConflictFormula;
};

// The formula of a mask by its name; empty for no such mask.
using TMaskFormula = std::function<QString(const QString& maskName)>;

// Where a run's lines and error boxes go.
class IRunOutput {
public:
    virtual ~IRunOutput() = default;
    virtual void Report(const QString& text, quint8 kind) = 0;  // 0 information, 1 warning, 2 error
    virtual void ErrorBox(const QString& text) = 0;
};

struct TRunEnvironment {
    TMaskFormula MaskFormula;
    const TMessageRegistry* Messages = nullptr;
    RegionalSettings Regional;
    TCopyFileCallback CopyCallback;  // the host's rotating copy; may be empty
    IRunOutput* Output = nullptr;
    TJournalWriter* Journal = nullptr;  // the undo journal of a run; none: nothing is journaled
    // Told the count of file operations begun, once each is journaled and before it is done.
    std::function<void(int begun)> OperationBegun;
};

// The mask choice of an element: its own (F), inherited (D or none) or no mask (N).
QString ResolveFormula(const TXmlElement& element, const QString& inherited, const QString& typeAttr,
                       const QString& formulaAttr, const TMaskFormula& maskFormula);

// The new name of a file (VarPrefix "VAR") or folder ("VARDIR") from Formula; the same code
// serves the run, the plan and the tree captions. Formula errors pass through. CleanedToNothing,
// when given, tells whether the mask gave a name that cleaned to nothing (the own name is kept).
QString NewName(const QString& targetDir, const TXmlElement& element, const QString& formula, int index,
                const QString& varPrefix, const QString& previousName, bool preview, const RegionalSettings& rs,
                bool* cleanedToNothing = nullptr, const TSourceLinesFn& sourceLines = {});

// Why Name cannot be given to a file in Folder: "" when it can, else "empty-name",
// "dot-name" ("." or ".."), "control" (a control character or "/") or "too-long".
QString NameProblem(const QString& name, const QString& folder);
QString NameProblem(const QString& name, qint64 nameMax);

// The tree's live preview: "name -> new" for a node with a mask, the parser's message in
// place of the new name when the mask does not parse; just the name without a mask.
QString NodeCaption(const QString& values, const TPhotoNode& node, const TMaskFormula& maskFormula,
                    const RegionalSettings& rs);

class TRenameRun {
public:
    // Plan is nullptr for a real run; otherwise nothing is written and Plan is filled.
    TRenameRun(const TRunSettings& settings, TRunEnvironment environment, TGenerationPlan* plan = nullptr);
    ~TRenameRun();

    // The checks before the walk; false: the run must not start. Items are the project's: a
    // photo of the project is never taken for another photo's companion.
    bool Start(const TXmlElement& items);
    bool ProcessFile(TXmlElement& element, int index);
    bool EnterFolder(TXmlElement& element, int index);
    bool LeaveFolder(TXmlElement& element, int index);

    const TInfoItem& Info() const { return m_info; }

private:
    struct TCompanion;
    struct TDecision;
    TDecision Decide(TXmlElement& element, int index);
    bool CheckName(TDecision& d, QString& name, const QString& folder, const QString& ownName);
    bool Apply(TXmlElement& element, const TDecision& d);
    QString Perform(const TDecision& d, int rotation, const QString& kept, QString& done);
    // Copies, moves or renames one file as the run's action says.
    QString Transfer(const QString& source, const QString& target, bool replace, bool same);
    // Whether something stands at Target and whether it is Source itself.
    FileActions::TTargetLook LookAt(const QString& source, const TFileFacts& sourceFacts, const QString& target) const;
    // The companions of a photo, with their targets for the photo's new name.
    std::vector<TCompanion> CompanionsOf(const QString& source, const QString& targetDir, const QString& newName);
    bool CompanionsApplied(const TDecision& d);
    void Report(const QString& source, const QString& name, bool same);
    // Journaling: each answers an empty text, or the reason the journal could not be written.
    QString Journal(TJournalEntry& entry);
    QString JournalOperation(const QString& source, const TFileFacts& sourceFacts, const QString& target, bool replace,
                             const QString& kept, QString* replaced);
    void NoteFolderTime(const QString& folder);
    QString MakeFolder(const QString& folder);
    bool JournalFailed(const QString& reason);
    bool JournalRemoval(const QString& folder);
    bool Failed(const QString& text);
    void Follow(TXmlElement& element, const QString& path);
    // Something stands at Target: OnDisk says whether on the disk; a plan adds its own targets.
    bool TargetExists(const QString& target, bool onDisk) const;
    void RemoveEmptiedSources();

    // One line of the run, or one problem of the plan.
    void Note(const QString& code, const QString& text, const QStringList& paths, quint8 kind, bool stops, bool box);
    QString Text(const char* key, const QStringList& args = {}) const;
    bool Planning() const { return m_plan != nullptr; }

    TInfoItem m_info;
    TRunSettings m_settings;
    TRunEnvironment m_env;
    TGenerationPlan* m_plan;
    QList<TInfoItem> m_dirStack;            // the state of the enclosing levels
    QHash<QString, QString> m_written;      // targets this run wrote (or would write) -> their source
    QSet<QString> m_movedFrom;              // source folders that moves took photos out of
    QHash<QString, qint64> m_nameMax;       // the longest name each target folder accepts
    QSet<QString> m_projectPhotos;          // every photo of the project (never a companion)
    QHash<QString, TCompanionIndex> m_companions;  // each source folder's, listed once
    QSet<QString> m_claimed;                // companions already gone with their photo
    QSet<QString> m_timedFolders;           // folders whose time the journal holds
    QSet<QString> m_madeFolders;            // folders this run made
    QSet<QString> m_readyFolders;           // target folders known to stand, looked at once per run
    int m_begun = 0;                        // file operations begun
    std::unique_ptr<TFingerprints> m_fingerprints;  // what the journal records of each file
    std::unique_ptr<TNameLinesAhead> m_namesAhead;  // the disk's part of the names to come
};
