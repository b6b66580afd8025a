/*
 * Tests reading, saving and importing project files, with the values lines, file lookup and clock
 * corrections that go with them. Most tests build a tree or write XML, pass it through a
 * TProjectFile and compare the nodes or the bytes that come out. Open goes through a real
 * temporary file, while NodeSummaries and Nodes flatten the tree to one string per node so that
 * two states can be compared. Refusals are checked against a snapshot taken beforehand, because a
 * failed open or save must leave the tree, the plug-in and the old file as they were.
 */
#include "tests/app/project/ProjectTestSupport.h"
#include "app/project/FileLookup.h"
#include "platform/xml/Xml.h"

#include <QFile>

namespace {

// Root, a folder and two photos: one name with "é", one value with quotes and "&".
QByteArray GoldenProject(const QString& dir)
{
    QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
        "<MarrowbyTools FileType=\"Fake-Type\">\r\n"
        "  <Properties Target=\"/tmp/out\" Action=\"Copy\"/>\r\n"
        "  <Items>\r\n"
        "    <Values File=\"\" Menu=\"-1\" Mask=\"Dossier\" Counter=\"1\">\r\n"
        "      <Items>\r\n"
        "        <Values File=\"Vacances\" Menu=\"-1\" Mask=\"Dossier\" Counter=\"1\">\r\n"
        "          <Items>\r\n"
        "            <Values File=\"@DIR@/&#xE9;t&#xE9;.jpg\" Menu=\"0\" Rotate=\"1\" Mask=\"Photo\" Counter=\"1\"/>\r\n"
        "            <Values File=\"@DIR@/b.jpg\" Menu=\"0\" Rotate=\"3\" Mask=\"&quot;A&quot; &amp; B\" Counter=\"1\"/>\r\n"
        "          </Items>\r\n"
        "        </Values>\r\n"
        "      </Items>\r\n"
        "    </Values>\r\n"
        "  </Items>\r\n"
        "</MarrowbyTools>\r\n");
    // Accented letters are written as character references, so the text itself fits Latin-1. The
    // folder is put in unescaped and must therefore hold nothing that XML would escape.
    return text.replace(QStringLiteral("@DIR@"), dir).toLatin1();
}

} // namespace

class ProjectFileTest : public ProjectTest {
protected:
    // These three stay null until BuildGoldenTree has run; the tests use them but do not delete
    // them.
    TPhotoNode* folder = nullptr;
    TPhotoNode* first = nullptr;
    TPhotoNode* second = nullptr;

    // Builds in memory the tree that GoldenProject spells out as XML, so the two must be changed
    // together. The first photo keeps the rotation a new photo gets, which is written as 1, and
    // the second one's RotateRight is written as 3.
    void BuildGoldenTree()
    {
        folder = project.AddFolderNode("Vacances", project.ProjectRoot(), TAttachMode::AddChildLast);
        first = project.AddPhotoNode(Photo("été.jpg"), folder, TAttachMode::AddChildLast);
        second = project.AddPhotoNode(Photo("b.jpg"), folder, TAttachMode::AddChildLast);
        second->Data.Rotate = RotateRight;
        second->Data.Values = "Mask=\"A\" & B\r\nCounter=1";
    }
    // Reads Text as a project file into a project bound to the fake plug-in.
    void Open(const QByteArray& text)
    {
        const QString path = TempPath("open.fak");
        WriteTestFile(path, text);
        file.ReadProjectFile(path);
    }
    // Gives name, folder flag, rotation and values of each node, parents before their children.
    // The name goes without its path, so expected strings need no temporary folder.
    QStringList NodeSummaries()
    {
        QStringList out;
        project.Tree().ForEach([&](TPhotoNode* n) {
            out << QStringLiteral("%1|%2|%3|%4").arg(FileNamePart(n->Data.FileName)).arg(n->Data.IsFolder)
                       .arg(n->Data.Rotate).arg(n->Data.Values);
            // Returning true lets the walk go on to the next node.
            return true;
        });
        return out;
    }
};

TEST_F(ProjectFileTest, SavesByteExactAndReadsBackIdentically)
{
    BuildGoldenTree();
    const QString path = TempPath("projet.fak");
    file.SaveToProjectFile(path);
    EXPECT_EQ(ReadTestFile(path), GoldenProject(tempDir.path()));
    EXPECT_EQ(file.CurrentFileName, path);
    EXPECT_EQ(file.RecentFiles, QStringList{path});

    // Reads into a second project with its own host, so that nothing the first project remembers
    // can make the round trip succeed. The plug-in is shared, which is why its received settings
    // can be compared with the ones it gave out for the save.
    TProject reopened(messages, RegionalSettings::French());
    FakeHost host2(reopened);
    host2.plugins << &plugin;
    TProjectFile file2(reopened, &host2);
    file2.ReadProjectFile(path);
    EXPECT_EQ(plugin.ReceivedProjectValues, plugin.ProjectValues);
    const QString again = TempPath("again.fak");
    file2.SaveToProjectFile(again);
    EXPECT_EQ(ReadTestFile(again), ReadTestFile(path));
    EXPECT_EQ(file2.CurrentFileName, again);
}

// An item without children closes its own element and gets no empty Items inside.
TEST_F(ProjectFileTest, ProjectWithOnlyItsRoot)
{
    EXPECT_EQ(file.BuildProjectXml(false),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                             "<MarrowbyTools FileType=\"Fake-Type\">\r\n"
                             "  <Properties Target=\"/tmp/out\" Action=\"Copy\"/>\r\n"
                             "  <Items>\r\n"
                             "    <Values File=\"\" Menu=\"-1\" Mask=\"Dossier\" Counter=\"1\"/>\r\n"
                             "  </Items>\r\n"
                             "</MarrowbyTools>\r\n"));
}

TEST_F(ProjectFileTest, FailedSaveKeepsTheOldFileNameAndRecentList)
{
    const QString good = TempPath("good.fak");
    file.SaveToProjectFile(good);
    const QByteArray before = ReadTestFile(good);
    // The folder does not exist, so the file cannot be created. The name and the recent list may
    // change only once the file has been written.
    EXPECT_THROW(file.SaveToProjectFile(TempPath("no/such/folder/p.fak")), EMarrowbyError);
    EXPECT_EQ(file.CurrentFileName, good);
    EXPECT_EQ(file.RecentFiles, QStringList{good});
    EXPECT_EQ(ReadTestFile(good), before);
}

// Twelve names go in, then /p11.fak once more. The repeat must not take a second place: the list
// is p11 down to p2, which is ten, with p0 and p1 dropped. Counted twice, p11 would have pushed
// out p2 and left p3 at the end.
TEST_F(ProjectFileTest, RecentListIsTenNewestFirstWithoutDuplicates)
{
    for (int i = 0; i < 12; ++i)
        file.AddRecentFile(QStringLiteral("/p%1.fak").arg(i));
    file.AddRecentFile("/p11.fak");
    EXPECT_EQ(file.RecentFiles.size(), 10);
    EXPECT_EQ(file.RecentFiles.first(), QStringLiteral("/p11.fak"));
    EXPECT_EQ(file.RecentFiles.last(), QStringLiteral("/p2.fak"));
}

// Menu decides between folder and photo: -1, 5 and True make a folder, while 0, False or no Menu
// make a photo. A Rotate that is no number reads as 0, and 258 reads as 2, which is 258 - 256. The
// name File is reserved, so it does not reach the plug-in among the project settings.
TEST_F(ProjectFileTest, ReadingFlagsReservedNamesAndRotation)
{
    // The photos are made on disk, so the question about missing files does not come into this
    // test.
    const QString a = Photo("a.jpg"), b = Photo("b.jpg"), c = Photo("c.jpg");
    Open(QStringLiteral(
             "<MarrowbyTools FileType=\"Fake-Type\"><Properties File=\"x\" Keep=\"1\"/><Items>"
             "<Values File=\"\" Menu=\"-1\"><Items>"
             "<Values File=\"F1\" Menu=\"True\"/>"
             "<Values File=\"F2\" Menu=\"5\"/>"
             "<Values File=\"%1\" Menu=\"0\" Rotate=\"abc\" Mask=\"m\"/>"
             "<Values File=\"%2\" Rotate=\"258\"/>"
             "<Values File=\"%3\" Menu=\"False\"/>"
             "</Items></Values></Items></MarrowbyTools>")
             .arg(a, b, c)
             .toUtf8());
    EXPECT_EQ(plugin.ReceivedProjectValues, QStringList{"Keep=1"});
    EXPECT_EQ(NodeSummaries(), (QStringList{"|1|0|", "F1|1|0|", "F2|1|0|", "a.jpg|0|0|Mask=m", "b.jpg|0|2|",
                                            "c.jpg|0|0|"}));
}

TEST_F(ProjectFileTest, MissingPhotosAreListedAndTheUserChooses)
{
    const QString here = Photo("here.jpg");
    const QString gone = TempPath("gone.jpg");
    // The two-argument arg call fills %1 and %2 and leaves %3 in place, to be filled per text
    // below with nothing or with the comment.
    const QString body = QStringLiteral(
                             "<MarrowbyTools FileType=\"Fake-Type\"><Items><Values File=\"\" Menu=\"-1\"><Items>"
                             "<Values File=\"%1\" Menu=\"0\"/><Values File=\"%2\" Menu=\"0\"/>"
                             "</Items></Values></Items>%3</MarrowbyTools>")
                             .arg(here, gone);
    const QString prolog = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n");
    // Read by the full reader, by the quick one, and by the quick one giving up at the very
    // end (a comment), when everything has been read once already.
    const QByteArray texts[] = {body.arg(QString()).toUtf8(), (prolog + body.arg(QString())).toLatin1(),
                                (prolog + body.arg(QStringLiteral("<!-- late -->"))).toLatin1()};
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Cleared per text, so that the lists below hold what this one reading asked.
        host.missingLines.clear();
        host.missingShown.clear();
        host.missingAnswer = mrOk;  // "correct": drop them
        Open(text);
        // One line, also for the text that is read twice: what the abandoned quick pass found must
        // not be reported again.
        EXPECT_EQ(host.missingLines, QStringList{"fichiers " + gone + " absents"});
        EXPECT_EQ(host.missingShown, QList<TMissingFilesMode>{TMissingFilesMode::CorrectOrIgnore});
        // The root and the photo that exists; with "ignore" the missing one makes it three.
        EXPECT_EQ(NodeSummaries().size(), 2);

        host.missingAnswer = mrAbort;  // "ignore": keep them
        Open(text);
        EXPECT_EQ(NodeSummaries().size(), 3);
    }

    // Saving keeps missing photos; building for Generate leaves them out, or aborts.
    EXPECT_TRUE(file.BuildProjectXml(false).contains(gone));
    host.missingAnswer = mrOk;
    EXPECT_FALSE(file.BuildProjectXml(true).contains(gone));
    // The same answer means something else here: on opening, mrAbort keeps the missing photos, but
    // when building for a run it stops the build with EAbort.
    host.missingAnswer = mrAbort;
    EXPECT_THROW(file.BuildProjectXml(true), EAbort);
}

TEST_F(ProjectFileTest, RefusedFilesLeaveTheProjectUntouched)
{
    BuildGoldenTree();
    const QStringList before = NodeSummaries();
    // The rows cover a wrong root element, a file type that no plug-in has, and text that breaks
    // off. Both names are compared with case, so "marrowbytools" and "fake-type" are as foreign as
    // any other word.
    struct Row { const char* name; QByteArray text; QString message; };
    const Row rows[] = {
        {"foreign root", "<Other FileType=\"Fake-Type\"><Items/></Other>", "Type de fichier Invalide"},
        {"root in other case", "<marrowbytools FileType=\"Fake-Type\"/>", "Type de fichier Invalide"},
        {"unknown type", "<MarrowbyTools FileType=\"Other\"/>", "Plugin Inconnu"},
        {"type in other case", "<MarrowbyTools FileType=\"fake-type\"/>", "Plugin Inconnu"},
        {"malformed", "<MarrowbyTools FileType=\"Fake-Type\"><Items>", "XML invalide"},
    };
    for (const Row& r : rows) {
        // Caught by hand because the message is checked as well as the throw: each refusal has to
        // name its own reason.
        try {
            Open(r.text);
            ADD_FAILURE() << r.name;
        } catch (const EMarrowbyError& e) {
            EXPECT_TRUE(e.Message().contains(r.message)) << r.name << ": " << e.Message().toStdString();
        }
        EXPECT_EQ(NodeSummaries(), before) << r.name;
        EXPECT_EQ(project.Plugin(), &plugin);
    }
}

TEST_F(ProjectFileTest, FirstLoadedPluginOfATypeWins)
{
    FakePlugin second;
    // Both plug-ins answer to "Fake-Type", so the place in the list alone decides.
    host.plugins << &second;
    Open("<MarrowbyTools FileType=\"Fake-Type\"/>");
    EXPECT_EQ(project.Plugin(), &plugin);
}

// The plug-in's defaults say which names exist and the imported text only fills them in. The root
// gets Mask=R from the text and Counter=1 from the defaults, and Unknown is dropped. The photo
// keeps the default Mask=Photo and takes Counter=7. The root's earlier Mask=Old is replaced.
TEST_F(ProjectFileTest, ImportMergesWithThePluginsNames)
{
    project.ProjectRoot()->Data.Values = "Mask=Old";
    // The outer element carries no FileType here and is called M further down; an import checks
    // neither.
    file.ImportItems(QStringLiteral(
        "<MarrowbyTools><Items><Values File=\"\" Menu=\"-1\" Mask=\"R\" Unknown=\"u\"><Items>"
        "<Values File=\"/x/p.jpg\" Menu=\"0\" Counter=\"7\" Rotate=\"2\"/>"
        "</Items></Values></Items></MarrowbyTools>"));
    EXPECT_EQ(NodeSummaries(), (QStringList{"|1|0|Mask=R\r\nCounter=1", "p.jpg|0|2|Mask=Photo\r\nCounter=7"}));

    // A root item without children imports nothing, not even the root's values.
    file.ImportItems(QStringLiteral("<M><Items><Values Mask=\"Z\"/></Items></M>"));
    EXPECT_EQ(project.ProjectRoot()->Data.Values, QStringLiteral("Mask=R\r\nCounter=1"));
}

// Children mode gives the items below a node, so a photo yields an empty text, while Subtree mode
// puts the node itself around them.
TEST_F(ProjectFileTest, FragmentsForThePlugin)
{
    BuildGoldenTree();
    EXPECT_EQ(BuildItemsXml(first, TItemsMode::Children), QString());
    EXPECT_EQ(BuildItemsXml(folder, TItemsMode::Subtree),
              QStringLiteral("<Items>\r\n  <Values File=\"Vacances\" Menu=\"-1\" Mask=\"Dossier\" Counter=\"1\">\r\n"
                             "    <Items>\r\n") +
                  "      <Values File=\"" + Xml::Escape(first->Data.FileName) +
                  "\" Menu=\"0\" Rotate=\"1\" Mask=\"Photo\" Counter=\"1\"/>\r\n"
                  "      <Values File=\"" + second->Data.FileName +
                  "\" Menu=\"0\" Rotate=\"3\" Mask=\"&quot;A&quot; &amp; B\" Counter=\"1\"/>\r\n"
                  "    </Items>\r\n  </Values>\r\n</Items>\r\n");
    const QString children = BuildItemsXml(folder, TItemsMode::Children);
    EXPECT_TRUE(children.startsWith("<Items>\r\n  <Values File=\"" + Xml::Escape(first->Data.FileName)));
    // Ancestors run from the nearest folder up to the root and leave out the node itself. File
    // comes after the values here, not before them as in an item.
    EXPECT_EQ(BuildAncestorsXml(second),
              QStringLiteral("<Properties Mask=\"Dossier\" Counter=\"1\" File=\"Vacances\"/>\r\n"
                             "<Properties Mask=\"Dossier\" Counter=\"1\" File=\"\"/>\r\n"));
    EXPECT_EQ(BuildAncestorsXml(nullptr), QString());
}

namespace {
// Counts the resets the tree announces, to see that every bracket is closed.
class CountingObserver : public ITreeObserver {
public:
    // Goes up when a reset is announced and down when it is done, so any value but 0 afterwards
    // means a bracket was left open or closed twice.
    int open = 0;
    void NodesAboutToBeInserted(TPhotoNode*, int, int) override {}
    void NodesInserted() override {}
    void NodesAboutToBeRemoved(TPhotoNode*, int, int) override {}
    void NodesRemoved() override {}
    void AboutToReset() override { ++open; }
    void ResetDone() override { --open; }
    void NodesChanged(const std::vector<TPhotoNode*>&) override {}
    void ExpandRequested(TPhotoNode*) override {}
};

class ThrowingDefaults : public FakePlugin {
public:
    QString GetDefaultNodeValues(bool, const QString&) override { throw EMarrowbyError("defaults failed"); }
};
} // namespace

// The defaults are asked for in the middle of an import, after the tree may have announced its
// reset. An exception at that point must still close the reset, or a view watching the tree would
// wait for an end that does not come.
TEST_F(ProjectFileTest, AFailedImportLeavesNoUpdateOpen)
{
    CountingObserver observer;
    project.Tree().SetObserver(&observer);
    ThrowingDefaults failing;
    project.AttachPlugin(&plugin);
    project.AddRootPhotoNode();
    // Attached after the root has been added, so that the failure falls into the import and not
    // into this preparation.
    project.AttachPlugin(&failing);
    project.Tree().Insert(nullptr, TAttachMode::AddChildLast);
    EXPECT_THROW(file.ImportItems("<M><Items><Values Menu=\"-1\"><Items><Values File=\"/a.jpg\"/></Items></Values>"
                                  "</Items></M>"),
                 EMarrowbyError);
    EXPECT_EQ(observer.open, 0);
    // The observer is a local of this test and the project belongs to the fixture, which lives
    // longer; the pointer must be gone before the observer is.
    project.Tree().SetObserver(nullptr);
}

namespace {

// Refuses project settings holding "Bad=1", as a plug-in that validates what a file says.
class RefusingPlugin : public FakePlugin {
public:
    // A file type of its own lets the host tell it from the fixture's plug-in when a file is
    // opened.
    RefusingPlugin() { FileType = QStringLiteral("Refusing-Type"); }
    void SetProjectValues(const QString& path, const QStringList& values) override
    {
        // Checks before it stores, so a refused call leaves the settings received earlier
        // untouched.
        if (values.contains(QStringLiteral("Bad=1")))
            throw EMarrowbyError(QStringLiteral("réglages refusés"));
        FakePlugin::SetProjectValues(path, values);
    }
};

// Every node with its full path, folder flag, rotation and values, in tree order.
QStringList Nodes(const TProject& project)
{
    QStringList out;
    project.Tree().ForEach([&](TPhotoNode* n) {
        out << QStringLiteral("%1|%2|%3|%4").arg(n->Data.FileName).arg(n->Data.IsFolder).arg(n->Data.Rotate).arg(n->Data.Values);
        return true;
    });
    return out;
}

} // namespace

// The settings can be refused only by asking the plug-in, which happens while the new file is
// being opened. Until it has agreed, the old tree, plug-in and file name have to stay in force.
// This is tried with the refusing plug-in first unbound and then bound.
TEST_F(ProjectFileTest, SettingsThePluginRefusesLeaveTheOpenProjectInPlace)
{
    RefusingPlugin refusing;
    host.plugins << &refusing;
    const QByteArray refused = "<MarrowbyTools FileType=\"Refusing-Type\"><Properties Bad=\"1\"/><Items>"
                               "<Values File=\"\" Menu=\"-1\"/></Items></MarrowbyTools>";
    // Another plug-in than the bound one refuses.
    BuildGoldenTree();
    file.SaveToProjectFile(TempPath("open.fak"));
    const QStringList before = Nodes(project);
    EXPECT_THROW(Open(refused), EMarrowbyError);
    EXPECT_EQ(Nodes(project), before);
    EXPECT_EQ(project.Plugin(), &plugin);
    EXPECT_EQ(file.CurrentFileName, TempPath("open.fak"));

    // The bound plug-in refuses: it keeps its own settings too.
    host.BindPlugin(&refusing);
    project.AddRootPhotoNode();
    project.AddPhotoNode(Photo("kept.jpg"), project.ProjectRoot(), TAttachMode::AddChildLast);
    // Emptied so that whatever is found afterwards was handed over during the failed open.
    refusing.ReceivedProjectValues.clear();
    const QStringList bound = Nodes(project);
    EXPECT_THROW(Open(refused), EMarrowbyError);
    EXPECT_EQ(Nodes(project), bound);
    EXPECT_EQ(project.Plugin(), &refusing);
    // The plug-in has been given its own settings back, and not left with none or with those of
    // the refused file.
    EXPECT_EQ(refusing.ReceivedProjectValues, refusing.ProjectValues);
}

TEST_F(ProjectFileTest, EveryValueComesBackFromSaveAndOpen)
{
    // Line breaks cannot stand in a values line: they read as blanks, the same every time.
    Open(QStringLiteral("<MarrowbyTools FileType=\"Fake-Type\"><Properties P=\"1&#10;2\"/><Items>"
                        "<Values File=\"\" Menu=\"-1\" A=\"x&#10;y&#13;&#10;z&#13;\" B=\"&#x1B;&#xFFFE;\"/>"
                        "</Items></MarrowbyTools>")
             .toUtf8());
    EXPECT_EQ(plugin.ReceivedProjectValues, QStringList{"P=1 2"});
    EXPECT_EQ(project.ProjectRoot()->Data.Values,
              QStringLiteral("A=x y z \r\nB=") + QChar(0x1B) + QChar(0xFFFE));
    // Names beyond Latin-1 and a repeated one in a node's values (reserved names are refused
    // where they enter).
    plugin.DefaultPhotoValues = QStringLiteral("Ω=1\r\nÉté=é\r\nΩ=2");
    project.AddPhotoNode(Photo("p.jpg"), project.ProjectRoot(), TAttachMode::AddChildLast);
    const QString path = TempPath("values.fak");
    file.SaveToProjectFile(path);
    // "Ω" does not exist in Latin-1, so the file switches its encoding to UTF-8; "é" alone would
    // not need that.
    EXPECT_TRUE(ReadTestFile(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    QStringList expected = Nodes(project);
    // An XML element cannot hold the same attribute twice, so the first Ω is saved and the second
    // is gone after reading.
    expected.last().replace(QStringLiteral("\r\nΩ=2"), QString());
    file.ReadProjectFile(path);
    EXPECT_EQ(Nodes(project), expected);
    EXPECT_EQ(plugin.ReceivedProjectValues, plugin.ProjectValues);
}

TEST_F(ProjectFileTest, NamesTheFileCannotCarryAreRefusedWhereTheyEnter)
{
    const QString path = TempPath("good.fak");
    file.SaveToProjectFile(path);
    const QByteArray saved = ReadTestFile(path);
    const QStringList before = Nodes(project);
    // Each of these fails as an XML attribute name: a blank inside, a character that names may not
    // contain, an empty name before the equals sign, and a digit at the start.
    for (const QString& bad : {QStringLiteral("Mon masque"), QStringLiteral("‹"), QStringLiteral("=x"), QStringLiteral("1a")}) {
        plugin.DefaultPhotoValues = QStringLiteral("Mask=1\r\n") + bad + QStringLiteral("=2");
        try {
            project.AddPhotoNode(Photo("p.jpg"), project.ProjectRoot(), TAttachMode::AddChildLast);
            ADD_FAILURE() << bad.toStdString();
        } catch (const EMarrowbyError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("nom de valeur"))) << e.Message().toStdString();
        }
        // A refused photo must not stay behind as a node without values.
        EXPECT_EQ(Nodes(project), before);
    }
    // Project settings enter when they are written: the save is refused, the file stays.
    plugin.ProjectValues = {QStringLiteral("Target=/tmp"), QStringLiteral("Bad name=1")};
    EXPECT_THROW(file.SaveToProjectFile(path), EMarrowbyError);
    EXPECT_EQ(ReadTestFile(path), saved);
}

// A values line a save and open would change is refused where it enters, with the line named;
// the lines kept come back exactly.
struct ValueLineRow {
    const char* name;
    QString line;
    // A pointer to a member picks the message, so the row can be built before any TMainMessages
    // exists; the test reads the text through its own messages object.
    QString TMainMessages::*refusal;  // nullptr: kept
    QString named;                    // what the message names
};
void PrintTo(const ValueLineRow& row, std::ostream* os) { *os << row.name; }

class ValueLineTest : public ProjectTest, public ::testing::WithParamInterface<ValueLineRow> {};

// Tries each line by both ways in: a direct check of the lines, and a new photo whose defaults
// contain it. A line that is kept must also come through a save and a read unchanged.
TEST_P(ValueLineTest, ValuesASaveWouldChangeAreRefusedWhereTheyEnter)
{
    const ValueLineRow& r = GetParam();
    const QStringList before = Nodes(project);
    try {
        project.CheckValueLines({QStringLiteral("Mask=Photo"), r.line});
        // Reached only when nothing was thrown, so the row must be one that is to be kept.
        EXPECT_EQ(r.refusal, nullptr) << "accepted";
    } catch (const EMarrowbyError& e) {
        ASSERT_NE(r.refusal, nullptr) << e.Message().toStdString();
        EXPECT_EQ(e.Message(), FormatMessage(messages.*r.refusal, {r.named}));
    }
    // The plug-in's defaults enter through a new node: refused ones leave the tree as it was.
    plugin.DefaultPhotoValues = QStringLiteral("Mask=Photo\r\n") + r.line;
    if (r.refusal) {
        EXPECT_THROW(project.AddPhotoNode(Photo("p.jpg"), project.ProjectRoot(), TAttachMode::AddChildLast), EMarrowbyError);
        EXPECT_EQ(Nodes(project), before);
        return;
    }
    project.AddPhotoNode(Photo("p.jpg"), project.ProjectRoot(), TAttachMode::AddChildLast);
    const QStringList added = Nodes(project);
    const QString path = TempPath("values.fak");
    // Saves and reads through two separate objects, so nothing but the file carries the values
    // across.
    TProjectFile(project, &host).SaveToProjectFile(path);
    TProjectFile(project, &host).ReadProjectFile(path);
    EXPECT_EQ(Nodes(project), added);
}

// Only the first equals sign parts name from value, so "f=a=b" is kept. Reserved names are
// compared with case: "file" passes while "File" is refused, as it would clash with the item's own
// attribute. A refusal names the part before the equals sign, or the whole line when there is
// none.
INSTANTIATE_TEST_SUITE_P(
    Lines, ValueLineTest,
    ::testing::Values(ValueLineRow{"Plain", QStringLiteral("Legende=plage"), nullptr, {}},
                      ValueLineRow{"EqualsInTheValue", QStringLiteral("f=a=b"), nullptr, {}},
                      ValueLineRow{"ReservedNameInAnotherCase", QStringLiteral("file=x"), nullptr, {}},
                      ValueLineRow{"EmptyValue", QStringLiteral("Legende="), nullptr, {}},
                      ValueLineRow{"LineFeed", QStringLiteral("Legende=a\nb"), &TMainMessages::ValueLineBreak, QStringLiteral("Legende")},
                      ValueLineRow{"CarriageReturn", QStringLiteral("Legende=a\rb"), &TMainMessages::ValueLineBreak, QStringLiteral("Legende")},
                      ValueLineRow{"NoEquals", QStringLiteral("Legende"), &TMainMessages::ValueWithoutEquals, QStringLiteral("Legende")},
                      ValueLineRow{"File", QStringLiteral("File=/autre.jpg"), &TMainMessages::ValueReservedName, QStringLiteral("File")},
                      ValueLineRow{"Menu", QStringLiteral("Menu=0"), &TMainMessages::ValueReservedName, QStringLiteral("Menu")},
                      ValueLineRow{"Rotate", QStringLiteral("Rotate=1"), &TMainMessages::ValueReservedName, QStringLiteral("Rotate")}),
    RowName());

TEST_F(ProjectFileTest, AnyFileNameSurvivesSaveAndOpen)
{
    const QString dir = tempDir.path() + QLatin1Char('/');
    // Control characters, U+FFFE, U+FFFF and lone surrogates are not allowed in XML 1.0, even as
    // character references, and a raw tab or line break in an attribute would be read as a blank.
    // The other names hold markup that must come back as text, so "&#x41;" must not turn into "A",
    // and blanks at either end must not be trimmed.
    const QStringList names = {
        QStringLiteral("escape\x1B.jpg"), QStringLiteral("\x01\x1F.jpg"), QStringLiteral("tab\tand\nline\r.jpg"),
        QStringLiteral("non") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral(".jpg"),
        QStringLiteral("lone") + QChar(0xD800) + QStringLiteral(".jpg"), QString(QChar(0xDC01)) + QStringLiteral(".jpg"),
        QString(QChar(0xFDD0)) + QChar(0xE01B) + QStringLiteral(".jpg"), QStringLiteral("été € 😀.jpg"),
        QStringLiteral("\"quotes\" & 'apostrophes' <a>.jpg"), QStringLiteral("]]> &amp; &#x41;.jpg"),
        QStringLiteral("  blanks  .jpg"), QStringLiteral("\\back\\slash.jpg"),
    };
    for (const QString& name : names)
        project.AddPhotoNode(dir + name, project.ProjectRoot(), TAttachMode::AddChildLast);
    const QStringList expected = Nodes(project);
    const QString path = TempPath("names.fak");
    file.SaveToProjectFile(path);
    host.missingAnswer = mrAbort;  // the files do not exist: keep them
    file.ReadProjectFile(path);
    EXPECT_EQ(Nodes(project), expected);
}

TEST_F(ProjectFileTest, DeepProjectsOpenOrAreRefusedCleanly)
{
    // Folders nested almost as deep as a file may nest are read, and freed again; no step
    // recurses per level. (A file without indentation keeps the text small.)
    const int levels = (Xml::MaxDepth - 3) / 2;
    {
        Xml::TXmlReader reader("<MarrowbyTools FileType=\"Fake-Type\"><Items>"
                               + QByteArray("<Values Menu=\"-1\"><Items>").repeated(levels)
                               + QByteArray("</Items></Values>").repeated(levels) + "</Items></MarrowbyTools>");
        // Lives in this inner block, so the deep tree is destroyed at its end and freeing is
        // tested along with reading.
        TProjectContent content;
        ReadProjectContent(reader, {}, content);
        int depth = 0;
        // Follows the first child down in a loop; there is one node per level, so the steps are
        // the depth.
        for (TPhotoNode* n = content.Items.FirstTopLevel(); n; n = n->HasChildren() ? n->Child(0) : nullptr)
            ++depth;
        EXPECT_EQ(depth, levels);
    }

    // Deeper than a file may nest: the save is refused and the old file stays.
    const QString path = TempPath("deep.fak");
    file.SaveToProjectFile(path);
    const QByteArray saved = ReadTestFile(path);
    TPhotoNode* folder = project.ProjectRoot();
    for (int i = 0; i < 20000; ++i) {
        // Inserted straight into the tree, without asking the plug-in for defaults 20,000 times.
        // The node just made is the parent of the next one.
        folder = project.Tree().Insert(folder, TAttachMode::AddChildLast);
        folder->Data.IsFolder = true;
    }
    try {
        file.SaveToProjectFile(path);
        ADD_FAILURE() << "saved a file nested too deep to be read";
    } catch (const EMarrowbyError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("niveaux"))) << e.Message().toStdString();
    }
    // The depth has to be noticed before the old file is overwritten, or the user would be left
    // with half a file.
    EXPECT_EQ(ReadTestFile(path), saved);

    // A file nested 400,000 deep is refused; the open project stays.
    const QStringList before = Nodes(project);
    try {
        // 200,000 pairs of Values and Items make the 400,000 levels.
        Open("<MarrowbyTools FileType=\"Fake-Type\"><Items>" + QByteArray("<Values Menu=\"-1\"><Items>").repeated(200000)
             + QByteArray("</Items></Values>").repeated(200000) + "</Items></MarrowbyTools>");
        ADD_FAILURE() << "opened a file nested too deep";
    } catch (const EMarrowbyError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("niveaux"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Nodes(project), before);
}

class FileLookupTest : public TempDirTest {};

// A link answers for its target: one to a photo is a file, while one to a folder or to nothing is
// not. A name in other case, a path that goes on below a file, and a folder itself are no files
// either. The row in other case expects a file system that tells case apart.
TEST_F(FileLookupTest, AnswersAsTheFileItselfWould)
{
    WriteTestFile(TempPath("a/photo.jpg"), "x");
    WriteTestFile(TempPath("a/.hidden.jpg"), "x");
    WriteTestFile(TempPath("b/other.jpg"), "x");
    QDir().mkpath(TempPath("a/folder.jpg"));
    QFile::link(TempPath("a/photo.jpg"), TempPath("a/link.jpg"));
    QFile::link(TempPath("a/folder.jpg"), TempPath("a/dirlink.jpg"));
    QFile::link(TempPath("a/gone.jpg"), TempPath("a/dangling.jpg"));
    const struct {
        const char* path;
        bool isFile;
    } rows[] = {
        {"a/photo.jpg", true},   {"a/.hidden.jpg", true},  {"a/link.jpg", true},    {"b/other.jpg", true},
        {"a/PHOTO.jpg", false},  {"a/folder.jpg", false},  {"a/dirlink.jpg", false}, {"a/dangling.jpg", false},
        {"a/gone.jpg", false},   {"c/photo.jpg", false},   {"a/photo.jpg/x", false}, {"a", false},
    };
    TFileLookup lookup;
    // Twice over, and folders taken in turn, so listings kept from an earlier question answer too.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.path);
            EXPECT_EQ(lookup.IsFile(TempPath(row.path)), row.isFile);
        }
    }
    WriteTestFile(TempPath("a/later.jpg"), "x");  // made after the listing: asked of the file
    EXPECT_TRUE(lookup.IsFile(TempPath("a/later.jpg")));
}

// ---- clock corrections ---------------------------------------------------------------------

class ClockCorrectionsFileTest : public ProjectFileTest {
protected:
    // Two entries that use different fields: the first knows its camera by make, model and serial
    // number, the second by a name and with a time zone. The name has quotes and accents so that
    // escaping is tested as well.
    static TClockCorrections Corrections()
    {
        TClockCorrections c;
        c.Add({{QStringLiteral("Canon"), QStringLiteral("Canon EOS 80D"), QStringLiteral("0123")}, {}, 3600, {}});
        c.Add({{}, QStringLiteral("NIKON D750 \"été\""), -120, QStringLiteral("Europe/Paris")});
        return c;
    }
};

// Fields without a value are left out of the file: the first camera has no Name or TimeZone, the
// second no Make, Model or Serial.
TEST_F(ClockCorrectionsFileTest, SitBetweenPropertiesAndItemsAndComeBackFromSaveAndOpen)
{
    project.SetClockCorrections(Corrections());
    const QString path = TempPath("clock.fak");
    file.SaveToProjectFile(path);
    EXPECT_EQ(ReadTestFile(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                         "<MarrowbyTools FileType=\"Fake-Type\">\r\n"
                         "  <Properties Target=\"/tmp/out\" Action=\"Copy\"/>\r\n"
                         "  <ClockCorrections>\r\n"
                         "    <Camera Make=\"Canon\" Model=\"Canon EOS 80D\" Serial=\"0123\" Offset=\"3600\"/>\r\n"
                         "    <Camera Name=\"NIKON D750 &quot;&#xE9;t&#xE9;&quot;\" Offset=\"-120\" TimeZone=\"Europe/Paris\"/>\r\n"
                         "  </ClockCorrections>\r\n"
                         "  <Items>\r\n"
                         "    <Values File=\"\" Menu=\"-1\" Mask=\"Dossier\" Counter=\"1\"/>\r\n"
                         "  </Items>\r\n"
                         "</MarrowbyTools>\r\n"));

    TProject reopened(messages, RegionalSettings::French());
    FakeHost host2(reopened);
    host2.plugins << &plugin;
    TProjectFile file2(reopened, &host2);
    file2.ReadProjectFile(path);
    EXPECT_EQ(reopened.ClockCorrections(), Corrections());
    // Saving the reopened project must give the same bytes again, which also shows that the order
    // of the cameras is kept.
    const QString again = TempPath("again.fak");
    file2.SaveToProjectFile(again);
    EXPECT_EQ(ReadTestFile(again), ReadTestFile(path));
}

// Corrections are an optional part, so nothing about them may stop a project from opening. An
// entry is skipped on its own when its offset is no number, when it names no camera or when its
// element is unknown, and the good ones beside it are kept.
TEST_F(ClockCorrectionsFileTest, FilesWithoutThemOrWithDamagedEntriesRead)
{
    struct Case {
        const char* what;
        QByteArray element;  // put between Properties and Items
        TClockCorrections expected;
    };
    TClockCorrections canon;
    canon.Add({{QStringLiteral("Canon"), QStringLiteral("EOS"), {}}, {}, 60, {}});
    // The third row also shows that element and attribute names are matched in any case and that
    // "+60" reads as 60. In the last row the first element counts, so camera Z does not appear.
    const Case cases[] = {
        {"no element", "", {}},
        {"empty element", "<ClockCorrections/>", {}},
        {"offset no number, no camera, unknown child",
         "<clockcorrections><Camera Model=\"X\" Offset=\"soon\"/><Camera Offset=\"5\"/><Other Model=\"Y\" Offset=\"1\"/>"
         "<camera make=\"Canon\" model=\"EOS\" offset=\"+60\"/></clockcorrections>",
         canon},
        {"a second element is not read", "<ClockCorrections><Camera Make=\"Canon\" Model=\"EOS\" Offset=\"60\"/></ClockCorrections>"
                                          "<ClockCorrections><Camera Model=\"Z\" Offset=\"1\"/></ClockCorrections>",
         canon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project.SetClockCorrections(Corrections());  // what an open project had must not stay
        Open("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<MarrowbyTools FileType=\"Fake-Type\">"
             "<Properties Target=\"/tmp/out\"/>" + c.element + "<Items><Values File=\"\" Menu=\"-1\"/></Items></MarrowbyTools>");
        EXPECT_EQ(project.ClockCorrections(), c.expected);
        // The items that follow the corrections are still read, even after a damaged entry.
        EXPECT_EQ(project.Tree().TopLevelCount(), 1);
    }
}
