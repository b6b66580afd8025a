#include "app/mainwindow/PhotoTreeModel.h"

#include <QApplication>
#include <QStyle>

TPhotoTreeModel::TPhotoTreeModel(TProject& project, QObject* parent) : QAbstractItemModel(parent), m_project(project)
{
    m_project.Tree().SetObserver(this);
}

TPhotoTreeModel::~TPhotoTreeModel() { m_project.Tree().SetObserver(nullptr); }

TPhotoNode* TPhotoTreeModel::NodeOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<TPhotoNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TPhotoTreeModel::IndexOf(TPhotoNode* node) const
{
    return node ? createIndex(node->Index(), 0, node) : QModelIndex();
}

QModelIndex TPhotoTreeModel::index(int row, int column, const QModelIndex& parent) const
{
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
            return m_project.NodeCaption(node);
        } catch (...) {
            return node->Data.FileName;  // painting must never throw; the caption comes back later
        }
    case Qt::DecorationRole:
        return QApplication::style()->standardIcon(node->Data.IsFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    case Qt::ToolTipRole:
        return node->Data.FileName;
    default:
        return {};
    }
}

Qt::ItemFlags TPhotoTreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? QAbstractItemModel::flags(index) | Qt::ItemIsEditable : Qt::NoItemFlags;
}

void TPhotoTreeModel::RefreshAll()
{
    beginResetModel();
    endResetModel();
}

void TPhotoTreeModel::NodesAboutToBeInserted(TPhotoNode* parent, int first, int last)
{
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

void TPhotoTreeModel::NodeChanged(TPhotoNode* node)
{
    const QModelIndex i = IndexOf(node);
    emit dataChanged(i, i);
}

void TPhotoTreeModel::ExpandRequested(TPhotoNode* node)
{
    if (node)
        emit ExpandIndex(IndexOf(node));
}
