#pragma once
// A run's manifest: one line per file it wrote into a target folder, in xxh128sum's format
// ("<32 hex digits>  <path relative to the manifest's folder>"), so `xxh128sum -c` checks the
// files without this program. Named after the run's start in local time,
// ".marrowbytools-manifest-20261231-104500.xxh128" (a second run within the same second adds
// "-2", "-3", ...). The target tree's manifests are its import history: a later run reads them
// to know which photos are already there. Read back, a manifest is outside input: a line not of
// the format, or naming a path outside its folder, is skipped and said.

#include "platform/files/ContentHash.h"
#include "platform/files/FileActions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace Manifest {

// The name of a manifest of a run started at Started; Sequence 1 for the first try.
QString FileName(const QDateTime& started, int sequence = 1);
bool IsManifestName(const QString& fileName);
// Whether the manifest (path or name) A was made before B: by start, then sequence.
bool Older(const QString& a, const QString& b);

// The line of a file (its path relative to the manifest's folder, "/" between levels), line
// break included; empty when xxh128sum's format cannot hold the path (a line break in it).
QByteArray Line(const TContentHash& hash, const QString& relativePath);

struct TRecord {
    TContentHash Hash;
    QString Path;           // absolute
    QString ManifestPath;   // the manifest that lists it
    qint64 ManifestTime = 0;  // that manifest's modification time, in nanoseconds since the epoch
};
struct TTree {
    std::vector<TRecord> Records;
    QStringList Skipped;  // "manifest:line" of each line that was not of the format
};
// Every manifest in Root and the folders below it, each read once.
TTree ReadTree(const QString& root);

} // namespace Manifest

// Appends the lines of one run's manifest in a target folder, one write each: a killed run
// leaves the lines of every file it completed, which is what a later import needs to know,
// and a line is never torn by a kill. The file is made at the first line, under a name told
// to Named first (the journal), with no other writer's file in its way.
class TManifestWriter {
public:
    TManifestWriter(QString folder, QDateTime started);
    ~TManifestWriter();
    TManifestWriter(const TManifestWriter&) = delete;
    TManifestWriter& operator=(const TManifestWriter&) = delete;

    // Adds File (within the folder); empty, or the reason it could not be written.
    // Unrepresentable: the file's name cannot be written in the format (nothing written).
    QString Add(const QString& file, const TContentHash& hash, const FileActions::TTemporaryNamed& named,
                bool* unrepresentable = nullptr);
    // The manifest's path; empty before its first line.
    const QString& Path() const { return m_path; }
    const QString& Folder() const { return m_folder; }

private:
    QString m_folder;
    QDateTime m_started;
    QString m_path;
    int m_fd = -1;
};
