#include "app/explorer/ThumbnailCache.h"
#include "platform/pixels/ScaledPicture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>

namespace {

const char* const UriKey = "Thumb::URI";
const char* const MTimeKey = "Thumb::MTime";
const char* const SizeKey = "Thumb::Size";

QString FolderName(TThumbnailSize size)
{
    return size == TThumbnailSize::Large ? QStringLiteral("large") : QStringLiteral("normal");
}

// Creates Folder readable by its owner only, unless it exists already (a folder the user or
// another program made keeps its own rights). Another thread may create it at the same time.
bool MakePrivateFolder(const QString& folder)
{
    QDir dir(folder);
    if (dir.exists())
        return true;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || dir.exists();
}

} // namespace

TThumbnailSize ThumbnailSizeFor(int side)
{
    return side > int(TThumbnailSize::Normal) ? TThumbnailSize::Large : TThumbnailSize::Normal;
}

TThumbnailCache::TThumbnailCache(QString root) : m_root(std::move(root)) {}

QString TThumbnailCache::DefaultRoot()
{
    // A relative XDG_CACHE_HOME is invalid and ignored, as the base-directory rules say.
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(base + QStringLiteral("/thumbnails"));
}

QByteArray TThumbnailCache::FileUri(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
}

QString TThumbnailCache::EntryPath(const QString& path, TThumbnailSize size) const
{
    const QByteArray md5 = QCryptographicHash::hash(FileUri(path), QCryptographicHash::Md5).toHex();
    return m_root + u'/' + FolderName(size) + u'/' + QString::fromLatin1(md5) + QStringLiteral(".png");
}

QImage TThumbnailCache::Thumbnail(const QString& path, TThumbnailSize size) const
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    const int side = int(size);
    // The cache's own pictures are never cached again.
    if (file.absoluteFilePath().startsWith(m_root + u'/'))
        return Decode(path, side);
    const QByteArray uri = FileUri(path);
    const qint64 mtime = file.lastModified().toSecsSinceEpoch();
    const QString entry = EntryPath(path, size);
    if (QImage cached = ReadCurrentEntry(entry, uri, mtime, file.size()); !cached.isNull())
        return cached;
    QSize original;
    QImage image = Decode(path, side, &original);
    if (!image.isNull())
        WriteEntry(entry, image, uri, mtime, file.size(), original);
    return image;
}

QImage TThumbnailCache::Decode(const QString& path, int side, QSize* originalSize)
{
    TScaledPicture picture = ReadScaledPicture(path, QSize(side, side));
    if (originalSize)
        *originalSize = picture.FullSize;
    return std::move(picture.Image);
}

QImage TThumbnailCache::ReadCurrentEntry(const QString& entry, const QByteArray& uri, qint64 mtime, qint64 size) const
{
    // QImageReader::text() splits keys at ":", so the keys are read from the decoded picture
    // (a few kilobytes).
    const QImage image(entry, "png");
    if (image.isNull() || image.text(QLatin1String(UriKey)).toLatin1() != uri)
        return {};
    bool ok = false;
    if (image.text(QLatin1String(MTimeKey)).toLongLong(&ok) != mtime || !ok)
        return {};
    const QString storedSize = image.text(QLatin1String(SizeKey));
    if (!storedSize.isEmpty() && storedSize.toLongLong() != size)
        return {};
    return image;
}

bool TThumbnailCache::WriteEntry(const QString& entry, const QImage& image, const QByteArray& uri, qint64 mtime,
                                 qint64 size, QSize original) const
{
    const QString folder = QFileInfo(entry).absolutePath();
    if (!MakePrivateFolder(m_root) || !MakePrivateFolder(folder))
        return false;
    // QTemporaryFile creates the file readable by its owner only, as entries must be.
    QTemporaryFile temp(folder + QStringLiteral("/marrowbytools-XXXXXX.png"));
    if (!temp.open())
        return false;
    // The keys go with the picture: QImageWriter::setText would split them at "::".
    QImage stamped = image;
    stamped.setText(QLatin1String(UriKey), QString::fromLatin1(uri));
    stamped.setText(QLatin1String(MTimeKey), QString::number(mtime));
    stamped.setText(QLatin1String(SizeKey), QString::number(size));
    stamped.setText(QStringLiteral("Thumb::Image::Width"), QString::number(original.width()));
    stamped.setText(QStringLiteral("Thumb::Image::Height"), QString::number(original.height()));
    stamped.setText(QStringLiteral("Software"), QStringLiteral("MarrowbyTools " MBT_VERSION));
    QImageWriter writer(&temp, "png");
    if (!writer.write(stamped) || !temp.flush())
        return false;
    temp.close();
    // rename() replaces a stale entry in one step; a concurrent writer of the same entry
    // writes the same picture.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(entry).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
}
