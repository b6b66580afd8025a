#pragma once
// The undo journal of one run: a text file of JSON lines in the user's data folder
// (QStandardPaths::AppDataLocation + "/journals"), named by the run's start in UTC, a
// sequence for runs started within the same millisecond, and its project
// ("20261215-130502-123Z-000_Vacances.jsonl"). The first line says what run it is; then one line
// per operation, written and handed to the system before the operation touches anything, so
// a run that is killed leaves a journal complete up to the operation it had begun. The
// format is described in docs/journal.md.
//
// Originals a run cannot take back from the disk (a photo turned in place or turned while
// moved, a file replaced) are kept in the folder "<journal name>.kept" beside the journal
// until the journal is pruned: the newest KeepCount journals stay.

#include "platform/journal/FileFacts.h"

#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <vector>

enum class TJournalOp {
    Copy,          // Source copied to Target
    Move,          // Source moved to Target
    Rename,        // Source renamed to Target (same folder)
    Written,       // the turned photo written at Target (its facts), for the operation before it
    MakeFolder,    // Target, a folder the run created
    RemoveFolder,  // Target, an emptied source folder the run removed (with its time)
    FolderTime,    // Target, a folder whose content the run changed, and its time before
    Undone         // the run was taken back
};

struct TJournalEntry {
    TJournalOp Op = TJournalOp::Copy;
    QString Source;
    QString Target;   // the file, or the folder of a folder line
    TFileFacts Facts; // of Source before the operation (of the written file for Written)
    QString Kept;     // the original of a turned photo, kept in the journal's folder
    QString Replaced; // the file the operation replaced, kept in the journal's folder

    bool IsFileOperation() const { return Op == TJournalOp::Copy || Op == TJournalOp::Move || Op == TJournalOp::Rename; }
};

struct TJournal {
    QString Path;
    QString Project;
    QString Action;     // "copy", "move" or "rename"
    QString Started;    // ISO date and time
    QString ProjectText;    // the whole project as it was when the run started; empty: not kept
    QByteArray ProjectResult;  // Journal::ProjectDigest of the project the run left; empty: not known
    bool Undone = false;
    std::vector<TJournalEntry> Entries;  // in the order of the run
};

namespace Journal {

inline constexpr int KeepCount = 20;
// 2: a file renamed or moved within its file system is known by its inode ("ino") instead
// of a content hash. Journals of version 1 are still read and taken back.
inline constexpr int Version = 2;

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

// The newest journal of Folder not yet taken back; empty when there is none.
QString Last(const QString& folder, const QTimeZone& zone = QTimeZone::systemTimeZone());

// Reads a journal; a line cut short by a crash is left out. False when the file cannot
// be read (the system's reason in Reason) or is no journal (Reason empty).
bool Read(const QString& path, TJournal& journal, QString* reason);

// Removes all but the newest Keep journals of Folder, with their kept originals.
void Prune(const QString& folder, int keep = KeepCount, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The line of an entry, and back (false: not a line of this format).
QByteArray Line(const TJournalEntry& entry);
bool ParseLine(const QByteArray& line, TJournalEntry& entry);

// Appends the marker that the journal was taken back.
QString MarkUndone(const QString& path);

// The digest of a project document's bytes, to know again the project a run left.
QByteArray ProjectDigest(const QByteArray& documentBytes);
// Appends what the project was once the program took up the run's result (a digest of its
// document, as a save writes it): undo gives the project back only when it is still that one.
QString RecordProjectResult(const QString& path, const QByteArray& digest);

} // namespace Journal

// Writes one run's journal. The file is made at the first entry, so a run that changes
// nothing leaves none; making it prunes the oldest journals.
class TJournalWriter {
public:
    // ProjectText: the project as it stands before the run, kept in the journal's first line.
    TJournalWriter(QString folder, QString project, QString action, QString projectText = {});
    ~TJournalWriter();
    TJournalWriter(const TJournalWriter&) = delete;
    TJournalWriter& operator=(const TJournalWriter&) = delete;

    // Appends Entry and hands it to the system; an empty text on success, else the reason.
    QString Record(const TJournalEntry& entry);
    // A new path in the journal's keep folder for a copy of File's original (the folder is
    // made when needed); empty with the reason in Error when it cannot be made.
    QString KeepPath(const QString& file, QString* error);
    // The journal's path once it was made.
    QString Path() const { return m_path; }

private:
    QString Open();

    QString m_folder, m_project, m_action, m_projectText;
    QString m_path;
    int m_fd = -1;
    int m_kept = 0;
};
