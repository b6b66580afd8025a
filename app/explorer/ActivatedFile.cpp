/*
 * Places an opened picture relative to the focused node, then recounts the project.
 */
#include "app/explorer/ActivatedFile.h"
#include "app/tools/PhotoFacts.h"

TPhotoNode* AddActivatedFile(TProject& project, TPhotoNode* focused, const QString& path)
{
    TPhotoNode* reference = focused ? focused : project.ProjectRoot();
    // With neither a focus nor a root there is no reference, so nothing is inserted.
    if (!reference || !project.Plugin() || !IsImageFile(path))
        return nullptr;
    const TAttachMode mode = reference->Data.IsFolder ? TAttachMode::AddChildLast : TAttachMode::InsertAfter;
    TPhotoNode* node = project.AddPhotoNode(path, reference, mode);
    TProject::InvalidateNodeSize(reference);
    project.RecountProject();
    return node;
}
