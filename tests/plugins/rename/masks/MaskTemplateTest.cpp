/*
 * Puts mask templates through real files: MaskTemplates writes a mask to a folder as one XML file
 * under the mask's name, reads it back and deletes it. TMaskList then gathers the masks of a user
 * folder and a shipped folder and answers formula lookups by name. Expected bytes are spelled out,
 * so a change in layout or escaping shows at once. The list puts two fixed entries before the
 * masks, which is why mask checks start at index 2 or at FirstMaskIndex.
 */
#include "plugins/rename/masks/MaskList.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "platform/xml/Xml.h"
#include "pluginapi/PluginErrors.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLocale>

namespace {

class MaskTemplateTest : public TempDirTest {
protected:
    QString folder = TempPath(QStringLiteral("Plugins/REN/Templates"));

    // The second folder is left empty, so nothing is listed as shipped. The two labels become
    // entries 0 and 1.
    void FillList(TMaskList& list) { list.Fill({folder, {}}, QStringLiteral("(Défaut)"), QStringLiteral("(Aucun)")); }
};

// Gathers the awkward cases in one mask: accents, angle brackets, both kinds of quotes and an
// ampersand.
TMaskTemplate DatedMask()
{
    TMaskTemplate mask;
    mask.Name = QStringLiteral("Été <1>");
    mask.Comments = {QStringLiteral("Première ligne"), QStringLiteral("l'autre & \"la\" dernière")};
    mask.Formula = QStringLiteral("F+\"_\"+FormatDate(\"yyyymmdd\";DATETIMEORIGINAL)");
    // Gives the variable rows their codes, VAR1 onwards. It has to come before the rows are filled
    // by index, since nothing here sets a code.
    mask.Vars = MaskTemplates::EmptyVars();
    mask.Vars[0].Name = QStringLiteral("Lieu");
    mask.Vars[0].DefaultValue = QStringLiteral("Paris");
    // Row 2 is VAR3. The unnamed VAR2 between two named rows must be skipped by the writer, while
    // the unset default must still be written as an empty attribute.
    mask.Vars[2].Name = QStringLiteral("Sans défaut");
    return mask;
}

} // namespace

// Compared byte for byte, so line ends, indentation and escapes count too. Accented letters become
// hexadecimal references, É giving &#xC9;, which keeps the content plain ASCII.
TEST_F(MaskTemplateTest, FileHasTheExactLayout)
{
    MaskTemplates::WriteMask(folder, DatedMask());
    EXPECT_EQ(ReadTestFile(folder + QStringLiteral("/Été <1>.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                         "<Formula FileType=\"MarrowbyTools-Rename-Template\">\r\n"
                         "  <Name>&#xC9;t&#xE9; &lt;1&gt;</Name>\r\n"
                         "  <Comments>\r\n"
                         "    <Comment Line=\"Premi&#xE8;re ligne\"/>\r\n"
                         "    <Comment Line=\"l&apos;autre &amp; &quot;la&quot; derni&#xE8;re\"/>\r\n"
                         "  </Comments>\r\n"
                         "  <Formula>F+&quot;_&quot;+FormatDate(&quot;yyyymmdd&quot;;DATETIMEORIGINAL)</Formula>\r\n"
                         "  <Vars>\r\n"
                         "    <Var Code=\"VAR1\" Name=\"Lieu\" DefaultValue=\"Paris\"/>\r\n"
                         "    <Var Code=\"VAR3\" Name=\"Sans d&#xE9;faut\" DefaultValue=\"\"/>\r\n"
                         "  </Vars>\r\n"
                         "</Formula>\r\n"));
}

TEST_F(MaskTemplateTest, WrittenMaskReadsBackUnchanged)
{
    const TMaskTemplate written = DatedMask();
    MaskTemplates::WriteMask(folder, written);
    const auto doc = Xml::LoadFile(folder + QStringLiteral("/Été <1>.xml"));
    ASSERT_TRUE(MaskTemplates::IsMaskDocument(*doc));
    const TMaskTemplate read = MaskTemplates::ReadDocument(*doc);
    EXPECT_EQ(read.Name, written.Name);
    EXPECT_EQ(read.Comments, written.Comments);
    EXPECT_EQ(read.Formula, written.Formula);
    // The loop below indexes up to 8, so a wrong size has to stop the test here. The file holds
    // two Var elements, yet reading must give all nine rows with their codes.
    ASSERT_EQ(read.Vars.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(read.Vars[i].Code, written.Vars[i].Code);
        EXPECT_EQ(read.Vars[i].Name, written.Vars[i].Name);
        EXPECT_EQ(read.Vars[i].DefaultValue, written.Vars[i].DefaultValue);
    }
}

TEST_F(MaskTemplateTest, EmptyCommentAndNoVariablesGiveEmptyElements)
{
    TMaskTemplate mask;
    mask.Name = QStringLiteral("Plain");
    mask.Formula = QStringLiteral("F");
    MaskTemplates::WriteMask(folder, mask);
    const QByteArray bytes = ReadTestFile(folder + QStringLiteral("/Plain.xml"));
    EXPECT_TRUE(bytes.contains("  <Comments/>\r\n  <Formula>F</Formula>\r\n  <Vars/>\r\n"));
    const TMaskTemplate read = MaskTemplates::ReadDocument(*Xml::ParseBytes(bytes));
    EXPECT_TRUE(read.Comments.isEmpty());
    for (const TMaskVar& v : read.Vars)
        EXPECT_TRUE(v.Name.isEmpty());
}

// The rows and the Var elements are matched in one forward pass. VAR2 takes row 1, then VAR1 is
// sought in the rows after it and not found, which uses up the rows, so VAR5 finds nothing either.
TEST_F(MaskTemplateTest, VariablesOutOfOrderStopTheMatching)
{
    const auto doc = Xml::ParseText(QStringLiteral(
        R"(<Formula FileType="MarrowbyTools-Rename-Template"><Name>n</Name><Vars>
             <Var Code="VAR2" Name="two"/><Var Code="VAR1" Name="one"/><Var Code="VAR5" Name="five"/>
           </Vars></Formula>)"));
    const TMaskTemplate mask = MaskTemplates::ReadDocument(*doc);
    EXPECT_EQ(mask.Vars[1].Name, "two");
    EXPECT_EQ(mask.Vars[0].Name, "");
    EXPECT_EQ(mask.Vars[4].Name, "") << "VAR1 after VAR2 matches no later row";
    EXPECT_EQ(mask.Formula, "") << "a missing formula reads as empty";
}

// The name becomes part of a path, so writing and deleting must both refuse one that could point
// elsewhere: a parent folder, a subfolder, a backslash separator, an empty name, an absolute path.
TEST_F(MaskTemplateTest, NamesLeadingOutOfTheFolderAreRefused)
{
    WriteTestFile(TempPath(QStringLiteral("victim.xml")), "keep");
    TMaskTemplate mask = DatedMask();
    for (const char* name : {"../victim", "sub/mask", "..\\victim", "", "/tmp/abs"}) {
        mask.Name = QString::fromLatin1(name);
        EXPECT_THROW(MaskTemplates::WriteMask(folder, mask), EMarrowbyError) << name;
        EXPECT_THROW(MaskTemplates::DeleteMask(folder, mask.Name), EMarrowbyError) << name;
    }
    EXPECT_EQ(ReadTestFile(TempPath(QStringLiteral("victim.xml"))), "keep");
    // "../victim" taken from Plugins/REN/Templates would end up here, so this file appearing would
    // mean a write got out.
    EXPECT_FALSE(QFileInfo::exists(TempPath(QStringLiteral("Plugins/REN/victim.xml"))));

    mask.Name = QStringLiteral("..");  // a plain file "...xml" inside the folder
    MaskTemplates::WriteMask(folder, mask);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/...xml")));
}

TEST_F(MaskTemplateTest, DeleteRemovesOnlyAnExistingMask)
{
    // A missing mask is an ordinary answer, false, and no exception, even before anything was
    // written to the folder.
    EXPECT_FALSE(MaskTemplates::DeleteMask(folder, QStringLiteral("Absent")));
    MaskTemplates::WriteMask(folder, DatedMask());
    EXPECT_TRUE(MaskTemplates::DeleteMask(folder, DatedMask().Name));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Été <1>.xml")));
}

// Eight files go in and two masks come out, so with the fixed entries the list has four. A skipped
// file raises no error.
TEST_F(MaskTemplateTest, ListSkipsForeignFilesAndKeepsDuplicates)
{
    const QByteArray prolog = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";
    WriteTestFile(folder + "/foreign.xml", prolog + "<Formula FileType=\"Other\"><Name>Foreign</Name></Formula>");
    WriteTestFile(folder + "/nameless.xml",
                  prolog + "<Formula FileType=\"MarrowbyTools-Rename-Template\"><Formula>F</Formula></Formula>");
    WriteTestFile(folder + "/childless.xml", prolog + "<Formula FileType=\"MarrowbyTools-Rename-Template\"/>");
    // The FileType value is compared with its letter case, unlike element names: first.xml below
    // is accepted with NAME in capitals.
    WriteTestFile(folder + "/case.xml", prolog + "<Formula FileType=\"marrowbytools-rename-template\"><Name>c</Name></Formula>");
    WriteTestFile(folder + "/broken.xml", "<Formula");
    WriteTestFile(folder + "/notes.txt", "not a mask");
    WriteTestFile(folder + "/first.xml",
                  prolog + "<Formula FileType=\"MarrowbyTools-Rename-Template\"><NAME>Twin</NAME><Formula>F</Formula></Formula>");
    WriteTestFile(folder + "/second.xml",
                  prolog + "<Formula FileType=\"MarrowbyTools-Rename-Template\"><Name>Twin</Name><Formula>EXT</Formula></Formula>");
    TMaskList list;
    FillList(list);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.At(0).Name, "(Défaut)");
    EXPECT_EQ(list.At(1).Name, "(Aucun)");
    EXPECT_EQ(list.At(2).Name, "Twin");
    EXPECT_EQ(list.At(3).Name, "Twin");
    ASSERT_TRUE(list.At(2).Document);
    // The twins have equal names, so which comes first is not settled here. Comparing with the
    // formula of entry 2 holds whether that is F or EXT.
    EXPECT_EQ(list.FormulaOf(QStringLiteral("Twin")), MaskTemplates::ReadDocument(*list.At(2).Document).Formula)
        << "the first of a name counts";
    EXPECT_EQ(list.FormulaOf(QStringLiteral("(Aucun)")), "");
}

// Listed as a file manager lists names, whatever order the directory gives: letter case and
// accents aside, numbers by their value; the two fixed entries stay first.
TEST_F(MaskTemplateTest, MasksAreListedByNameAfterTheFixedEntries)
{
    // Plain character order would put "Mois 10" before "Mois 9", "Beta" before "alpha" and "Été"
    // after "zèbre", so these names catch a sort that ignores the language.
    for (const char* name : {"zèbre", "Mois 10", "Été", "alpha", "Mois 9", "Beta"}) {
        TMaskTemplate mask;
        mask.Name = QString::fromUtf8(name);
        mask.Vars = MaskTemplates::EmptyVars();
        MaskTemplates::WriteMask(folder, mask);
    }
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));  // the user's, whatever the machine's
    TMaskList list;
    FillList(list);
    // The order is settled during Fill, so the process-wide default can go back before the names
    // are compared.
    QLocale::setDefault(before);
    EXPECT_EQ(list.Names(), (QStringList{"(Défaut)", "(Aucun)", "alpha", "Beta", "Été", "Mois 9", "Mois 10", "zèbre"}));
}

// A name that is unknown, fixed or without a Formula child gives an empty text, so a caller cannot
// tell these cases apart by the result.
TEST_F(MaskTemplateTest, MaskFormulaIsFoundByNameWithoutRegardToCase)
{
    const QByteArray prolog = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";
    WriteTestFile(folder + "/date.xml", prolog
                  + "<Formula FileType=\"MarrowbyTools-Rename-Template\"><Name>Date Prise</Name>"
                    "<Formula>FormatDate(\"yyyymmdd\";DATETIMEORIGINAL)</Formula></Formula>");
    WriteTestFile(folder + "/bare.xml", prolog + "<Formula FileType=\"MarrowbyTools-Rename-Template\"><Name>Bare</Name></Formula>");
    TMaskList list;
    FillList(list);
    struct Row { const char* name; const char* formula; };
    const Row rows[] = {
        {"Date Prise", "FormatDate(\"yyyymmdd\";DATETIMEORIGINAL)"},
        {"DATE PRISE", "FormatDate(\"yyyymmdd\";DATETIMEORIGINAL)"},
        {"date prise", "FormatDate(\"yyyymmdd\";DATETIMEORIGINAL)"},
        {"Bare", ""},         // no Formula child
        {"Missing", ""},
        {"(Défaut)", ""},     // the fixed entries hold no template
        {"(aucun)", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetMaskFormula(QString::fromUtf8(row.name), list), QString::fromUtf8(row.formula)) << row.name;
}

// The user's masks first, then the shipped ones that no user mask hides (letter case aside),
// each group by name; a shipped mask is marked so and the formula of a name is the user's.
TEST_F(MaskTemplateTest, UserMasksComeFirstAndHideTheShippedOnesOfTheirName)
{
    const QString shipped = TempPath(QStringLiteral("share/Plugins/REN/Templates"));
    const auto write = [](const QString& in, const char* name, const char* formula) {
        TMaskTemplate mask;
        mask.Name = QString::fromUtf8(name);
        mask.Formula = QString::fromUtf8(formula);
        MaskTemplates::WriteMask(in, mask);
    };
    write(folder, "Voyage", "\"v\"");
    write(folder, "date et compteur", "\"mine\"");
    write(shipped, "Zoo", "\"z\"");
    // Differs from the user's mask in the case of one letter, D against d, which is enough for it
    // to be hidden.
    write(shipped, "Date et compteur", "\"shipped\"");
    write(shipped, "Anniversaire", "\"a\"");
    TMaskList list;
    list.Fill({folder, shipped}, QStringLiteral("(Défaut)"), QStringLiteral("(Aucun)"));
    QStringList entries;
    for (int i = 0; i < list.Count(); ++i)
        entries << list.At(i).Name + (list.At(i).Shipped ? QStringLiteral(" [shipped]") : QString());
    // Sorting runs within each group: Voyage comes before Anniversaire, although one sort over
    // both would reverse them.
    EXPECT_EQ(entries, (QStringList{"(Défaut)", "(Aucun)", "date et compteur", "Voyage", "Anniversaire [shipped]",
                                    "Zoo [shipped]"}));
    EXPECT_EQ(GetMaskFormula(QStringLiteral("Date et compteur"), list), QStringLiteral("\"mine\""));
    EXPECT_EQ(GetMaskFormula(QStringLiteral("Zoo"), list), QStringLiteral("\"z\""));
    // One folder named twice lists its masks once, as the user's.
    list.Fill({folder, folder + QStringLiteral("/.")}, QStringLiteral("(Défaut)"), QStringLiteral("(Aucun)"));
    // The second path is another spelling of the same folder, so folders must be compared by where
    // they lead and not as texts.
    EXPECT_EQ(list.Names(), (QStringList{"(Défaut)", "(Aucun)", "date et compteur", "Voyage"}));
}

// No fixture is needed because the test just compares paths and writes nothing.
TEST(MaskFoldersTest, TheUsersMasksLiveInTheUsersDataFolder)
{
    const TMaskFolders folders = MaskTemplates::Folders(QStringLiteral("/usr/share/marrowbytools"));
    EXPECT_EQ(folders.Shipped, QStringLiteral("/usr/share/marrowbytools/Plugins/REN/Templates"));
    EXPECT_EQ(folders.User, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                QStringLiteral("/Plugins/REN/Templates"));
    // AppDataLocation ends with the organisation name and then the application name, here the same
    // word, so both have to be set before this runs.
    EXPECT_TRUE(folders.User.endsWith(QStringLiteral("/MarrowbyTools/MarrowbyTools/Plugins/REN/Templates")))
        << folders.User.toStdString();
    // Tests run in a home of their own: never the user's real folder.
    EXPECT_TRUE(folders.User.startsWith(QDir::homePath() + QLatin1Char('/'))) << folders.User.toStdString();
    EXPECT_EQ(QDir::homePath(), qEnvironmentVariable("HOME"));
}

// Nothing is written first, so the folder is missing. That is the normal state before a user saves
// a mask and must not be an error.
TEST_F(MaskTemplateTest, MissingFolderGivesTheFixedEntriesOnly)
{
    TMaskList list;
    FillList(list);
    EXPECT_EQ(list.Names(), (QStringList{"(Défaut)", "(Aucun)"}));
}

// The masks shipped with the plug-in are valid and written exactly as the writer writes them.
TEST_F(MaskTemplateTest, ShippedMasksAreInTheWritersLayout)
{
    const QString shipped = SourceDir() + QStringLiteral("/data/Plugins/REN/Templates");
    TMaskList list;
    list.Fill({{}, shipped}, QStringLiteral("d"), QStringLiteral("n"));
    // At least two masks besides the fixed entries, so that the loop below cannot pass by doing
    // nothing.
    EXPECT_GE(list.Count(), 4);
    for (int i = TMaskList::FirstMaskIndex; i < list.Count(); ++i) {
        const TMaskTemplate mask = MaskTemplates::ReadDocument(*list.At(i).Document);
        EXPECT_FALSE(mask.Formula.isEmpty()) << mask.Name.toStdString();
        // Written again and compared byte for byte. A shipped file must also bear its mask's name,
        // as both paths are built from it.
        MaskTemplates::WriteMask(folder, mask);
        EXPECT_EQ(ReadTestFile(folder + "/" + mask.Name + ".xml"), ReadTestFile(shipped + "/" + mask.Name + ".xml"))
            << mask.Name.toStdString();
    }
}

// The nesting limit lies somewhere between the two depths: 9000 levels must load, 400000 must be
// skipped without a crash and without losing the other masks.
TEST_F(MaskTemplateTest, ADeeplyNestedFileIsSkippedLikeAnyUnreadableOne)
{
    MaskTemplates::WriteMask(folder, DatedMask());
    const QByteArray head = "<Formula FileType=\"MarrowbyTools-Rename-Template\"><Name>Deep</Name>";
    WriteTestFile(folder + QStringLiteral("/deep.xml"),
                  head + QByteArray("<a>").repeated(400000) + QByteArray("</a>").repeated(400000) + "</Formula>");
    WriteTestFile(folder + QStringLiteral("/deepish.xml"),
                  head + QByteArray("<a>").repeated(9000) + QByteArray("</a>").repeated(9000) + "</Formula>");
    TMaskList list;
    FillList(list);
    QStringList names = list.Names().mid(TMaskList::FirstMaskIndex);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Deep"), QStringLiteral("Été <1>")}));
}
