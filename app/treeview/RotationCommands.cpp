/*
 * Applies a rotation code to the photos under a selection and works out how the five rotation
 * commands look for it. Both tasks go through WalkSubtree, whose visitor can end the walk early.
 * RotationStates follows the five commands in one pass, each dropping out at its first mismatch,
 * and RotationState picks one result from it. The file name reported as refused can be given to
 * RotationRefusedHint for the text to show.
 */
#include "app/treeview/RotationCommands.h"
#include "app/i18n/MainMessages.h"
#include "app/project/Project.h"
#include "platform/media/MediaKinds.h"

#include <vector>

namespace {

// Visits Node and everything below it in tree order until Visit answers false; answers false
// when it was stopped.
template <class TVisit>
bool WalkSubtree(TPhotoNode* node, TVisit&& visit)
{
    std::vector<TPhotoNode*> pending{node};  // no recursion: a tree may be deep
    while (!pending.empty()) {
        TPhotoNode* n = pending.back();
        pending.pop_back();
        if (!visit(n))
            return false;
        // Pushed last to first, so the first child is popped next: for children A and B the visit
        // goes to A, what lies below A, then B.
        for (int i = n->ChildCount() - 1; i >= 0; --i)
            pending.push_back(n->Child(i));
    }
    return true;
}

} // namespace

void SetRotation(TPhotoTree& tree, const QList<TPhotoNode*>& selected, quint8 code)
{
    std::vector<TPhotoNode*> changed;
    for (TPhotoNode* node : selected)
        WalkSubtree(node, [code, &changed](TPhotoNode* n) {
            // The comparison lists a photo once even when it is selected along with its folder:
            // the second visit finds the code already set.
            if (!n->Data.IsFolder && n->Data.Rotate != code) {
                n->Data.Rotate = code;
                changed.push_back(n);
            }
            return true;
        });
    tree.NotifyChanged(changed);
}

std::array<TRotationCommandState, 5> RotationStates(const QList<TPhotoNode*>& selected, const TPhotoNode* focused,
                                                    ITesseraPlugIn* plugin, QString* refused)
{
    if (refused)
        refused->clear();
    std::array<TRotationCommandState, 5> states{};
    if (!plugin)
        return states;
    // walking[c] stays true while the nodes visited so far match command c; once it is false,
    // later nodes change neither its check nor its enabled state.
    std::array<bool, 5> walking{};
    for (size_t c = 0; c < states.size(); ++c) {
        states[c] = {true, !selected.isEmpty()};
        walking[c] = !selected.isEmpty();
    }
    auto anyWalking = [&] { return walking[0] || walking[1] || walking[2] || walking[3] || walking[4]; };
    for (TPhotoNode* node : selected) {
        const bool going = WalkSubtree(node, [&](TPhotoNode* n) {
            if (n->Data.IsFolder) {
                // A folder matches through its photos; an empty one unless it has the focus.
                if (n->HasChildren() || n != focused)
                    return true;
                // The focused empty folder matches no command: those still walking lose their
                // check, Enabled stays as it was, and false ends the whole walk.
                for (size_t c = 0; c < states.size(); ++c)
                    if (walking[c])
                        states[c].Checked = walking[c] = false;
                return false;
            }
            bool supported = false;
            try {
                supported = plugin->IsSupportedFile(n->Data.FileName);
            } catch (...) {
                // A plug-in that fails on a file does not support it; states never throw.
            }
            if (!supported && refused && refused->isEmpty())
                *refused = n->Data.FileName;
            for (size_t c = 0; c < states.size(); ++c) {
                if (!walking[c])
                    continue;
                // Independent of the code test below: a photo that ends a command's walk by its
                // code still disables that command when unsupported.
                if (!supported)
                    states[c].Enabled = false;
                if (n->Data.Rotate != RotationCommandCodes[c])
                    states[c].Checked = walking[c] = false;
            }
            // With no command left in the walk, further photos cannot change a state, so the
            // plug-in is not asked about them.
            return anyWalking();
        });
        if (!going)
            break;
    }
    return states;
}

TRotationCommandState RotationState(quint8 code, const QList<TPhotoNode*>& selected, const TPhotoNode* focused,
                                    ITesseraPlugIn* plugin)
{
    // The shared walk may go on for the other commands, but this one's state was settled at its
    // own first mismatch.
    const auto states = RotationStates(selected, focused, plugin);
    for (size_t c = 0; c < states.size(); ++c)
        if (RotationCommandCodes[c] == code)
            return states[c];
    // A code outside RotationCommandCodes gives a disabled, unchecked state.
    return {};
}

QString RotationRefusedHint(const QString& refused, const TMainMessages& messages)
{
    const QString name = FileNamePart(refused);
    switch (NeverRewrittenOf(refused)) {
    case TNeverRewritten::Raw:
        return FormatMessage(messages.RotationNeverRewritten, {name, messages.KindRaw});
    case TNeverRewritten::Heif:
        return FormatMessage(messages.RotationNeverRewritten, {name, messages.KindHeif});
    case TNeverRewritten::Video:
        return FormatMessage(messages.RotationNeverRewritten, {name, messages.KindVideo});
    case TNeverRewritten::No:
        break;
    }
    return FormatMessage(messages.RotationNotSupported, {name});
}
