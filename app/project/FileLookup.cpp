#include "app/project/FileLookup.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <dirent.h>

namespace {

// The names of the regular files in Folder, sorted; links and entries of unknown type are
// left to the per-file question.
QStringList ReadListing(const QString& folder)
{
    QStringList names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_type == DT_REG)
                names << QFile::decodeName(entry->d_name);
        ::closedir(dir);
    }
    names.sort();
    return names;
}

} // namespace

const QStringList& TFileLookup::Listing(QStringView folder)
{
    if (m_lastListing && folder == m_lastFolder)
        return *m_lastListing;
    m_lastFolder = folder.toString();
    auto listing = m_folders.find(m_lastFolder);
    if (listing == m_folders.end())
        listing = m_folders.insert(m_lastFolder, ReadListing(m_lastFolder));
    m_lastListing = &*listing;  // valid until the next insertion, which resets it
    return *m_lastListing;
}

bool TFileLookup::IsFile(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    const QStringView folder = cut < 0 ? QStringView(u".") : cut == 0 ? QStringView(u"/") : QStringView(path).first(cut);
    const QStringList& names = Listing(folder);
    const QStringView name = QStringView(path).sliced(cut + 1);
    // A name the listing lacks is asked once more of the file itself: a folder that cannot
    // be listed, a link, or a file system that ignores letter case still answers as before.
    return std::binary_search(names.cbegin(), names.cend(), name,
                              [](QStringView a, QStringView b) { return a < b; })
        || QFileInfo(path).isFile();
}
