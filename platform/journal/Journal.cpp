#include "platform/journal/Journal.h"
#include "platform/files/Interrupted.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <tuple>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString Suffix = QStringLiteral(".jsonl");
const QString KeptSuffix = QStringLiteral(".kept");
// The line the program appends once it took up a run's result; not an operation to take back.
const QByteArray ProjectLineStart = "{\"op\":\"project\"";

struct TOpName {
    TJournalOp Op;
    const char* Name;
};
const TOpName OpNames[] = {
    {TJournalOp::Copy, "copy"},           {TJournalOp::Move, "move"},
    {TJournalOp::Rename, "rename"},       {TJournalOp::Written, "written"},
    {TJournalOp::MakeFolder, "mkdir"},    {TJournalOp::RemoveFolder, "rmdir"},
    {TJournalOp::FolderTime, "folder-time"}, {TJournalOp::Undone, "undone"},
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
    return QByteArray::number(f.MTimeSec) + '.' + QByteArray::number(f.MTimeNsec).rightJustified(9, '0');
}
bool ReadTime(const QString& text, TFileFacts& f)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    bool okSec = false, okNsec = false;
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

QString Last(const QString& folder, const QTimeZone& zone)
{
    for (const QString& path : List(folder, zone)) {
        TJournal journal;
        if (Read(path, journal, nullptr) && !journal.Undone)
            return path;
    }
    return {};
}

namespace {

// A JSON line written by hand, in UTF-8 from the start: QJsonDocument, or a QString turned
// into UTF-8 at the end, would cost a run more than the line's write. Only the ASCII quote,
// backslash and control characters need escaping, and no byte of a multi-byte UTF-8
// sequence is one of those.
class TLineWriter {
public:
    explicit TLineWriter(TJournalOp op)
    {
        m_line.reserve(256);
        Text("op", OpName(op));
    }
    TLineWriter& Text(const char* name, const QString& value) { return Text(name, value.toUtf8()); }
    TLineWriter& Text(const char* name, const QByteArray& utf8)
    {
        static const char Hex[] = "0123456789abcdef";
        Name(name);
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
        return *this;
    }
    TLineWriter& Number(const char* name, qint64 value)
    {
        Name(name);
        m_line += QByteArray::number(value);
        return *this;
    }
    QByteArray Line() { return m_line + "}\n"; }

private:
    void Name(const char* name)
    {
        m_line += m_line.isEmpty() ? '{' : ',';
        m_line += '"';
        m_line += name;
        m_line += "\":";
    }
    QByteArray m_line;
};

} // namespace

QByteArray Line(const TJournalEntry& e)
{
    TLineWriter line(e.Op);
    switch (e.Op) {
    case TJournalOp::Copy:
    case TJournalOp::Move:
    case TJournalOp::Rename:
        line.Text("source", e.Source).Text("target", e.Target).Number("size", e.Facts.Size).Text("mtime", TimeText(e.Facts));
        // The inode as a text too: a JSON number holds no more than 53 bits exactly.
        if (e.Facts.Hashed)
            line.Text("hash", QByteArray::number(e.Facts.Hash, 16));
        else
            line.Text("ino", QByteArray::number(e.Facts.Inode));
        if (!e.Kept.isEmpty())
            line.Text("kept", e.Kept);
        if (!e.Replaced.isEmpty())
            line.Text("replaced", e.Replaced);
        break;
    case TJournalOp::Written:
        line.Text("target", e.Target).Number("size", e.Facts.Size).Text("hash", QByteArray::number(e.Facts.Hash, 16));
        break;
    case TJournalOp::MakeFolder:
        line.Text("path", e.Target);
        break;
    case TJournalOp::RemoveFolder:
    case TJournalOp::FolderTime:
        line.Text("path", e.Target).Text("mtime", TimeText(e.Facts));
        break;
    case TJournalOp::Undone:
        line.Text("at", QDateTime::currentDateTime().toString(Qt::ISODate));
        break;
    }
    return line.Line();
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
    if (e.IsFileOperation() && (e.Source.isEmpty() || e.Target.isEmpty() || !e.Facts.Exists))
        return false;
    return !(e.Op != TJournalOp::Undone && e.Target.isEmpty());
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
    const QList<QByteArray> lines = file.readAll().split('\n');
    const QJsonObject header = QJsonDocument::fromJson(lines.value(0)).object();
    if (const int version = header.value(QStringLiteral("journal")).toInt(); version < 1 || version > Version)
        return false;
    journal = TJournal();
    journal.Path = path;
    journal.Project = header.value(QStringLiteral("project")).toString();
    journal.Action = header.value(QStringLiteral("action")).toString();
    journal.Started = header.value(QStringLiteral("started")).toString();
    journal.ProjectText = header.value(QStringLiteral("project_text")).toString();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        if (lines[i].startsWith(ProjectLineStart)) {
            journal.ProjectResult = QJsonDocument::fromJson(lines[i]).object().value(QStringLiteral("digest")).toString().toLatin1();
            continue;
        }
        TJournalEntry entry;
        // A line the run could not finish (killed while writing it) says nothing.
        if (!ParseLine(lines[i], entry))
            continue;
        if (entry.Op == TJournalOp::Undone)
            journal.Undone = true;
        else
            journal.Entries.push_back(std::move(entry));
    }
    return true;
}

void Prune(const QString& folder, int keep, const QTimeZone& zone)
{
    const QStringList journals = List(folder, zone);
    for (qsizetype i = keep; i < journals.size(); ++i) {
        QDir(journals[i].chopped(Suffix.size()) + KeptSuffix).removeRecursively();
        QFile::remove(journals[i]);
    }
}

namespace {

// Appends Line after the journal's last one, which a kill may have cut short.
QString AppendLine(const QString& path, QByteArray line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return file.errorString();
    if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n")
        line.prepend('\n');
    if (file.write(line) < 0 || !file.flush())
        return file.errorString();
    return {};
}

} // namespace

QString MarkUndone(const QString& path) { return AppendLine(path, Line({TJournalOp::Undone, {}, {}, {}, {}, {}})); }

QByteArray ProjectDigest(const QByteArray& documentBytes)
{
    return QCryptographicHash::hash(documentBytes, QCryptographicHash::Sha256).toHex();
}

QString RecordProjectResult(const QString& path, const QByteArray& digest)
{
    return AppendLine(path, ProjectLineStart + ",\"digest\":\"" + digest + "\"}\n");
}

} // namespace Journal

TJournalWriter::TJournalWriter(QString folder, QString project, QString action, QString projectText)
    : m_folder(std::move(folder)), m_project(std::move(project)), m_action(std::move(action)),
      m_projectText(std::move(projectText))
{
}

TJournalWriter::~TJournalWriter()
{
    if (m_fd >= 0) {
        ::fdatasync(m_fd);
        ::close(m_fd);
    }
}

QString TJournalWriter::Open()
{
    if (!QDir().mkpath(m_folder))
        return Reason(errno ? errno : EACCES);
    // Named in UTC, which never shows a moment twice; a name taken already gets the next sequence.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int code = EEXIST;
    for (int sequence = 0; sequence < 1000 && code == EEXIST; ++sequence) {
        const QString path = m_folder + QLatin1Char('/') + now.toString(TimeFormat) +
                             QStringLiteral("Z-%1_").arg(sequence, 3, 10, QLatin1Char('0')) + NamePart(m_project) + Suffix;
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
    QJsonObject header{{QStringLiteral("journal"), Journal::Version},
                       {QStringLiteral("project"), m_project},
                       {QStringLiteral("action"), m_action},
                       {QStringLiteral("started"), StartedText(now)}};
    if (!m_projectText.isEmpty())
        header.insert(QStringLiteral("project_text"), m_projectText);
    if (!WriteAll(m_fd, QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n'))
        return Reason(errno);
    Journal::Prune(m_folder);
    return {};
}

QString TJournalWriter::Record(const TJournalEntry& entry)
{
    if (m_fd < 0)
        if (const QString error = Open(); !error.isEmpty())
            return error;
    // One write per line, straight to the system: a killed process loses nothing written.
    if (!WriteAll(m_fd, Journal::Line(entry)))
        return Reason(errno);
    return {};
}

QString TJournalWriter::KeepPath(const QString& file, QString* error)
{
    if (m_fd < 0)
        if (const QString reason = Open(); !reason.isEmpty()) {
            *error = reason;
            return {};
        }
    const QString folder = m_path.chopped(Suffix.size()) + KeptSuffix;
    if (!QDir().mkpath(folder)) {
        *error = Reason(EACCES);
        return {};
    }
    return folder + QStringLiteral("/%1-%2").arg(++m_kept).arg(QFileInfo(file).fileName());
}
