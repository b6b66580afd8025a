/*
 * Builds an item's new name from its mask and judges whether a file can bear a given name. NewName
 * hands the formula, variables and counters to the formula code and falls back to the item's own
 * name when that gives nothing. It doesn't check the result: that is for NameProblem and
 * MaskNameProblem, whose verdict NameReason puts into words. The RunPath helpers split and join
 * paths as text, at "/".
 */
#include "plugins/rename/engine/Naming.h"
#include "platform/files/FileActions.h"
#include "platform/xml/XmlElement.h"
#include "plugins/rename/formula/TransformExpression.h"

#include <QDir>

namespace RunPath {

QString Name(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString Folder(const QString& path)
{
    // "/a/b.jpg" gives "/a", "/b.jpg" gives "/", and "b.jpg" gives an empty text.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QString(slash == 0 ? QStringLiteral("/") : QString()) : path.left(slash);
}

QString Join(const QString& folder, const QString& name)
{
    // The root already ends in a slash and gets no second one. Roots joins an empty name to get
    // the closing slash, without which "/a/bc" would pass as lying inside "/a/b".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QStringList Roots(const QStringList& folders)
{
    QStringList cleaned;
    for (const QString& folder : folders)
        cleaned << QDir::cleanPath(folder);
    // Sorted, a folder comes right after the folders it lies in.
    cleaned.sort();
    cleaned.removeDuplicates();
    QStringList roots;
    for (const QString& folder : std::as_const(cleaned))
        if (roots.isEmpty() || !(folder.startsWith(Join(roots.last(), {})) || roots.last() == folder))
            roots << folder;
    return roots;
}

} // namespace RunPath

qint64 ItemNumber(const TXmlElement& element)
{
    bool ok = false;
    const qint64 number = element.Attribute(QStringLiteral("ID")).toLongLong(&ok);
    // A missing ID fails to parse just as a malformed one does, and both give -1.
    return ok ? number : -1;
}

QString NewName(const QString& targetDir, const TXmlElement& element, const TMaskInForce& mask, int index,
                const QString& previousName, bool preview, const RegionalSettings& rs,
                TNameNotes* notes, const TSourceLinesFn& sourceLines)
{
    const QString source = element.Attribute(QStringLiteral("File"));
    // Cleared before the early return, so notes of an earlier item don't linger in a reused
    // object.
    if (notes)
        *notes = {};
    // No mask: the element keeps its own name, and nothing needs to be read from the disk.
    if (mask.Formula.trimmed().isEmpty())
        return RunPath::Name(source);
    QStringList vars = mask.VariableLines();
    // Index counts from 0 and the formula's counter from 1, so index 0 is passed as 1.
    QString name = ComputeNewNameCounted(targetDir, mask.Formula, source, vars, ItemNumber(element), qint64(index) + 1, preview,
                                         false, previousName, rs, notes, sourceLines);
    if (name.isEmpty())
        name = RunPath::Name(source);
    return name;
}

TProblem NameProblem(const QString& name, const QString& folder)
{
    // Only the length limit comes from the folder; the target's own rules stay at their defaults.
    return NameProblem(name, TNameRules{FileActions::NameMax(folder)});
}

TProblem NameProblem(const QString& name, const TNameRules& rules)
{
    if (name.isEmpty())
        return TProblem::EmptyName;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return TProblem::DotName;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/'))
            return TProblem::Control;
    // NameMax is in UTF-8 bytes, not characters: 130 times "é" makes 260 bytes, too long for a
    // limit of 255.
    if (name.toUtf8().size() > rules.NameMax || FileSystemNames::TooLong(name, rules.Target))
        return TProblem::TooLong;
    return TProblem::None;
}

TProblem MaskNameProblem(const QString& name, const QString& ownName, const TNameRules& rules)
{
    // The general rules go first, so "." is DotName, not Hidden. A file already called ".x.jpg"
    // may keep that name, but a mask turning "x.jpg" into it gets Hidden.
    const TProblem problem = NameProblem(name, rules);
    if (problem == TProblem::None && name.startsWith(QLatin1Char('.')) && name != ownName)
        return TProblem::Hidden;
    return problem;
}

QString NameReason(TProblem problem, qint64 nameMax, const TMessageTexts& messages)
{
    // The last branch takes whatever is left, EmptyName and DotName but also None, so ask only
    // when there is a problem.
    return problem == TProblem::TooLong   ? messages.Format(QStringLiteral("NameTooLong"), {QString::number(nameMax)})
           : problem == TProblem::Control ? messages.Text(QStringLiteral("NameControlCharacter"))
           : problem == TProblem::Hidden  ? messages.Text(QStringLiteral("NameHidden"))
                                          : messages.Text(QStringLiteral("NameReserved"));
}

QString DroppedCharacters(const QString& value)
{
    QString dropped;
    // Each character is cleaned alone; an empty result means the cleaning drops it.
    for (const QChar c : value)
        if (!dropped.contains(c) && CleanFormulaValue(QString(c), false).isEmpty())
            dropped += c;
    return dropped;
}

namespace {

// What follows a name's last dot, as the mask's name takes it from its source.
QString Extension(const QString& name)
{
    // "a.tar.gz" gives "gz"; a name without a dot, or ending in one, gives an empty text.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace

bool KeepsExtension(const QString& name, const QString& source)
{
    const QString extension = Extension(RunPath::Name(source));
    // For the source "a.JPG", "b.jpg" keeps the extension and "b" loses it.
    return extension.isEmpty() || Extension(name).compare(extension, Qt::CaseInsensitive) == 0;
}
