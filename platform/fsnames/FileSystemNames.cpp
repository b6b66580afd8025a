/*
 * Answers two questions: which naming rules hold in a folder, and how a name must change to meet
 * them. KindOf finds the nearest existing folder, lets a test seam answer first, then goes by the
 * mount's type word, the statfs magic number and the folder's case-folding flag. The kind it
 * returns picks a row of one constant table, whose rules Fit, TooLong and CompareKey take as an
 * argument. Only the seam is shared mutable state, guarded by its own lock.
 */
#include "platform/fsnames/FileSystemNames.h"
#include "platform/files/FileActions.h"

#include <QFile>
#include <QMutex>
#include <QStorageInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr TFileNameRules Windows{true, true, 255};

struct TKindRow {
    TFileSystemKind Kind;
    const char* Types;       // the mount table's type words, blank-separated
    quint64 Magic[3];        // statfs' f_type (0: none)
    TFileNameRules Rules;
};

// fuseblk is how ntfs-3g (and exfat-fuse, whose rules are the same) mount. SMB servers
// compare names without regard to case, as the Windows disks behind them do. NFS and ext4
// count bytes, which the system's own name length already says.
const TKindRow KindTable[] = {
    {TFileSystemKind::Posix, "", {0, 0, 0}, {}},
    {TFileSystemKind::Fat, "vfat msdos fat umsdos", {0x4d44, 0, 0}, Windows},
    {TFileSystemKind::ExFat, "exfat fuse.exfat", {0x2011BAB0, 0, 0}, Windows},
    {TFileSystemKind::Ntfs, "ntfs ntfs3 fuseblk fuse.ntfs-3g fuse.ntfs", {0x5346544e, 0x7366746e, 0}, Windows},
    {TFileSystemKind::Smb, "cifs smb3 smbfs smb", {0xFF534D42, 0xFE534D42, 0x517B}, Windows},
    {TFileSystemKind::Nfs, "nfs nfs4", {0x6969, 0, 0}, {}},
    {TFileSystemKind::CaseFolded, "", {0, 0, 0}, {false, true, 0}},
};

const QString Refused = QStringLiteral("<>:\"\\|?*");

bool RefusedCharacter(QChar c) { return c.unicode() < 0x20 || Refused.contains(c); }

bool TrailingCharacter(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(' '); }

// Held while Seam runs as well as while it is replaced, so a seam must not itself call KindOf or
// SetKindSeam: the mutex is not recursive.
QMutex SeamLock;
FileSystemNames::TKindSeam Seam;

// ext4's per-folder case folding (chattr +F).
bool FoldsCase(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    long flags = 0;
    // A file system that doesn't know this request fails the ioctl, which counts as no folding.
    const bool folded = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL);
    ::close(fd);
    return folded;
}

} // namespace

TFileNameRules TFileNameRules::With(const TFileNameRules& other) const
{
    TFileNameRules both;
    both.WindowsNames = WindowsNames || other.WindowsNames;
    both.CaseInsensitive = CaseInsensitive || other.CaseInsensitive;
    // 0 means no limit, so it must not win the minimum: 0 with 255 gives 255, while 255 with 100
    // gives 100.
    both.MaxUtf16 = MaxUtf16 == 0 ? other.MaxUtf16 : other.MaxUtf16 == 0 ? MaxUtf16 : qMin(MaxUtf16, other.MaxUtf16);
    return both;
}

namespace FileSystemNames {

// The kind's number is the row's index, so KindTable must keep the order of TFileSystemKind, with
// a row for each kind.
const TFileNameRules& RulesOf(TFileSystemKind kind) { return KindTable[int(kind)].Rules; }

const TFileNameRules& WindowsRules() { return RulesOf(TFileSystemKind::Ntfs); }

TFileSystemKind KindOfMount(const QByteArray& type, quint64 magic)
{
    const QByteArray word = type.toLower();
    // Splitting an empty Types yields one empty word, so without the isEmpty test an unknown type
    // would match the Posix row and the magic number would never be tried.
    for (const TKindRow& row : KindTable)
        if (!word.isEmpty() && QByteArray(row.Types).split(' ').contains(word))
            return row.Kind;
    for (const TKindRow& row : KindTable)
        for (const quint64 m : row.Magic)
            if (m != 0 && m == magic)
                return row.Kind;
    return TFileSystemKind::Posix;
}

TFileSystemKind KindOf(const QString& folder)
{
    const QString existing = FileActions::NearestExisting(folder);
    {
        const QMutexLocker lock(&SeamLock);
        if (Seam)
            if (const std::optional<TFileSystemKind> kind = Seam(existing))
                return *kind;
    }
    const QByteArray native = QFile::encodeName(existing);
    struct statfs fs {};
    const quint64 magic = ::statfs(native.constData(), &fs) == 0 ? quint64(fs.f_type) : 0;
    const TFileSystemKind kind = KindOfMount(QStorageInfo(existing).fileSystemType(), magic);
    // Only a mount that came out as Posix is asked for its folder flag; the other kinds already
    // have their rules from the table.
    if (kind == TFileSystemKind::Posix && FoldsCase(native))
        return TFileSystemKind::CaseFolded;
    return kind;
}

void SetKindSeam(TKindSeam seam)
{
    const QMutexLocker lock(&SeamLock);
    Seam = std::move(seam);
}

bool IsDeviceName(const QString& name)
{
    // Windows takes what comes before the first dot for the device: "CON.tar.gz" too.
    const QString base = name.left(name.indexOf(QLatin1Char('.'))).toUpper();
    static const QStringList Plain = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    if (Plain.contains(base))
        return true;
    // The size test comes first, so at(3) stays in range: COM1 is a device name, COM10 and COM0
    // are not.
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))) &&
           base.at(3) >= QLatin1Char('1') && base.at(3) <= QLatin1Char('9');
}

TFittedName Fit(const QString& name, const TFileNameRules& rules, const QString& replacement)
{
    TFittedName fitted{name, {}, false, false};
    if (!rules.WindowsNames || name == QLatin1String(".") || name == QLatin1String(".."))
        return fitted;
    // A slash isn't among the refused characters, yet in a replacement it would turn the name into
    // a path.
    const bool usable = !replacement.contains(QLatin1Char('/')) &&
                        std::none_of(replacement.cbegin(), replacement.cend(), RefusedCharacter);
    const QString with = usable ? replacement : QStringLiteral("_");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (RefusedCharacter(c)) {
            if (!fitted.Replaced.contains(c))
                fitted.Replaced += c;
            out += with;
        } else {
            out += c;
        }
    }
    qsizetype end = out.size();
    while (end > 0 && TrailingCharacter(out.at(end - 1)))
        --end;
    if (end < out.size()) {
        fitted.Trailing = true;
        QString tail;
        // One replacement for each character cut: "a.." with "_" becomes "a__".
        for (qsizetype i = end; i < out.size(); ++i)
            tail += with;
        out = out.left(end) + tail;
        // An empty replacement may leave a trailing dot or blank again: those go.
        while (!out.isEmpty() && TrailingCharacter(out.back()))
            out.chop(1);
    }
    // Tested last, since a replacement can create a device name: "aux?" with an empty replacement
    // becomes "aux", then "aux_". The insertion goes before the first dot, the part Windows
    // compares: "con.txt" becomes "con_.txt".
    if (IsDeviceName(out)) {
        fitted.Reserved = true;
        const qsizetype dot = out.indexOf(QLatin1Char('.'));
        out.insert(dot < 0 ? out.size() : dot, with.isEmpty() ? QStringLiteral("_") : with);
    }
    fitted.Name = out;
    return fitted;
}

bool TooLong(const QString& name, const TFileNameRules& rules) { return rules.MaxUtf16 > 0 && name.size() > rules.MaxUtf16; }

// For comparing only, not for writing: "IMG.JPG" and "img.jpg" share a key where case is ignored.
QString CompareKey(const QString& name, const TFileNameRules& rules)
{
    return rules.CaseInsensitive ? name.toCaseFolded() : name;
}

} // namespace FileSystemNames
