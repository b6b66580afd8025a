#pragma once
// Reading what the user types into the explorer's path box.

#include <QString>
#include <QStringList>

struct TFolderTarget {
    QString Folder;  // an existing folder, clean and absolute; empty when the text names none
    QString File;    // the file the text named inside Folder, if it named a file
};

// Text as a folder: an absolute path, "~" or "~/..." for the home folder, a "file:" URL, or a
// path relative to Current. A file's text gives its folder and the file.
TFolderTarget ResolveFolderPath(const QString& text, const QString& current);

// Folder and each folder above it, from the top ("/", "/home", "/home/me").
QStringList FolderAncestry(const QString& folder);
