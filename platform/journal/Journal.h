#pragma once
// The undo journal of one run: a text file of JSON lines in the user's data folder
// (QStandardPaths::AppDataLocation + "/journals"), named by the run's start in UTC, a
// sequence for runs started within the same millisecond, and its project
// ("20261215-130502-123Z-000_Vacances.jsonl"). The first line (the head) says what run it is:
// its identity, project, action, and the folders it may touch (its roots). Then one line per
// step, each handed to the system before the next thing happens: an operation's line before
// it touches anything, a "done" line once it is done (or "failed"), the temporary files it
// is about to make, the folders it makes and removes. Every line carries its number and a
// checksum over its text and the journal's identity, so a line damaged, repeated, moved or
// taken from another journal is known for what it is. The format is described in
// docs/journal.md.
//
// Originals a run cannot take back from the disk (a photo turned in place or turned while
// moved, a file replaced) are kept in the folder "<journal name>.kept" beside the journal
// until the journal is pruned: the newest KeepCount journals stay.

#include "platform/journal/FileFacts.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <functional>
#include <vector>

enum class TJournalOp {
    Copy,          // Source copied to Target
    Move,          // Source moved to Target
    Rename,        // Source renamed to Target (same folder)
    Temporary,     // Target, a temporary file about to be made for the operation For
    Written,       // the turned photo about to take Target's name (its facts), for the operation For
    Done,          // the operation (or folder line) For was carried out; Facts: what it left
    Failed,        // the operation (or folder line) For was not carried out
    MakeFolder,    // Target, a folder the run is about to make
    RemoveFolder,  // Target, an emptied source folder the run is about to remove (with its time)
    FolderTime,    // Target, a folder whose content the run changes, and its time before
    Undone,        // the run was taken back
    End,           // the run ended (it was not killed)
    Project,       // Digest: the project as the program took up the run's result (after End)
    Manifest       // Target, the run's manifest about to be made in a target folder (lines appended after)
};

struct TJournalEntry {
    TJournalOp Op = TJournalOp::Copy;
    QString Source;
    QString Target;   // the file, or the folder of a folder line
    TFileFacts Facts; // of Source before the operation (of the written file for Written, of
                      // the target for Done, of the folder for folder lines)
    QString Kept;     // the original of a turned photo, kept in the journal's folder
    QString Replaced; // the file the operation replaced, kept in the journal's folder
    TFileFacts ReplacedFacts;  // that file's content
    int Line = 0;     // the entry's line in its journal, the head being line 1
    int For = 0;      // the line of the operation a Temporary, Written, Done or Failed line is about
    QByteArray Digest;  // of a Project line

    bool IsFileOperation() const { return Op == TJournalOp::Copy || Op == TJournalOp::Move || Op == TJournalOp::Rename; }
};

// Why a line of a journal cannot be trusted or placed in its run.
enum class TLineFault {
    Damaged,     // its checksum does not match its text: changed since it was written
    Unreadable,  // not a line of this format
    OutOfPlace,  // its number is not its place: repeated, moved, or a line before it is gone
    Outside,     // it names a path outside the folders of its run (Path)
    Unplaced,    // it belongs to no operation of its run, or contradicts the lines before it
    Unfinished   // an operation neither done nor failed, and the run went on after it
};

struct TJournalFault {
    int Line = 0;
    TLineFault Fault = TLineFault::Damaged;
    QString Path;  // the path at fault, for Outside
};

struct TJournal {
    QString Path;
    int Version = 0;
    QByteArray Id;          // the journal's identity (version 3 on)
    QString Project;        // the project file (empty for a project never saved)
    QString ProjectText;    // the project as the run started (empty when the run had none to give)
    QString Action;         // "copy", "move" or "rename"
    QString Started;        // ISO date and time
    qint64 Pid = 0;         // the run's process
    QByteArray ProjectResult;  // Journal::ProjectDigest of the project the run left; empty: not known
    QStringList SourceRoots, TargetRoots;  // the folders the run may touch (version 3 on)
    bool Undone = false;
    bool Ended = false;     // the run ended rather than being killed
    bool Torn = false;      // a last line cut short (a kill) was left out
    std::vector<TJournalEntry> Entries;  // in the order of the run
    std::vector<TJournalFault> Faults;   // lines that cannot be trusted

    // Lines with numbers and checksums, and the run's roots in the head.
    bool Sealed() const { return Version >= 3; }
};

namespace Journal {

inline constexpr int KeepCount = 20;
// 3: every line numbered and checksummed, the roots and identity in the head, intent and
// done lines, temporary files. 2: a file renamed or moved within its file system is known by
// its inode ("ino") instead of a content hash. Journals of versions 1 and 2 are still read.
inline constexpr int Version = 3;

// The journals' folder of this user.
QString Folder();

// When the run of a journal started, for ordering journals: the moment (milliseconds since
// the epoch) and the sequence among runs started within that millisecond.
struct TStart {
    qint64 Moment = 0;
    int Sequence = 0;
};
// The start of the journal named FileName. Names of the first form carry the local time of
// Zone (the zone of the machine that wrote them): in the autumn's repeated hour such a name
// stands for two moments an hour apart, and FileMade (the earliest time the file system
// knows of the file: its birth, else its modification, in milliseconds since the epoch)
// tells which, since a journal is made when its run starts. A name of neither form starts
// at FileMade.
TStart StartOf(const QString& fileName, qint64 fileMade, const QTimeZone& zone);

// The journals of Folder, newest first. Zone: see StartOf.
QStringList List(const QString& folder, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The newest journal of Folder not yet taken back, damaged or not; empty when there is none.
QString Last(const QString& folder, const QTimeZone& zone = QTimeZone::systemTimeZone());

// Reads a journal. A last line cut short by a kill is left out (Torn); every other line that
// cannot be trusted is listed in Faults. False when the file cannot be read (the system's
// reason in Reason) or is no journal (Reason empty).
bool Read(const QString& path, TJournal& journal, QString* reason);

// True when the journal ends with the line its run writes last or its undo wrote: read from
// its end only.
bool Closed(const QString& path);

// The lines of Journal that cannot be placed in its run: paths outside its roots, lines
// about no operation, an operation left open with the run going on. Reading's faults first.
std::vector<TJournalFault> Check(const TJournal& journal);

// Removes the temporary files that runs of Folder's journals which were killed (their journal
// neither closed nor still being written) named and left; answers the paths removed.
QStringList RemoveLeftovers(const QString& folder, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The folder of Journal's kept originals.
QString KeptFolder(const QString& journalPath);

// Removes all but the newest Keep journals of Folder, with their kept originals.
void Prune(const QString& folder, int keep = KeepCount, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The word of an operation in a journal's lines ("copy", "done", "temp", ...).
QByteArray OpWord(TJournalOp op);

// The line of an entry in the journal of identity Id (sealed with its number Entry.Line and
// its checksum), and the entry of a line (false: not a line of this format; the checksum is
// Unseal's business).
QByteArray Line(const TJournalEntry& entry, const QByteArray& id);
bool ParseLine(const QByteArray& line, TJournalEntry& entry);
// True when Line (without its line break) carries the checksum of its text in the journal of
// identity Id.
bool Unseal(const QByteArray& line, const QByteArray& id);

// Appends the marker that the journal was taken back; a last line cut short goes first.
QString MarkUndone(const QString& path);

// The digest of a project document's bytes, to know again the project a run left.
QByteArray ProjectDigest(const QByteArray& documentBytes);
// Appends what the project was once the program took up the run's result (a digest of its
// document, as a save writes it): undo gives the project back only when it is still that one.
QString RecordProjectResult(const QString& path, const QByteArray& digest);

} // namespace Journal

// What a journal's head says of its run.
struct TJournalHead {
    QString Project;      // the project file; empty for a project never saved
    QString Action;       // "copy", "move" or "rename"
    QString ProjectText;  // the project as the run started; empty: not kept
    QStringList SourceRoots, TargetRoots;
};

// Writes one run's journal. The file is made at the first entry, so a run that changes
// nothing leaves none; making it prunes the oldest journals. A journal whose head cannot be
// written is removed again: no empty journal is left.
class TJournalWriter {
public:
    TJournalWriter(QString folder, TJournalHead head);
    ~TJournalWriter();
    TJournalWriter(const TJournalWriter&) = delete;
    TJournalWriter& operator=(const TJournalWriter&) = delete;

    // The folders the run may touch, for the head; before the first entry.
    void SetRoots(QStringList sources, QStringList targets);
    // Told each entry (numbered) once its line is handed to the system (tests hold a run there).
    void OnLine(std::function<void(const TJournalEntry&)> told) { m_onLine = std::move(told); }

    // Appends Entry (numbered here: its number in Line) and hands it to the system; an empty
    // text on success, else the reason.
    QString Record(const TJournalEntry& entry, int* line = nullptr);
    // A new path in the journal's keep folder for a copy of File's original (the folder is
    // made when needed); empty with the reason in Error when it cannot be made.
    QString KeepPath(const QString& file, QString* error);
    // The journal's path once it was made.
    QString Path() const { return m_path; }
    // The journal's path, or the one it is to have: what a message names.
    QString Where() const;
    QString Folder() const { return m_folder; }
    const TJournalHead& Head() const { return m_head; }

private:
    QString Open();
    QString Name(int sequence) const;
    QString Write(QByteArray line);

    QString m_folder;
    TJournalHead m_head;
    QDateTime m_started;
    QByteArray m_id;
    QString m_path;
    int m_fd = -1;
    int m_lines = 0;
    int m_kept = 0;
    std::function<void(const TJournalEntry&)> m_onLine;
};
