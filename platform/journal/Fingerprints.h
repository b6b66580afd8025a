#pragma once
// The facts a run's journal records of each file before the run touches it, read as cheaply as
// the operation allows. A file renamed or moved within a file system that keeps inode numbers
// stays the same file: it is known by its identity, one status read. A file that becomes another
// one (a copy, a move to another file system), or lives where inode numbers are not kept, is
// known by its content, read a few files ahead of the run on a worker thread; so is a file
// written less than SettledSeconds ago, whose time may not yet tell a later write from it.

#include "platform/files/ReadAhead.h"
#include "platform/journal/FileFacts.h"

#include <QHash>
#include <QStringList>
#include <memory>

class TFingerprints {
public:
    static constexpr qint64 SettledSeconds = 2;

    // Order: the files the run will take, in its order, to read ahead when content is wanted.
    explicit TFingerprints(QStringList order);
    ~TFingerprints();
    TFingerprints(const TFingerprints&) = delete;
    TFingerprints& operator=(const TFingerprints&) = delete;

    // The facts of Source before it is copied (Copy) or renamed or moved into TargetFolder;
    // Status is its status read just before (FileFacts::Stat).
    TFileFacts Of(const QString& source, const TFileFacts& status, const QString& targetFolder, bool copy);

private:
    bool KeepsIdentity(const QString& source, const TFileFacts& facts, const QString& targetFolder);
    quint64 FolderDevice(const QString& folder);

    QStringList m_order;
    std::unique_ptr<TReadAhead<TFileFacts>> m_prefetch;  // started by the first file known by content
    QHash<quint64, bool> m_keepsInodes;          // per device
    QHash<QString, quint64> m_folderDevices;     // per target folder
};
