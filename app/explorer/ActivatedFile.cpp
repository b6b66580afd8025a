/*
 * Turns an opened path into a photo node, turning down unsuitable paths before the tree is
 * touched.
 */
#include "app/explorer/ActivatedFile.h"
#include "app/tools/PhotoFacts.h"

TPhotoNode* AddActivatedFile(TProject& project, TPhotoNode* focused, const QString& path, bool* alreadyThere)
{
    TPhotoNode* reference = focused ? focused : project.ProjectRoot();
    if (!reference || !project.Plugin() || !IsImageFile(path))
        return nullptr;
    const bool inside = reference->Data.IsFolder;
    // A photo is compared with its siblings: with b.jpg focused in folder X, X is searched, the
    // folder InsertAfter will add to.
    if (PhotoAmong(inside ? reference : project.Tree().ContainerOf(reference), path)) {
        if (alreadyThere)
            *alreadyThere = true;
        return nullptr;
    }
    const TAttachMode mode = inside ? TAttachMode::AddChildLast : TAttachMode::InsertAfter;
    TPhotoNode* node = project.AddPhotoNode(path, reference, mode);
    TProject::InvalidateNodeSize(reference);
    project.RecountProject();
    return node;
}
