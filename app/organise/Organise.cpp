/*
 * Runs sorting and classifying over a project by giving TSorter and TClassifier its tree and a
 * reader that applies its clock corrections, with a wait cursor shown meanwhile.
 */
#include "app/organise/Organise.h"

#include "app/project/Project.h"
#include "app/project/WaitCursor.h"

#include <QSet>

QList<TPhotoNode*> InTreeOrder(const TPhotoTree& tree, const QList<TPhotoNode*>& nodes)
{
    // The set drops duplicates, so its size is the number of nodes to find; the callback returns
    // false once all are found. A node outside the tree never appears in the result.
    QSet<TPhotoNode*> wanted(nodes.cbegin(), nodes.cend());
    QList<TPhotoNode*> ordered;
    tree.ForEach([&](TPhotoNode* node) {
        if (wanted.contains(node))
            ordered << node;
        return ordered.size() < wanted.size();
    });
    return ordered;
}

bool SortProject(TProject& project, const QList<TPhotoNode*>& selected, const TSortOptions& options,
                 const TPhotoFactReader& reader)
{
    TWaitCursor wait;
    TTreeUpdate update(project.Tree());
    return TSorter(project.Tree(), options, WithClockCorrections(reader, project.ClockCorrections())).SortSelection(selected);
}

void ClassifyProject(TProject& project, const QList<TPhotoNode*>& selected, const TClassifyOptions& options,
                     const TPhotoFactReader& reader)
{
    // Without a plug-in or a selection, neither the tree nor the folder sizes are touched.
    if (!project.Plugin() || selected.isEmpty())
        return;
    TWaitCursor wait;
    TClassifier classifier(
        project.Tree(), options,
        [&project](const QString& name, TPhotoNode* parent) {
            return project.CreateFolderNode(name, parent, TAttachMode::AddChildLast);
        },
        WithClockCorrections(reader, project.ClockCorrections()));
    {
        TTreeUpdate update(project.Tree());
        classifier.Collect(selected);
    }
    {
        TTreeUpdate update(project.Tree());
        classifier.Group();
    }
    // Photos left and entered folders throughout: every folder's count is stale.
    project.InvalidateAllSizes();
    project.RecountProject();
}
