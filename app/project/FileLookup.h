#pragma once
// Answers whether photo files exist with one directory listing per folder instead of one
// file-system query per photo: a large project holds many photos per folder.

#include <QHash>
#include <QSet>
#include <QString>

class TFileLookup {
public:
    // True when Path names an existing file (as QFileInfo::isFile: a link to a file counts).
    // Listings are read on first use and kept for the lookup's life.
    bool IsFile(const QString& path);

private:
    QHash<QString, QSet<QString>> m_folders;  // folder -> names of its files
};
