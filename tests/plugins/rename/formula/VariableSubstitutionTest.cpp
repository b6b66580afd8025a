// New names of real files and folders: the variable list a name is computed from (file,
// EXIF and picture lines, the caller's lines, counters) and the steps that make the formula's
// value a file name, under the French and the English regional settings.

#include "FormulaTestSupport.h"
#include "platform/exif/ExifBlock.h"
#include "platform/picture/PictureFormats.h"
#include "plugins/rename/formula/VariableSubstitution.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Three different dates let a test tell which tag was read: DATETIME gives the 26th,
// DATETIMEORIGINAL the 25th, and the all-zero digitized date cannot be converted, so it stays
// text. The tests below depend on these exact values.
const PhotoMetadata Christmas = {
    {
        {"Exif.Image.Make", "Marrowby"},
        {"Exif.Image.Model", "FinePix E500   "},  // padded as cameras write it
        {"Exif.Image.DateTime", "2005:12:26 10:00:01"},
        {"Exif.Photo.DateTimeOriginal", "2005:12:25 14:30:00"},
        {"Exif.Photo.DateTimeDigitized", "0000:00:00 00:00:00"},
        {"Exif.Photo.FNumber", "28/10"},
    },
    {}, {}, {}, {}};

// Motorola byte order, and only the date of the last change.
const PhotoMetadata Edited = {{{"Exif.Image.DateTime", "2006:01:02 03:04:05"}}, {}, {}, {}, {}, true};

// Builds the moment in the computer's own time zone, so expected texts such as 14:30:00 hold
// wherever the tests run.
QDateTime Local(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// A failed ASSERT leaves only this helper, not its caller. Called from SetUp, it still marks a
// fatal failure, and GoogleTest then skips the test's body.
void SetTimes(const QString& path, const QDateTime& written, const QDateTime& read)
{
    QFile file(path);
    // ReadWrite keeps the content, where WriteOnly would empty the file. The file has to be open
    // for setFileTime to work.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    ASSERT_TRUE(file.setFileTime(read, QFileDevice::FileAccessTime));
}

// A file of Size bytes that takes no room on disk.
void WriteSparse(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Growing an empty file sets its length without writing data, so a size of several gigabytes
    // costs next to nothing on a file system that supports holes.
    ASSERT_TRUE(file.resize(size));
}

// Takes what stands before the first equals sign of each line, in list order, so that one string
// comparison checks both which lines exist and how they are ordered. Duplicates stay visible.
QString Names(const QStringList& lines)
{
    QStringList names;
    for (const QString& line : lines)
        names.append(line.section(u'=', 0, 0));
    return names.join(u' ');
}

// Returns the first line of that name, the one that also counts in a formula. The value is all
// that follows the first equals sign, so "K=a=b" gives "a=b".
QString ValueOf(const QStringList& lines, const QString& name)
{
    for (const QString& line : lines)
        if (line.section(u'=', 0, 0) == name)
            return line.section(u'=', 1);
    // A marker rather than an empty string, because a line such as "VAR5=" is present with an
    // empty value and has to be told apart from a line that is absent.
    return QStringLiteral("<none>");
}

// SetUp runs before each test and lays out the same small tree, whose paths the fields keep. The
// tests name these files by field, so a changed name, size or time here changes expected values in
// several tables below.
class VariableSubstitutionTest : public TempDirTest {
protected:
    void SetUp() override
    {
        folder = TempPath(QStringLiteral("Photos/2005/Noel"));
        ASSERT_TRUE(QDir().mkpath(folder));
        photo = folder + QStringLiteral("/IMG_0001.jpg");
        // The photo has to be written before its times are set, since writing it afterwards would
        // move the modification time to the present. Its 40 by 30 pixels are what the row "picture
        // lines" expects.
        WritePhoto(photo, MakeJpeg(QuadrantImage(40, 30)), Christmas);
        // Written at an odd second: the 2-second stamp shows 14:30:00.
        SetTimes(photo, Local(2005, 12, 25, 14, 30, 1, 500), Local(2005, 12, 24, 8, 0, 3));
        // Holds neither DateTimeOriginal nor DateTimeDigitized, so formulas naming those tags end
        // in an error, while DATETAKEN falls back to DateTime and DATESOURCE reads "datetime".
        edited = folder + QStringLiteral("/IMG_0003.jpg");
        WritePhoto(edited, MakeJpeg(QuadrantImage(16, 16)), Edited);
        // The only fixture with sub-seconds and a time offset; on the plain photo SUBSEC and
        // OFFSET read empty instead of being unknown.
        burst = folder + QStringLiteral("/IMG_0004.jpg");
        WritePhoto(burst, MakeJpeg(QuadrantImage(16, 16)),
                   {{{"Exif.Photo.DateTimeOriginal", "2005:12:25 14:30:00"}, {"Exif.Photo.SubSecTimeOriginal", "25"},
                     {"Exif.Photo.OffsetTimeOriginal", "+01:00"}},
                    {}, {}, {}, {}});
        // A folder whose name has a dot: F is "Noel" and EXT is "2005", just as if it were a file.
        dotted = TempPath(QStringLiteral("Photos/Noel.2005"));
        ASSERT_TRUE(QDir().mkpath(dotted));
        // The size shows the units and the rounding: SK divides by 1000 and gives 1234.567, SM
        // divides by 1000000 and gives 1.235, rounded from 1.234567.
        kilo = TempPath(QStringLiteral("data.bin"));
        WriteSparse(kilo, 1234567);
        // Nothing reads this file's content, so its access time stays as set.
        SetTimes(kilo, Local(2005, 12, 25, 14, 30, 1, 500), Local(2005, 12, 24, 8, 0, 3));
    }

    // Full paths, filled by SetUp. Only folder and dotted are directories; folder is also the one
    // that formulas are evaluated in.
    QString folder, photo, edited, burst, dotted, kilo;
};

// One case of the table in NamesFromFormulas. The defaults describe a plain run on the photo with
// no caller's lines, so a row spells out only the fields up to the last one that differs.
struct Row {
    const char* name;
    const char* formula;
    // Either the finished file name or, when the formula fails, the exception's class and message
    // as one text.
    const char* french;
    const char* english = nullptr;  // same outcome when null
    const char* source = "photo";   // photo, edited, burst, dotted, kilo or missing
    // The caller's own "NAME=value" lines. They come after the file's lines, so "F=other" cannot
    // replace F, but before the default counters, so "CP_DIR=12" does win.
    QStringList vars = {};
    bool preview = false;
    bool strict = false;
    bool counted = false;           // CP_ALL 7, CP_DIR 3
    // The name F_CFT reads when it is not empty. It is taken with its extension, so "c_" in front
    // of "IMG_0001_1.jpg" gives a name that already has a dot.
    const char* conflict = "";
};

}  // namespace

// Each row is computed twice under both settings: once through the functions callers use, once by
// hand from the full variable list. The two must agree, in their errors as well as in their names.
TEST_F(VariableSubstitutionTest, NamesFromFormulas)
{
    // Neither the file nor its folder is ever created, so only what the path itself tells can be
    // known. The capital extension must come back unchanged.
    const QString missing = TempPath(QStringLiteral("gone/IMG_0002.JPG"));
    const QHash<QString, QString> sources = {
        {"photo", photo}, {"edited", edited}, {"dotted", dotted}, {"kilo", kilo}, {"missing", missing}, {"burst", burst}};
    // Values pass through two steps. Characters a file name cannot hold go first: "25/12/2005
    // 14:30:00" becomes "25122005 143000". Then the source's extension is added if the value has
    // no dot. That is why SK of 1234567 bytes gives "1234,567.bin" in French but "1234.567" in
    // English, where the decimal point already counts as a dot.
    const Row rows[] = {
        {"empty formula keeps the name", "", "IMG_0001.jpg"},
        {"blank value keeps the name", "\"  \"", "IMG_0001.jpg"},
        {"F gets its extension back", "F", "IMG_0001.jpg"},
        {"EXT gets the extension again", "EXT", "jpg.jpg"},
        {"a dot keeps the value's extension", "F+\".bak\"", "IMG_0001.bak"},
        {"counter stars in a preview", "F+\"_\"+CP_DIR", "IMG_0001_*.jpg", nullptr, "photo", {}, true, false, true},
        {"counter in a run", "F+\"_\"+CP_DIR+\"_\"+CP_ALL", "IMG_0001_3_7.jpg", nullptr, "photo", {}, false, false, true},
        {"uncounted run reads stars, cleaned away", "F+\"_\"+CP_DIR", "IMG_0001_.jpg"},
        {"caller's counter wins over the default", "CP_DIR", "12.jpg", nullptr, "photo", {"CP_DIR=12"}},
        {"D is the write time's stamp", "D", "25122005 143000.jpg", "12252005 23000 PM.jpg"},
        {"WD equals D", "WD=D", "TRUE.jpg"},
        {"AD is the access time's stamp", "AD", "24122005 080002.bin", "12242005 80002 AM.bin", "kilo"},
        {"EXIF date converted", "FormatDate(\"yyyymmdd\";DATETIMEORIGINAL)", "20051225.jpg"},
        {"EXIF DateTime converted", "DATETIME", "26122005 100001.jpg", "12262005 100001 AM.jpg"},
        {"impossible EXIF date stays text", "DATETIMEDIGITIZED", "00000000 000000.jpg"},
        {"absent EXIF date", "DATETIMEORIGINAL", "EMissingTagError: la photo n'a pas de DATETIMEORIGINAL", nullptr, "edited"},
        {"absent EXIF date in any case", "FormatDate(\"yyyy\";DateTimeDigitized)", "EMissingTagError: la photo n'a pas de DATETIMEDIGITIZED", nullptr, "edited"},
        {"date taken from the original", "DATETAKEN+\"_\"+DATESOURCE", "25122005 143000_original.jpg", "12252005 23000 PM_original.jpg"},
        {"date taken from the last change", "FormatDate(\"yyyymmdd_hhnnss\";DATETAKEN)+\"_\"+DATESOURCE", "20060102_030405_datetime.jpg", nullptr, "edited"},
        {"date taken of a file without EXIF",
         "IIF(FormatDate(\"yyyymmdd\";DATETAKEN)=FormatDate(\"yyyymmdd\";CD);\"CD\";\"not CD\")+\"_\"+DATESOURCE",
         "CD_filetime.bin", nullptr, "kilo"},
        {"sub-seconds and offset", "SUBSEC+\"_\"+StrSubStr(OFFSET;1;3)", "25_+01.jpg", nullptr, "burst"},
        {"no sub-seconds nor offset", "F+SUBSEC+OFFSET", "IMG_0001.jpg"},
        {"folder has no date taken", "DATETAKEN", "EUnknownFunctionError: Unknown function DATETAKEN", nullptr, "dotted"},
        {"missing source has no date taken", "DATESOURCE", "EUnknownFunctionError: Unknown function DATESOURCE", nullptr, "missing"},
        {"EXIF date of the other byte order", "FormatDate(\"yyyymmdd_hhnnss\";DATETIME)", "20060102_030405.jpg", nullptr, "edited"},
        {"EXIF date and another tag", "FormatDate(\"yyyy\";DATETIME)+\"_\"+MAKE", "2005_Marrowby.jpg"},
        {"EXIF text tag", "MAKE+\"_\"+F", "Marrowby_IMG_0001.jpg"},
        {"EXIF text tag without its padding", "MODEL+\"_\"+F", "FinePix E500_IMG_0001.jpg"},
        {"picture lines", "W+\"x\"+H+\"_\"+PF", "40x30_Device.jpg"},
        {"F_CFT without conflict", "\"c_\"+F_CFT", "c_IMG_0001.jpg"},
        {"F_CFT with a conflict", "\"c_\"+F_CFT", "c_IMG_0001_1.jpg", nullptr, "photo", {}, false, false, false, "IMG_0001_1.jpg"},
        {"unset variable reads empty", "VAR1+VAR5", "x.jpg", nullptr, "photo", {"VAR1=x", "VAR5="}},
        {"unset variable reads empty in strict", "VAR1+VAR5", "x.jpg", nullptr, "photo", {"VAR1=x", "VAR5="}, false, true},
        {"unlisted variable is unknown", "VAR5", "EUnknownFunctionError: Unknown function VAR5", nullptr, "photo", {"VAR1=x"}},
        {"function name reads empty", "RANDOM", "IMG_0001.jpg"},
        {"lines of one name: the first counts", "F", "IMG_0001.jpg", nullptr, "photo", {"F=other"}},
        {"SK uses the decimal separator", "SK", "1234,567.bin", "1234.567", "kilo"},
        {"SM", "SM", "1,235.bin", "1.235", "kilo"},
        {"S", "S", "1234567.bin", nullptr, "kilo"},
        {"no picture lines for other files", "W", "EUnknownFunctionError: Unknown function W", nullptr, "kilo"},
        {"no EXIF lines for other files", "MAKE", "EUnknownFunctionError: Unknown function MAKE", nullptr, "kilo"},
        {"folder without picture lines", "W", "EUnknownFunctionError: Unknown function W", nullptr, "dotted"},
        {"folder name up to its last dot", "F+\"_x\"", "Noel_x.2005", nullptr, "dotted"},
        {"folder keeps its name", "F", "Noel.2005", nullptr, "dotted"},
        {"folder has EXT", "EXT", "2005.2005", nullptr, "dotted"},
        {"folder size", "S", "0.2005", nullptr, "dotted"},
        {"missing source has F", "F+\"_\"+F_CFT", "IMG_0002_IMG_0002.JPG", nullptr, "missing"},
        {"missing source has no D", "D", "EUnknownFunctionError: Unknown function D", nullptr, "missing"},
        {"missing source has no EXT", "EXT", "EUnknownFunctionError: Unknown function EXT", nullptr, "missing"},
        {"missing source has no W", "W", "EUnknownFunctionError: Unknown function W", nullptr, "missing"},
        {"formula error passes through", "F+", "EInvalidExpressionError: Invalid expression"},
        {"formula error of evaluation passes through", "F*2", "EIncompatibleTypesError: Incompatible types"},
    };
    for (const auto& [language, rs] : {std::pair{"French", RegionalSettings::French()},
                                       std::pair{"English", RegionalSettings::English()}}) {
        for (const Row& row : rows) {
            // A key missing from the hash would give an empty path, not a failure, so a new source
            // name has to be added to the hash as well.
            const QString source = sources.value(QString::fromLatin1(row.source));
            // Exceptions are turned into text here, so a row that expects an error is compared in
            // the same way as one that expects a name.
            const QString outcome = FormulaOutcome([&] {
                // A fresh copy for each computation, because ComputeNewNameCounted writes its
                // counters into the list it is given.
                QStringList vars = row.vars;
                const QString formula = QString::fromUtf8(row.formula);
                const QString conflict = QString::fromUtf8(row.conflict);
                // The total counter comes first and the folder counter second: 7 is CP_ALL and 3
                // is CP_DIR, which "F_CP_DIR_CP_ALL" shows as IMG_0001_3_7.
                if (row.counted)
                    return ComputeNewNameCounted(folder, formula, source, vars, 7, 3, row.preview, row.strict, conflict, rs);
                return ComputeNewName(folder, formula, source, vars, row.preview, row.strict, conflict, rs);
            });
            // The string_view makes this a comparison of characters; two plain char pointers would
            // be compared by address. A row without an English text expects the French one in both
            // languages.
            const char* expected = language == std::string_view("English") && row.english ? row.english : row.french;
            EXPECT_EQ(outcome, QString::fromUtf8(expected)) << language << ": " << row.name;
            // Only the lines the formula names are made; the whole list gives the same name.
            const QString whole = FormulaOutcome([&] {
                QStringList vars = row.vars;
                // Adds by hand the lines the counted function would add: stars in a preview, the
                // numbers in a run. Without them the list would end with its default stars and the
                // counted rows would differ.
                if (row.counted)
                    vars << (row.preview ? u"CP_DIR=*"_s : u"CP_DIR=3"_s) << (row.preview ? u"CP_ALL=*"_s : u"CP_ALL=7"_s);
                const QStringList lines = NameVariables(source, vars, QString::fromUtf8(row.conflict), rs);
                return FinishNewName(
                    EvaluateFormula(folder, QString::fromUtf8(row.formula), lines, row.preview, row.strict, rs), source);
            });
            // Guards the shortcut of making only the named lines: if a formula's operands were
            // collected wrongly, the short list would lack a line that the whole list has, and the
            // outcomes would part.
            EXPECT_EQ(whole, outcome) << language << ": " << row.name;
        }
    }
}

// The order is part of the contract, because the first line of a name is the one that counts. File
// lines precede the caller's VAR1, and the default counters close the list.
TEST_F(VariableSubstitutionTest, TheListHoldsEveryLineInItsOrder)
{
    const RegionalSettings rs = RegionalSettings::French();
    const QStringList lines = NameVariables(photo, {QStringLiteral("VAR1=x")}, QString(), rs);

    QStringList exifLines;
    // The EXIF names are taken from the reader instead of being written out, so the test follows
    // the order in which the reader lists the tags.
    for (const ExifTag& tag : ReadExif(photo).Tags())
        exifLines.append(tag.name.toUpper());
    // Without this check, a reader that found no tags would leave both sides of the next
    // comparison without EXIF names, and the test would pass while proving nothing.
    ASSERT_TRUE(exifLines.contains(QStringLiteral("FNUMBER")));
    EXPECT_EQ(Names(lines), QStringLiteral("F F_CFT D_NOW D PATH EXT DRIVE L_PATH CD AD WD S SK SM ")
                                + exifLines.join(u' ') + QStringLiteral(" W H PF DATETAKEN DATESOURCE SUBSEC OFFSET VAR1 CP_DIR CP_ALL"));
    // Every EXIF line but the converted dates carries the reader's text, without its padding.
    for (const ExifTag& tag : ReadExif(photo).Tags()) {
        // Tags whose names begin with DateTime are converted to the regional form, so their raw
        // text does not match; one of them is checked separately below.
        if (!tag.name.startsWith(QStringLiteral("DateTime"))) {
            EXPECT_EQ(ValueOf(lines, tag.name.toUpper()), tag.text.trimmed()) << tag.name.toStdString();
        }
    }
    // The raw tag is "2005:12:25 14:30:00"; the list holds it in the French order with slashes,
    // ready for FormatDate to read back.
    EXPECT_EQ(ValueOf(lines, QStringLiteral("DATETIMEORIGINAL")), QStringLiteral("25/12/2005 14:30:00"));
    EXPECT_EQ(ValueOf(lines, QStringLiteral("CP_DIR")), QStringLiteral("*"));

    // The creation time where the file system keeps one, else the last write.
    const QFileInfo info(photo);
    // Must mirror the fallback used for CD. Without a birth time the year is 2005, the
    // modification time set in SetUp; otherwise it is the year in which the test runs.
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    const QString createdYear = QString::number(created.toLocalTime().date().year());
    // Only the year is compared. The slash before it and the space after it pin it to its place in
    // a French date, so the same digits elsewhere cannot match.
    EXPECT_TRUE(ValueOf(lines, QStringLiteral("CD")).contains(QStringLiteral("/") + createdYear + u' '))
        << ValueOf(lines, QStringLiteral("CD")).toStdString();

    // Two computations see two moments: D_NOW is read each time, never cached.
    const QDateTime before = QDateTime::currentDateTime();
    const QString now = ValueOf(lines, QStringLiteral("D_NOW"));
    TDateTime nowValue = 0;
    // The text has to be read with the same settings that wrote it, since day and month change
    // places between French and English.
    ASSERT_TRUE(TryStrToDateTime(now, nowValue, rs)) << now.toStdString();
    // The reference moment is taken after the list was built, so D_NOW is normally slightly
    // earlier. The absolute value and the minute of tolerance absorb a slow run and the rounding
    // of the text.
    EXPECT_LE(qAbs(ValueToDateTime(nowValue).secsTo(before)), 60);
}

// The operands decide which variable lines are made, so a missed one would make a formula fail on
// a variable that exists. Needs no files, hence no fixture.
TEST(FormulaOperands, AreTheWholeOperandsOutsideQuotes)
{
    struct Row { const char* formula; QStringList operands; };
    // Operands come back in capitals. Quoted text, operators (the word "and" included) and names
    // of functions called with arguments are left out, while numbers stay in: "IIF(S>1;...)"
    // yields S, 1 and EXT. In French "2,5" is one number, not two operands.
    const Row rows[] = {
        {"", {}},
        {"F", {"F"}},
        {"f + \"_\" + cp_dir", {"F", "CP_DIR"}},
        {"FormatDate(\"yyyymmdd\";DATETIMEORIGINAL)", {"DATETIMEORIGINAL"}},
        {"IIF(S>1;\"big S\";(EXT))", {"S", "1", "EXT"}},
        {"Date Time Original", {"DATETIMEORIGINAL"}},  // blanks go before the tree is built
        {"-VAR1*2,5", {"VAR1", "2,5"}},
        {"A<>B and C", {"A", "B", "C"}},
        {"StrLen(MAKE)", {"MAKE"}},
    };
    for (const Row& row : rows) {
        const QSet<QString> operands = FormulaOperands(QString::fromUtf8(row.formula), RegionalSettings::French());
        // Compared as sets, so neither the order of the operands nor their repetition matters.
        EXPECT_EQ(operands, QSet<QString>(row.operands.cbegin(), row.operands.cend())) << row.formula;
    }
    // The bracket is never closed, so the formula cannot be split into operands. The error comes
    // out as an exception, not as a partial set.
    EXPECT_THROW(FormulaOperands(u"F+(S"_s, RegionalSettings::French()), EBracketError);
}

TEST_F(VariableSubstitutionTest, AMissingSourceHasOnlyItsNameLines)
{
    const QStringList lines = NameVariables(TempPath(QStringLiteral("gone.jpg")), {QStringLiteral("VAR1=x")},
                                            QStringLiteral("other.jpg"), RegionalSettings::English());
    // Comparing the whole list also proves that no size, date, path or picture line slips in. With
    // no counters given, both default to a star, and F has lost its extension while F_CFT keeps
    // the one it was given.
    EXPECT_EQ(lines, (QStringList{"F=gone", "F_CFT=other.jpg", "VAR1=x", "CP_DIR=*", "CP_ALL=*"}));
}

TEST_F(VariableSubstitutionTest, SizesAreWholeBeyondFourGigabytes)
{
    // 4 GiB + 1234567: the low 32 bits alone would read 1234567.
    const QString big = TempPath(QStringLiteral("video.mts"));
    // The cast comes before the shift, because a plain int is 32 bits wide and cannot be shifted
    // by 32. The sum is 4294967296 + 1234567 = 4296201863.
    WriteSparse(big, (qint64(1) << 32) + 1234567);
    struct Expected { RegionalSettings rs; const char* s; const char* sk; const char* sm; };
    // SK is the size divided by 1000, 4296201.863. SM is the size divided by 1000000, 4296.201863,
    // rounded to three decimals. Only the decimal separator changes with the language; no
    // thousands separator appears.
    for (const Expected& e : {Expected{RegionalSettings::French(), "4296201863", "4296201,863", "4296,202"},
                              Expected{RegionalSettings::English(), "4296201863", "4296201.863", "4296.202"}}) {
        const QStringList lines = NameVariables(big, {}, QString(), e.rs);
        EXPECT_EQ(ValueOf(lines, QStringLiteral("S")), e.s);
        EXPECT_EQ(ValueOf(lines, QStringLiteral("SK")), e.sk);
        EXPECT_EQ(ValueOf(lines, QStringLiteral("SM")), e.sm);
    }
    // The same size taken through the whole computation: the value has no dot, so the extension
    // .mts is added.
    EXPECT_EQ(ComputeNewName(QString(), QStringLiteral("S"), big, {}, false, false, QString(), RegionalSettings::French()),
              QStringLiteral("4296201863.mts"));
}

TEST_F(VariableSubstitutionTest, PathVariablesOfRealPaths)
{
    const RegionalSettings rs = RegionalSettings::French();
    const QString root = QDir(tempDir.path()).absolutePath();
    const QString rootMount = QStorageInfo(root).rootPath();
    // The last part of the mount point's path: "/tmp" gives "tmp". When the temporary folder lies
    // on the root file system the path is "/", and the expected DRIVE is empty.
    const QString tempDrive = rootMount.mid(rootMount.lastIndexOf(u'/') + 1);

    struct Expected { QString source, path, lPath, drive; };
    // PATH is the parent folder without its leading slash and with underscores for the others, so
    // "/tmp/a/Photos" reads "tmp_a_Photos". L_PATH is the last part of that folder. The two /proc
    // rows need a Linux system with that mount.
    const Expected rows[] = {
        // A photo three folders down the temporary folder.
        {photo, root.mid(1).replace(u'/', u'_') + QStringLiteral("_Photos_2005_Noel"), QStringLiteral("Noel"), tempDrive},
        // A folder: its own parent's path.
        {dotted, root.mid(1).replace(u'/', u'_') + QStringLiteral("_Photos"), QStringLiteral("Photos"), tempDrive},
        // A folder at the top of the tree: PATH and L_PATH are empty.
        {QStringLiteral("/proc"), QString(), QString(), QStringLiteral("proc")},
        // A file on a mount point of its own: DRIVE is the mount point's name.
        {QStringLiteral("/proc/version"), QStringLiteral("proc"), QStringLiteral("proc"), QStringLiteral("proc")},
        // A trailing separator names the same folder.
        {TempPath(QStringLiteral("Photos/")), root.mid(1).replace(u'/', u'_'), QFileInfo(root).fileName(), tempDrive},
    };
    for (const Expected& row : rows) {
        const QStringList lines = NameVariables(row.source, {}, QString(), rs);
        EXPECT_EQ(ValueOf(lines, QStringLiteral("PATH")), row.path) << row.source.toStdString();
        EXPECT_EQ(ValueOf(lines, QStringLiteral("L_PATH")), row.lPath) << row.source.toStdString();
        EXPECT_EQ(ValueOf(lines, QStringLiteral("DRIVE")), row.drive) << row.source.toStdString();
    }
    EXPECT_EQ(ComputeNewName(folder, QStringLiteral("L_PATH+\"_\"+F"), photo, {}, false, false, QString(), rs),
              QStringLiteral("Noel_IMG_0001.jpg"));
}

// The counterpart of the row "function name reads empty": without strict, RANDOM alone gives an
// empty value and the photo keeps its name; with strict the function is called.
TEST_F(VariableSubstitutionTest, StrictReadsBareFunctionNamesAsCalls)
{
    const RegionalSettings rs = RegionalSettings::French();
    const QString strict = ComputeNewName(folder, QStringLiteral("RANDOM"), photo, {}, true, true, QString(), rs);
    // The value is random, so only its shape is checked: 0, or 0 with decimals after a French
    // comma. A comma is not a dot, so .jpg is still added.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0(,\\d+)?\\.jpg$")).match(strict).hasMatch()) << strict.toStdString();
}

// A run hands over the same list for one file after another. As the first line of a name counts,
// counters merely added at the end would leave the old numbers in force.
TEST_F(VariableSubstitutionTest, CountedNamesReplaceTheCountersOfAReusedList)
{
    const RegionalSettings rs = RegionalSettings::English();
    QStringList vars = {QStringLiteral("VAR1=x")};
    EXPECT_EQ(ComputeNewNameCounted(folder, QStringLiteral("CP_ALL+\"-\"+CP_DIR"), photo, vars, 1, 2, false, false,
                                    QString(), rs),
              QStringLiteral("1-2.jpg"));
    // The list already holds the lines of the first call here, so a stale counter would show as
    // "1-2.jpg".
    EXPECT_EQ(ComputeNewNameCounted(folder, QStringLiteral("CP_ALL+\"-\"+CP_DIR"), photo, vars, 5, 6, false, false,
                                    QString(), rs),
              QStringLiteral("5-6.jpg"));
    // One line for each counter after two calls: the old ones were replaced, not joined by new
    // ones, and the caller's VAR1 is untouched.
    EXPECT_EQ(vars, (QStringList{"VAR1=x", "CP_DIR=6", "CP_ALL=5"}));
    // The formula does not name the counters, yet the list is updated. In a preview the numbers
    // passed are not used: both lines become stars.
    ComputeNewNameCounted(folder, QStringLiteral("F"), photo, vars, -1, 1, true, false, QString(), rs);
    EXPECT_EQ(vars, (QStringList{"VAR1=x", "CP_DIR=*", "CP_ALL=*"}));
}

// W and H come from the header alone: pictures whose pixel data is damaged still answer, and
// their value equals what the decoded picture would give.
TEST_F(VariableSubstitutionTest, PictureLinesReadTheHeaderOnly)
{
    // A JPEG cut right after its scan header: no pixel data at all.
    const QByteArray jpeg = MakeJpeg(QuadrantImage(64, 48));
    // FF DA is the JPEG marker that starts a scan. The size is stored in a frame header ahead of
    // it, so it survives the cut.
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    // The two bytes after the marker give the header's length, high byte first and counting
    // themselves. Bytes 00 0C give 12, so the file is cut at scan + 14. The uchar casts keep bytes
    // above 127 from turning negative.
    const int scanHeaderLength = (uchar(jpeg.at(scan + 2)) << 8) | uchar(jpeg.at(scan + 3));
    WriteTestFile(TempPath(QStringLiteral("cut.jpg")), jpeg.left(scan + 2 + scanHeaderLength));
    // A PNG whose image data is garbage: Qt cannot decode it.
    QImage rgb = QuadrantImage(50, 20);
    ASSERT_TRUE(rgb.save(TempPath(QStringLiteral("whole.png"))));
    QByteArray png = ReadTestFile(TempPath(QStringLiteral("whole.png")));
    const qsizetype idat = png.indexOf("IDAT");
    ASSERT_GT(idat, 0);
    // Skips the four letters of the chunk type and overwrites at most 20 bytes of compressed data,
    // its header included. The size lies in an earlier chunk and stays intact. The second bound
    // keeps a very short file from being overrun.
    for (qsizetype i = idat + 4; i < idat + 24 && i < png.size(); ++i)
        png[i] = char(0x5A);
    WriteTestFile(TempPath(QStringLiteral("garbage.png")), png);
    // If Qt could still open the picture, correct values below would not prove that only the
    // header was read.
    ASSERT_TRUE(QImage(TempPath(QStringLiteral("garbage.png"))).isNull()) << "the fixture must not decode";

    struct Expected { const char* file; const char* w; const char* h; const char* pf; };
    for (const Expected& e : {Expected{"cut.jpg", "64", "48", "Device"}, Expected{"garbage.png", "50", "20", "32bit"}}) {
        const QStringList lines = NameVariables(TempPath(QString::fromLatin1(e.file)), {}, QString(), RegionalSettings::French());
        EXPECT_EQ(ValueOf(lines, QStringLiteral("W")), e.w) << e.file;
        EXPECT_EQ(ValueOf(lines, QStringLiteral("H")), e.h) << e.file;
        EXPECT_EQ(ValueOf(lines, QStringLiteral("PF")), e.pf) << e.file;
    }
}

TEST_F(VariableSubstitutionTest, PixelFormatsOfBitmapsMatchTheirDecodedPictures)
{
    // Nine pixels do not fill whole bytes at one bit each, so a width worked out from the length
    // of a stored row would not come out as 9.
    const QImage colour = QuadrantImage(9, 5);
    struct Picture { const char* file; QImage image; const char* pf; };
    const Picture pictures[] = {
        {"rgb.png", colour, "32bit"},
        {"alpha.png", colour.convertToFormat(QImage::Format_ARGB32), "32bit"},
        {"indexed.png", colour.convertToFormat(QImage::Format_Indexed8), "8bit"},
        {"mono.png", colour.convertToFormat(QImage::Format_Mono), "1bit"},
        {"grey.png", colour.convertToFormat(QImage::Format_Grayscale8), "8bit"},
        {"rgb.bmp", colour, "32bit"},
        {"indexed.bmp", colour.convertToFormat(QImage::Format_Indexed8), "8bit"},
        {"mono.pbm", colour.convertToFormat(QImage::Format_Mono), "1bit"},
    };
    for (const Picture& p : pictures) {
        const QString path = TempPath(QString::fromLatin1(p.file));
        // QImage picks the format from the extension, so the file names in the table decide what
        // is written.
        ASSERT_TRUE(p.image.save(path)) << p.file;
        const QStringList lines = NameVariables(path, {}, QString(), RegionalSettings::French());
        EXPECT_EQ(ValueOf(lines, QStringLiteral("PF")), p.pf) << p.file;
        // The header's answer is checked against the decoded picture as well as the fixed text, so
        // both ways of finding the format are held together.
        EXPECT_EQ(ValueOf(lines, QStringLiteral("PF")), PixelFormatName(QImage(path).format())) << p.file;
        EXPECT_EQ(ValueOf(lines, QStringLiteral("W")), QStringLiteral("9")) << p.file;
    }
    // GIFs, like JPEGs, are not held as bitmaps; a picture of another format than its name
    // says does not open.
    WriteGif(TempPath(QStringLiteral("anim.gif")), {{colour, 10}, {colour, 10}}, 0, false);
    // The same PNG bytes under two other names: one extension promises a JPEG, the other no
    // picture at all. Both must end up without a W line.
    WriteTestFile(TempPath(QStringLiteral("png.jpg")), ReadTestFile(TempPath(QStringLiteral("rgb.png"))));
    WriteTestFile(TempPath(QStringLiteral("png.txt")), ReadTestFile(TempPath(QStringLiteral("rgb.png"))));
    EXPECT_EQ(ValueOf(NameVariables(TempPath(QStringLiteral("anim.gif")), {}, QString(), RegionalSettings::French()),
                      QStringLiteral("PF")),
              QStringLiteral("Device"));
    for (const char* file : {"png.jpg", "png.txt"})
        EXPECT_EQ(ValueOf(NameVariables(TempPath(QString::fromLatin1(file)), {}, QString(), RegionalSettings::French()),
                          QStringLiteral("W")),
                  QStringLiteral("<none>"))
            << file;
}

// W, H and the date tags of every kind today's devices write, from their headers; broken and
// empty files give none of them; what the run's read-ahead answers is what the run would read.
TEST_F(VariableSubstitutionTest, TodaysFilesFillThePictureAndDateLines)
{
    // Must stand before the clips are read: their UTC time is turned into local time, and 10:34:56
    // UTC has to come out as 12:34:56, the time written in the photos' EXIF.
    const TLocalTimeZone paris("Europe/Paris");  // a clip's UTC time is two hours behind in May
    PhotoMetadata taken;
    taken.exif = {{"Exif.Image.Make", "Apple"}, {"Exif.Photo.DateTimeOriginal", "2021:05:06 12:34:56"}};
    const QDateTime utc(QDate(2021, 5, 6), QTime(10, 34, 56), Qt::UTC);
    const QString whole = TempPath(u"whole.mp4"_s);
    // Written ahead of the table because the row "cut.mp4" copies its first 300 bytes when its own
    // file is made.
    WriteVideo(whole, utc);
    struct Row {
        const char* file;
        // Writes the file at the path it is given. The lambdas hold references to the local
        // variables above, which outlive the table.
        std::function<void(const QString&)> write;
        const char* w;  // "<none>": no picture lines
        const char* h;
        const char* pf;
        bool dated;
        bool readAhead;  // the read-ahead answers for W, H and DATETIMEORIGINAL
    };
    const QSize size(80, 60);
    // The read-ahead answers for JPEGs and clips only. A damaged or empty clip still counts as
    // answered, with no lines, whereas an empty JPEG is left to the run. An empty pf means that PF
    // is not checked.
    const Row rows[] = {
        {"IMG_0001.jpg", [&](const QString& p) { WritePhoto(p, MakeJpeg(QuadrantImage(80, 60)), taken); }, "80", "60", "Device", true, true},
        {"IMG_0002.HEIC", [&](const QString& p) { WriteHeif(p, taken, size); }, "80", "60", "Device", true, false},
        {"IMG_0003.avif", [&](const QString& p) { WriteHeif(p, taken, size); }, "80", "60", "Device", true, false},
        {"IMG_0004.dng", [&](const QString& p) { WriteDng(p, taken, size); }, "80", "60", "Device", true, false},
        // The sensor's picture in a sub-image, behind its reduced preview.
        {"IMG_0006.dng", [&](const QString& p) { WriteDng(p, taken, size, {6000, 4000}); }, "6000", "4000", "Device", true, false},
        {"clip.mp4", [&](const QString& p) { WriteVideo(p, utc, size); }, "80", "60", "Device", true, true},
        {"IMG_0005.MOV", [&](const QString& p) { WriteVideo(p, utc, size); }, "80", "60", "Device", true, true},
        {"top-down.bmp", [&](const QString& p) { WriteTestFile(p, TopDownBmp(QuadrantImage(16, 12).convertToFormat(QImage::Format_RGB32))); },
         "16", "12", "32bit", false, false},
        {"empty.jpg", [&](const QString& p) { WriteTestFile(p, {}); }, "<none>", "<none>", "", false, false},
        {"empty.heic", [&](const QString& p) { WriteTestFile(p, {}); }, "<none>", "<none>", "", false, false},
        {"text.dng", [&](const QString& p) { WriteTestFile(p, "no raw file"); }, "<none>", "<none>", "", false, false},
        {"cut.mp4", [&](const QString& p) { WriteTestFile(p, ReadTestFile(whole).left(300)); }, "<none>", "<none>", "", false, true},
        {"empty.mov", [&](const QString& p) { WriteTestFile(p, {}); }, "<none>", "<none>", "", false, true},
    };
    const QSet<QString> operands = {u"W"_s, u"H"_s, u"DATETIMEORIGINAL"_s};
    struct Language { const char* name; RegionalSettings rs; const char* date; };
    for (const Language& language : {Language{"French", RegionalSettings::French(), "06/05/2021 12:34:56"},
                                     Language{"English", RegionalSettings::English(), "5/6/2021 12:34:56 PM"}}) {
        for (const Row& row : rows) {
            const QString path = TempPath(QLatin1String(row.file));
            // The second language finds the files of the first and reuses them, so each is written
            // once and both languages read identical bytes.
            if (!QFileInfo::exists(path))
                row.write(path);
            const QStringList lines = NameVariables(path, {}, QString(), language.rs);
            EXPECT_EQ(ValueOf(lines, u"W"_s), QLatin1String(row.w)) << language.name << ": " << row.file;
            EXPECT_EQ(ValueOf(lines, u"H"_s), QLatin1String(row.h)) << language.name << ": " << row.file;
            if (*row.pf)
                EXPECT_EQ(ValueOf(lines, u"PF"_s), QLatin1String(row.pf)) << language.name << ": " << row.file;
            EXPECT_EQ(ValueOf(lines, u"DATETIMEORIGINAL"_s), row.dated ? QLatin1String(language.date) : "<none>"_L1)
                << language.name << ": " << row.file;
            // The last argument asks for the read-ahead's answer. No value means that it leaves
            // the file to the run, which differs from an empty list, meaning that the file has
            // none of these lines.
            const std::optional<QStringList> ahead = SourceLines(path, language.rs, &operands, true);
            EXPECT_EQ(ahead.has_value(), row.readAhead) << language.name << ": " << row.file;
            // Where the read-ahead does answer, its lines must equal those of the ordinary
            // reading, order included; otherwise a name would depend on which of the two came
            // first.
            if (ahead)
                EXPECT_EQ(*ahead, *SourceLines(path, language.rs, &operands, false)) << language.name << ": " << row.file;
        }
    }
}

// A phone's HEIC is named by the shipped masks as the JPEG it was made from.
TEST_F(VariableSubstitutionTest, AHeicIsNamedAsTheJpegItWasMadeFrom)
{
    PhotoMetadata metadata;
    // The three dates differ by a day or by a second, so a tag lost or swapped on the way into the
    // HEIC changes at least one of the names below.
    metadata.exif = {{"Exif.Image.Make", "Apple"}, {"Exif.Image.Model", "iPhone 12"},
                     {"Exif.Image.DateTime", "2021:05:07 08:00:00"}, {"Exif.Photo.DateTimeOriginal", "2021:05:06 12:34:56"},
                     {"Exif.Photo.DateTimeDigitized", "2021:05:06 12:34:57"}, {"Exif.Photo.FNumber", "16/10"}};
    const QString jpeg = TempPath(u"IMG_0001.jpg"_s);
    WritePhoto(jpeg, MakeJpeg(QuadrantImage(96, 64), JpegSampling::S444, 95), metadata);
    const QString heic = TempPath(u"IMG_0001.HEIC"_s);
    // Needs the JPEG on disk, as it builds the HEIC from that file. Both share the base name
    // IMG_0001, so F is equal and only the extension differs.
    WriteHeifOf(jpeg, heic);
    const char* const formulas[] = {
        "FormatDate(\"yyyymmdd_hhnnss\";DATETIMEORIGINAL)",
        "FormatDate(\"yyyymmdd\";DATETIMEDIGITIZED)+\"_\"+FormatDate(\"hhnnss\";DATETIME)",
        "MAKE+\"_\"+MODEL+\"_\"+FNUMBER+\"_\"+F",
        "W+\"x\"+H+\"_\"+PF",
    };
    for (const RegionalSettings& rs : {RegionalSettings::French(), RegionalSettings::English()})
        for (const char* formula : formulas) {
            const QString fromJpeg = ComputeNewName(QString(), QString::fromUtf8(formula), jpeg, {}, false, false, QString(), rs);
            const QString fromHeic = ComputeNewName(QString(), QString::fromUtf8(formula), heic, {}, false, false, QString(), rs);
            // The source's extension comes back only on a name without a dot.
            const QString expected = fromJpeg.endsWith(u".jpg"_s) ? fromJpeg.chopped(4) + u".HEIC"_s : fromJpeg;
            // When the JPEG's name ends with its own extension, those four characters are
            // exchanged: "20210506_123456.jpg" becomes "20210506_123456.HEIC". A name that got its
            // dot from the formula's value must be the same for both files.
            EXPECT_EQ(fromHeic, expected) << formula;
        }
}
