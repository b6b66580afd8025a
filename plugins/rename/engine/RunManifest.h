#pragma once
// The manifest of one copy or move run in its target folder: every file the run wrote there,
// with the hash of its bytes, in xxh128sum's format (platform/files/Manifest.h). The journal
// names it before it is made, so undo removes it with the files it lists.

#include "platform/files/Manifest.h"

#include <QDateTime>
#include <QString>

class TRunJournal;

class TRunManifest {
public:
    TRunManifest(const QString& root, const QDateTime& started, TRunJournal& journal);

    // Target has arrived with Hash. Empty, or why the manifest could not be written (the
    // journal's failure when it was the journal). Unlisted: Target lies outside the root or
    // its name cannot be written in the format; nothing was written.
    QString Add(const QString& target, const TContentHash& hash, bool* unlisted);
    // Empty until the first line.
    const QString& Path() const { return m_writer.Path(); }
    const QString& Root() const { return m_root; }

private:
    QString m_root;
    TManifestWriter m_writer;
    TRunJournal& m_journal;
};
