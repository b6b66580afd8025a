#include "tests/app/project/ProjectTestSupport.h"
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
    return text.replace(QStringLiteral("@DIR@"), dir).toLatin1();
}

} // namespace

class ProjectFileTest : public ProjectTest {
protected:
    TPhotoNode* folder = nullptr;
    TPhotoNode* first = nullptr;
    TPhotoNode* second = nullptr;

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
    QStringList NodeSummaries()
    {
        QStringList out;
        project.Tree().ForEach([&](TPhotoNode* n) {
            out << QStringLiteral("%1|%2|%3|%4").arg(FileNamePart(n->Data.FileName)).arg(n->Data.IsFolder)
                       .arg(n->Data.Rotate).arg(n->Data.Values);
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
    EXPECT_THROW(file.SaveToProjectFile(TempPath("no/such/folder/p.fak")), EMarrowbyError);
    EXPECT_EQ(file.CurrentFileName, good);
    EXPECT_EQ(file.RecentFiles, QStringList{good});
    EXPECT_EQ(ReadTestFile(good), before);
}

TEST_F(ProjectFileTest, RecentListIsTenNewestFirstWithoutDuplicates)
{
    for (int i = 0; i < 12; ++i)
        file.AddRecentFile(QStringLiteral("/p%1.fak").arg(i));
    file.AddRecentFile("/p11.fak");
    EXPECT_EQ(file.RecentFiles.size(), 10);
    EXPECT_EQ(file.RecentFiles.first(), QStringLiteral("/p11.fak"));
    EXPECT_EQ(file.RecentFiles.last(), QStringLiteral("/p2.fak"));
}

TEST_F(ProjectFileTest, ReadingFlagsReservedNamesAndRotation)
{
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
    const QByteArray text = QStringLiteral(
                                "<MarrowbyTools FileType=\"Fake-Type\"><Items><Values File=\"\" Menu=\"-1\"><Items>"
                                "<Values File=\"%1\" Menu=\"0\"/><Values File=\"%2\" Menu=\"0\"/>"
                                "</Items></Values></Items></MarrowbyTools>")
                                .arg(here, gone)
                                .toUtf8();
    host.missingAnswer = mrOk;  // "correct": drop them
    Open(text);
    EXPECT_EQ(host.missingLines, QStringList{"fichiers " + gone + " absents"});
    EXPECT_EQ(host.missingShown, QList<TMissingFilesMode>{TMissingFilesMode::CorrectOrIgnore});
    EXPECT_EQ(NodeSummaries().size(), 2);

    host.missingAnswer = mrAbort;  // "ignore": keep them
    Open(text);
    EXPECT_EQ(NodeSummaries().size(), 3);

    // Saving keeps missing photos; building for Generate leaves them out, or aborts.
    EXPECT_TRUE(file.BuildProjectXml(false).contains(gone));
    host.missingAnswer = mrOk;
    EXPECT_FALSE(file.BuildProjectXml(true).contains(gone));
    host.missingAnswer = mrAbort;
    EXPECT_THROW(file.BuildProjectXml(true), EAbort);
}

TEST_F(ProjectFileTest, RefusedFilesLeaveTheProjectUntouched)
{
    BuildGoldenTree();
    const QStringList before = NodeSummaries();
    struct Row { const char* name; QByteArray text; QString message; };
    const Row rows[] = {
        {"foreign root", "<Other FileType=\"Fake-Type\"><Items/></Other>", "Type de fichier Invalide"},
        {"root in other case", "<marrowbytools FileType=\"Fake-Type\"/>", "Type de fichier Invalide"},
        {"unknown type", "<MarrowbyTools FileType=\"Other\"/>", "Plugin Inconnu"},
        {"type in other case", "<MarrowbyTools FileType=\"fake-type\"/>", "Plugin Inconnu"},
        {"malformed", "<MarrowbyTools FileType=\"Fake-Type\"><Items>", "XML invalide"},
    };
    for (const Row& r : rows) {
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
    host.plugins << &second;
    Open("<MarrowbyTools FileType=\"Fake-Type\"/>");
    EXPECT_EQ(project.Plugin(), &plugin);
}

TEST_F(ProjectFileTest, ImportMergesWithThePluginsNames)
{
    project.ProjectRoot()->Data.Values = "Mask=Old";
    file.ImportItems(QStringLiteral(
        "<MarrowbyTools><Items><Values File=\"\" Menu=\"-1\" Mask=\"R\" Unknown=\"u\"><Items>"
        "<Values File=\"/x/p.jpg\" Menu=\"0\" Counter=\"7\" Rotate=\"2\"/>"
        "</Items></Values></Items></MarrowbyTools>"));
    EXPECT_EQ(NodeSummaries(), (QStringList{"|1|0|Mask=R\r\nCounter=1", "p.jpg|0|2|Mask=Photo\r\nCounter=7"}));

    // A root item without children imports nothing, not even the root's values.
    file.ImportItems(QStringLiteral("<M><Items><Values Mask=\"Z\"/></Items></M>"));
    EXPECT_EQ(project.ProjectRoot()->Data.Values, QStringLiteral("Mask=R\r\nCounter=1"));
}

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
    EXPECT_EQ(BuildAncestorsXml(second),
              QStringLiteral("<Properties Mask=\"Dossier\" Counter=\"1\" File=\"Vacances\"/>\r\n"
                             "<Properties Mask=\"Dossier\" Counter=\"1\" File=\"\"/>\r\n"));
    EXPECT_EQ(BuildAncestorsXml(nullptr), QString());
}

namespace {
// Counts the resets the tree announces, to see that every bracket is closed.
class CountingObserver : public ITreeObserver {
public:
    int open = 0;
    void NodesAboutToBeInserted(TPhotoNode*, int, int) override {}
    void NodesInserted() override {}
    void NodesAboutToBeRemoved(TPhotoNode*, int, int) override {}
    void NodesRemoved() override {}
    void AboutToReset() override { ++open; }
    void ResetDone() override { --open; }
    void NodeChanged(TPhotoNode*) override {}
    void ExpandRequested(TPhotoNode*) override {}
};

class ThrowingDefaults : public FakePlugin {
public:
    QString GetDefaultNodeValues(bool, const QString&) override { throw EMarrowbyError("defaults failed"); }
};
} // namespace

TEST_F(ProjectFileTest, AFailedImportLeavesNoUpdateOpen)
{
    CountingObserver observer;
    project.Tree().SetObserver(&observer);
    ThrowingDefaults failing;
    project.AttachPlugin(&plugin);
    project.AddRootPhotoNode();
    project.AttachPlugin(&failing);
    project.Tree().Insert(nullptr, TAttachMode::AddChildLast);
    EXPECT_THROW(file.ImportItems("<M><Items><Values Menu=\"-1\"><Items><Values File=\"/a.jpg\"/></Items></Values>"
                                  "</Items></M>"),
                 EMarrowbyError);
    EXPECT_EQ(observer.open, 0);
    project.Tree().SetObserver(nullptr);
}
