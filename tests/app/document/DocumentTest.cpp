// The document controller without a window: New, Open, Save and the unsaved-changes question,
// the recent projects, and taking up a run's result, over the test plug-in library.

#include "app/document/Document.h"
#include "tests/app/pluginhost/ScriptedDialogs.h"
#include "tests/app/project/FakePlugin.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

namespace {

// Compared whole with the text asked, so the space before the line break counts.
const QString SavePrompt = QStringLiteral("Le projet a été modifié \r\nVoulez-vous enregistrer le fichier?");

// Answers in place of the windows. An empty file name means the user cancelled the file dialog;
// missing-file lines are kept and accepted with mrOk.
class ScriptedView : public IDocumentView {
public:
    ITesseraPlugIn* choice = nullptr;
    QString openName, saveName;
    int fileChanges = 0;
    QStringList missing;
    ITesseraPlugIn* ChooseProjectType() override { return choice; }
    QString OpenFileName() override { return openName; }
    QString SaveFileName(ITesseraPlugIn*) override { return saveName; }
    int ShowMissingFiles(const QStringList& lines, TMissingFilesMode) override
    {
        missing = lines;
        return mrOk;
    }
    void FileChanged() override { ++fileChanges; }
};

// The document is built on the messages, plug-ins and views declared above it, so it is declared
// after them and goes first.
class DocumentTest : public TempDirTest {
protected:
    QWidget host;
    TPluginManager plugins;
    TMainMessages messages;
    IPluginView pluginView;
    ScriptedView view;
    TScriptedDialogs dialogs;
    std::unique_ptr<TDocument> document;

    void SetUp() override
    {
        // The recent projects live in QSettings and outlast a test; without clearing, one test's
        // list would show up in the next.
        QSettings().clear();
        plugins.LoadPlugins(QStringLiteral(MBT_TEST_PLUGINS_DIR "/rename"), &host);
        ASSERT_EQ(plugins.Plugins().size(), 1);
        // Must be set before New, which takes the project type from the view.
        view.choice = plugins.Plugins().first();
        document = std::make_unique<TDocument>(messages, plugins, pluginView, view);
        document->New();
        ASSERT_NE(document->Project().ProjectRoot(), nullptr);
    }
    void TearDown() override
    {
        // Released here and not left to the destructor: TearDown runs while the members of derived
        // fixtures, such as a fake plug-in the project uses, still exist.
        document.reset();
        EXPECT_TRUE(dialogs.Answers.empty()) << "a scripted answer was never asked for";
    }
    // Adds one folder under the root, which marks the project as modified. Tests also count these
    // folders to tell whether a tree was kept, read back or replaced.
    void Change() { document->Project().AddFolderNode(QStringLiteral("Menu"), document->Project().ProjectRoot(), TAttachMode::AddChildLast); }
    QString SavedProject(const QString& name)
    {
        view.saveName = TempPath(name);
        EXPECT_TRUE(document->SaveAs());
        return view.saveName;
    }
};

TEST_F(DocumentTest, ANewProjectIsUnchangedUntilEdited)
{
    EXPECT_EQ(document->Title(QStringLiteral("App")), QStringLiteral("App - Nouveau projet Marrowby Renamer"));
    EXPECT_TRUE(document->CheckSaveChanges());
    Change();
    // The check above had no answer scripted because it must not ask. Only this one may, and the
    // single prompt in the list shows it asked once.
    dialogs.Answers = {mrNo};
    EXPECT_TRUE(document->CheckSaveChanges());
    EXPECT_EQ(dialogs.AskedTexts(), QStringList{SavePrompt});
}

// Save writes over the project file only while it holds what was read or saved: a file
// another program wrote since stays as it is and the project goes beside it, under a free name.
struct ForeignWriteCase {
    const char* name;
    enum { Untouched, Rewritten, Removed } other;  // what another program did to the file since it was read
    bool beside;
};
void PrintTo(const ForeignWriteCase& row, std::ostream* os) { *os << row.name; }

// DocumentTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DocumentSaveTest : public DocumentTest, public ::testing::WithParamInterface<ForeignWriteCase> {};

TEST_P(DocumentSaveTest, SaveNeverWritesOverAFileAnotherProgramChanged)
{
    const ForeignWriteCase& c = GetParam();
    const QString file = SavedProject(QStringLiteral("projet.mrn"));
    WriteTestFile(TempPath(QStringLiteral("projet (2).mrn")), "taken");  // the first name beside is taken
    // Opened again so that the content remembered for the file comes from reading it, not from the
    // save just made.
    document->Open(file);
    const QByteArray read = ReadTestFile(file);
    // A comment after the root element changes the bytes but keeps the XML well formed.
    const QByteArray theirs = read + "<!-- autre programme -->";
    if (c.other == ForeignWriteCase::Rewritten)
        WriteTestFile(file, theirs);
    else if (c.other == ForeignWriteCase::Removed)
        QFile::remove(file);
    Change();
    // Only a save that goes beside tells the user so, and that message takes one answer. The other
    // rows script none and must ask nothing.
    if (c.beside)
        dialogs.Answers = {mrOk};
    EXPECT_TRUE(document->Save());

    // "projet (2).mrn" is taken, so the first free name is number 3.
    const QString beside = TempPath(QStringLiteral("projet (3).mrn"));
    EXPECT_EQ(document->FileName(), c.beside ? beside : file);
    EXPECT_EQ(QFileInfo::exists(beside), c.beside);
    EXPECT_EQ(ReadTestFile(TempPath(QStringLiteral("projet (2).mrn"))), "taken");
    if (c.beside) {
        EXPECT_EQ(ReadTestFile(file), theirs);
        EXPECT_EQ(dialogs.AskedTexts(), QStringList{FormatMessage(messages.ProjectSavedBeside, {file, beside})});
    } else {
        // In the Removed row there is nothing of another program's to keep, so the file is made
        // again under its own name.
        EXPECT_NE(ReadTestFile(file), read) << "the change is saved in place";
        EXPECT_TRUE(dialogs.AskedTexts().isEmpty());
    }
    // Once saved, the file written is the one the next save writes over.
    Change();
    // In the Rewritten row this goes to "projet (3).mrn" again: it is now the project's file and
    // no fourth name is looked for.
    EXPECT_TRUE(document->Save());
    EXPECT_EQ(document->FileName(), c.beside ? beside : file);
}

INSTANTIATE_TEST_SUITE_P(Writes, DocumentSaveTest,
                         ::testing::Values(ForeignWriteCase{"Untouched", ForeignWriteCase::Untouched, false},
                                           ForeignWriteCase{"Rewritten", ForeignWriteCase::Rewritten, true},
                                           ForeignWriteCase{"Removed", ForeignWriteCase::Removed, false}),
                         RowName{});

struct QuestionCase {
    const char* name;
    TModalResult answer;
    const char* saveAs;  // "" = the save dialog is cancelled
    // What CheckSaveChanges returns: whether the caller may go on and drop the open project.
    bool goesOn;
};
void PrintTo(const QuestionCase& row, std::ostream* os) { *os << row.name; }

class DocumentQuestionTest : public DocumentTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(DocumentQuestionTest, AChangedProjectGoesOnOnlyWhenSavedOrDropped)
{
    const QuestionCase& c = GetParam();
    Change();
    dialogs.Answers = {c.answer};
    view.saveName = *c.saveAs ? TempPath(QString::fromUtf8(c.saveAs)) : QString();
    EXPECT_EQ(document->CheckSaveChanges(), c.goesOn);
    // A file may appear only for Yes with a name given. In the other rows the name is empty, and
    // no file exists under an empty path.
    EXPECT_EQ(QFileInfo::exists(view.saveName), c.answer == mrYes && *c.saveAs);
}

INSTANTIATE_TEST_SUITE_P(Answers, DocumentQuestionTest,
                         ::testing::Values(QuestionCase{"Cancel", mrCancel, "", false},
                                           QuestionCase{"No", mrNo, "", true},
                                           QuestionCase{"YesButSaveCancelled", mrYes, "", false},
                                           QuestionCase{"YesAndSaved", mrYes, "p.mrn", true}),
                         RowName{});

TEST_F(DocumentTest, SaveOpenAndRecentProjects)
{
    Change();
    const QString first = SavedProject(QStringLiteral("premier.mrn"));
    EXPECT_EQ(document->FileName(), first);
    EXPECT_EQ(document->Title(QStringLiteral("App")), QStringLiteral("App - ") + first);
    EXPECT_TRUE(document->CheckSaveChanges());  // saved: no question
    const QString second = SavedProject(QStringLiteral("second.mrn"));
    // Newest first, and written to the settings at each save, not only when the program ends.
    EXPECT_EQ(document->RecentFiles(), (QStringList{second, first}));
    EXPECT_EQ(QSettings().value(QStringLiteral("MruManager/Files")).toStringList(), (QStringList{second, first}));

    view.openName = first;
    EXPECT_TRUE(document->OpenWithDialog());
    EXPECT_EQ(document->FileName(), first);
    // The folder added before the first save, read back from the file.
    EXPECT_EQ(document->Project().ProjectRoot()->ChildCount(), 1);
    view.openName.clear();
    EXPECT_FALSE(document->OpenWithDialog());
    EXPECT_EQ(document->FileName(), first);

    // A second document stands for the next start of the program and knows the list only through
    // the settings. The order is still second, first: opening the first project again did not move
    // it up.
    TDocument later(messages, plugins, pluginView, view);
    later.LoadRecentFiles();
    EXPECT_EQ(later.RecentFiles(), (QStringList{second, first}));
}

TEST_F(DocumentTest, ARefusedFileLeavesTheOpenProjectAsItWas)
{
    Change();
    const QString bad = TempPath(QStringLiteral("autre.mrn"));
    // Well-formed XML with an unknown type, so the refusal comes from the file type and not from
    // the parser.
    WriteTestFile(bad, "<?xml version=\"1.0\"?>\r\n<MarrowbyTools FileType=\"Unknown\"/>\r\n");
    EXPECT_THROW(document->Open(bad), EMarrowbyError);
    ASSERT_NE(document->Project().ProjectRoot(), nullptr);
    // The folder added before the attempt is still there, and the project, never saved, still has
    // no file name.
    EXPECT_EQ(document->Project().ProjectRoot()->ChildCount(), 1);
    EXPECT_TRUE(document->FileName().isEmpty());
}

TEST_F(DocumentTest, ARunsResultReplacesTheTree)
{
    const QString photo = TempPath(QStringLiteral("a.jpg"));
    WriteTestFile(photo, "jpeg");
    document->Project().AddPhotoNode(photo, document->Project().ProjectRoot(), TAttachMode::AddChildLast);
    EXPECT_FALSE(document->ImportGeneratedItems());  // no run yet: nothing to take up
    // The plug-in runs on the project's XML and keeps its result until ImportGeneratedItems takes
    // it up. For a.jpg the test plug-in gives back a.new.jpg; a single child shows the result took
    // the old photo's place.
    document->Plugin()->Generate(document->File().BuildProjectXml(true));
    EXPECT_TRUE(document->ImportGeneratedItems());
    ASSERT_EQ(document->Project().ProjectRoot()->ChildCount(), 1);
    EXPECT_EQ(document->Project().ProjectRoot()->Child(0)->Data.FileName, TempPath(QStringLiteral("a.new.jpg")));
}

// Opening a project and carrying files into a project of another type run to their end before
// any waiting event: no window is entered again halfway through (the wait cursor shows instead).
TEST_F(DocumentTest, OpenAndCarryLetNoWaitingEventIn)
{
    Change();
    const QString saved = SavedProject(QStringLiteral("p.mrn"));
    QObject receiver;
    bool delivered = false;
    // Leaves one queued call waiting for the receiver. It runs only when events are processed, so
    // a flag set too early shows that an event loop ran inside the step. A call left from the
    // round before is delivered first, or it could set the flag in its place.
    const auto post = [&] {
        QCoreApplication::sendPostedEvents(&receiver);
        delivered = false;
        QMetaObject::invokeMethod(&receiver, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    };
    post();
    document->Open(saved);
    EXPECT_FALSE(delivered) << "Open";

    FakePlugin other;  // another type: the files are offered
    Change();
    // Answers are used in order: mrNo goes to CheckSaveChanges, mrYes to the offer made by New.
    dialogs.Answers = {mrNo, mrYes};  // not saved; carried over
    ASSERT_TRUE(document->CheckSaveChanges());
    view.choice = &other;
    // Posted after the unsaved-changes question, so only New itself is measured.
    post();
    document->New();
    // One folder came from the opened file and one from the change after it; both are carried
    // over.
    ASSERT_EQ(document->Project().ProjectRoot()->ChildCount(), 2);
    EXPECT_FALSE(delivered) << "New with the previous files";
    // Shows that the call really was waiting; without this, a flag that stays false would prove
    // nothing.
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_TRUE(delivered);
}

// Every node with its path, folder flag and values, in tree order.
QStringList Nodes(const TProject& project)
{
    QStringList out;
    project.Tree().ForEach([&](TPhotoNode* n) {
        out << QStringLiteral("%1|%2|%3").arg(n->Data.FileName).arg(n->Data.IsFolder).arg(n->Data.Values);
        return true;
    });
    return out;
}

struct RefusedResultCase {
    const char* name;
    const char* items;           // what the plug-in gives back after its run
    const char* refusedDefaults;  // a path whose default values the plug-in refuses
    const char* photoDefaults;    // the plug-in's photo defaults when the result is taken up
};
void PrintTo(const RefusedResultCase& row, std::ostream* os) { *os << row.name; }

class RefusedResultTest : public DocumentTest, public ::testing::WithParamInterface<RefusedResultCase> {
protected:
    // A member and not a local of the test, so that it outlives the document, which TearDown
    // releases.
    FakePlugin fake;
};

// The old tree stays until the new one is built: a result that cannot be taken up leaves the
// project as it was, every node in its place.
TEST_P(RefusedResultTest, LeavesTheProjectAsItWas)
{
    const RefusedResultCase& c = GetParam();
    view.choice = &fake;
    document->New();
    TProject& project = document->Project();
    TPhotoNode* root = project.ProjectRoot();
    TPhotoNode* folder = project.AddFolderNode(QStringLiteral("Voyage"), root, TAttachMode::AddChildLast);
    project.AddPhotoNode(QStringLiteral("/old/a.jpg"), folder, TAttachMode::AddChildLast);
    const QStringList before = Nodes(project);

    // Set only now, because the old tree had to be built with the plug-in accepting its nodes.
    // From here on the refusals touch the result alone.
    fake.GeneratedItems = QString::fromUtf8(c.items);
    fake.RefusedDefaults = QString::fromUtf8(c.refusedDefaults);
    fake.DefaultPhotoValues = QString::fromUtf8(c.photoDefaults);
    EXPECT_THROW(document->ImportGeneratedItems(), EMarrowbyError);
    EXPECT_EQ(Nodes(project), before);
    // The same root object, not an equal copy: pointers to nodes held elsewhere stay good.
    EXPECT_EQ(project.ProjectRoot(), root);
}

// Each row fails at another stage. The first text breaks off before its elements are closed. In
// the second, a.jpg is accepted before b.jpg is refused, so part of the new tree may already be
// built. In the third, "Mon masque" has a space, which an XML name cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Results, RefusedResultTest,
    ::testing::Values(RefusedResultCase{"DoesNotRead", "<Items><Values Menu=\"-1\"><Items><Values File=\"/new/a.jpg\"/>", "",
                                        "Mask=Photo"},
                      RefusedResultCase{"PluginRefusesANode",
                                        "<Items><Values Menu=\"-1\"><Items><Values File=\"/new/a.jpg\"/>"
                                        "<Values File=\"/new/b.jpg\"/></Items></Values></Items>",
                                        "/new/b.jpg", "Mask=Photo"},
                      RefusedResultCase{"ValueNameAFileCannotCarry",
                                        "<Items><Values Menu=\"-1\"><Items><Values File=\"/new/a.jpg\"/>"
                                        "</Items></Values></Items>",
                                        "", "Mask=Photo\r\nMon masque=2"}),
    RowName{});

} // namespace
