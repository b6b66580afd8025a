#pragma once
// Thumbnails shared with the desktop's file managers through the freedesktop.org thumbnail
// cache: $XDG_CACHE_HOME/thumbnails (else ~/.cache/thumbnails), folders "normal" (128 pixels)
// and "large" (256 pixels). An entry is a PNG named after the MD5 of the file's URI and
// carries the URI and the file's modification time (Thumb::URI, Thumb::MTime); an entry whose
// time or size differs from the file's is stale and made again. Entries are written to a
// private temporary file and renamed into place, so a reader never sees half an entry.
// Pictures that cannot be decoded are not recorded: the next visit tries them again (a
// picture still being copied in is then shown once it is complete).
// No widget and no shared state: every member may run on any thread.

#include <QImage>
#include <QString>

enum class TThumbnailSize { Normal = 128, Large = 256 };

// The cache folder for a side: Normal up to 128 pixels, Large above.
TThumbnailSize ThumbnailSizeFor(int side);

class TThumbnailCache {
public:
    // Root is the "thumbnails" folder itself.
    explicit TThumbnailCache(QString root = DefaultRoot());
    static QString DefaultRoot();
    const QString& Root() const { return m_root; }

    // The file's URI as the cache names it ("file:///..." with percent-encoding).
    static QByteArray FileUri(const QString& path);
    // Where the entry of Path at Size lives (it may not exist).
    QString EntryPath(const QString& path, TThumbnailSize size) const;

    // The thumbnail of the file at Path: the cached entry when it is current, else one made at
    // thumbnail size (any kind of the media table: a picture, a HEIF, a raw file's preview, a
    // clip's frame) and stored. A null image when the file is missing, gives no picture, or is
    // beyond the picture limits.
    QImage Thumbnail(const QString& path, TThumbnailSize size) const;

    // The file's picture made to fit Side x Side (never enlarged), turned as the file asks to
    // be shown; null when it gives none. OriginalSize receives the largest picture it gives.
    static QImage Decode(const QString& path, int side, QSize* originalSize = nullptr);

private:
    QImage ReadCurrentEntry(const QString& entry, const QByteArray& uri, qint64 mtime, qint64 size) const;
    bool WriteEntry(const QString& entry, const QImage& image, const QByteArray& uri, qint64 mtime, qint64 size,
                    QSize original) const;

    QString m_root;
};
