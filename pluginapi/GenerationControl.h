#pragma once
// An optional extension of the contract for plug-ins whose Generate writes files: the host's
// headless run overrides the project's run settings for one run, and the dry run asks what a
// run would do without touching the disk. A plug-in offers it through
// IPlugInObject::QueryGenerationControl; the host treats nullptr as "not supported".

#include <QString>
#include <QStringList>
#include <vector>

// Choices of one run that override the project's own (empty = keep the project's choice).
struct TRunOverrides {
    QString TargetFolder;  // where copies and moves go
    QString Action;        // "copy", "rename" or "move"
    QString Policy;        // when a target exists: "stop", "new-mask", "ignore" or "replace"
    QString UpdateProject; // "yes" or "no": whether the project follows a copy run's copies
    // (Initialized, so that a brace list of the four fields above still sets them all.)
    QString FolderMask{};    // the mask whose formula gives each photo's sub-folders under the target
    QString FolderFormula{}; // such a formula itself ("/" between levels); wins over FolderMask
    QString WindowsNames{};  // "yes" or "no": whether new names keep to a Windows disk's rules
    QString Verify{};        // "yes" or "no": copies read back from the disk and compared
    QString SkipIdentical{}; // "yes" or "no": photos whose bytes the target already holds are not copied
    QString SecondTarget = {};  // a copy run's second target folder, written in the same pass
};

// A file that travels with a photo of the plan (its RAW, a sidecar, a motion clip).
struct TPlanCompanion {
    QString Source;
    QString Target;
};

// One file or folder of a planned run.
struct TPlanEntry {
    QString Source;         // the file or folder as the project names it
    QString Target;         // its full path after the run; equal to Source when it keeps its place
    bool IsFolder = false;
    std::vector<TPlanCompanion> Companions;  // the photo's companions, which go where it goes
    bool Made = false;      // a folder the run makes for its photos' sub-folders (Source empty)
    bool Verified = false;  // its copy will be read back from the disk and compared
    QString SecondTarget = {};  // where a copy run's second copy goes (its companions beside it); empty: none
    int Item = 0;           // its Values element in the project text, counted from 1, parent before children
};

// Something the planned run would meet.
struct TPlanProblem {
    QString Code;           // stable identifier: "exists", "clash", "empty-name", "dot-name",
                            // "control", "too-long", "missing-source", "formula", "no-target",
                            // "not-writable", "no-space", "cannot-turn", "hidden-name",
                            // "changed-name", "lost-extension", "folder-name" (a
                            // sub-folder level refused: ".", "..", blanks, no name); and "clock-corrected", no
                            // problem but the record of a camera's photos named by its
                            // corrected clock (Paths: those photos); "already-present" (Paths:
                            // the photo, the file at the target holding its bytes) and
                            // "duplicate" (Paths: the photo, the photo of the run it repeats),
                            // not copied
    QString Text;           // the message shown to the user
    QStringList Paths;      // the files concerned (both photos of a clash)
    bool Stops = false;     // true when the run, with the chosen policy, would stop on it
    int Item = 0;           // the item the run was at when it met it (as TPlanEntry::Item); 0: before the first
};

struct TGenerationPlan {
    std::vector<TPlanEntry> Entries;     // in the order the run would process them
    std::vector<TPlanProblem> Problems;  // in the order the run would meet them
    bool WouldStop() const {
        for (const auto& problem : Problems)
            if (problem.Stops) return true;
        return false;
    }
};

class IGenerationControl {
public:
    virtual ~IGenerationControl() = default;
    // Applies to every following Generate and PlanGeneration until changed again.
    virtual void SetRunOverrides(const TRunOverrides& Overrides) = 0;
    // Computes every new name and folder of a run over ProjectXml through the run's own name
    // code and reports the problems; reads the disk, writes nothing.
    virtual TGenerationPlan PlanGeneration(const QString& ProjectXml) = 0;
    // The project file the next runs belong to (its journal is named after it).
    virtual void SetProjectName(const QString& FileName) = 0;
    // The whole project as it stands before the next run (missing photos included): the run's
    // journal keeps it, so that undo can give the project back.
    virtual void SetProjectText(const QString& ProjectXml) = 0;
    // The journal the last Generate wrote, whatever ended it; empty when it wrote none.
    virtual QString LastJournal() = 0;
    // The folder the next run copies or moves into, overrides applied; empty when none is set.
    virtual QString RunTargetFolder() = 0;
    // The project's clock corrections, as the project file's ClockCorrections element
    // (platform/clock's ClockXml::ToText; empty when there are none), for the names shown
    // between runs: the tree's captions, the value form's sample, the mask wizard's preview.
    // Sent whenever they change and when a project is bound; a run reads its own from the
    // project text it is handed.
    virtual void SetClockCorrections(const QString& ClockXml) = 0;
};
