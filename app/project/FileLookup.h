#pragma once
// Answers whether photo files exist with one directory listing per folder instead of one
// file-system query per photo: a large project holds many photos per folder.

#include <QHash>
#include <QString>
#include <QStringList>

class TFileLookup {
public:
    // True when Path names an existing file (as QFileInfo::isFile: a link to a file counts).
    // Listings are read on first use and kept for the lookup's life.
    bool IsFile(const QString& path);

private:
    const QStringList& Listing(QStringView folder);

    QHash<QString, QStringList> m_folders;  // folder -> the sorted names of its regular files
    QString m_lastFolder;                    // photos come folder by folder: the last one asked
    const QStringList* m_lastListing = nullptr;
};
