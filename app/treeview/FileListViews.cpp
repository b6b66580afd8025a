/*
 * Builds the menu of file list views and keeps the current choice, its checked entry and the
 * stored setting in step. A click runs Choose, which shows the view and stores it; Restore reads
 * the setting back and only shows. Both go through Show, which emits ViewChosen.
 */
#include "app/treeview/FileListViews.h"
#include "platform/settings/StoredSettings.h"

#include <QActionGroup>
#include <QMenu>

namespace {

struct TViewItem {
    TFileListView View;
    const char* Name;
    const char* Caption;
};

// Rows must follow the enum's order, since Item uses the view's number as an index. The names are
// also what the setting stores: after a rename, an old stored choice is no longer recognised.
const TViewItem Items[] = {
    {TFileListView::Thumbnails60, "MnuThumbnails60x60", "Miniatures 60x60"},
    {TFileListView::Thumbnails80, "MnuThumbnails80x80", "Miniatures 80x80"},
    {TFileListView::Thumbnails120, "MnuThumbnails120x120", "Miniatures 120x120"},
    {TFileListView::List, "MnuList", "Liste"},
    {TFileListView::Details, "MnuDetails", "Détails"},
};

} // namespace

TFileListViews::TFileListViews(QWidget* owner)
    : QObject(owner), m_menu(new QMenu(owner)), m_group(new QActionGroup(this))
{
    m_menu->setObjectName(QStringLiteral("MnuThumbnails"));
    m_group->setExclusive(true);
    for (const TViewItem& item : Items) {
        QAction* action = m_menu->addAction(QString::fromUtf8(item.Caption));
        action->setObjectName(QLatin1String(item.Name));
        action->setCheckable(true);
        m_group->addAction(action);
        const TFileListView view = item.View;
        // Connected to triggered, which setChecked does not emit, so the check made in Show cannot
        // lead back into Choose.
        connect(action, &QAction::triggered, this, [this, view] { Choose(view); });
        m_items << action;
    }
    // Only marks the entry; ViewChosen is first emitted by Show.
    Item(m_current)->setChecked(true);
}

QAction* TFileListViews::Item(TFileListView view) const { return m_items.at(int(view)); }

int TFileListViews::ThumbnailSize(TFileListView view)
{
    switch (view) {
    case TFileListView::Thumbnails60:
        return 60;
    case TFileListView::Thumbnails80:
        return 80;
    case TFileListView::Thumbnails120:
        return 120;
    default:
        return 0;
    }
}

void TFileListViews::Choose(TFileListView view)
{
    Show(view);
    MainWindowSettings::FileListView.Write(Item(view)->objectName());
}

void TFileListViews::Show(TFileListView view)
{
    m_current = view;
    Item(view)->setChecked(true);
    emit ViewChosen(view, ThumbnailSize(view));
}

void TFileListViews::Restore()
{
    const QString stored = MainWindowSettings::FileListView.Read();
    for (const TViewItem& item : Items)
        if (stored == QLatin1String(item.Name)) {
            Show(item.View);
            return;
        }
    // Reached when the stored text matches no row, such as when nothing was stored.
    Show(TFileListView::Thumbnails80);
}
