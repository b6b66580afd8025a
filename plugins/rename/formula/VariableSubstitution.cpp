#include "plugins/rename/formula/VariableSubstitution.h"

#include "platform/containers/HeifHeader.h"
#include "platform/containers/VideoFacts.h"
#include "platform/exif/ExifBlock.h"
#include "platform/exif/ExifDate.h"
#include "platform/exif/ExifDateScan.h"
#include "platform/media/MediaKinds.h"
#include "platform/phototime/PhotoTime.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureFormats.h"
#include "platform/regional/Pictures.h"
#include "plugins/rename/formula/ExifDateTags.h"
#include "plugins/rename/formula/FormulaText.h"
#include "plugins/rename/formula/TransformExpression.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QFile>
#include <QMutex>
#include <QStorageInfo>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A source's name split at its last dot: "IMG_0001.jpg" is "IMG_0001" and ".jpg"; a name
// without a dot has no extension.
struct SourceName {
    QString path;       // cleaned full path
    QString name;       // with its extension
    QString base;       // without it
    QString extension;  // with its dot
};

SourceName SplitSource(const QString& fileName)
{
    SourceName source;
    source.path = QDir::cleanPath(fileName);
    source.name = source.path.mid(source.path.lastIndexOf(u'/') + 1);
    const qsizetype dot = source.name.lastIndexOf(u'.');
    source.base = dot < 0 ? source.name : source.name.left(dot);
    source.extension = dot < 0 ? QString() : source.name.mid(dot);
    return source;
}

void AddLine(QStringList& lines, const char* name, const QString& value)
{
    QString line = QLatin1StringView(name);
    line += u'=';
    line += value;
    lines.append(line);
}

// A file time as the 2-second stamp of local time, written as date-time text.
QString StampText(const QDateTime& fileTime, const RegionalSettings& rs)
{
    const QDateTime local = fileTime.toLocalTime();
    const QTime time = local.time();
    const QDateTime stamp(local.date(), QTime(time.hour(), time.minute(), time.second() & ~1));
    return DateTimeToStr(DateTimeToValue(stamp), rs);
}

// The name of the mount point that holds Path: its last component, empty for "/". Reading the
// mount table costs more than the rest of a name, so the answer is kept per folder for as long
// as the folder stays on the same device.
QString DriveName(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    static QMutex mutex;
    static QHash<QString, std::pair<dev_t, QString>> drives;
    const QMutexLocker lock(&mutex);
    const auto known = drives.constFind(path);
    if (known != drives.cend() && known->first == status.st_dev)
        return known->second;
    const QString root = QStorageInfo(path).rootPath();
    if (drives.size() >= 4096)
        drives.clear();
    return drives.insert(path, {status.st_dev, root.mid(root.lastIndexOf(u'/') + 1)})->second;
}

// Which lines a list holds: every line, or those of the names a formula can read.
class LineFilter {
public:
    explicit LineFilter(const QSet<QString>* operands) : m_operands(operands) {}
    bool Wants(const QString& upperName) const { return !m_operands || m_operands->contains(upperName); }
    bool WantsLine(const QString& line) const
    {
        return !m_operands || m_operands->contains(FormulaText::AsciiUpper(line.section(u'=', 0, 0)));
    }
    // The operands that no file, picture or counter line answers: they may name EXIF tags.
    // Everything when there is no formula to ask.
    std::optional<QSet<QString>> ExifCandidates() const;

private:
    const QSet<QString>* m_operands;
};

struct FileFacts {
    const SourceName& source;
    const QFileInfo& info;
    const RegionalSettings& rs;

    QString Folder() const { return info.absolutePath(); }
    // A folder's size is that of its directory entry; it says nothing about its content.
    qint64 Size() const { return info.isDir() ? 0 : info.size(); }
};

using FileFact = QString (*)(const FileFacts&);

// The file lines after F and F_CFT, in their order.
const std::pair<const char*, FileFact> FileLines[] = {
    {"D_NOW", [](const FileFacts& f) { return DateTimeToStr(DateTimeToValue(QDateTime::currentDateTime()), f.rs); }},
    {"D", [](const FileFacts& f) { return StampText(f.info.lastModified(), f.rs); }},
    {"PATH", [](const FileFacts& f) { return f.Folder().mid(1).replace(u'/', u'_'); }},
    {"EXT", [](const FileFacts& f) { return f.source.extension.mid(1); }},
    // A folder is measured from its own path, so the top folder of a card names its card.
    {"DRIVE", [](const FileFacts& f) { return DriveName(f.info.isDir() ? f.source.path : f.Folder()); }},
    {"L_PATH", [](const FileFacts& f) { return f.Folder().mid(f.Folder().lastIndexOf(u'/') + 1); }},
    // Not every file system keeps a birth time; the last write stands in for it there.
    {"CD", [](const FileFacts& f) {
         const QDateTime born = f.info.birthTime();
         return StampText(born.isValid() ? born : f.info.lastModified(), f.rs);
     }},
    {"AD", [](const FileFacts& f) { return StampText(f.info.lastRead(), f.rs); }},
    {"WD", [](const FileFacts& f) { return StampText(f.info.lastModified(), f.rs); }},
    {"S", [](const FileFacts& f) { return QString::number(f.Size()); }},
    {"SK", [](const FileFacts& f) { return FormatFloat(QStringLiteral("0.000"), double(f.Size()) / 1000, f.rs); }},
    {"SM", [](const FileFacts& f) { return FormatFloat(QStringLiteral("0.000"), double(f.Size()) / 1000000, f.rs); }},
};

const char* const PictureNames[] = {"W", "H", "PF"};
// The date taken by the program's rule, where it came from, its sub-seconds and its offset.
const char* const TakenNames[] = {"DATETAKEN", "DATESOURCE", "SUBSEC", "OFFSET"};

std::optional<QSet<QString>> LineFilter::ExifCandidates() const
{
    if (!m_operands)
        return std::nullopt;
    static const QSet<QString> others = [] {
        QSet<QString> names = {u"F"_s, u"F_CFT"_s, u"CP_DIR"_s, u"CP_ALL"_s, u"TRUE"_s, u"FALSE"_s, u"INF"_s};
        for (const auto& line : FileLines)
            names.insert(QLatin1StringView(line.first));
        for (const char* name : PictureNames)
            names.insert(QLatin1StringView(name));
        for (const char* name : TakenNames)
            names.insert(QLatin1StringView(name));
        return names;
    }();
    QSet<QString> candidates;
    for (const QString& operand : *m_operands)
        if (!others.contains(operand))
            candidates.insert(operand);
    return candidates;
}

void AddFileLines(QStringList& lines, const FileFacts& facts, const LineFilter& filter)
{
    for (const auto& [name, fact] : FileLines)
        if (filter.Wants(QLatin1StringView(name)))
            AddLine(lines, name, fact(facts));
}

// A formula that reads no other tag than the dates of a JPEG is answered by the quick walk of
// its EXIF directories; false when that walk cannot answer for sure.
bool AddExifDateLines(QStringList& lines, const QString& path, const QSet<QString>& candidates, const RegionalSettings& rs)
{
    static const QSet<QString> dateOperands = {u"DATETIME"_s, u"DATETIMEORIGINAL"_s, u"DATETIMEDIGITIZED"_s};
    if (!dateOperands.contains(candidates))
        return false;
    const std::optional<QHash<QString, QString>> dates = ScanJpegExifDates(path);
    if (!dates)
        return false;
    for (const char* tag : ExifDateTags) {
        const QString name = QLatin1StringView(tag);
        const QString upper = name.toUpper();
        if (dates->contains(name) && candidates.contains(upper))
            lines.append(upper + u'=' + ExifValueText(name, dates->value(name), rs));
    }
    return true;
}

// What the lines of one file read from it, each read once: the EXIF block and the picture lines
// of a raw file both come from its directories.
class SourceReads {
public:
    explicit SourceReads(const QString& path) : m_path(path), m_format(MediaFormatOf(path)) {}
    const QString& Path() const { return m_path; }
    const TMediaFormat* Format() const { return m_format; }
    bool IsClip() const { return m_format && m_format->Exif == TExifLayout::Container; }
    const ExifBlock& Exif()
    {
        if (!m_exif)
            m_exif = ReadExif(m_path);
        return *m_exif;
    }
    const std::optional<TVideoFacts>& Video()
    {
        if (!m_video)
            m_video = ReadVideoFacts(m_path);
        return *m_video;
    }

private:
    QString m_path;
    const TMediaFormat* m_format;
    std::optional<ExifBlock> m_exif;
    std::optional<std::optional<TVideoFacts>> m_video;
};

// A clip has no EXIF block: its container's creation time, in local time, stands as the
// moment it was taken, so the date masks name clips as they name photos.
void AddClipLines(QStringList& lines, SourceReads& reads, const RegionalSettings& rs, const LineFilter& filter)
{
    const QString name = QStringLiteral("DateTimeOriginal");
    if (!filter.Wants(name.toUpper()) || !reads.Video() || !reads.Video()->created.isValid())
        return;
    const QString text = reads.Video()->created.toLocalTime().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    lines.append(name.toUpper() + u'=' + ExifValueText(name, text, rs));
}

// False when QuickOnly and only the full reader can answer.
bool AddExifLines(QStringList& lines, SourceReads& reads, const RegionalSettings& rs, const LineFilter& filter,
                  bool quickOnly)
{
    const std::optional<QSet<QString>> candidates = filter.ExifCandidates();
    if (candidates && (candidates->isEmpty() || AddExifDateLines(lines, reads.Path(), *candidates, rs)))
        return true;
    if (reads.IsClip()) {
        AddClipLines(lines, reads, rs, filter);
        return true;
    }
    if (quickOnly)
        return false;
    for (const ExifTag& tag : reads.Exif().Tags()) {
        const QString name = tag.name.toUpper();
        if (filter.Wants(name))
            lines.append(name + u'=' + ExifValueText(tag.name, tag.text, rs));
    }
    return true;
}

// False when QuickOnly and only the full rule can tell the date.
bool AddTakenLines(QStringList& lines, const QString& path, const RegionalSettings& rs, const LineFilter& filter,
                   bool quickOnly)
{
    if (std::none_of(std::begin(TakenNames), std::end(TakenNames),
                     [&](const char* name) { return filter.Wants(QLatin1StringView(name)); }))
        return true;
    const std::optional<TPhotoTime> taken = quickOnly ? QuickPhotoTime(path) : ReadPhotoTime(path);
    if (!taken)
        return false;
    const QString values[] = {DateTimeToStr(taken->date, rs), DateSourceWord(taken->source), taken->subSec,
                              taken->offset};
    for (int i = 0; i < 4; ++i)
        if (filter.Wants(QLatin1StringView(TakenNames[i])))
            AddLine(lines, TakenNames[i], values[i]);
    return true;
}

struct PictureFacts {
    QSize size;
    QString pixelFormat;
};

// Width, height and pixel format from the file's header: nothing is decoded. Only bitmaps
// report their pixel format; JPEG and GIF pictures, HEIF pictures, raw files and clips are not
// held as bitmaps and report "Device", as does a bitmap whose reader cannot tell its pixel
// format from the header. Nothing when QuickOnly and the size takes the full reader.
std::optional<std::optional<PictureFacts>> ReadPictureFacts(SourceReads& reads, bool quickOnly)
{
    const QString device = QStringLiteral("Device");
    const TMediaFormat* format = reads.Format();
    const auto sized = [&](std::optional<QSize> size) -> std::optional<PictureFacts> {
        return size && size->isValid() ? std::optional(PictureFacts{*size, device}) : std::nullopt;
    };
    if (!format || format->Pixels == TPixelSource::Qt) {
        const std::optional<PictureHeader> header = ReadPictureHeader(reads.Path());
        if (!header)
            return std::optional<PictureFacts>();
        const bool bitmap = header->kind == PictureKind::Bitmap && header->pixelFormat != QImage::Format_Invalid;
        return std::optional(PictureFacts{header->size, bitmap ? PixelFormatName(header->pixelFormat) : device});
    }
    if (reads.IsClip())
        return sized(reads.Video() ? std::optional(reads.Video()->size) : std::nullopt);
    if (format->Pixels == TPixelSource::Heif)
        return sized(ReadHeifSize(reads.Path()));
    if (format->Exif != TExifLayout::Exiv2Reader)
        return std::optional<PictureFacts>();
    if (quickOnly)
        return std::nullopt;
    return sized(reads.Exif().MainPictureSize());  // a raw file's directories
}

// False when QuickOnly and only the full reader can answer.
bool AddPictureLines(QStringList& lines, SourceReads& reads, const LineFilter& filter, bool quickOnly)
{
    if (std::none_of(std::begin(PictureNames), std::end(PictureNames),
                     [&](const char* name) { return filter.Wants(QLatin1StringView(name)); }))
        return true;
    const std::optional<std::optional<PictureFacts>> facts = ReadPictureFacts(reads, quickOnly);
    if (!facts)
        return false;
    if (!*facts)
        return true;
    const QString values[] = {QString::number((*facts)->size.width()), QString::number((*facts)->size.height()),
                              (*facts)->pixelFormat};
    for (int i = 0; i < 3; ++i)
        if (filter.Wants(QLatin1StringView(PictureNames[i])))
            AddLine(lines, PictureNames[i], values[i]);
    return true;
}

}  // namespace

QString ExifValueText(const QString& tagName, const QString& text, const RegionalSettings& rs)
{
    // Cameras pad their text fields to a fixed length with blanks or NULs ("FinePix E500   "):
    // the padding is no part of the value.
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1).isSpace() || text.at(end - 1).isNull()))
        --end;
    const QString value = text.left(end);
    if (IsExifDateTag(tagName))
        if (const TDateTime date = ExifDateToValue(value); date != 0)
            return DateTimeToStr(date, rs);
    return value;
}

std::optional<QStringList> SourceLines(const QString& fileName, const RegionalSettings& rs,
                                       const QSet<QString>* operands, bool quickOnly)
{
    const LineFilter filter(operands);
    const SourceName source = SplitSource(fileName);
    QStringList lines;
    const QFileInfo info(source.path);
    const bool isFile = info.isFile();  // one status read for a file; exists() is a second
    if (isFile || info.exists()) {
        AddFileLines(lines, FileFacts{source, info, rs}, filter);
        if (isFile) {
            SourceReads reads(source.path);
            if (!AddExifLines(lines, reads, rs, filter, quickOnly) || !AddPictureLines(lines, reads, filter, quickOnly)
                || !AddTakenLines(lines, source.path, rs, filter, quickOnly))
                return std::nullopt;
        }
    }
    return lines;
}

QStringList NameVariables(const QString& fileName, const QStringList& userVars, const QString& conflictName,
                          const RegionalSettings& rs, const QSet<QString>* operands, const TSourceLinesFn& sourceLines)
{
    const LineFilter filter(operands);
    QStringList lines;
    if (filter.Wants(u"F"_s) || filter.Wants(u"F_CFT"_s)) {
        const SourceName source = SplitSource(fileName);
        if (filter.Wants(u"F"_s))
            AddLine(lines, "F", source.base);
        if (filter.Wants(u"F_CFT"_s))
            AddLine(lines, "F_CFT", conflictName.isEmpty() ? source.name : conflictName);
    }
    lines += sourceLines && operands ? sourceLines(fileName, *operands) : *SourceLines(fileName, rs, operands, false);
    for (const QString& line : userVars)
        if (filter.WantsLine(line))
            lines.append(line);
    for (const QString& counter : {u"CP_DIR"_s, u"CP_ALL"_s})
        if (filter.Wants(counter))
            lines.append(counter + u"=*"_s);
    return lines;
}

QSet<QString> FormulaOperands(const QString& formula, const RegionalSettings& rs)
{
    static const QString delimiters = QStringLiteral("()<>;=+-*/!#?@ ");
    const QString prepared = FormulaText::Prepare(formula, rs);
    QSet<QString> operands;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= prepared.size(); ++i) {
        const QChar ch = i < prepared.size() ? prepared.at(i) : QChar(u' ');
        const bool ends = ch == u'"' || delimiters.contains(ch);
        if (!quoted && ends && i > start && ch != u'(')  // a name before "(" is a call
            operands.insert(prepared.mid(start, i - start));
        if (ch == u'"')
            quoted = !quoted;
        if (ends)
            start = i + 1;
    }
    return operands;
}

namespace {

// A run names every photo with the same few masks (a file mask, a conflict mask, a sub-folder
// formula): each mask's operands are worked out once, not once per photo (same thread rule as
// the formula cache).
const QSet<QString>& OperandsOf(const QString& formula, const RegionalSettings& rs)
{
    constexpr qsizetype Kept = 16;
    thread_local std::optional<RegionalSettings> lastRs;
    thread_local QHash<QString, QSet<QString>> kept;
    if (!lastRs || !(*lastRs == rs) || kept.size() >= Kept) {
        kept.clear();
        lastRs = rs;
    }
    auto found = kept.constFind(formula);
    if (found == kept.cend())
        found = kept.insert(formula, FormulaOperands(formula, rs));
    return *found;
}

// The two counters set in UserVars; counter lines an earlier file left in the list are
// replaced, as the first line of a name counts.
void SetCounters(QStringList& userVars, qint64 cpAll, qint64 cpDir, bool preview)
{
    userVars.removeIf([](const QString& line) {
        return line.startsWith("CP_DIR="_L1, Qt::CaseInsensitive) || line.startsWith("CP_ALL="_L1, Qt::CaseInsensitive);
    });
    userVars.append(QStringLiteral("CP_DIR=") + (preview ? QStringLiteral("*") : QString::number(cpDir)));
    userVars.append(QStringLiteral("CP_ALL=") + (preview ? QStringLiteral("*") : QString::number(cpAll)));
}

} // namespace

QString FinishNewName(const QString& value, const QString& fileName, TNameNotes* notes)
{
    const SourceName source = SplitSource(fileName);
    const QString name = FormulaText::TrimControls(value);
    if (notes)
        notes->CleanedToNothing = name.isEmpty();
    if (name.isEmpty())
        return source.name;
    return name.contains(u'.') ? name : name + source.extension;
}

QString ComputeNewName(const QString& targetFolder, const QString& formula, const QString& fileName,
                       const QStringList& userVars, bool preview, bool strict, const QString& conflictName,
                       const RegionalSettings& rs, TNameNotes* notes, const TSourceLinesFn& sourceLines)
{
    const QSet<QString> operands = OperandsOf(formula, rs);
    const QStringList variables = NameVariables(fileName, userVars, conflictName, rs, &operands, sourceLines);
    return FinishNewName(EvaluateFormula(targetFolder, formula, variables, preview, strict, rs, notes ? &notes->Value : nullptr),
                         fileName, notes);
}

QString ComputeNewNameCounted(const QString& targetFolder, const QString& formula, const QString& fileName,
                              QStringList& userVars, qint64 cpAll, qint64 cpDir, bool preview, bool strict,
                              const QString& conflictName, const RegionalSettings& rs, TNameNotes* notes,
                              const TSourceLinesFn& sourceLines)
{
    SetCounters(userVars, cpAll, cpDir, preview);
    return ComputeNewName(targetFolder, formula, fileName, userVars, preview, strict, conflictName, rs, notes,
                          sourceLines);
}

QString ComputeFormulaValue(const QString& targetFolder, const QString& formula, const QString& fileName,
                            QStringList& userVars, qint64 cpAll, qint64 cpDir, bool preview, const RegionalSettings& rs,
                            const TSourceLinesFn& sourceLines)
{
    SetCounters(userVars, cpAll, cpDir, preview);
    const QSet<QString> operands = OperandsOf(formula, rs);
    const QStringList variables = NameVariables(fileName, userVars, QString(), rs, &operands, sourceLines);
    QString value;
    EvaluateFormula(targetFolder, formula, variables, preview, false, rs, &value);
    return value;
}
