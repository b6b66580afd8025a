#pragma once
// Looks after the project tree's view across the tree's bulk updates: a bulk update reaches
// the view as a model reset, which would fold every folder and drop the selection, so the
// open folders, the focused node and the selection are put back (those still in the tree).
// It also tells the missing-file states which folders are on screen, forgets the states of
// nodes that leave, and has every state looked up again when the window is activated.

#include "app/project/PhotoTree.h"
#include "app/treeview/FileStates.h"

#include <QObject>
#include <QSet>

class QTimer;
class QTreeView;

class TViewKeeper : public QObject {
    Q_OBJECT
public:
    // Model must be the tree's model: each index's internal pointer is its node.
    TViewKeeper(QTreeView* view, const TPhotoTree& tree, TFileStates& states);

    QModelIndex IndexOf(const TPhotoNode* node) const;
    // The nodes on screen, top to bottom.
    QList<TPhotoNode*> VisibleNodes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Save();
    void Restore();
    void NodesLeaving(const QModelIndex& parent, int first, int last);
    void WatchVisibleFolders();

    QTreeView* m_view;
    QObject* m_viewport = nullptr;  // the watched objects
    QObject* m_window = nullptr;
    const TPhotoTree& m_tree;
    TFileStates& m_states;
    QTimer* m_watchLater;
    QSet<const TPhotoNode*> m_expanded;
    QSet<const TPhotoNode*> m_selected;
    const TPhotoNode* m_current = nullptr;
};
