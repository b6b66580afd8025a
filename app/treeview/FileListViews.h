#pragma once
// The view menu of the explorer's file list (MnuThumbnails): thumbnails of 60, 80 or 120
// pixels, a list or details, one checked at a time. The choice is stored and replayed at the
// next start, so the file list opens in the view used last.

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

enum class TFileListView { Thumbnails60, Thumbnails80, Thumbnails120, List, Details };

class TFileListViews : public QObject {
    Q_OBJECT
public:
    explicit TFileListViews(QWidget* owner);

    QMenu* Menu() const { return m_menu; }
    QAction* Item(TFileListView view) const;
    TFileListView Current() const { return m_current; }
    // Checks the item, stores the choice and tells the file list.
    void Choose(TFileListView view);
    // Replays the stored choice (the first thumbnail size when none is stored).
    void Restore();

    // 60, 80 or 120 for the thumbnail views; 0 for the others (their size stays).
    static int ThumbnailSize(TFileListView view);

signals:
    void ViewChosen(TFileListView view, int thumbnailSize);

private:
    // Checks the item and tells the file list; writes nothing (a replay is no new choice).
    void Show(TFileListView view);

    QMenu* m_menu;
    QActionGroup* m_group;
    QList<QAction*> m_items;
    TFileListView m_current = TFileListView::Thumbnails80;
};
