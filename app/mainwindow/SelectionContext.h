#pragma once
// The window's selection in one place: the focused node and the selected nodes in tree order,
// with one signal whenever either may have changed (a click or a key, nodes removed, the tree
// rebuilt). Commands and panels read it instead of asking the view.

#include "app/project/PhotoTree.h"

#include <QItemSelectionModel>
#include <QList>
#include <QPointer>
#include <optional>

class TSelectionContext : public QObject {
    Q_OBJECT
public:
    // Follows Selection, a selection model over a TPhotoTreeModel of Tree.
    TSelectionContext(const TPhotoTree& tree, QItemSelectionModel* selection, QObject* parent = nullptr);

    TPhotoNode* Focused() const;
    // Each selected node once, in tree order; worked out once per change. A copy (shared, so
    // cheap): a command that rebuilds the tree makes the context forget its own.
    QList<TPhotoNode*> Selected() const;

signals:
    void Changed();

private:
    void Forget() { m_selected.reset(); }
    void Announce();

    const TPhotoTree& m_tree;
    QPointer<QItemSelectionModel> m_selection;
    mutable std::optional<QList<TPhotoNode*>> m_selected;
};
