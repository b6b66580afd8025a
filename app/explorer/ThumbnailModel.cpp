#include "app/explorer/ThumbnailModel.h"
#include "app/tools/PhotoFacts.h"
#include "platform/pixels/KindPicture.h"
#include "platform/pixels/ScaledPicture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace {

// Thumbnails kept in memory, in kilobytes: a few screens of the largest size.
constexpr qsizetype MemoryBudgetKb = 64 * 1024;

// Needs a non-null image, since it paints on the result; Ready stores an empty pixmap for a null
// one instead.
QPixmap Framed(const QImage& image)
{
    QPixmap pixmap = QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QPainter painter(&pixmap);
    painter.setPen(QColor(160, 160, 160));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
    // shrinking: a 128 x 96 picture gets a rectangle of 127 x 95, whose lines fall on columns 0
    // and 127 and rows 0 and 95.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

// The icon mode gives a caption the width of its item's picture: a thumbnail stands centred in
// a square at least Side wide, so that every caption, under a portrait or a small picture, gets
// the whole width of the grid.
QIcon SquareIcon(const QPixmap& pixmap, int side)
{
    side = qMax(side, qMax(pixmap.width(), pixmap.height()));
    QPixmap square(side, side);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawPixmap((side - pixmap.width()) / 2, (side - pixmap.height()) / 2, pixmap);
    return QIcon(square);
}

// The file's time as the disk has it now: the file-system model's copy lags behind a file
// rewritten in place.
qint64 FileTime(const QString& path) { return QFileInfo(path).lastModified().toMSecsSinceEpoch(); }

} // namespace

TThumbnailModel::TThumbnailModel(QFileSystemModel* files, TThumbnailer* thumbnailer, QObject* parent)
    : QIdentityProxyModel(parent), m_files(files), m_thumbnailer(thumbnailer), m_thumbnails(MemoryBudgetKb)
{
    setSourceModel(files);
    connect(thumbnailer, &TThumbnailer::ThumbnailReady, this, &TThumbnailModel::Ready);
    connect(files, &QAbstractItemModel::dataChanged, this, &TThumbnailModel::SourceChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &TThumbnailModel::FileChanged);
}

void TThumbnailModel::SetThumbnailSide(int side)
{
    if (side == m_side)
        return;
    const bool otherFolder = ThumbnailSizeFor(side) != ThumbnailSizeFor(m_side);
    m_side = side;
    m_kindIcons.clear();
    if (otherFolder || side == 0)
        m_thumbnails.clear();
    emit ThumbnailsInvalidated();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QVariant TThumbnailModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DecorationRole && index.column() == 0 && m_side > 0) {
        const QString path = m_files->filePath(mapToSource(index));
        if (TEntry* entry = m_thumbnails.object(path)) {
            if (entry->Pixmap.isNull())
                return KindIconOf(path);
            if (entry->IconSide != m_side) {
                entry->Icon = SquareIcon(entry->Pixmap, m_side);
                entry->IconSide = m_side;
            }
            return entry->Icon;
        }
    }
    QVariant value = QIdentityProxyModel::data(index, role);
    if (role == Qt::DecorationRole && index.column() == 0 && value.value<QIcon>().isNull()) {
        // Without an icon theme the file-system model has no icons: the style's stand in.
        const bool folder = m_files->isDir(mapToSource(index));
        return QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    }
    return value;
}

QPixmap TThumbnailModel::Thumbnail(const QString& path) const
{
    const TEntry* entry = m_thumbnails.object(path);
    return entry ? entry->Pixmap : QPixmap();
}

// The folder test comes first because a folder may carry a name that looks like a picture's.
bool TThumbnailModel::WantsThumbnail(const QModelIndex& source) const
{
    return !m_files->isDir(source) && IsImageFile(m_files->fileName(source));
}

QIcon TThumbnailModel::KindIconOf(const QString& path) const
{
    const std::optional<TMediaKind> kind = PictureKindOf(path);
    if (!kind)
        return {};
    // Drawn once per kind, side and palette (a theme switch brings other colours).
    const QPalette palette = QApplication::palette();
    if (palette.cacheKey() != m_kindIconsPalette) {
        m_kindIcons.clear();
        m_kindIconsPalette = palette.cacheKey();
    }
    QIcon& icon = m_kindIcons[int(*kind)];
    if (icon.isNull())
        icon = QIcon(QPixmap::fromImage(KindPicture(*kind, m_side, palette)));
    return icon;
}

void TThumbnailModel::RequestRows(int first, int last, const QModelIndex& parent)
{
    QStringList wanted, shown;
    if (m_side > 0) {
        for (int row = qMax(first, 0); row <= last && row < rowCount(parent); ++row) {
            const QModelIndex source = mapToSource(index(row, 0, parent));
            if (!WantsThumbnail(source))
                continue;
            const QString path = m_files->filePath(source);
            shown << path;
            // A thumbnail older than its file is made again.
            if (const TEntry* entry = m_thumbnails.object(path); entry && entry->MTime != FileTime(path))
                m_thumbnails.remove(path);
            if (!m_thumbnails.contains(path))
                wanted << path;
        }
    }
    Watch(shown);
    // An empty request still drops what was wanted before.
    m_thumbnailer->Request(wanted, ThumbnailSizeFor(m_side));
}

void TThumbnailModel::Ready(const QString& path, TThumbnailSize size, const QImage& image)
{
    if (m_side == 0 || size != ThumbnailSizeFor(m_side))
        return;
    const QModelIndex source = m_files->index(path);
    if (!source.isValid())
        return;
    const QPixmap framed = image.isNull() ? QPixmap() : Framed(image);
    auto* entry = new TEntry{framed, {}, 0, FileTime(path)};
    m_thumbnails.insert(path, entry, qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    const QModelIndex shown = mapFromSource(source);
    emit dataChanged(shown, shown, {Qt::DecorationRole});
}

void TThumbnailModel::SourceChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // The file-system model reports new icons and file facts alike: only a new modification
    // time makes a thumbnail stale.
    bool dropped = false;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex source = m_files->index(row, 0, topLeft.parent());
        const QString path = m_files->filePath(source);
        if (const TEntry* entry = m_thumbnails.object(path); entry && entry->MTime != FileTime(path)) {
            m_thumbnails.remove(path);
            dropped = true;
        }
    }
    if (dropped)
        emit ThumbnailsInvalidated();
}

void TThumbnailModel::Watch(const QStringList& paths)
{
    const QStringList watched = m_watcher.files();
    QStringList gone, added;
    for (const QString& path : watched)
        if (!paths.contains(path))
            gone << path;
    for (const QString& path : paths)
        if (!watched.contains(path))
            added << path;
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

void TThumbnailModel::FileChanged(const QString& path)
{
    // A file saved by renaming a new one over it is watched anew at the next request.
    if (m_thumbnails.remove(path))
        emit ThumbnailsInvalidated();
}

// In a list of 20-pixel rows scrolled down by 50 in a viewport 100 high, row 1 ends at -11 and row
// 2 at 9, so the first is 2; row 7 starts at 90 and row 8 at 110, so the result is {2, 7}.
std::pair<int, int> VisibleRows(const QAbstractItemView& view)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return {-1, -2};
    const QModelIndex root = view.rootIndex();
    const int rows = model->rowCount(root);
    const QRect area = view.viewport()->rect();
    // Items not laid out yet have an empty rectangle (bottom -1): they count as above.
    const auto rect = [&](int row) { return view.visualRect(model->index(row, 0, root)); };
    int low = 0, high = rows;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (rect(middle).bottom() < area.top())
            low = middle + 1;
        else
            high = middle;
    }
    const int first = low;
    // The second search finds the first row starting below the viewport. It can begin at the first
    // visible row, as the rows before it end above the viewport.
    high = rows;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (rect(middle).top() <= area.bottom())
            low = middle + 1;
        else
            high = middle;
    }
    if (low == first)
        return {-1, -2};
    return {first, low - 1};
}

TThumbnailRequester::TThumbnailRequester(QAbstractItemView* view, TThumbnailModel* model)
    : QObject(view), m_view(view), m_model(model)
{
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(0);
    connect(&m_coalesce, &QTimer::timeout, this, &TThumbnailRequester::RequestVisible);
    // The repaint is enough to ask again, because the event filter below turns it into a request.
    connect(model, &TThumbnailModel::ThumbnailsInvalidated, view->viewport(), qOverload<>(&QWidget::update));
    view->viewport()->installEventFilter(this);
}

void TThumbnailRequester::RequestVisible()
{
    // The view may have been hidden or given another model since the paint; rows of another model
    // would mean nothing to this one.
    if (m_view->model() != m_model || !m_view->isVisible())
        return;
    const auto [first, last] = VisibleRows(*m_view);
    m_model->RequestRows(first, last, m_view->rootIndex());
}

bool TThumbnailRequester::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_coalesce.isActive())
        m_coalesce.start();
    // The paint is only observed, so it must still reach the viewport.
    return false;
}
