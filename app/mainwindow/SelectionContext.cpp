#include "app/mainwindow/SelectionContext.h"
#include "app/mainwindow/PhotoTreeModel.h"
#include "app/organise/Organise.h"

TSelectionContext::TSelectionContext(const TPhotoTree& tree, QItemSelectionModel* selection, QObject* parent)
    : QObject(parent), m_tree(tree), m_selection(selection)
{
    connect(selection, &QItemSelectionModel::currentChanged, this, &TSelectionContext::Announce);
    connect(selection, &QItemSelectionModel::selectionChanged, this, &TSelectionContext::Announce);
    // Removed nodes leave the selection, and a rebuilt tree clears it without a word from the
    // selection model: the list is dropped before the nodes go and announced once they are gone.
    const QAbstractItemModel* model = selection->model();
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TSelectionContext::Forget);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TSelectionContext::Forget);
    connect(model, &QAbstractItemModel::modelReset, this, &TSelectionContext::Announce);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TSelectionContext::Announce);
}

TPhotoNode* TSelectionContext::Focused() const
{
    return m_selection ? TPhotoTreeModel::NodeOf(m_selection->currentIndex()) : nullptr;
}

QList<TPhotoNode*> TSelectionContext::Selected() const
{
    if (!m_selected) {
        QList<TPhotoNode*> nodes;
        if (m_selection)
            for (const QModelIndex& index : m_selection->selectedIndexes())
                if (TPhotoNode* node = TPhotoTreeModel::NodeOf(index))
                    nodes << node;
        m_selected = InTreeOrder(m_tree, nodes);
    }
    return *m_selected;
}

void TSelectionContext::Announce()
{
    Forget();
    emit Changed();
}
