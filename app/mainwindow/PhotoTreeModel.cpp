/*
 * Presents the project's photo tree to Qt views without copying any node: each index carries its
 * TPhotoNode pointer, so NodeOf and IndexOf convert either way. Views pull structure and looks
 * through index, parent, rowCount and data, while the tree pushes its changes through the observer
 * methods, which turn them into Qt's begin and end calls and signals. A drop arrives as a row
 * under a parent and leaves as a target node and a mode. Without m_look the items fall back to
 * plain captions and standard icons; without m_drop nothing can be dragged or dropped.
 */
#include "app/mainwindow/PhotoTreeModel.h"
#include "app/organise/Organise.h"

#include <QApplication>
#include <QStyle>

TPhotoTreeModel::TPhotoTreeModel(TProject& project, QObject* parent) : QAbstractItemModel(parent), m_project(project)
{
    // From here the tree reports its changes to this model. The destructor sets the observer back
    // to null, so the project must outlive the model.
    m_project.Tree().SetObserver(this);
}

TPhotoTreeModel::~TPhotoTreeModel() { m_project.Tree().SetObserver(nullptr); }

TPhotoNode* TPhotoTreeModel::NodeOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<TPhotoNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TPhotoTreeModel::IndexOf(TPhotoNode* node) const
{
    // A null node maps to the invalid index, which Qt reads as the root; this is how parent()
    // answers for top-level nodes.
    return node ? createIndex(node->Index(), 0, node) : QModelIndex();
}

QModelIndex TPhotoTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Child and TopLevel are asked only for rows that exist: with three children, rows 0 to 2 pass
    // and row 3 gives an invalid index.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    TPhotoNode* p = NodeOf(parent);
    return createIndex(row, 0, p ? p->Child(row) : m_project.Tree().TopLevel(row));
}

QModelIndex TPhotoTreeModel::parent(const QModelIndex& child) const
{
    const TPhotoNode* node = NodeOf(child);
    return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TPhotoTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children. The invalid root index has column -1, so it passes this test and
    // gets the top-level count.
    if (parent.column() > 0)
        return 0;
    const TPhotoNode* p = NodeOf(parent);
    return p ? p->ChildCount() : m_project.Tree().TopLevelCount();
}

int TPhotoTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TPhotoTreeModel::data(const QModelIndex& index, int role) const
{
    TPhotoNode* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        try {
            if (const QString planned = m_look ? m_look->PlannedCaption(node) : QString(); !planned.isEmpty())
                return planned;
            return m_project.NodeCaption(node);
        } catch (...) {
            return node->Data.FileName;  // painting must never throw; the caption comes back later
        }
    case Qt::DecorationRole:
        if (m_look)
            return m_look->Icon(node);
        return QApplication::style()->standardIcon(node->Data.IsFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    case Qt::ForegroundRole:
        // A default QColor is invalid, so a missing look and a look without a colour for this node
        // both end in an empty variant, which leaves the colour to the view.
        if (const QColor colour = m_look ? m_look->FontColour(node) : QColor(); colour.isValid())
            return colour;
        return {};
    case Qt::BackgroundRole:
        if (const QColor colour = m_look ? m_look->Background(node, QApplication::palette()) : QColor(); colour.isValid())
            return colour;
        return {};
    case Qt::ToolTipRole:
        return m_look ? m_look->Hint(node) : node->Data.FileName;
    case Qt::StatusTipRole:
        return m_look ? m_look->StatusHint(node) : QString();
    default:
        return {};
    }
}

void TPhotoTreeModel::RefreshAll()
{
    // A reset makes views ask for everything again, but it also loses their selection and expanded
    // folders.
    beginResetModel();
    endResetModel();
}

void TPhotoTreeModel::NodesAboutToBeInserted(TPhotoNode* parent, int first, int last)
{
    // Must run before the tree changes, while the rows still have their old numbers. Both ends are
    // included: two nodes inserted at row 3 come as 3 and 4.
    beginInsertRows(IndexOf(parent), first, last);
}

void TPhotoTreeModel::NodesInserted() { endInsertRows(); }

void TPhotoTreeModel::NodesAboutToBeRemoved(TPhotoNode* parent, int first, int last)
{
    beginRemoveRows(IndexOf(parent), first, last);
}

void TPhotoTreeModel::NodesRemoved() { endRemoveRows(); }
void TPhotoTreeModel::AboutToReset() { beginResetModel(); }
void TPhotoTreeModel::ResetDone() { endResetModel(); }

void TPhotoTreeModel::NodesChanged(const std::vector<TPhotoNode*>& nodes)
{
    for (TPhotoNode* node : nodes) {
        // One dataChanged range can only cover siblings, and these nodes may have different
        // parents, so each gets its own.
        const QModelIndex i = IndexOf(node);
        emit dataChanged(i, i);
    }
    emit NodesEdited();
}

void TPhotoTreeModel::ExpandRequested(TPhotoNode* node)
{
    // Its folders open too: a bulk update folds the whole view.
    QList<TPhotoNode*> chain;
    // Prepending puts the outermost ancestor first: for C inside B inside A, the signals go out
    // for A, B, then C. A null node emits nothing.
    for (TPhotoNode* n = node; n; n = n->Parent())
        chain.prepend(n);
    for (TPhotoNode* n : chain)
        emit ExpandIndex(IndexOf(n));
}

Qt::ItemFlags TPhotoTreeModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    // Every node offers editing; the plug-in decides when the editor is asked for.
    if (index.isValid())
        flags |= Qt::ItemIsEditable;
    if (m_drop && m_project.Plugin()) {
        flags |= Qt::ItemIsDropEnabled;  // the empty space below the nodes takes drops too
        if (index.isValid() && NodeOf(index) != m_project.ProjectRoot())
            flags |= Qt::ItemIsDragEnabled;
    }
    return flags;
}

QStringList TPhotoTreeModel::mimeTypes() const
{
    return {TTreeDrop::NodesMimeType(), QStringLiteral("text/uri-list")};
}

QMimeData* TPhotoTreeModel::mimeData(const QModelIndexList& indexes) const
{
    if (!m_drop)
        return nullptr;
    // Dragged in tree order, whatever order the view gives.
    QList<TPhotoNode*> nodes;
    for (const QModelIndex& index : indexes)
        if (TPhotoNode* node = NodeOf(index))
            nodes << node;
    return m_drop->DragNodes(InTreeOrder(m_project.Tree(), nodes));
}

bool TPhotoTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    return m_drop && m_drop->CanDrop(data);
}

bool TPhotoTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    if (!m_drop)
        return false;
    // The view names the place as a row under a parent; this gives back the node under the
    // pointer and where the pointer was relative to it.
    TPhotoNode* parentNode = NodeOf(parent);
    // Row -1 means a drop straight onto the parent, or onto empty space when there is none, and
    // keeps this first choice. With three children, row 1 becomes Above child 1 and row 3 becomes
    // Below child 2. A parent without children keeps the first choice for any row.
    TDropMode mode = parentNode ? TDropMode::OnNode : TDropMode::Nowhere;
    TPhotoNode* target = parentNode;
    const int count = rowCount(parent);
    if (row >= 0 && row < count) {
        mode = TDropMode::Above;
        target = NodeOf(index(row, 0, parent));
    } else if (row >= 0 && count > 0) {
        mode = TDropMode::Below;
        target = NodeOf(index(count - 1, 0, parent));
    }
    return m_drop->Drop(data, mode, target);
}
