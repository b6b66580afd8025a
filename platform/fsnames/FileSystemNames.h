#pragma once
// The names a file system takes: which characters, names and lengths it refuses and whether it
// tells names apart by letter case. One table gives each kind's rules; a folder's kind comes
// from its mount (the type word, else the magic number) and, on ext4, from the folder's own
// case-folding attribute. Names are fitted to the rules before anything is written, so a USB
// disk never refuses a photo halfway through a run.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

enum class TFileSystemKind : quint8 { Posix, Fat, ExFat, Ntfs, Smb, Nfs, CaseFolded };

// What a file system refuses beyond what every one does ("/", "." and ".."; the byte length
// the system itself reports).
struct TFileNameRules {
    // Windows' rules: no < > : " \ | ? * nor control characters, no trailing dot or blank, no
    // device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension, in any case).
    bool WindowsNames = false;
    bool CaseInsensitive = false;  // names that differ only by letter case are one name
    int MaxUtf16 = 0;              // the longest name in UTF-16 units; 0: bytes alone count

    bool operator==(const TFileNameRules&) const = default;
    // Rules a name keeps when it keeps both these and Other.
    TFileNameRules With(const TFileNameRules& other) const;
};

namespace FileSystemNames {

const TFileNameRules& RulesOf(TFileSystemKind kind);
// The rules of a disk Windows reads: what "Noms compatibles Windows" applies to any target.
const TFileNameRules& WindowsRules();
// The kind a mount names by its type word ("vfat", "ntfs3", "fuseblk", "cifs"), else by the
// magic number statfs gives; Posix when neither is known.
TFileSystemKind KindOfMount(const QByteArray& type, quint64 magic);
// The kind of the file system under Folder (its nearest existing ancestor for a folder still
// to be made, whose case folding a new folder inherits).
TFileSystemKind KindOf(const QString& folder);
// Tests answer the kind of a folder themselves (nullopt: look at the disk); an empty function
// puts the disk back.
using TKindSeam = std::function<std::optional<TFileSystemKind>(const QString& folder)>;
void SetKindSeam(TKindSeam seam);

// A name fitted to a file system, and what had to change.
struct TFittedName {
    QString Name;
    QString Replaced;      // refused characters, each once, in the order met
    bool Trailing = false; // trailing dots or blanks were replaced
    bool Reserved = false; // a device name was set apart
    bool Changed() const { return !Replaced.isEmpty() || Trailing || Reserved; }
};
// Name with every refused character and trailing dot or blank replaced by Replacement, and a
// device name set apart by it. A Replacement the rules refuse (or none, for a device name)
// is taken as "_". "." and ".." are left to the caller.
TFittedName Fit(const QString& name, const TFileNameRules& rules, const QString& replacement);
bool IsDeviceName(const QString& name);
// Whether Name is longer than the rules' UTF-16 length.
bool TooLong(const QString& name, const TFileNameRules& rules);
// The name as the file system compares names: folded when it ignores letter case.
QString CompareKey(const QString& name, const TFileNameRules& rules);

} // namespace FileSystemNames
