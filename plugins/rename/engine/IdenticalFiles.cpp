#include "plugins/rename/engine/IdenticalFiles.h"
#include "platform/files/Manifest.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sys/stat.h>

TIdenticalFiles::TIdenticalFiles(QString targetRoot) : m_root(std::move(targetRoot)) {}

void TIdenticalFiles::Load()
{
    m_loaded = true;
    Manifest::TTree tree = Manifest::ReadTree(m_root);
    m_skipped = std::move(tree.Skipped);
    // Newest manifest first: a path listed again (replaced since) is known by its last line.
    QSet<QString> seen;
    for (auto it = tree.Records.rbegin(); it != tree.Records.rend(); ++it) {
        if (seen.contains(it->Path))
            continue;
        seen.insert(it->Path);
        struct stat st;
        if (::stat(QFile::encodeName(it->Path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;  // gone since: nothing of it to trust
        // Changed after the manifest's last line: its hash must be read again. A run's own
        // copies took their names before their lines were written.
        const bool unchanged = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec <= it->ManifestTime;
        m_bySize[qint64(st.st_size)].push_back({it->Path, {}, unchanged ? std::optional(it->Hash) : std::nullopt});
    }
}

std::optional<TContentHash> TIdenticalFiles::HashOf(TCandidate& candidate)
{
    if (!candidate.Hash)
        candidate.Hash = HashFile(QFile::exists(candidate.Path) || candidate.RunSource.isEmpty() ? candidate.Path
                                                                                                 : candidate.RunSource);
    return candidate.Hash;
}

std::optional<TIdenticalFiles::TPresent> TIdenticalFiles::Find(const QString& source, qint64 size, const QString& target)
{
    if (!m_loaded)
        Load();
    std::vector<TCandidate>& known = m_bySize[size];
    // What stands at the target name counts as well, listed or not.
    const bool targetKnown = std::any_of(known.begin(), known.end(), [&](const TCandidate& c) { return c.Path == target; });
    if (!targetKnown && QFileInfo::exists(target) && QFileInfo(target).size() == size && QFileInfo(target).isFile())
        known.insert(known.begin(), {target, {}, std::nullopt});
    if (known.empty())
        return std::nullopt;
    const std::optional<TContentHash> own = HashFile(source);
    if (!own)
        return std::nullopt;
    for (TCandidate& c : known)
        if (c.Path != source && c.RunSource != source && HashOf(c) == own)
            return TPresent{c.Path, c.RunSource};
    return std::nullopt;
}

void TIdenticalFiles::Add(const QString& source, qint64 size, const QString& target, const std::optional<TContentHash>& hash)
{
    std::vector<TCandidate>& known = m_bySize[size];
    std::erase_if(known, [&](const TCandidate& c) { return c.Path == target; });
    known.push_back({target, source, hash});
}

QStringList TIdenticalFiles::TakeSkipped() { return std::exchange(m_skipped, {}); }
