/*
 * Reads typed text as an existing folder or file, and lists a folder's ancestors by climbing until
 * cdUp fails at the top.
 */
#include "app/explorer/FolderPath.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

TFolderTarget ResolveFolderPath(const QString& text, const QString& current)
{
    QString path = text.trimmed();
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("file:"))) {
        const QUrl url(path);
        if (!url.isLocalFile())
            return {};
        path = url.toLocalFile();
    } else if (path == u'~' || path.startsWith(QLatin1String("~/"))) {
        // Drops just the tilde, so "~/a" becomes the home folder followed by "/a".
        path = QDir::homePath() + path.mid(1);
    }
    // An absolute path passes through unchanged; current matters for relative text alone.
    const QFileInfo info(QDir(current).absoluteFilePath(path));
    if (info.isDir())
        return {QDir::cleanPath(info.absoluteFilePath()), {}};
    if (info.isFile())
        return {QDir::cleanPath(info.absolutePath()), info.absoluteFilePath()};
    return {};
}

QStringList FolderAncestry(const QString& folder)
{
    QStringList chain;
    QDir dir(QDir::cleanPath(folder));
    chain.prepend(dir.absolutePath());
    while (dir.cdUp())
        chain.prepend(dir.absolutePath());
    return chain;
}
