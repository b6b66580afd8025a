/*
 * Adds a folder at the focus and deletes a selection, where the nodes to remove are settled before
 * the first one goes and the project is recounted once at the end.
 */
#include "app/treeview/TreeCommands.h"

#include <QSet>

TPhotoNode* AddMenuFolder(TProject& project, TPhotoNode* focused)
{
    TPhotoNode* reference = focused ? focused : project.ProjectRoot();
    if (reference && !reference->Data.IsFolder)
        reference = reference->Parent();
    return project.AddFolderNode(QStringLiteral("Menu"), reference, TAttachMode::AddChildLast);
}

bool CanDeleteNodes(const TProject& project, const TPhotoNode* focused)
{
    return focused && focused != project.ProjectRoot();
}

void DeleteNodes(TProject& project, const QList<TPhotoNode*>& selected)
{
    const QSet<TPhotoNode*> chosen(selected.begin(), selected.end());
    QList<TPhotoNode*> doomed;
    for (TPhotoNode* node : selected) {
        // The project root stays; a node inside another deleted folder goes with that folder.
        bool insideSelected = false;
        // The project root does not count as a selected ancestor: it is never deleted, so a child
        // chosen together with it must still be deleted itself.
        for (TPhotoNode* p = node->Parent(); p && !insideSelected; p = p->Parent())
            insideSelected = p != project.ProjectRoot() && chosen.contains(p);
        if (node != project.ProjectRoot() && !insideSelected)
            doomed << node;
    }
    for (TPhotoNode* node : doomed) {
        // Sizes are invalidated before Delete, while the node's parent chain can still be read.
        for (TPhotoNode* p = node->Parent(); p; p = p->Parent())
            TProject::InvalidateNodeSize(p);
        project.Tree().Delete(node);
    }
    project.RecountProject();
}
