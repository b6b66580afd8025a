#pragma once
// A file opened in the explorer's file list joins the project: under the project root when no
// node has the focus, as the last child of a focused folder, right after a focused photo.

#include "app/project/Project.h"

// Adds Path when it is a picture and a project is open, invalidates the reference node's size
// and recounts. Answers the new node, nullptr when nothing was added; AlreadyThere tells when
// that is because the folder it would go into holds it already.
TPhotoNode* AddActivatedFile(TProject& project, TPhotoNode* focused, const QString& path, bool* alreadyThere = nullptr);
