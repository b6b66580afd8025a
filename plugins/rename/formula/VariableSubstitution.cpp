#include "plugins/rename/formula/VariableSubstitution.h"

#include "platform/exif/ExifBlock.h"
#include "platform/exif/ExifDate.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureFormats.h"
#include "platform/regional/Pictures.h"
#include "plugins/rename/formula/FormulaText.h"
#include "plugins/rename/formula/TransformExpression.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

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

// The name of the mount point that holds Path: its last component, empty for "/".
QString DriveName(const QString& path)
{
    const QString root = QStorageInfo(path).rootPath();
    return root.mid(root.lastIndexOf(u'/') + 1);
}

void AddFileLines(QStringList& lines, const SourceName& source, const QFileInfo& info, const RegionalSettings& rs)
{
    const QString folder = info.absolutePath();
    const QDateTime lastWrite = info.lastModified();
    // Not every file system keeps a birth time; the last write stands in for it there.
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : lastWrite;
    // A folder's size is that of its directory entry; it says nothing about its content.
    const qint64 size = info.isDir() ? 0 : info.size();

    AddLine(lines, "D_NOW", DateTimeToStr(DateTimeToValue(QDateTime::currentDateTime()), rs));
    AddLine(lines, "D", StampText(lastWrite, rs));
    AddLine(lines, "PATH", folder.mid(1).replace(u'/', u'_'));
    AddLine(lines, "EXT", source.extension.mid(1));
    AddLine(lines, "DRIVE", DriveName(info.isDir() ? source.path : folder));
    AddLine(lines, "L_PATH", folder.mid(folder.lastIndexOf(u'/') + 1));
    AddLine(lines, "CD", StampText(created, rs));
    AddLine(lines, "AD", StampText(info.lastRead(), rs));
    AddLine(lines, "WD", StampText(lastWrite, rs));
    AddLine(lines, "S", QString::number(size));
    AddLine(lines, "SK", FormatFloat(QStringLiteral("0.000"), double(size) / 1000, rs));
    AddLine(lines, "SM", FormatFloat(QStringLiteral("0.000"), double(size) / 1000000, rs));
}

bool IsDateTag(const QString& name)
{
    return name == "DateTime"_L1 || name == "DateTimeOriginal"_L1 || name == "DateTimeDigitized"_L1;
}

void AddExifLines(QStringList& lines, const QString& path, const RegionalSettings& rs)
{
    const ExifBlock exif = ReadExif(path);
    if (!exif.HasExif())
        return;
    for (const ExifTag& tag : exif.Tags()) {
        QString text = tag.text;
        if (IsDateTag(tag.name))
            if (const TDateTime date = ExifDateToValue(tag.text); date != 0)
                text = DateTimeToStr(date, rs);
        lines.append(tag.name.toUpper() + u'=' + text);
    }
}

// Width, height and pixel format from the picture's header: nothing is decoded. JPEG and
// GIF pictures are not held as bitmaps and report "Device", as does a bitmap whose reader
// cannot tell its pixel format from the header.
void AddPictureLines(QStringList& lines, const QString& path)
{
    const std::optional<PictureHeader> header = ReadPictureHeader(path);
    if (!header)
        return;
    const bool bitmap = header->kind == PictureKind::Bitmap && header->pixelFormat != QImage::Format_Invalid;
    AddLine(lines, "W", QString::number(header->size.width()));
    AddLine(lines, "H", QString::number(header->size.height()));
    AddLine(lines, "PF", bitmap ? PixelFormatName(header->pixelFormat) : QStringLiteral("Device"));
}

}  // namespace

QStringList NameVariables(const QString& fileName, const QStringList& userVars, const QString& conflictName,
                          const RegionalSettings& rs)
{
    const SourceName source = SplitSource(fileName);
    QStringList lines;
    AddLine(lines, "F", source.base);
    AddLine(lines, "F_CFT", conflictName.isEmpty() ? source.name : conflictName);
    const QFileInfo info(source.path);
    if (info.exists()) {
        AddFileLines(lines, source, info, rs);
        if (info.isFile()) {
            AddExifLines(lines, source.path, rs);
            AddPictureLines(lines, source.path);
        }
    }
    lines.append(userVars);
    lines.append(QStringLiteral("CP_DIR=*"));
    lines.append(QStringLiteral("CP_ALL=*"));
    return lines;
}

QString FinishNewName(const QString& value, const QString& fileName)
{
    const SourceName source = SplitSource(fileName);
    const QString name = FormulaText::TrimControls(value);
    if (name.isEmpty())
        return source.name;
    return name.contains(u'.') ? name : name + source.extension;
}

QString ComputeNewName(const QString& targetFolder, const QString& formula, const QString& fileName,
                       const QStringList& userVars, bool preview, bool strict, const QString& conflictName,
                       const RegionalSettings& rs)
{
    const QStringList variables = NameVariables(fileName, userVars, conflictName, rs);
    return FinishNewName(EvaluateFormula(targetFolder, formula, variables, preview, strict, rs), fileName);
}

QString ComputeNewNameCounted(const QString& targetFolder, const QString& formula, const QString& fileName,
                              QStringList& userVars, qint64 cpAll, qint64 cpDir, bool preview, bool strict,
                              const QString& conflictName, const RegionalSettings& rs)
{
    // The first line of a name counts: counters left by an earlier file of a reused list
    // would win over the new ones.
    userVars.removeIf([](const QString& line) {
        return line.startsWith("CP_DIR="_L1, Qt::CaseInsensitive) || line.startsWith("CP_ALL="_L1, Qt::CaseInsensitive);
    });
    userVars.append(QStringLiteral("CP_DIR=") + (preview ? QStringLiteral("*") : QString::number(cpDir)));
    userVars.append(QStringLiteral("CP_ALL=") + (preview ? QStringLiteral("*") : QString::number(cpAll)));
    return ComputeNewName(targetFolder, formula, fileName, userVars, preview, strict, conflictName, rs);
}
