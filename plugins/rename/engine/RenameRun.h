#pragma once
// The rename run: walks a project's items (files of a folder before its subfolders), gives
// every photo and folder its new name from the mask in force, resolves taken targets by the
// chosen policy and copies, moves or renames the files, each with its companions.
//
// Each file is first decided (source, target, what the policy makes of a conflict) and then
// applied. A plan (the dry run) walks the very same way and decides with the very same code,
// with the disk actions switched off: it only collects what would happen and what would go
// wrong. The element's File attribute follows each file as soon as it has moved, so the
// project can follow the photos whatever ends the run.

#include "plugins/rename/engine/CardCheck.h"
#include "plugins/rename/engine/ClockNotes.h"
#include "plugins/rename/engine/FileMover.h"
#include "plugins/rename/engine/IdenticalFiles.h"
#include "plugins/rename/engine/MaskChoice.h"
#include "plugins/rename/engine/RunJournal.h"
#include "plugins/rename/engine/RunManifest.h"
#include "plugins/rename/engine/RunReport.h"
#include "plugins/rename/engine/RunSettings.h"
#include "plugins/rename/engine/SubFolders.h"
#include "plugins/rename/engine/TargetFolders.h"
#include "plugins/rename/engine/WrittenTargets.h"
#include "plugins/rename/formula/VariableSubstitution.h"
#include "pluginapi/GenerationControl.h"
#include "pluginapi/PlugInInterface.h"
#include "platform/journal/FileFacts.h"
#include "platform/media/MediaKinds.h"
#include "platform/media/MediaPairs.h"
#include "platform/messages/MessageTexts.h"
#include "platform/regional/RegionalSettings.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IWalkControl;
class TJournalWriter;
class TRunLocks;
class TNameLinesAhead;
class TXmlElement;

// What a run works with besides its settings, taken when it starts.
struct TRunEnvironment {
    TMaskFormula MaskFormula;
    TMessageTexts Messages;
    RegionalSettings Regional;
    TCopyFileCallback CopyCallback;  // the host's rotating copy; may be empty
    IRunOutput* Output = nullptr;
    TClockCorrections Clock;  // the project's clock corrections, applied to the photos' dates
    TJournalWriter* Journal = nullptr;  // the undo journal of a run; none: nothing is journaled
    // Told the count of file operations begun, once each is journaled and before it is done.
    std::function<void(int begun)> OperationBegun;
    TBeforeReadBack BeforeReadBack;  // tests: a copy spoilt before it is read back
    TRemovableVolumeOf RemovableVolume = RemovableVolumeOf;  // which photos are on a card
    QDateTime Started = QDateTime::currentDateTime();  // names the run's manifest
};

// What a run did: file operations done and failed, and items that follow a file already at
// their target (a copy the ignore policy skipped).
struct TRunTally {
    int Done = 0;
    int Failed = 0;
    int Followed = 0;
    // Nothing for the project to follow: no file was done and no item follows another file.
    bool NothingToFollow() const { return Done == 0 && Followed == 0; }
};

class TRenameRun {
public:
    // Plan is nullptr for a real run; otherwise nothing is written and Plan is filled.
    TRenameRun(const TRunSettings& settings, TRunEnvironment environment, TGenerationPlan* plan = nullptr);
    ~TRenameRun();

    // The checks before the walk; false: the run must not start. Items are the project's: a
    // photo of the project is never taken for another photo's companion.
    bool Start(const TXmlElement& items);
    // True when Start stopped because another run holds the project or a target folder.
    bool HeldElsewhere() const { return m_heldElsewhere; }
    bool ProcessFile(TXmlElement& element, int index);
    bool EnterFolder(TXmlElement& element, int index);
    bool LeaveFolder(TXmlElement& element, int index);
    const TRunTally& Tally() const { return m_tally; }
    // One line per corrected camera: by how much, and the photos it named so.
    // After the last item: the emptied folders not yet removed go, the corrections are said.
    void Finish();
    void ReportClockCorrections();
    // What an ingest leaves to know: photos found already there, and for each card whether
    // it may be formatted.
    void ReportIngest();

private:
    struct TCompanion {
        QString Source, Target;
        TFileFacts SourceFacts;          // the companion's status when decided, for the journal
        FileActions::TTargetLook Look;   // what stood at the target then
    };
    struct TDecision {
        TMove Move;                          // Source, Target, TargetDir, Replace, Same
        QString Name;
        std::vector<TCompanion> Companions;  // go where the photo goes, or stay with it
        QString FollowTo;      // where the element points when the file is not processed
        bool Proceed = true;   // carry out the action
        bool Answer = true;    // false: the run stops
        bool TargetTaken = false;  // something stands at the target on the disk
        bool SameFile = false;     // the target leads to the photo's own file (under any name)
        int Rotation = -1;         // the photo's rotation code; -1: none
        TFileFacts SourceFacts;    // the source's status when decided, for the journal
    };
    // The masks in force at one level of the walk.
    struct TLevel {
        TMaskInForce FolderMask, FileMask;  // what the level passes on to what it holds
        QString CurrentDir;  // target folder of the level, no trailing "/"
    };

    // The item the walk is at: a plan names it in what it finds.
    void Reach(const TXmlElement& element);
    // The disk's lines of the photos one at a time, for the names and the sub-folders alike.
    struct TPhotoLines {
        QString Photo;
        QSet<QString> Operands;
        QStringList Lines;
    };

    TDecision Decide(TXmlElement& element, int index);
    bool NameFile(TDecision& d, TXmlElement& element, int index, const TMaskInForce& mask, const QString& previous);
    // The lines of Photo for Operands, clock corrections applied; Ahead: from the lines read
    // ahead. A photo's second ask (its sub-folders, then its name) takes them from the first.
    QStringList LinesOf(const QString& photo, const QSet<QString>& operands, bool ahead);
    bool CheckName(const QString& source, QString& name, const QString& folder, const QString& ownName, bool* stop);
    // The sub-folder formula of the run (copies and moves only): its mask's, or the one given
    // for the run; false when it is none to be had (noted, the run stops).
    bool StartSubFolders();
    // Puts the photo in its sub-folders under its folder's target. False: it goes nowhere,
    // either staying where it is (D.Answer) or stopping the run.
    bool PlaceInSubFolders(TDecision& d, const TXmlElement& element, int index, const TMaskInForce& fileMask);
    // A plan lists each folder the sub-folders make, once, outermost first.
    void ListNewFolders(const QString& folder);
    // Name kept to the rules of the file system it goes to (its refused characters, trailing
    // dots and device names replaced), said as a warning when it changed. The run gives the
    // name its plan listed.
    void FitToTarget(const QString& source, QString& name, const QString& folder);
    // What a plan says of a mask's name that the run gives as it is: characters the cleaning
    // dropped, a file's extension lost.
    void NoteChanges(const QString& source, const TNameNotes& notes, const QString& name, bool file);
    // Whether the group can be written where it goes: the folder takes new files and the file
    // system has room for it. Neither is a matter of the policy: the run stops.
    bool TargetTakes(const TDecision& d);
    bool FolderWritable(const QString& folder);
    // A photo the host cannot turn: with the ignore policy it stays where it is and the run goes
    // on (true), else the run stops.
    bool TurnRefused(const QString& source, const QString& reason);
    // The member of the group in the way, if any.
    bool InTheWay(const TDecision& d, QString* blockedSource, QString* blockedTarget) const;
    bool Resolve(TDecision& d, TXmlElement& element, int index);
    bool Apply(TXmlElement& element, const TDecision& d);
    bool ApplyCompanions(const TDecision& d);
    std::vector<TCompanion> CompanionsOf(const QString& source, const QString& targetDir, const QString& newName);
    void ReportDone(const QString& source, const QString& name, bool same);
    // The manifest, the search for photos already there and the card check, as the settings ask.
    void StartIngest(const QStringList& photos);
    // Whether the photo's file will be read back once written: a copy, a move to another file
    // system; not the host's turned copy, whose bytes differ from the source's by design.
    bool Verified(const TDecision& d) const;
    // The photo's bytes are already at the target (or at another photo's): it is not copied.
    bool AlreadyPresent(TDecision& d);
    // Source arrived at Target (Photo: the photo of its group): listed in the manifest, known
    // for the photos after it, and safe on its card when read back.
    void Arrived(const QString& source, const QString& target, const TTransferred& transferred);
    // The second copy of Source, just copied to Target, in the second target folder (Photo:
    // the photo of its group). A failure there is that target's: the run goes on unless the
    // policy is stop.
    // Target, just arrived, in Manifest; a manifest that cannot be written is said and dropped.
    void List(std::unique_ptr<TRunManifest>& manifest, const QString& target, const TTransferred& transferred);
    QString SecondTargetOf(const QString& target) const;
    bool CopyAgain(const QString& source, const TFileFacts& facts, const QString& target, const QString& photo);
    // The failure text of a transfer; a copy that read back otherwise says so.
    QString TransferFailure(const QString& source, const QString& target, const QString& error,
                            const TTransferred& transferred) const;
    // The element's rotation code as the host's turned copy is asked for it: -1 (none) for the
    // files never rewritten, whose code the run notes once for each of their kinds.
    int RotationOf(const TXmlElement& element, const QString& source);
    // The folder's name at the target: none when its mask fails (noted). Stop: the name is no
    // name and the policy stops.
    std::optional<QString> FolderName(TXmlElement& element, int index, bool* stop);
    // A file operation that failed: the run goes on with the ignore policy only.
    bool Failed(const QString& text);
    bool JournalFailed(const QString& reason);
    // Holds the project and the folders the run writes into, and removes what killed runs left
    // there; false when another run holds one (noted).
    bool TakeLocks();
    void OperationBegun();
    // Something stands at Target: OnDisk says whether on the disk; a plan adds its own targets.
    bool TargetExists(const QString& target, bool onDisk) const;
    void RemoveEmptiedSources(bool all);
    QString Text(const char* key, const QStringList& args = {}) const { return m_report.Text(key, args); }
    bool Planning() const { return m_plan != nullptr; }

    TRunSettings m_settings;
    TRunEnvironment m_env;
    TGenerationPlan* m_plan;
    TRunReport m_report;
    TLevel m_level;
    QString m_conflictFormula;
    QList<TLevel> m_levels;                 // the enclosing levels
    TWrittenTargets m_written;              // targets this run wrote (or would write) -> their source
    QSet<QString> m_movedFrom;              // source folders that moves took photos out of
    QSet<QString> m_toLookAt;               // those of them to look at when the next folder is left
    QHash<QString, int> m_photosLeft;       // a move's source folders -> the project's photos not moved out yet
    QSet<QString> m_projectPhotos;          // every photo of the project (never a companion)
    QHash<QString, TFolderPairs> m_companions;  // each source folder's, listed once
    QSet<QString> m_claimed;                // companions already gone with their photo
    QSet<QString> m_refused;                // folders found not writable
    QSet<quint64> m_full;                   // file systems found too full
    unsigned m_unturnedKinds = 0;           // bits of the TNeverRewritten kinds noted as not turned
    int m_begun = 0;                        // file operations begun
    TRunTally m_tally;
    TClockNotes m_clockNotes;
    std::unique_ptr<TRunJournal> m_journal;
    std::unique_ptr<TTargetFolders> m_targets;
    std::unique_ptr<TFileMover> m_mover;
    std::unique_ptr<TNameLinesAhead> m_namesAhead;  // the disk's part of the names to come
    std::unique_ptr<TRunLocks> m_locks;
    std::unique_ptr<TRunManifest> m_manifest;    // a copy or move run's, in its target folder
    std::unique_ptr<TIdenticalFiles> m_identical; // with SkipIdentical
    std::unique_ptr<TCardCheck> m_card;          // a verified run's photos on removable volumes
    struct TSecondTarget {
        QString Root;       // the second target folder
        QString FirstRoot;  // the target folder its paths follow
        std::unique_ptr<TFileMover> Mover;
        std::unique_ptr<TRunManifest> Manifest;
    };
    std::optional<TSecondTarget> m_second;       // a copy run's backup target
    int m_present = 0;                           // photos not copied as already present
    bool m_heldElsewhere = false;
    TSubFolderFormula m_subFolders;         // each photo's sub-folders; empty: none
    QSet<QString> m_wideOperands;           // the operands of the sub-folders and of the photo's mask
    QHash<QString, QSet<QString>> m_operandsOf;  // each file mask's operands
    TPhotoLines m_photoLines;               // the last photo's lines
    QHash<QString, int> m_inFolder;         // photos decided so far for each sub-folder: their CP_DIR
    QSet<QString> m_listedFolders;          // folders the plan lists as made
};

// A whole run (or, with Plan, its plan) over a project text: the items numbered, then walked
// under Control. Items receives the project's Items text following the files, whatever ends
// the run (the run's numbering left out), or nothing when there is nothing to follow. A run
// whose every file operation failed ends with an EMarrowbyError. JournalFolder empty: no
// journal.
struct TRunJob {
    TRunSettings Settings;
    TRunEnvironment Environment;
    QString JournalFolder;
    QString ProjectName;
    QString ProjectText;  // the whole project before the run, for its journal
    QString* JournalPath = nullptr;  // receives the journal's path (empty: none written), whatever ends the run
    std::function<void(const TJournalEntry&)> JournalLine;  // told each journal line once written
    // The run's plan is made first, once its locks are held, and a problem the run would stop
    // on stops it before its first file (the plug-in asks so under the stop policy).
    bool PlanFirst = false;
};
void RunProject(const QString& projectXml, TRunJob job, IWalkControl& control, TGenerationPlan* plan, QString* items);

