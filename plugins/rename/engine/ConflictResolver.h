#pragma once
// What the run's policy makes of a target that is taken, decided without touching anything.
// The photo and its companions are one group: whatever stands in the way of one of them stands
// in the way of the group, and the decision is the group's.

#include "plugins/rename/engine/RunReport.h"
#include "plugins/rename/engine/RunSettings.h"

struct TConflict {
    bool Clash = false;      // the target is one this run wrote (or would write)
    bool OwnTarget = false;  // it is the photo's own target, not a companion's
    bool SameFile = false;   // the photo's target is the photo's own file (its name, a hard link)
    bool Retried = false;    // the conflict mask's name is in the way too
};

enum class TConflictOutcome : quint8 {
    Proceed,  // write over the target (Replace)
    Retry,    // name the group again with the conflict mask
    Skip,     // leave the group where it is and go on
    Stop      // end the run
};

struct TConflictDecision {
    TConflictOutcome Outcome = TConflictOutcome::Stop;
    const char* MessageKey = nullptr;  // the line the run writes, with the blocked name
    TSeverity Severity = TSeverity::Error;
    TProblem Problem = TProblem::Exists;  // what the plan calls it
    bool FollowExisting = false;          // a skipped copy's item points at the file already there
};

TConflictDecision ResolveConflict(TConflictPolicy policy, TRenameAction action, const TConflict& conflict);
