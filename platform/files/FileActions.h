#pragma once
// The file operations of a run, made safe for the only copy of a photo:
//   - nothing is ever written under a target name until it is complete: copies go to a
//     temporary file in the target folder and are renamed into place;
//   - a rename or move never replaces an existing file unless asked to, also when the name
//     appears between the check and the operation (the kernel refuses it for us);
//   - a move across file systems copies, checks the copy is whole, then deletes the source.
// Each answers an empty text on success, else the system's reason.

#include "platform/files/ContentHash.h"

#include <QString>
#include <functional>

namespace FileActions {

// Told each temporary file's path before the file is made, so that a journal can name what a
// killed process would leave; a non-empty answer (why it could not be noted) fails the
// operation before anything is written.
using TTemporaryNamed = std::function<QString(const QString& path)>;

// True when both paths name the same file: the same path, or the same device and inode.
bool SameFile(const QString& a, const QString& b);

// What stands at a target name, for a source file of the given device and inode (its status,
// links followed), learnt with one status read where the target is no symbolic link and no
// other name of the source's file.
struct TTargetLook {
    bool Taken = false;     // something is there, be it a dangling symbolic link
    // It is the source's own name: the same path, or another spelling of it on a file system
    // that ignores letter case. Renaming onto it is a case-only change.
    bool IsSource = false;
    // It leads to the source's file under another name (a hard link, a symbolic link to it):
    // a rename onto a hard link does nothing and succeeds, so such a name counts as taken.
    bool SameFile = false;
};
TTargetLook LookAtTarget(const QString& source, const QString& target, quint64 sourceDevice, quint64 sourceInode);

// A new, unused path in Folder for a temporary file, named .mbt-XXXXXXXX + Suffix (the file is
// created empty, so no other writer can take the name); Suffix keeps the photo's kind visible.
// Empty on failure, with the reason in Error.
QString CreateTemporaryIn(const QString& folder, const QString& suffix, QString* error, const TTemporaryNamed& named = {});

// True for a file name CreateTemporaryIn and the copies make.
bool IsTemporaryName(const QString& fileName);

// Renames From to To. Without Replace an existing To is left alone and the call fails
// (EEXIST); with Replace an existing To is replaced atomically.
QString RenameInto(const QString& from, const QString& to, bool replace);

// What a copy does besides copying, when asked: it hashes the source's bytes as it copies them
// (Hash), and with Verify it flushes the copy, drops it from the page cache and reads it back
// from the disk before it takes its name; a copy that reads back otherwise fails (Mismatch)
// and leaves nothing behind.
struct TCopyCheck {
    bool Verify = false;
    // Told the copy's descriptor once it is written, before it is read back (tests spoil it there).
    std::function<void(int fd)> BeforeReadBack;
    TContentHash Hash;      // the source's bytes, once Hashed
    bool Hashed = false;    // false: nothing was copied (a move by rename)
    bool Mismatch = false;  // the copy read back differs from what was read
};

// Copies Source to Target through a temporary file in Target's folder, with Source's
// permissions and modification time, checking that every byte arrived. Named hears of a
// temporary file that has a name (an unnamed one leaves nothing behind). Check: see TCopyCheck.
QString CopyFile(const QString& source, const QString& target, bool replace, const TTemporaryNamed& named = {},
                 TCopyCheck* check = nullptr);

// Moves Source to Target: a rename on the same file system, else copy, check, delete. A
// symbolic link moves as a link with its text unchanged, as a rename moves it: copying what it
// leads to would leave a second copy of the photo where the link was. Check applies to a copy
// (the source goes only once its copy read back whole).
QString MoveFile(const QString& source, const QString& target, bool replace, const TTemporaryNamed& named = {},
                 TCopyCheck* check = nullptr);

// Creates Folder with all missing parents.
QString MakeFolder(const QString& folder);

// Makes Keep hold the bytes, permissions and modification time of Source without touching
// Source: a hard link where the file system allows one, else a checked copy. Keep must not
// exist yet.
QString KeepCopy(const QString& source, const QString& keep);

// Sets the modification time of Path (seconds and nanoseconds since the epoch) and leaves its
// access time as it is.
QString SetModificationTime(const QString& path, qint64 seconds, qint64 nanoseconds);

// Removes Path when it names a file; used to drop temporary files after a failure.
void RemoveQuietly(const QString& path);

// The longest name, in bytes of its UTF-8 form, that Folder (or its nearest existing
// ancestor) accepts; 255 when the system cannot say.
qint64 NameMax(const QString& folder);

// Folder itself, or its nearest ancestor that exists: where a folder still to be made is asked.
QString NearestExisting(const QString& folder);

// What a run needs to know of a folder it writes into, before writing: asked of the folder, or,
// when it does not exist yet, of its nearest existing ancestor, where it would be made.
struct TFolderLook {
    QString NotWritable;     // empty when files can be made there, else the system's reason
    quint64 Device = 0;      // the file system holding it
    qint64 Available = -1;   // bytes this process may still write there; -1: unknown
    qint64 BlockSize = 0;    // the unit a file's size is rounded up to there; 0: unknown
    qint64 NameMax = 255;    // as NameMax
};
TFolderLook LookAtFolder(const QString& folder);

} // namespace FileActions
