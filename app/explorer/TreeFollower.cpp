/*
 * Works in two steps: Reveal sets the current item and expands its ancestors at once, then starts
 * a zero-length timer that runs Scroll. Changes in the model repeat both steps while following is
 * on, whereas a resize or show of the viewport repeats only the scroll. User input just clears the
 * flag, which also turns a scroll already waiting into nothing.
 */
#include "app/explorer/TreeFollower.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

TTreeFollower::TTreeFollower(QTreeView* tree, QFileSystemModel* model)
    : QObject(tree), m_tree(tree), m_model(model), m_scroll(new QTimer(this))
{
    m_scroll->setSingleShot(true);
    m_scroll->setInterval(0);
    connect(m_scroll, &QTimer::timeout, this, &TTreeFollower::Scroll);
    const auto again = [this] {
        if (m_following)
            Reveal();
    };
    connect(m_model, &QFileSystemModel::directoryLoaded, this, again);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, again);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, again);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, again);
    connect(m_model, &QAbstractItemModel::modelReset, this, again);
    // actionTriggered comes from the user working the bar, not from a value set in code, so the
    // scrollTo in Scroll does not end the following.
    for (QScrollBar* bar : {m_tree->verticalScrollBar(), m_tree->horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, &TTreeFollower::Stop);
    // Keys arrive at the tree, but mouse and wheel events at its viewport, so both are watched.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
}

void TTreeFollower::Follow(const QString& folder)
{
    m_folder = folder;
    m_following = true;
    Reveal();
}

bool TTreeFollower::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        Stop();
        break;
    case QEvent::Resize:
    case QEvent::Show:
        if (m_following && watched == m_tree->viewport())
            m_scroll->start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TTreeFollower::Reveal()
{
    // Looked up by path each time, since an index kept from before would not survive the model's
    // changes. An invalid result clears the current item.
    const QModelIndex folder = m_model->index(m_folder);
    if (m_tree->currentIndex() != folder)
        m_tree->setCurrentIndex(folder);
    if (!folder.isValid())
        return;
    // Only the ancestors are opened; the folder itself stays as the user left it.
    for (QModelIndex parent = folder.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    m_scroll->start();
}

bool TTreeFollower::FolderInView() const
{
    const QModelIndex folder = m_model->index(m_folder);
    if (!folder.isValid())
        return false;
    const QRect row = m_tree->visualRect(folder);
    // An item under a collapsed ancestor has an empty rectangle and counts as out of view. In a
    // viewport 300 high, a row from 280 to 299 is in view, one from 290 to 309 is not.
    return row.isValid() && row.top() >= 0 && row.bottom() < m_tree->viewport()->height();
}

void TTreeFollower::Scroll()
{
    // A hidden tree has no real size yet: it is scrolled when shown.
    if (!m_following || !m_tree->isVisible())
        return;
    const QModelIndex folder = m_model->index(m_folder);
    // A row already in sight stays where it is: picking a folder never moves the tree.
    if (folder.isValid() && !FolderInView())
        m_tree->scrollTo(folder, QAbstractItemView::PositionAtCenter);
}
