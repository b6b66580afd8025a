#pragma once
// The file list's model: the file-system model with thumbnails as the decoration of the files
// of every kind of the media table (photos, raw files, clips); a file that gives none shows
// its kind's icon.
// Thumbnails are kept in memory for the folders browsed (a bounded cache) and asked of the
// thumbnailer only for the rows a view shows (TThumbnailRequester). The files shown are
// watched, and their times compared at each request: a file changed on disk gets a new
// thumbnail while its folder is open.

#include "app/explorer/Thumbnailer.h"

#include <QCache>
#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class QAbstractItemView;

// The file-system model of the panes. Dragging offers copies and links, never a move: a file
// manager receiving a photo from here must not take it away from its folder.
class TExplorerFileModel : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::LinkAction; }
};

class TThumbnailModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    TThumbnailModel(QFileSystemModel* files, TThumbnailer* thumbnailer, QObject* parent = nullptr);

    QFileSystemModel* Files() const { return m_files; }
    // Thumbnails fit Side x Side pixels; 0 shows the file-type icons only.
    void SetThumbnailSide(int side);
    int ThumbnailSide() const { return m_side; }

    QVariant data(const QModelIndex& index, int role) const override;

    // Asks the thumbnailer for the pictures among Rows (of Parent) that have no thumbnail yet.
    void RequestRows(int first, int last, const QModelIndex& parent);
    // The thumbnail in memory for Path, null when none.
    QPixmap Thumbnail(const QString& path) const;

signals:
    // Thumbnails were dropped (a file changed, another size): the view should ask again.
    void ThumbnailsInvalidated();

private:
    void Ready(const QString& path, TThumbnailSize size, const QImage& image);
    void SourceChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    // Watches exactly Paths (the pictures a view shows).
    void Watch(const QStringList& paths);
    void FileChanged(const QString& path);
    bool WantsThumbnail(const QModelIndex& source) const;
    // What stands for a file whose thumbnail cannot be made: its kind's picture, never a blank.
    QIcon KindIconOf(const QString& path) const;

    QFileSystemModel* m_files;
    TThumbnailer* m_thumbnailer;
    int m_side = 0;
    struct TEntry {
        QPixmap Pixmap;  // null: the picture gave none
        QIcon Icon;      // the pixmap centred in a square of IconSide, made when first shown
        int IconSide;
        qint64 MTime;    // the file's time it shows, in milliseconds
    };
    QCache<QString, TEntry> m_thumbnails;
    mutable QHash<int, QIcon> m_kindIcons;  // by TMediaKind, m_side pixels square
    mutable qint64 m_kindIconsPalette = 0;
    QFileSystemWatcher m_watcher;
};

// The rows of View's root whose items lie in its viewport. Items are laid out in row order
// down the viewport (icons wrapping left to right, or one per line), so two binary searches
// find the range. {-1, -2} when none.
std::pair<int, int> VisibleRows(const QAbstractItemView& view);

// Asks for the thumbnails of what View shows whenever its viewport is painted (after a
// scroll, a resize, a new folder or new rows), coalesced into one request per event-loop turn.
class TThumbnailRequester : public QObject {
public:
    TThumbnailRequester(QAbstractItemView* view, TThumbnailModel* model);
    void RequestVisible();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
    TThumbnailModel* m_model;
    QTimer m_coalesce;
};
