#include "plugins/rename/engine/ConflictResolver.h"

TConflictDecision ResolveConflict(TConflictPolicy policy, TRenameAction action, const TConflict& conflict)
{
    TConflictDecision d;
    d.Problem = conflict.Clash && !conflict.Retried ? TProblem::Clash : TProblem::Exists;
    d.MessageKey = Words(policy).ConflictKey;
    d.Severity = TSeverity::Warning;
    // A second name that is taken too leaves nothing to try.
    if (conflict.Retried) {
        d.Outcome = TConflictOutcome::Stop;
        d.MessageKey = Words(TConflictPolicy::Stop).ConflictKey;
        d.Severity = TSeverity::Error;
        return d;
    }
    switch (policy) {
    case TConflictPolicy::Stop:
        d.Outcome = TConflictOutcome::Stop;
        d.Severity = TSeverity::Error;
        break;
    case TConflictPolicy::ApplyNewFormula:
        d.Outcome = TConflictOutcome::Retry;
        break;
    case TConflictPolicy::Ignore:
        d.Outcome = TConflictOutcome::Skip;
        // A copy points the item at the file already there; a photo that stays keeps its path.
        d.FollowExisting = action == TRenameAction::Copy && !conflict.Clash && conflict.OwnTarget;
        break;
    case TConflictPolicy::Replace:
        // Never a file of this very run, nor the photo by itself: that would lose a photo.
        if (conflict.Clash || (conflict.OwnTarget && conflict.SameFile)) {
            d.Outcome = TConflictOutcome::Skip;
            d.MessageKey = conflict.Clash ? "WarningNotReplaced" : "WarningSameFileNotReplaced";
        } else {
            d.Outcome = TConflictOutcome::Proceed;
        }
        break;
    }
    return d;
}
