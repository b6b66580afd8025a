#pragma once
// "Ajouter Répertoire" and "Supprimer" on the project tree, without the window.

#include "app/project/Project.h"

#include <QList>

// A new folder "Menu" as the last child of the focused folder (a photo's folder; the project
// root when nothing is focused). Answers the new folder.
TPhotoNode* AddMenuFolder(TProject& project, TPhotoNode* focused);

// "Supprimer" is offered for a focused node other than the project root.
bool CanDeleteNodes(const TProject& project, const TPhotoNode* focused);
// Deletes the selected nodes with their subtrees (the project root stays), then recounts.
void DeleteNodes(TProject& project, const QList<TPhotoNode*>& selected);
