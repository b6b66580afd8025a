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

#include "pluginapi/GenerationControl.h"
#include "pluginapi/PlugInInterface.h"
#include "platform/regional/RegionalSettings.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

class TMessageRegistry;
class TPhotoNode;
class TXmlElement;

enum class TRenameAction : quint8 { Copy = 0, Rename = 1, Move = 2 };
enum class TConflictPolicy : quint8 { Stop = 0, ApplyNewFormula = 1, Ignore = 2, Replace = 3 };

// The user's choices for one run.
struct TRunSettings {
    TRenameAction Action = TRenameAction::Copy;
    TConflictPolicy Policy = TConflictPolicy::Stop;
    QString TargetDir;     // where copies and moves go
    QString ConflictMask;  // the mask of ApplyNewFormula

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
};

// The mask choice of an element: its own (F), inherited (D or none) or no mask (N).
QString ResolveFormula(const TXmlElement& element, const QString& inherited, const QString& typeAttr,
                       const QString& formulaAttr, const TMaskFormula& maskFormula);

// The new name of a file (VarPrefix "VAR") or folder ("VARDIR") from Formula; the same code
// serves the run, the plan and the tree captions. Formula errors pass through. CleanedToNothing,
// when given, tells whether the mask gave a name that cleaned to nothing (the own name is kept).
QString NewName(const QString& targetDir, const TXmlElement& element, const QString& formula, int index,
                const QString& varPrefix, const QString& previousName, bool preview, const RegionalSettings& rs,
                bool* cleanedToNothing = nullptr);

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

    // The checks before the walk; false: the run must not start.
    bool Start();
    bool ProcessFile(TXmlElement& element, int index);
    bool EnterFolder(TXmlElement& element, int index);
    bool LeaveFolder(TXmlElement& element, int index);

    const TInfoItem& Info() const { return m_info; }

private:
    struct TDecision;
    TDecision Decide(TXmlElement& element, int index);
    bool CheckName(TDecision& d, QString& name, const QString& folder, const QString& ownName);
    bool Apply(TXmlElement& element, const TDecision& d);
    QString Perform(const TDecision& d, int rotation, QString& done);
    bool Failed(const QString& text);
    void Follow(TXmlElement& element, const QString& path);
    bool TargetExists(const QString& target) const;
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
};
