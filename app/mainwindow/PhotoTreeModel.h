#pragma once
// Shows the project tree in a QTreeView. The tree stays the owner of the nodes; the model
// only maps nodes to indexes and relays the tree's change notices.

#include "app/project/Project.h"
#include "app/treeview/NodeLook.h"
#include "app/treeview/TreeDrop.h"

#include <QAbstractItemModel>

class TPhotoTreeModel : public QAbstractItemModel, public ITreeObserver {
    Q_OBJECT
public:
    explicit TPhotoTreeModel(TProject& project, QObject* parent = nullptr);
    ~TPhotoTreeModel() override;

    QModelIndex IndexOf(TPhotoNode* node) const;
    static TPhotoNode* NodeOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Images, colours and hints come from Look; drags and drops go to Drop (both optional).
    void SetLook(TNodeLook* look) { m_look = look; }
    void SetDrop(TTreeDrop* drop) { m_drop = drop; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Every caption is shown again (after the plug-in asked for new captions).
    void RefreshAll();

signals:
    void ExpandIndex(const QModelIndex& index);
    // Once per change of nodes' data, after their dataChanged: what follows the nodes' state
    // (the commands' checked states) looks once, however many nodes it touched.
    void NodesEdited();

private:
    void NodesAboutToBeInserted(TPhotoNode* parent, int first, int last) override;
    void NodesInserted() override;
    void NodesAboutToBeRemoved(TPhotoNode* parent, int first, int last) override;
    void NodesRemoved() override;
    void AboutToReset() override;
    void ResetDone() override;
    void NodesChanged(const std::vector<TPhotoNode*>& nodes) override;
    void ExpandRequested(TPhotoNode* node) override;

    TProject& m_project;
    TNodeLook* m_look = nullptr;
    TTreeDrop* m_drop = nullptr;
};
