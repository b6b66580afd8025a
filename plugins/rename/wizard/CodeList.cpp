/*
 * Builds the groups of codes that the wizard offers for a formula, each row with an example.
 * BuildCodeGroups asks NameVariables once for the sample file's values, keeps them by name in a
 * hash and lays them out over fixed tables of message keys and codes. EXIF rows are read from the
 * file apart, and operators and functions are constant texts. VarsGroup lists the mask's own
 * variables and needs no file. Nothing is kept between calls.
 */
#include "plugins/rename/wizard/CodeList.h"
#include "platform/datetime/DateValue.h"
#include "platform/exif/ExifBlock.h"
#include "platform/regional/Pictures.h"
#include "platform/messages/MessageRegistry.h"
#include "plugins/rename/formula/VariableSubstitution.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace {

TCodeRow Row(const QString& name, const QString& example, const QString& code)
{
    // The limit of 50 characters holds for the code as well as for the caption and the example.
    // The second "-" example below has 55 characters and so loses its last five.
    return {name.left(CodeTextMax), example.left(CodeTextMax), code.left(CodeTextMax)};
}

struct TFileCode {
    const char* key;
    // Used both to look the value up and as the text of the Code column, so it must be spelled as
    // NameVariables writes it.
    const char* code;
    bool always;  // shown even when the sample is not found
};

const TFileCode FileCodes[] = {
    {"FileName", "F", true},          {"FileNameConflict", "F_CFT", true},  {"cslDirectory", "PATH", true},
    {"cslExtension", "EXT", true},    {"cslDrive", "DRIVE", true},          {"cslLastDirectory", "L_PATH", true},
    {"FileDateTime", "D", false},     {"CreateDateTime", "CD", false},      {"LastAccessDataTime", "AD", false},
    {"LastWriteDateTime", "WD", false}, {"FileSizeBytes", "S", false},      {"FileSizeKBytes", "SK", false},
    {"FileSizeMBytes", "SM", false},
};

// The first entry decides for the whole group: these rows are shown only when W is among the
// sample's values.
const std::pair<const char*, const char*> PhotoCodes[] = {
    {"PhotoWidth", "W"}, {"PhotoHeight", "H"}, {"PhotoPixelFormat", "PF"}};
// The date taken by the program's rule: every file has one.
const std::pair<const char*, const char*> TakenCodes[] = {
    {"DateTaken", "DATETAKEN"}, {"DateTakenSource", "DATESOURCE"}, {"DateTakenSubSec", "SUBSEC"},
    {"DateTakenOffset", "OFFSET"}};

// Operators first, then the functions; the examples are help texts shown as they stand.
const char* const FunctionRows[][3] = {
    {"+", "1+2->3", "+"},
    {"+", "A+B->AB", "+"},
    {"+", "\"25/12/2005\"+1 -> 26/12/2005 00:00:00", "+"},
    {"-", "3-1 -> 2", "-"},
    {"-", "\"01/01/2005 00:01:36\"-\"00:02:00\"->\"31/12/2004 23:59:36\"", "-"},
    {"*", "3*2 -> 6", "*"},
    {"/", "6/2 -> 3", "/"},
    {"StrCat", "StrCat(\"ABC\";\"DEF\") -> ABCDEF", "StrCat(\"XX\";\"YY\")"},
    {"StrLen", "StrLen(\"ABC\") -> 3", "StrLen(\"XX\")"},
    {"StrIns", "StrIns(\"X\";\"ABCD\";3) -> ABXCD", "StrIns(\"Y\";\"XX\";2)"},
    {"StrDel", "StrDel(\"ABCD\";2;1) -> ACD", "StrDel(\"ABCD\";2;1)"},
    {"Random", "Random -> 3; Random -> 5", "Random"},
    {"Abs", "Abs(-2) -> 2", "Abs(9)"},
    {"FormatDate", "FormatDate(\"yyymmdd\";\"25/12/2003\") -> 20031225", "FormatDate(\"yyymmdd\";\"25/12/2003\")"},
    {"FormatFloat", "FormatFloat(\"000\";25) -> 025", "FormatFloat(\"000\";25)"},
    {"StrUniqueNumber", "StrUniqueNumber(\"ABCD\";2;\"0000\";5) -> AB0005CD", "StrUniqueNumber(\"ABCD\";2;\"0000\";5)"},
    {"StrTrim", "StrTrim(\" ABCD \") -> ABCD", "StrTrim(\" XXX \")"},
    {"StrSubStr", "StrSubStr(\"ABCDE\";2;3) -> BCD", "StrSubStr(\"ABC\";1;2)"},
    {"IIF", "IIF(2>1;\"OK\";\"KO\") -> \"OK\"", "IIF(TRUE;\"OK\";\"KO\")"},
};

TCodeGroup Group(const char* key, const TMessageRegistry& messages)
{
    const QString k = QLatin1String(key);
    return {k, messages.Text(k).left(CodeTextMax), {}};
}

// The sample's values of the file, system and picture names, looked up by name. EXIF tags
// are read apart (their names keep their case).
QHash<QString, QString> SampleValues(const QString& sourceFile, const RegionalSettings& rs)
{
    // Only the names in this set are asked for. The loops take them from the tables, so a code
    // added there is requested without further change; D_NOW is in no table and is put in by hand.
    QSet<QString> names = {QStringLiteral("D_NOW")};
    for (const TFileCode& c : FileCodes)
        names.insert(QLatin1String(c.code));
    for (const auto& [key, code] : PhotoCodes)
        names.insert(QLatin1String(code));
    for (const auto& [key, code] : TakenCodes)
        names.insert(QLatin1String(code));
    QHash<QString, QString> values;
    for (const QString& line : NameVariables(sourceFile, {}, {}, rs, &names)) {
        // Splits at the first equals sign, so a value may hold others: "F=a=b" gives the name F
        // and the value "a=b".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

} // namespace

QString TagDescription(const QString& tagName)
{
    QString description;
    for (qsizetype i = 0; i < tagName.size(); ++i) {
        // A capital opens a word only after a character that is no capital, so runs of capitals
        // stay whole: GPSLatitude is left as it is, and ISOSpeedRatings becomes "ISOSpeed
        // Ratings".
        if (i > 0 && tagName.at(i).isUpper() && !tagName.at(i - 1).isUpper())
            description += QLatin1Char(' ');
        description += tagName.at(i);
    }
    return description;
}

QList<TCodeGroup> BuildCodeGroups(const QString& sourceFile, const TMessageRegistry& messages, const RegionalSettings& rs)
{
    const QHash<QString, QString> values = SampleValues(sourceFile, rs);
    QList<TCodeGroup> groups;

    TCodeGroup file = Group("FileInfos", messages);
    for (const TFileCode& c : FileCodes) {
        const QString code = QLatin1String(c.code);
        // Name and path codes stay in the list without a sample, their example empty because
        // value() answers an empty string for a missing name. Dates and sizes are left out
        // instead.
        if (c.always || values.contains(code))
            file.Rows << Row(messages.Text(QLatin1String(c.key)), values.value(code), code);
    }
    groups << file;

    TCodeGroup system = Group("SystemInfos", messages);
    // The clock steps in when the sample gave no D_NOW, so this row has an example even then.
    const QString now = values.contains(QStringLiteral("D_NOW"))
                            ? values.value(QStringLiteral("D_NOW"))
                            : DateTimeToStr(DateTimeToValue(QDateTime::currentDateTime()), rs);
    system.Rows << Row(messages.Text(QStringLiteral("CounterByDirectory")), QStringLiteral("0"), QStringLiteral("CP_DIR"))
                << Row(messages.Text(QStringLiteral("CounterAll")), QStringLiteral("0"), QStringLiteral("CP_ALL"))
                << Row(messages.Text(QStringLiteral("DateOfTheDay")), now, QStringLiteral("D_NOW"));
    groups << system;

    if (values.contains(QStringLiteral("W"))) {
        TCodeGroup photo = Group("PhotoInfos", messages);
        for (const auto& [key, code] : PhotoCodes)
            photo.Rows << Row(messages.Text(QLatin1String(key)), values.value(QLatin1String(code)), QLatin1String(code));
        groups << photo;
    }

    if (values.contains(QStringLiteral("DATETAKEN"))) {
        TCodeGroup taken = Group("DateTakenInfos", messages);
        for (const auto& [key, code] : TakenCodes)
            taken.Rows << Row(messages.Text(QLatin1String(key)), values.value(QLatin1String(code)), QLatin1String(code));
        groups << taken;
    }

    // Only an existing file is read for EXIF; for a folder or a path that leads nowhere an empty
    // block takes its place.
    const ExifBlock exif = QFileInfo(sourceFile).isFile() ? ReadExif(sourceFile) : ExifBlock();
    if (exif.HasExif()) {
        TCodeGroup tags = Group("EXIFInfos", messages);
        // A tag without a name has no code to offer and is passed over. The name serves three
        // ways: DateTimeOriginal is described as "Date Time Original", formatted under its own
        // spelling, and offered as DATETIMEORIGINAL.
        for (const ExifTag& tag : exif.Tags())
            if (!tag.name.isEmpty())
                tags.Rows << Row(TagDescription(tag.name), ExifValueText(tag.name, tag.text, rs), tag.name.toUpper());
        groups << tags;
    }

    TCodeGroup functions = Group("FunctionInfos", messages);
    for (const auto& row : FunctionRows)
        functions.Rows << Row(QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), QString::fromUtf8(row[2]));
    groups << functions;
    return groups;
}

TCodeGroup VarsGroup(const QList<TMaskVar>& vars, const TMessageRegistry& messages)
{
    TCodeGroup group = Group("Vars", messages);
    // A variable without a caption is unused and gives no row; when none has one, the group is
    // still returned, empty.
    for (const TMaskVar& var : vars)
        if (!var.Name.isEmpty())
            group.Rows << Row(var.Name, var.DefaultValue, var.Code);
    return group;
}
