#pragma once
// The sort and classify commands over the open project: each phase in one tree update, the
// sizes recounted once at the end. The project then differs from its saved text.

#include "app/organise/Classify.h"
#include "app/organise/Sort.h"

class TProject;

// Nodes in tree order (each node before its children and its later siblings).
QList<TPhotoNode*> InTreeOrder(const TPhotoTree& tree, const QList<TPhotoNode*>& nodes);

// Sorts the folders of the selected nodes. True when any order changed.
bool SortProject(TProject& project, const QList<TPhotoNode*>& selected, const TSortOptions& options,
                 const TPhotoFactReader& reader = {});
// Classifies the photos of the selected folders into new date folders.
void ClassifyProject(TProject& project, const QList<TPhotoNode*>& selected, const TClassifyOptions& options,
                     const TPhotoFactReader& reader = {});
