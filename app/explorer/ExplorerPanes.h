#pragma once
// The explorer panes beside the project tree: the path box with its small toolbar (recent
// folders, up one level, view style), the folder tree and the file list with thumbnails. The
// panes browse the disk and hand files out (a drag carries text/uri-list, an opened file is
// announced); they never change the disk.

#include "app/explorer/RecentFolders.h"

#include <QWidget>

class QAbstractItemView;
class QAction;
class QComboBox;
class QFileSystemModel;
class QListView;
class QMenu;
class QStackedWidget;
class QToolBar;
class QTreeView;
class TMainMessages;
class TExplorerMenu;
class TThumbnailer;
class TTreeFollower;
class TThumbnailModel;
class TPhotoFileModel;

enum class TExplorerView { Thumbnails, List, Details };

class TExplorerPanes : public QWidget {
    Q_OBJECT
public:
    explicit TExplorerPanes(const TMainMessages& messages, QWidget* parent = nullptr);
    ~TExplorerPanes() override;

    const QString& CurrentFolder() const { return m_current; }
    // Shows Folder in the file list, the tree and the path box; false when it is no folder.
    bool SetCurrentFolder(const QString& folder);
    // The folder above the current one (nothing at the top of the file system).
    void GoUp();
    // Goes to the folder or file typed in the path box; a text naming neither is kept and
    // marked, with the reason as the box's tooltip.
    void GoToTypedPath();
    bool PathRejected() const { return m_pathRejected; }

    // Recent explorer folders (BtnRecentExplorerFiles). Adding stores the list at once.
    const TRecentFolders& Recent() const { return m_recent; }
    void AddRecentFolder(const QString& folder);
    // Shows a recent folder; an empty name (no recent folder) does nothing.
    void OpenRecentFolder(const QString& folder);

    // The file list's style; Side is the thumbnails' size (Thumbnails only).
    void SetView(TExplorerView view, int side = 80);
    TExplorerView View() const { return m_view; }

    // Lists the current folder of the file list again from the disk.
    void Refresh();
    // The context menu of the three views, and the column menu of the details' header.
    TExplorerMenu* ContextMenu() const { return m_contextMenu; }
    QMenu* ColumnMenu() const { return m_columnMenu; }

    TThumbnailModel* FileModel() const { return m_fileModel; }
    QFileSystemModel* FolderModel() const { return m_folderModel; }

    // Widgets named as the language files address them.
    QComboBox* VirtualExplorerCombobox1;
    QToolBar* ToolBar2;
    QAction* BtnRecentExplorerFiles;
    QAction* ToolButton13;
    QAction* BtnListViewDisplay;  // the view menu hangs here
    QTreeView* LstRepertoire;
    QListView* LstFichier;
    QTreeView* LstFichierDetails;  // the details style of the file list

signals:
    void CurrentFolderChanged(const QString& folder);
    // A file (not a folder) was opened in the file list.
    void FileActivated(const QString& path);
    // "Add to the project" on the context menu: files and folders, as a drop would bring them.
    void AddRequested(const QStringList& paths);

private:
    void BuildPathRow();
    void BuildPanes();
    void ShowPathInBox();
    void MarkPath(bool rejected, const QString& reason = QString());
    void Activated(const QModelIndex& index);
    void SelectFile(const QString& path);
    void RebuildRecentMenu();
    void BuildMenus();
    // Right click: an item not yet selected becomes the selection; the menu acts on it.
    void ShowContextMenu(QAbstractItemView* view, const QPoint& position);
    QStringList SelectedPaths(QAbstractItemView* view) const;
    void RebuildColumnMenu();

    const TMainMessages& m_messages;
    TRecentFolders m_recent;
    QString m_current;
    bool m_pathRejected = false;
    TExplorerView m_view = TExplorerView::Thumbnails;
    TThumbnailer* m_thumbnailer;
    QFileSystemModel* m_folderModel;
    TTreeFollower* m_treeFollower;
    TPhotoFileModel* m_files;
    TThumbnailModel* m_fileModel;
    QStackedWidget* m_fileViews;
    QMenu* m_recentMenu;
    TExplorerMenu* m_contextMenu;
    QMenu* m_columnMenu;
};
