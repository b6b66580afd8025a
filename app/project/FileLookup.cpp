#include "app/project/FileLookup.h"

#include <QDirIterator>
#include <QFileInfo>

bool TFileLookup::IsFile(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = cut < 0 ? QStringLiteral(".") : cut == 0 ? QStringLiteral("/") : path.left(cut);
    auto listing = m_folders.find(folder);
    if (listing == m_folders.end()) {
        QSet<QString> names;
        QDirIterator it(folder, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            names.insert(it.fileName());
        }
        listing = m_folders.insert(folder, names);
    }
    // A name the listing lacks is asked once more of the file itself: a folder that cannot
    // be listed, or a file system that ignores letter case, still answers as before.
    return listing->contains(path.mid(cut + 1)) || QFileInfo(path).isFile();
}
