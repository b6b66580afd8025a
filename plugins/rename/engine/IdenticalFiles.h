#pragma once
// Where the bytes of a photo already are, so that a run does not copy them again: at the
// photo's target name, in a file a manifest of the target tree lists (the tree's import
// history), or at the target of an earlier photo of the same run. Sizes first, then hashes:
// the manifests are read once, on the first question, and a photo is hashed only when a file
// of its size is known. A manifest's hash is trusted only for a file that still has a size to
// compare and was not changed after the manifest was last written; any other candidate is
// hashed itself. Never the name alone.

#include "platform/files/ContentHash.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TIdenticalFiles {
public:
    explicit TIdenticalFiles(QString targetRoot);

    struct TPresent {
        QString Where;        // the file holding the same bytes (a photo of the run: its target)
        QString RunSource;    // that photo's source, when it is a photo of the run
    };
    // Where Source (of Size bytes, going to Target) already is; none when nowhere, or when it
    // cannot be read (its copy will say why).
    std::optional<TPresent> Find(const QString& source, qint64 size, const QString& target);
    // Source goes (or, in a plan, would go) to Target; Hash when known.
    void Add(const QString& source, qint64 size, const QString& target, const std::optional<TContentHash>& hash);
    // Lines of the manifests that were skipped as not of the format ("manifest:line"), once.
    QStringList TakeSkipped();

private:
    struct TCandidate {
        QString Path;       // the file with these bytes
        QString RunSource;  // a photo of the run whose bytes they are (read when Path is not written yet)
        std::optional<TContentHash> Hash;
    };
    void Load();
    std::optional<TContentHash> HashOf(TCandidate& candidate);

    QString m_root;
    bool m_loaded = false;
    QHash<qint64, std::vector<TCandidate>> m_bySize;
    QStringList m_skipped;
};
