#pragma once
// The five rotation commands on the selection: setting a code, and each command's checked and
// enabled state. Codes live in the tree only; no file is touched.

#include "app/project/PhotoTree.h"
#include "pluginapi/PlugInInterface.h"

struct TMainMessages;

#include <QList>
#include <array>

struct TRotationCommandState {
    bool Enabled = false;
    bool Checked = false;
};

// The codes in the order of the commands: Auto, Top, Left, Right, Bottom.
inline constexpr std::array<quint8, 5> RotationCommandCodes{RotateAuto, RotateNone, RotateLeft, RotateRight,
                                                           RotateUpsideDown};

// Gives Code to each selected photo and to every photo below each selected folder; the tree
// announces the photos whose code changed.
void SetRotation(TPhotoTree& tree, const QList<TPhotoNode*>& selected, quint8 code);

// The state of the command for Code. Selected in tree order; Plugin nullptr: nothing bound.
// Checked when every selected node matches (a photo of that code, a folder whose photos all
// match, an empty folder other than the focused node), walking in tree order up to the first
// node that does not; a photo that the walk reaches and the plug-in does not support disables.
TRotationCommandState RotationState(quint8 code, const QList<TPhotoNode*>& selected, const TPhotoNode* focused,
                                    ITesseraPlugIn* plugin);

// The five states in one walk, each photo asked of the plug-in once. Refused, when given,
// receives the first photo the plug-in refused (empty when none did).
std::array<TRotationCommandState, 5> RotationStates(const QList<TPhotoNode*>& selected, const TPhotoNode* focused,
                                                    ITesseraPlugIn* plugin, QString* refused = nullptr);

// Why the commands are disabled on the photo Refused: raw files, the HEIF family and videos
// are never rewritten; any other file is one the plug-in does not turn.
QString RotationRefusedHint(const QString& refused, const TMainMessages& messages);
