/*
 * Writes lists of file hashes, one text line per file, and reads them back. ReadTree finds the
 * manifests below a root, sorts them oldest first and parses each into the same tree, so the
 * records of a later run follow those of an earlier one. TManifestWriter builds a line before it
 * touches the disk, opens its file at the first line the format can hold and keeps the descriptor
 * until the destructor closes it. Names made by FileName must keep matching NamePattern, or
 * ReadTree would pass over them.
 */
#include "platform/files/Manifest.h"
#include "platform/files/Interrupted.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Manifest {

namespace {

const QString Prefix = QStringLiteral(".marrowbytools-manifest-");
const QString Suffix = QStringLiteral(".xxh128");

// Paths of a manifest's lines, relative and never leaving its folder.
bool IsPlainRelative(const QString& path)
{
    // An absolute path is refused here; below, "../a" is refused for its "..", and "a//b" or "a/"
    // for the empty part that the split leaves.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(),
                        [](const QString& p) { return p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."); });
}

void ReadOne(const QString& manifest, TTree& tree)
{
    QFile file(manifest);
    if (!file.open(QIODevice::ReadOnly)) {
        tree.Skipped << manifest;
        return;
    }
    const QString folder = QFileInfo(manifest).absolutePath();
    struct stat st;
    const qint64 time = ::stat(QFile::encodeName(manifest).constData(), &st) == 0
                            ? qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec
                            : 0;
    int number = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        ++number;
        if (line.endsWith('\n'))
            line.chop(1);
        // "<hash>  <path>", or "<hash> *<path>" as checksum tools write binary files.
        const std::optional<TContentHash> hash =
            line.size() > 34 ? TContentHash::FromHex(QString::fromLatin1(line.left(32))) : std::nullopt;
        // The hash fills bytes 0 to 31 and the separator bytes 32 and 33, so the path starts at 34
        // and the shortest usable line has 35 bytes.
        const bool separated = line.size() > 34 && line.at(32) == ' ' && (line.at(33) == ' ' || line.at(33) == '*');
        const QString path = QFile::decodeName(line.mid(34));
        if (!hash || !separated || !IsPlainRelative(path)) {
            tree.Skipped << QStringLiteral("%1:%2").arg(manifest).arg(number);
            continue;
        }
        tree.Records.push_back({*hash, folder + QLatin1Char('/') + path, manifest, time});
    }
}

} // namespace

QString FileName(const QDateTime& started, int sequence)
{
    const QString stamp = started.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return Prefix + stamp + (sequence > 1 ? QStringLiteral("-%1").arg(sequence) : QString()) + Suffix;
}

namespace {

const QRegularExpression& NamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.marrowbytools-manifest-(\\d{8}-\\d{6})(?:-(\\d+))?\\.xxh128$"));
    return pattern;
}

} // namespace

bool IsManifestName(const QString& fileName) { return NamePattern().match(fileName).hasMatch(); }

bool Older(const QString& a, const QString& b)
{
    const QRegularExpressionMatch ma = NamePattern().match(QFileInfo(a).fileName());
    const QRegularExpressionMatch mb = NamePattern().match(QFileInfo(b).fileName());
    const auto key = [](const QRegularExpressionMatch& m) {
        // A name without a number counts as 1, so it sorts before "-2" of the same second.
        // Comparing numbers rather than text puts "-10" after "-2"; the stamp has a fixed width,
        // so its text order is its time order.
        return std::pair(m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt());
    };
    return key(ma) < key(mb);
}

QByteArray Line(const TContentHash& hash, const QString& relativePath)
{
    // xxh128sum writes names as they are and reads a line up to its break: a name with a line
    // break has no line it would read back.
    if (relativePath.contains(QLatin1Char('\n')) || relativePath.contains(QLatin1Char('\r')))
        return {};
    return hash.Hex().toLatin1() + "  " + QFile::encodeName(relativePath) + '\n';
}

TTree ReadTree(const QString& root)
{
    TTree tree;
    // The names start with a dot, so they are found only with QDir::Hidden. The wildcard also lets
    // through names with other text in the middle, which IsManifestName then drops.
    QDirIterator it(root, {Prefix + QLatin1Char('*') + Suffix}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList manifests;
    while (it.hasNext())
        if (const QString path = it.next(); IsManifestName(QFileInfo(path).fileName()))
            manifests << path;
    std::sort(manifests.begin(), manifests.end(), Older);
    for (const QString& manifest : std::as_const(manifests))
        ReadOne(manifest, tree);
    return tree;
}

} // namespace Manifest

TManifestWriter::TManifestWriter(QString folder, QDateTime started) : m_folder(std::move(folder)), m_started(std::move(started)) {}

TManifestWriter::~TManifestWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString TManifestWriter::Add(const QString& file, const TContentHash& hash, const FileActions::TTemporaryNamed& named,
                             bool* unrepresentable)
{
    const QByteArray line = Manifest::Line(hash, QDir(m_folder).relativeFilePath(file));
    if (unrepresentable)
        *unrepresentable = line.isEmpty();
    if (line.isEmpty())
        return {};
    // Runs only until a file is open; later calls go straight to the write. If Named refuses, m_fd
    // stays -1 and the next call starts again at sequence 1.
    for (int sequence = 1; m_fd < 0; ++sequence) {
        const QString path = m_folder + QLatin1Char('/') + Manifest::FileName(m_started, sequence);
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            continue;  // another run's of the same second
        if (named)
            if (const QString refused = named(path); !refused.isEmpty())
                return refused;
        m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        // EEXIST means the name was taken after the lstat above: O_EXCL refuses to open that file,
        // and the next sequence is tried.
        if (m_fd < 0 && (errno != EEXIST || sequence > 100))
            return QString::fromLocal8Bit(std::strerror(errno));
        if (m_fd >= 0)
            m_path = path;
    }
    if (!WriteAll(m_fd, line))
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}
