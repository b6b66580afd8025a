#pragma once
// Whether a name may be given to the mask being written. The name becomes a file name as it
// stands (name + ".xml" in the templates folder), so a name that would lead out of the folder
// or name no file is refused here, before the writer sees it, with the reason.

#include "plugins/rename/masks/MaskTemplate.h"

#include <QString>
#include <QStringList>

enum class TMaskNameFault { None, Taken, Separator, Control, Dots };

struct TMaskNameRules {
    QString CurrentName;      // the mask being changed (or the opener's selection)
    QStringList FixedLabels;  // "(Défaut)", "(Aucun)" as currently translated
    TMaskFolders TemplatesFolders;
};

// An empty name is no fault here: the finish refuses it. The fixed entries' texts are always
// taken; the current mask's own name is accepted; another mask's file, the user's
// or a shipped one, makes the name taken.
TMaskNameFault CheckMaskName(const QString& name, const TMaskNameRules& rules);
// The message key that says why.
const char* MaskNameFaultKey(TMaskNameFault fault);
