/*
 * Notes the open folders, the selection and the current node by node address just before a model
 * reset, then walks the tree afterwards and reapplies what it meets. The noted addresses are
 * compared, never followed, since their nodes may be gone by then. Apart from that, scrolling,
 * folding, resizing and row changes all start one zero-interval timer, whose handler turns the
 * rows on screen into the set of folders to watch.
 */
#include "app/treeview/ViewKeeper.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <vector>

namespace {

// An invalid index gives nullptr, so Save with no current row leaves m_current null and Restore
// has no current node to look for.
TPhotoNode* NodeAt(const QModelIndex& index) { return static_cast<TPhotoNode*>(index.internalPointer()); }

} // namespace

// The view must already have its model and sit in its final window: both are read once here. Tree
// and states are kept by reference and must outlive the keeper, which the view owns.
TViewKeeper::TViewKeeper(QTreeView* view, const TPhotoTree& tree, TFileStates& states)
    : QObject(view), m_view(view), m_tree(tree), m_states(states), m_watchLater(new QTimer(this))
{
    QAbstractItemModel* model = view->model();
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TViewKeeper::Save);
    connect(model, &QAbstractItemModel::modelReset, this, &TViewKeeper::Restore);
    // Connected to the signal sent before removal, while the rows still lead to their nodes.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TViewKeeper::NodesLeaving);
    connect(&states, &TFileStates::Changed, view->viewport(), qOverload<>(&QWidget::update));

    // The watched folders follow what is on screen, worked out once the view has settled.
    m_watchLater->setSingleShot(true);
    m_watchLater->setInterval(0);
    connect(m_watchLater, &QTimer::timeout, this, &TViewKeeper::WatchVisibleFolders);
    // Starting a running timer restarts it, so a burst of signals ends in one pass.
    auto later = [this] { m_watchLater->start(); };
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, later);
    connect(view, &QTreeView::expanded, this, later);
    connect(view, &QTreeView::collapsed, this, later);
    connect(model, &QAbstractItemModel::modelReset, this, later);
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    connect(model, &QAbstractItemModel::rowsRemoved, this, later);
    m_viewport = view->viewport();
    m_window = view->window();
    m_viewport->installEventFilter(this);
    m_window->installEventFilter(this);
}

// Climbs to the top-level node, then descends again by row: a node at row 2 under top-level row 1
// becomes index(1), then index(2) within it. A null node gives an invalid index.
QModelIndex TViewKeeper::IndexOf(const TPhotoNode* node) const
{
    QList<const TPhotoNode*> chain;
    for (const TPhotoNode* n = node; n; n = n->Parent())
        chain.prepend(n);
    QModelIndex index;
    for (const TPhotoNode* n : chain)
        index = m_view->model()->index(n->Index(), 0, index);
    return index;
}

void TViewKeeper::Save()
{
    m_expanded.clear();
    m_selected.clear();
    m_current = NodeAt(m_view->currentIndex());
    if (QItemSelectionModel* selection = m_view->selectionModel())
        for (const QModelIndex& index : selection->selectedIndexes())
            m_selected.insert(NodeAt(index));
    // Only open folders are looked into: the cost follows what the user has unfolded.
    QList<QModelIndex> pending;
    QAbstractItemModel* model = m_view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        pending << model->index(row, 0);
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.takeLast();
        if (!m_view->isExpanded(index))
            continue;
        m_expanded.insert(NodeAt(index));
        // Rows without children cannot be open, so photos never join the list.
        for (int row = 0; row < model->rowCount(index); ++row)
            if (model->hasChildren(model->index(row, 0, index)))
                pending << model->index(row, 0, index);
    }
    m_states.ForgetAll();  // nodes may go inside the update; their addresses may come back
}

void TViewKeeper::Restore()
{
    // Only nodes still in the tree come back, and only through folders that were open: the
    // walk costs what the user had unfolded, not the whole tree.
    QItemSelection selection;
    QModelIndex current;
    std::vector<const TPhotoNode*> pending;
    // Pushed last to first, so that the stack hands nodes out in tree order.
    for (int i = m_tree.TopLevelCount() - 1; i >= 0; --i)
        pending.push_back(m_tree.TopLevel(i));
    // Each find is struck off, so the walk ends as soon as nothing is left to look for; if the
    // stack empties first, the remaining nodes have left the tree or lie under a folder that was
    // not open.
    while (!m_expanded.isEmpty() || !m_selected.isEmpty() || m_current) {
        if (pending.empty())
            break;
        const TPhotoNode* node = pending.back();
        pending.pop_back();
        const bool expanded = m_expanded.remove(node), selected = m_selected.remove(node);
        if (!expanded && !selected && node != m_current)
            continue;
        const QModelIndex index = IndexOf(node);
        if (selected)
            selection.select(index, index);
        if (node == m_current) {
            current = index;
            m_current = nullptr;
        }
        if (expanded) {
            m_view->setExpanded(index, true);
            for (int i = node->ChildCount() - 1; i >= 0; --i)
                pending.push_back(node->Child(i));
        }
    }
    if (QItemSelectionModel* model = m_view->selectionModel(); model && (current.isValid() || !selection.isEmpty())) {
        // NoUpdate moves the focus without touching the selection, which the next call replaces in
        // one step.
        if (current.isValid())
            model->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        model->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    m_expanded.clear();
    m_selected.clear();
    m_current = nullptr;
}

// The signal names just the top rows of what goes, so their subtrees are walked too.
void TViewKeeper::NodesLeaving(const QModelIndex& parent, int first, int last)
{
    QList<const TPhotoNode*> pending;
    for (int row = first; row <= last; ++row)
        pending << NodeAt(m_view->model()->index(row, 0, parent));
    while (!pending.isEmpty()) {
        const TPhotoNode* node = pending.takeLast();
        m_states.Forget(node);
        for (int i = 0; i < node->ChildCount(); ++i)
            pending << node->Child(i);
    }
}

QList<TPhotoNode*> TViewKeeper::VisibleNodes() const
{
    QList<TPhotoNode*> nodes;
    const int bottom = m_view->viewport()->height();
    // A row cut by the lower edge still counts: in a viewport 100 high with rows of 30, tops 0,
    // 30, 60 and 90 pass and 120 stops the loop. An empty view gives an invalid index at once.
    for (QModelIndex index = m_view->indexAt(QPoint(0, 0)); index.isValid() && m_view->visualRect(index).top() < bottom;
         index = m_view->indexBelow(index))
        nodes << NodeAt(index);
    return nodes;
}

void TViewKeeper::WatchVisibleFolders()
{
    // A set, so a hundred photos from one folder ask for one watch.
    QSet<QString> folders;
    for (const TPhotoNode* node : VisibleNodes())
        if (!node->Data.IsFolder && !node->Data.FileName.isEmpty())
            folders.insert(FolderOf(node->Data.FileName));
    m_states.Watch(folders);
}

// Returns false in every case: the events are observed and still reach their widgets.
bool TViewKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // Compared by address only: events still arrive while the view is being destroyed.
    if (watched == m_viewport && event->type() == QEvent::Resize)
        m_watchLater->start();
    else if (watched == m_window && event->type() == QEvent::WindowActivate)
        m_states.Stale();  // the files may have changed while another program had the front
    return false;
}
