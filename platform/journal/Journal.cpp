#include "platform/journal/Journal.h"
#include "platform/files/FileActions.h"
#include "platform/files/Interrupted.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <optional>
#include <tuple>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Suffix = QStringLiteral(".jsonl");
const QString KeptSuffix = QStringLiteral(".kept");
// The line the program appends once it took up a run's result; not an operation to take back.

struct TOpName {
    TJournalOp Op;
    const char* Name;
};
const TOpName OpNames[] = {
    {TJournalOp::Copy, "copy"},           {TJournalOp::Move, "move"},
    {TJournalOp::Rename, "rename"},       {TJournalOp::Temporary, "temp"},
    {TJournalOp::Written, "written"},     {TJournalOp::Done, "done"},
    {TJournalOp::Failed, "failed"},       {TJournalOp::MakeFolder, "mkdir"},
    {TJournalOp::RemoveFolder, "rmdir"},  {TJournalOp::FolderTime, "folder-time"},
    {TJournalOp::Undone, "undone"},       {TJournalOp::End, "end"},
    {TJournalOp::Project, "project"},     {TJournalOp::Manifest, "manifest"},
};

QByteArray OpName(TJournalOp op)
{
    for (const TOpName& n : OpNames)
        if (n.Op == op)
            return n.Name;
    return {};
}

// Seconds and nanoseconds as one exact text: a JSON number would lose the nanoseconds.
QByteArray TimeText(const TFileFacts& f)
{
    // The nanoseconds are padded to nine digits, so 1700000000 s and 5 ns give
    // "1700000000.000000005".
    return QByteArray::number(f.MTimeSec) + '.' + QByteArray::number(f.MTimeNsec).rightJustified(9, '0');
}
bool ReadTime(const QString& text, TFileFacts& f)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    bool okSec = false, okNsec = false;
    // Without a dot the index is -1, for which left() returns the whole text: it is then read as
    // whole seconds.
    f.MTimeSec = text.left(dot).toLongLong(&okSec);
    f.MTimeNsec = dot < 0 ? 0 : text.mid(dot + 1).toLongLong(&okNsec);
    return okSec && (dot < 0 || okNsec);
}

// A journal's name: the start "yyyyMMdd-HHmmss-zzz", in UTC with "Z-" and a sequence of three
// digits; without them (the first form) in local time.
const QString TimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
const QRegularExpression NamePattern(QStringLiteral("^(\\d{8}-\\d{6}-\\d{3})(?:Z-(\\d{3}))?_"));

// The moments at which the clock of Zone showed Wall (a local time written as if it were UTC),
// earliest first: one, two in the autumn's repeated hour, and in the spring's skipped hour,
// which no clock showed, the moment Wall stands for with the offset before it.
QList<qint64> MomentsShowing(qint64 wall, const QTimeZone& zone)
{
    constexpr qint64 Day = 24 * 3600 * 1000;
    const auto offsetAt = [&zone](qint64 moment) {
        return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(moment, Qt::UTC))) * 1000;
    };
    // A day either side, the zone has every offset a moment of that day can have.
    const qint64 before = offsetAt(wall - Day), after = offsetAt(wall + Day);
    QList<qint64> moments;
    for (const qint64 offset : {before, after})
        if (const qint64 moment = wall - offset; offsetAt(moment) == offset && !moments.contains(moment))
            moments << moment;
    std::sort(moments.begin(), moments.end());
    return moments.isEmpty() ? QList<qint64>{wall - before} : moments;
}

// The earliest time the file system knows of File, in milliseconds since the epoch: its birth
// where the file system records it, else its last change.
qint64 FileMade(const QFileInfo& file)
{
    const QDateTime born = file.fileTime(QFileDevice::FileBirthTime);
    const qint64 modified = file.lastModified().toMSecsSinceEpoch();
    return born.isValid() ? std::min(born.toMSecsSinceEpoch(), modified) : modified;
}

// A file name's part that a journal's name can carry.
QString NamePart(const QString& project)
{
    // "Trip 1.2.txt" becomes "Trip_1_2": only the last extension goes, and no separator or dot
    // gets into the journal's name. Accented letters count as letters and stay.
    QString name = QFileInfo(project).completeBaseName();
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("projet") : name.left(60);
}

QString Reason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The start of a run for its reader: the local time then, with its offset, so that it names
// one moment even in the autumn's repeated hour.
QString StartedText(const QDateTime& utc)
{
    const QDateTime local = utc.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

} // namespace

namespace Journal {

QString Folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/journals");
}

TStart StartOf(const QString& fileName, qint64 fileMade, const QTimeZone& zone)
{
    const QRegularExpressionMatch name = NamePattern.match(fileName);
    const QDate date = QDate::fromString(name.captured(1).left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(name.captured(1).mid(9), QStringLiteral("HHmmss-zzz"));
    if (!date.isValid() || !time.isValid())
        return {fileMade, 0};
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    if (name.capturedLength(2) > 0)
        return {wall, name.captured(2).toInt()};
    const QList<qint64> moments = MomentsShowing(wall, zone);
    // The later moment only when the file was there by then: a run's journal is made as it starts.
    return {moments.size() > 1 && fileMade >= moments.last() ? moments.last() : moments.first(), 0};
}

QStringList List(const QString& folder, const QTimeZone& zone)
{
    struct TListed {
        QString Path;
        TStart Start;
    };
    std::vector<TListed> listed;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QLatin1Char('*') + Suffix}, QDir::Files))
        listed.push_back({file.filePath(), StartOf(file.fileName(), FileMade(file), zone)});
    std::sort(listed.begin(), listed.end(), [](const TListed& a, const TListed& b) {
        return std::tie(a.Start.Moment, a.Start.Sequence, a.Path) > std::tie(b.Start.Moment, b.Start.Sequence, b.Path);
    });
    QStringList paths;
    for (const TListed& journal : listed)
        paths << journal.Path;
    return paths;
}

namespace {

// A JSON line written by hand, in UTF-8 from the start: QJsonDocument, or a QString turned
// into UTF-8 at the end, would cost a run more than the line's write. Only the ASCII quote,
// backslash and control characters need escaping, and no byte of a multi-byte UTF-8
// sequence is one of those.
class TLineWriter {
public:
    TLineWriter() { m_line.reserve(256); }
    TLineWriter& Text(const char* name, const QString& value) { return Text(name, value.toUtf8()); }
    TLineWriter& Text(const char* name, const QByteArray& utf8)
    {
        Name(name);
        Quoted(utf8);
        return *this;
    }
    TLineWriter& Texts(const char* name, const QStringList& values)
    {
        Name(name);
        m_line += '[';
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                m_line += ',';
            Quoted(values[i].toUtf8());
        }
        m_line += ']';
        return *this;
    }
    TLineWriter& Number(const char* name, qint64 value)
    {
        Name(name);
        m_line += QByteArray::number(value);
        return *this;
    }
    // The line as versions 1 and 2 wrote it.
    QByteArray Plain() { return m_line + "}\n"; }
    // The line closed by the checksum of its text in the journal of identity Id.
    QByteArray Sealed(const QByteArray& id) { return m_line + ",\"sum\":\"" + Sum(id, m_line) + "\"}\n"; }

    static QByteArray Sum(const QByteArray& id, QByteArrayView text)
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(id);
        hash.addData(QByteArrayView("\n"));
        hash.addData(text);
        return hash.result().toHex().left(SumLength);
    }
    static constexpr qsizetype SumLength = 32;

private:
    void Name(const char* name)
    {
        m_line += m_line.isEmpty() ? '{' : ',';
        m_line += '"';
        m_line += name;
        m_line += "\":";
    }
    void Quoted(const QByteArray& utf8)
    {
        static const char Hex[] = "0123456789abcdef";
        m_line += '"';
        for (const char c : utf8) {
            const uchar u = uchar(c);
            if (c == '"' || c == '\\') {
                m_line += '\\';
                m_line += c;
            } else if (u < 0x20) {
                m_line += "\\u00";
                m_line += Hex[u >> 4];
                m_line += Hex[u & 15];
            } else {
                m_line += c;
            }
        }
        m_line += '"';
    }
    QByteArray m_line;
};

const QByteArray SumTag = ",\"sum\":\"";

// The facts of a file by content or by identity, as a file operation's line carries them.
void FileFactsFields(TLineWriter& line, const TFileFacts& f)
{
    line.Number("size", f.Size).Text("mtime", TimeText(f));
    // The inode as a text too: a JSON number holds no more than 53 bits exactly.
    if (f.Hashed)
        line.Text("hash", QByteArray::number(f.Hash, 16));
    else
        line.Text("ino", QByteArray::number(f.Inode));
}

// A folder's or a result's facts: its time and, where known, its identity.
void IdentityFields(TLineWriter& line, const TFileFacts& f)
{
    line.Text("mtime", TimeText(f));
    if (f.Exists)
        line.Text("ino", QByteArray::number(f.Inode));
}

TLineWriter Fields(const TJournalEntry& e, bool numbered)
{
    TLineWriter line;
    if (numbered)
        line.Number("n", e.Line);
    line.Text("op", OpName(e.Op));
    switch (e.Op) {
    case TJournalOp::Copy:
    case TJournalOp::Move:
    case TJournalOp::Rename:
        line.Text("source", e.Source).Text("target", e.Target);
        FileFactsFields(line, e.Facts);
        if (!e.Kept.isEmpty())
            line.Text("kept", e.Kept);
        if (!e.Replaced.isEmpty())
            line.Text("replaced", e.Replaced)
                .Number("replaced_size", e.ReplacedFacts.Size)
                .Text("replaced_hash", QByteArray::number(e.ReplacedFacts.Hash, 16));
        break;
    case TJournalOp::Temporary:
        line.Number("for", e.For).Text("path", e.Target);
        break;
    case TJournalOp::Written:
        line.Number("for", e.For).Text("target", e.Target).Number("size", e.Facts.Size).Text("hash", QByteArray::number(e.Facts.Hash, 16));
        break;
    case TJournalOp::Done:
        line.Number("for", e.For);
        if (e.Facts.Exists) {
            line.Number("size", e.Facts.Size);
            IdentityFields(line, e.Facts);
        }
        break;
    case TJournalOp::Failed:
        line.Number("for", e.For);
        break;
    case TJournalOp::MakeFolder:
    case TJournalOp::Manifest:
        line.Text("path", e.Target);
        break;
    case TJournalOp::RemoveFolder:
    case TJournalOp::FolderTime:
        line.Text("path", e.Target);
        IdentityFields(line, e.Facts);
        break;
    case TJournalOp::Undone:
    case TJournalOp::End:
        line.Text("at", QDateTime::currentDateTime().toString(Qt::ISODate));
        break;
    case TJournalOp::Project:
        line.Text("digest", e.Digest);
        break;
    }
    return line;
}

// The op of the journal's last whole line, read from the file's two ends only (the identity
// that seals it is at the head's start); none when that line is no sound line.
// The version and identity a journal's head starts with, read from its first bytes only.
struct THeadStart {
    int Version = 0;
    QByteArray Id;
};
std::optional<THeadStart> HeadStartOf(QFile& file)
{
    static const QRegularExpression HeadStart(QStringLiteral("^\\{\"journal\":(\\d+)(?:,\"id\":\"([0-9a-f]{32})\")?"));
    const QRegularExpressionMatch head = HeadStart.match(QString::fromLatin1(file.read(160)));
    if (!head.hasMatch())
        return std::nullopt;
    return THeadStart{head.captured(1).toInt(), head.captured(2).toLatin1()};
}

std::optional<TJournalOp> LastLineOp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<THeadStart> head = HeadStartOf(file);
    if (!head)
        return std::nullopt;
    const bool sealed = head->Version >= 3;
    constexpr qint64 Window = 4096;
    const qint64 from = std::max<qint64>(0, file.size() - Window);
    if (!file.seek(from))
        return std::nullopt;
    const QByteArray tail = file.read(Window);
    const qsizetype end = tail.lastIndexOf('\n');
    if (end <= 0)
        return std::nullopt;
    const qsizetype before = tail.lastIndexOf('\n', end - 1);
    if (before < 0 && from > 0)
        return std::nullopt;  // longer than the window: no closing line
    const QByteArray line = tail.mid(before + 1, end - before - 1);
    TJournalEntry entry;
    if ((sealed && !Unseal(line, head->Id)) || !ParseLine(line, entry))
        return std::nullopt;
    return entry.Op;
}

QStringList RootsOf(const QJsonValue& value)
{
    QStringList roots;
    for (const QJsonValue& root : value.toArray())
        roots << root.toString();
    return roots;
}

// True when every line after Index is the landed program's undone marker: it wrote one on the
// line after a line a kill had cut short.
bool OnlyMarkersAfter(const QList<QByteArray>& lines, qsizetype index)
{
    for (qsizetype i = index + 1; i < lines.size(); ++i) {
        TJournalEntry entry;
        if (!lines[i].isEmpty() && (!ParseLine(lines[i], entry) || entry.Op != TJournalOp::Undone))
            return false;
    }
    return true;
}

} // namespace

QString Last(const QString& folder, const QTimeZone& zone)
{
    for (const QString& path : List(folder, zone)) {
        if (LastLineOp(path) == TJournalOp::Undone)
            continue;
        TJournal journal;
        if (Read(path, journal, nullptr) && !journal.Undone)
            return path;
    }
    return {};
}

bool Closed(const QString& path)
{
    const std::optional<TJournalOp> op = LastLineOp(path);
    // The project line follows the end: the program writes it once it took up the run's result.
    return op == TJournalOp::End || op == TJournalOp::Undone || op == TJournalOp::Project;
}

QByteArray OpWord(TJournalOp op) { return OpName(op); }

QByteArray Line(const TJournalEntry& entry, const QByteArray& id) { return Fields(entry, true).Sealed(id); }

bool Unseal(const QByteArray& line, const QByteArray& id)
{
    const qsizetype at = line.lastIndexOf(SumTag);
    if (at < 0 || line.size() != at + SumTag.size() + TLineWriter::SumLength + 2 || !line.endsWith("\"}"))
        return false;
    return TLineWriter::Sum(id, QByteArrayView(line).first(at)) == QByteArrayView(line).sliced(at + SumTag.size(), TLineWriter::SumLength);
}

bool ParseLine(const QByteArray& line, TJournalEntry& e)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject o = document.object();
    const QString op = o.value(QStringLiteral("op")).toString();
    const auto known = std::find_if(std::begin(OpNames), std::end(OpNames),
                                    [&op](const TOpName& n) { return op == QLatin1String(n.Name); });
    if (known == std::end(OpNames))
        return false;
    e = TJournalEntry();
    e.Op = known->Op;
    e.Line = o.value(QStringLiteral("n")).toInt();
    e.For = o.value(QStringLiteral("for")).toInt();
    e.Source = o.value(QStringLiteral("source")).toString();
    e.Target = o.contains(QStringLiteral("path")) ? o.value(QStringLiteral("path")).toString()
                                                   : o.value(QStringLiteral("target")).toString();
    e.Kept = o.value(QStringLiteral("kept")).toString();
    e.Replaced = o.value(QStringLiteral("replaced")).toString();
    e.Facts.Size = qint64(o.value(QStringLiteral("size")).toDouble());
    // A file is known by its content hash or by its inode (journals of the first version hash every file).
    bool ok = false;
    if (o.contains(QStringLiteral("hash"))) {
        e.Facts.Hash = o.value(QStringLiteral("hash")).toString().toULongLong(&ok, 16);
        e.Facts.Hashed = ok;
    } else if (o.contains(QStringLiteral("ino"))) {
        e.Facts.Inode = o.value(QStringLiteral("ino")).toString().toULongLong(&ok);
    }
    e.Facts.Exists = ok;
    if (o.contains(QStringLiteral("mtime")) && !ReadTime(o.value(QStringLiteral("mtime")).toString(), e.Facts))
        return false;
    if (!e.Replaced.isEmpty()) {
        e.ReplacedFacts.Size = qint64(o.value(QStringLiteral("replaced_size")).toDouble());
        e.ReplacedFacts.Hash = o.value(QStringLiteral("replaced_hash")).toString().toULongLong(&ok, 16);
        e.ReplacedFacts.Exists = e.ReplacedFacts.Hashed = ok && o.contains(QStringLiteral("replaced_hash"));
    }
    switch (e.Op) {
    case TJournalOp::Copy:
    case TJournalOp::Move:
    case TJournalOp::Rename:
        return !e.Source.isEmpty() && !e.Target.isEmpty() && e.Facts.Exists;
    case TJournalOp::Written:
        return !e.Target.isEmpty() && e.Facts.Hashed;
    case TJournalOp::Temporary:
    case TJournalOp::MakeFolder:
    case TJournalOp::RemoveFolder:
    case TJournalOp::FolderTime:
    case TJournalOp::Manifest:
        return !e.Target.isEmpty();
    case TJournalOp::Done:
    case TJournalOp::Failed:
    case TJournalOp::Undone:
    case TJournalOp::End:
        return true;
    case TJournalOp::Project:
        e.Digest = o.value(QStringLiteral("digest")).toString().toLatin1();
        return !e.Digest.isEmpty();
    }
    return false;
}

bool Read(const QString& path, TJournal& journal, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    if (reason)
        reason->clear();
    QList<QByteArray> lines = file.readAll().split('\n');
    // What follows the last line break: nothing, or a line a kill cut short.
    const QByteArray torn = lines.takeLast();
    const QJsonObject head = QJsonDocument::fromJson(lines.value(0)).object();
    const int version = head.value(QStringLiteral("journal")).toInt();
    if (lines.isEmpty() || version < 1 || version > Version)
        return false;
    journal = TJournal();
    journal.Path = path;
    journal.Version = version;
    journal.Project = head.value(QStringLiteral("project")).toString();
    journal.ProjectText = head.value(QStringLiteral("project_text")).toString();
    journal.Action = head.value(QStringLiteral("action")).toString();
    journal.Started = head.value(QStringLiteral("started")).toString();
    journal.Pid = qint64(head.value(QStringLiteral("pid")).toDouble());
    journal.Torn = !torn.isEmpty();
    const bool sealed = journal.Sealed();
    if (sealed) {
        journal.Id = head.value(QStringLiteral("id")).toString().toLatin1();
        journal.SourceRoots = RootsOf(head.value(QStringLiteral("sources")));
        journal.TargetRoots = RootsOf(head.value(QStringLiteral("targets")));
        if (journal.Id.size() != TLineWriter::SumLength || !Unseal(lines[0], journal.Id))
            journal.Faults.push_back({1, TLineFault::Damaged, {}});
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int number = int(i + 1);
        TJournalEntry entry;
        if (sealed) {
            if (!Unseal(lines[i], journal.Id)) {
                journal.Faults.push_back({number, TLineFault::Damaged, {}});
                continue;
            }
            if (!ParseLine(lines[i], entry)) {
                journal.Faults.push_back({number, TLineFault::Unreadable, {}});
                continue;
            }
            if (entry.Line != number) {
                journal.Faults.push_back({number, TLineFault::OutOfPlace, {}});
                continue;
            }
        } else {
            if (lines[i].isEmpty())
                continue;
            if (!ParseLine(lines[i], entry)) {
                if (!OnlyMarkersAfter(lines, i))
                    journal.Faults.push_back({number, TLineFault::Unreadable, {}});
                continue;
            }
            entry.Line = number;
        }
        if (entry.Op == TJournalOp::Undone)
            journal.Undone = true;
        else if (entry.Op == TJournalOp::End)
            journal.Ended = true;
        else if (entry.Op == TJournalOp::Project)
            journal.ProjectResult = entry.Digest;
        else
            journal.Entries.push_back(std::move(entry));
    }
    return true;
}

QStringList RemoveLeftovers(const QString& folder, const QTimeZone& zone)
{
    QStringList removed;
    for (const QString& path : List(folder, zone)) {
        // Earlier versions named no temporary files; a journal ended or taken back has none left.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const std::optional<THeadStart> head = HeadStartOf(file);
        if (!head || head->Version < 3 || Closed(path))
            continue;
        // A run still writing its journal holds it locked: its temporary files are in use.
        if (::flock(file.handle(), LOCK_SH | LOCK_NB) != 0)
            continue;
        TJournal journal;
        if (!Read(path, journal, nullptr))
            continue;
        for (const TJournalEntry& e : journal.Entries) {
            const QFileInfo file(e.Target);
            if (e.Op == TJournalOp::Temporary && FileActions::IsTemporaryName(file.fileName()) && file.isFile() &&
                !file.isSymLink() && QFile::remove(e.Target))
                removed << e.Target;
        }
    }
    return removed;
}

QString KeptFolder(const QString& journalPath)
{
    return (journalPath.endsWith(Suffix) ? journalPath.chopped(Suffix.size()) : journalPath) + KeptSuffix;
}

void Prune(const QString& folder, int keep, const QTimeZone& zone)
{
    const QStringList journals = List(folder, zone);
    for (qsizetype i = keep; i < journals.size(); ++i) {
        QDir(KeptFolder(journals[i])).removeRecursively();
        QFile::remove(journals[i]);
    }
}

namespace {

// Appends Marker after the journal's last whole line, numbered and sealed as the journal's
// own lines are; a line a kill cut short goes first.
QString AppendMarker(const QString& path, TJournalEntry marker)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    // A line a kill cut short says nothing: the marker takes its place.
    const qsizetype whole = bytes.lastIndexOf('\n') + 1;
    if (whole < bytes.size() && !file.resize(whole))
        return file.errorString();
    const QJsonObject head = QJsonDocument::fromJson(bytes.left(bytes.indexOf('\n'))).object();
    marker.Line = int(bytes.left(whole).count('\n')) + 1;
    const QByteArray line = head.value(QStringLiteral("journal")).toInt() >= 3
                                ? Line(marker, head.value(QStringLiteral("id")).toString().toLatin1())
                                : Fields(marker, false).Plain();
    if (!file.seek(whole) || file.write(line) != line.size())
        return file.errorString();
    return {};
}

} // namespace

QString MarkUndone(const QString& path)
{
    TJournalEntry marker;
    marker.Op = TJournalOp::Undone;
    return AppendMarker(path, marker);
}

QByteArray ProjectDigest(const QByteArray& documentBytes)
{
    return QCryptographicHash::hash(documentBytes, QCryptographicHash::Sha256).toHex();
}

QString RecordProjectResult(const QString& path, const QByteArray& digest)
{
    TJournalEntry marker;
    marker.Op = TJournalOp::Project;
    marker.Digest = digest;
    return AppendMarker(path, marker);
}

} // namespace Journal

TJournalWriter::TJournalWriter(QString folder, TJournalHead head)
    : m_folder(std::move(folder)), m_head(std::move(head)), m_started(QDateTime::currentDateTimeUtc()),
      m_id(QUuid::createUuid().toByteArray(QUuid::Id128))
{
}

TJournalWriter::~TJournalWriter()
{
    if (m_fd < 0)
        return;
    // A journal ending so was not cut short by a kill: the next run need not look into it.
    TJournalEntry end;
    end.Op = TJournalOp::End;
    end.Line = m_lines + 1;
    Write(Journal::Line(end, m_id));
    ::fdatasync(m_fd);
    ::close(m_fd);
}

void TJournalWriter::SetRoots(QStringList sources, QStringList targets)
{
    m_head.SourceRoots = std::move(sources);
    m_head.TargetRoots = std::move(targets);
}

QString TJournalWriter::Name(int sequence) const
{
    return m_folder + QLatin1Char('/') + m_started.toString(TimeFormat) +
           QStringLiteral("Z-%1_").arg(sequence, 3, 10, QLatin1Char('0')) + NamePart(m_head.Project) + Suffix;
}

QString TJournalWriter::Where() const { return m_path.isEmpty() ? Name(0) : m_path; }

QString TJournalWriter::Write(QByteArray line)
{
    // One write per line, straight to the system: a killed process loses nothing written. A
    // line the disk took only part of is taken back, so no later line follows a broken one.
    const off_t before = ::lseek(m_fd, 0, SEEK_END);
    if (WriteAll(m_fd, line))
        return {};
    const int code = errno;
    if (before >= 0)
        RetryInterrupted([&] { return ::ftruncate(m_fd, before); });
    return Reason(code);
}

QString TJournalWriter::Open()
{
    if (const QString error = FileActions::MakeFolder(m_folder); !error.isEmpty())
        return error;
    // Named in UTC, which never shows a moment twice; a name taken already gets the next sequence.
    int code = EEXIST;
    for (int sequence = 0; sequence < 1000 && code == EEXIST; ++sequence) {
        const QString path = Name(sequence);
        m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_path = path;
            code = 0;
        } else {
            code = errno;
        }
    }
    if (m_fd < 0)
        return Reason(code);
    // Held while the run writes: a journal found unlocked and not closed is a killed run's.
    ::flock(m_fd, LOCK_EX);
    Journal::TLineWriter head;
    head.Number("journal", Journal::Version)
        .Text("id", m_id)
        .Text("project", m_head.Project)
        .Text("action", m_head.Action)
        .Text("started", StartedText(m_started))
        .Number("pid", QCoreApplication::applicationPid())
        .Texts("sources", m_head.SourceRoots)
        .Texts("targets", m_head.TargetRoots);
    if (!m_head.ProjectText.isEmpty())
        head.Text("project_text", m_head.ProjectText);
    if (const QString error = Write(head.Sealed(m_id)); !error.isEmpty()) {
        // A journal without its head is none: nothing is left of it.
        ::close(m_fd);
        m_fd = -1;
        ::unlink(QFile::encodeName(m_path).constData());
        m_path.clear();
        return error;
    }
    m_lines = 1;
    Journal::Prune(m_folder);
    return {};
}

QString TJournalWriter::Record(const TJournalEntry& entry, int* line)
{
    if (m_fd < 0)
        if (const QString error = Open(); !error.isEmpty())
            return error;
    TJournalEntry numbered = entry;
    numbered.Line = m_lines + 1;
    if (const QString error = Write(Journal::Line(numbered, m_id)); !error.isEmpty())
        return error;
    ++m_lines;
    if (line)
        *line = m_lines;
    if (m_onLine)
        m_onLine(numbered);
    return {};
}

QString TJournalWriter::KeepPath(const QString& file, QString* error)
{
    if (m_fd < 0)
        if (const QString reason = Open(); !reason.isEmpty()) {
            *error = reason;
            return {};
        }
    const QString folder = Journal::KeptFolder(m_path);
    if (const QString reason = FileActions::MakeFolder(folder); !reason.isEmpty()) {
        *error = reason;
        return {};
    }
    return folder + QStringLiteral("/%1-%2").arg(++m_kept).arg(QFileInfo(file).fileName());
}
