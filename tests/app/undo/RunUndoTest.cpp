// The menu command's undo: the question, the report in the program's words, and the open
// project following its photos back; over a journal written as a run writes it.
#include "app/document/Document.h"
#include "app/undo/RunUndo.h"
#include "platform/files/FileActions.h"
#include "platform/xml/Xml.h"
#include "pluginapi/GenerationControl.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/app/pluginhost/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QSettings>
#include <QWidget>

namespace {

// Stands in for the window's own view, so a document can run without a file dialog or a project
// type dialog. The file names come back empty and a missing files list is answered with mrOk. The
// one real answer is the project type, which the fixture fills in.
class NoView : public IDocumentView {
public:
    // Borrowed from the plug-in manager, which keeps the plug-in loaded until TearDown. It must be
    // set before TDocument::New, since until then the answer is null.
    ITesseraPlugIn* choice = nullptr;
    ITesseraPlugIn* ChooseProjectType() override { return choice; }
    QString OpenFileName() override { return {}; }
    QString SaveFileName(ITesseraPlugIn*) override { return {}; }
    int ShowMissingFiles(const QStringList&, TMissingFilesMode) override { return mrOk; }
};

// Holds a document over a loaded rename plug-in, scripted dialogs and a journal folder inside the
// temporary directory. The document is declared after the objects handed to its constructor, so it
// is destroyed before them; keep that order when adding members.
class RunUndoTest : public TempDirTest {
protected:
    QWidget host;
    TPluginManager plugins;
    TMainMessages messages;
    IPluginView pluginView;
    NoView view;
    TScriptedDialogs dialogs;
    std::unique_ptr<TDocument> document;
    // Folder of the journals that the tests write by hand through Move. The project test does not
    // use it: there the plug-in writes its own, found through Journal::Folder().
    QString journals;

    // Where the rename plug-in comes from: a test plug-in unless a test needs the real one's runs.
    virtual QString PluginFolder() const { return QStringLiteral(MBT_TEST_PLUGINS_DIR "/rename"); }

    // The settings are emptied and the data folder redirected before the plug-ins load, so neither
    // the user's settings nor the user's journals play a part. The plug-in is looked up by its
    // code "REN" and must be known before New. PluginFolder is virtual and called here rather than
    // in a constructor, so a derived fixture's override takes effect.
    void SetUp() override
    {
        QSettings().clear();
        journals = TempPath(QStringLiteral("journals"));
        qputenv("XDG_DATA_HOME", TempPath(QStringLiteral("data")).toUtf8());  // a real run's journals
        plugins.LoadPlugins(PluginFolder(), &host);
        for (ITesseraPlugIn* p : plugins.Plugins())
            if (p->GetPluginCode() == QLatin1String("REN"))
                view.choice = p;
        ASSERT_NE(view.choice, nullptr) << "no rename plug-in in " << PluginFolder().toStdString();
        document = std::make_unique<TDocument>(messages, plugins, pluginView, view);
        document->New();
    }
    void TearDown() override
    {
        // The document is a member and is still alive here, so its project has to let go of the
        // plug-in before UnloadAll takes the plug-in away.
        document->Project().AttachPlugin(nullptr);
        plugins.UnloadAll();
    }

    // Moves From to To as a run does: journaled first, and done once done.
    static TJournalHead Head(const QString& action)
    {
        TJournalHead head;
        head.Project = QStringLiteral("p.mrn");
        head.Action = action;
        return head;
    }
    // Writes two journal entries around one real move: the intent before the file is touched, and
    // Done after it. Record gives the first entry's line number through its second argument, and
    // Done refers to it in For. An empty text from Record, MakeFolder or MoveFile means success.
    void Move(TJournalWriter& journal, const QString& from, const QString& to)
    {
        journal.SetRoots({tempDir.path()}, {tempDir.path()});
        int line = 0;
        TJournalEntry entry;
        entry.Op = TJournalOp::Move;
        entry.Source = from;
        entry.Target = to;
        // Read before the move, because nothing is left at this path afterwards. The Done entry
        // takes its facts from the target instead.
        entry.Facts = FileFacts::Read(from);
        ASSERT_EQ(journal.Record(entry, &line), QString());
        // The first move into out/ finds no such folder yet.
        ASSERT_EQ(FileActions::MakeFolder(QFileInfo(to).absolutePath()), QString());
        ASSERT_EQ(FileActions::MoveFile(from, to, false), QString());
        TJournalEntry done;
        done.Op = TJournalOp::Done;
        done.For = line;
        done.Facts = FileFacts::Stat(to);
        ASSERT_EQ(journal.Record(done), QString());
    }
};

} // namespace

TEST_F(RunUndoTest, ProjectFollowsItsPhotosBackAndChangedFilesAreNamed)
{
    const QString a = TempPath(QStringLiteral("photos/a.jpg")), b = TempPath(QStringLiteral("photos/b.jpg"));
    const QString a2 = TempPath(QStringLiteral("out/a.jpg")), b2 = TempPath(QStringLiteral("out/b.jpg"));
    WriteTestFile(a, "A");
    WriteTestFile(b, "B");
    {
        // The block ends the writer's life before the undo opens the same journal.
        TJournalWriter journal(journals, Head(QStringLiteral("move")));
        Move(journal, a, a2);
        Move(journal, b, b2);
    }
    // b2 no longer matches the facts recorded when its move was done, so the undo has to leave it
    // and name it in the report.
    WriteTestFile(b2, "B changed");
    TProject& project = document->Project();
    // The nodes get the paths the photos have after the run, as a project would hold them then.
    // Only nodeA should change its path.
    TPhotoNode* nodeA = project.AddPhotoNode(a2, project.ProjectRoot(), TAttachMode::AddChildLast);
    TPhotoNode* nodeB = project.AddPhotoNode(b2, project.ProjectRoot(), TAttachMode::AddChildLast);

    // The answers are used in order: mrYes to the question, then mrOk to the report. That is why
    // exactly two texts are expected below.
    dialogs.Answers = {mrYes, mrOk};
    UndoLastRun(messages, *document, journals);

    EXPECT_EQ(ReadTestFile(a), "A");
    EXPECT_EQ(nodeA->Data.FileName, a) << "the project follows the photo back";
    EXPECT_EQ(nodeB->Data.FileName, b2) << "a photo left alone stays where it is";
    const QStringList asked = dialogs.AskedTexts();
    ASSERT_EQ(asked.size(), 2);
    // The run's date in the regional settings' numbers, its action in the language's words.
    static const QRegularExpression question(QStringLiteral("^Annuler la génération du [\\d/.: -]+ \\(projet p\\.mrn, déplacement\\) \\?$"));
    EXPECT_TRUE(question.match(asked[0]).hasMatch()) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].contains(FormatMessage(messages.UndoChanged, {b2}))) << asked[1].toStdString();
    EXPECT_TRUE(asked[1].contains(FormatMessage(messages.UndoMovedBack, {a2, a}))) << asked[1].toStdString();

    // Although b was left where it is, the run counts as undone and is not offered again. The undo
    // then shows a single message, so one answer is enough.
    dialogs.Answers = {mrOk};
    UndoLastRun(messages, *document, journals);
    EXPECT_EQ(dialogs.AskedTexts().last(), messages.UndoNoJournal);
}

TEST_F(RunUndoTest, AnsweringNoChangesNothing)
{
    const QString a = TempPath(QStringLiteral("a.jpg")), a2 = TempPath(QStringLiteral("n_a.jpg"));
    WriteTestFile(a, "A");
    {
        TJournalWriter journal(journals, Head(QStringLiteral("rename")));
        Move(journal, a, a2);
    }
    // One answer only: after a No there is no report to close.
    dialogs.Answers = {mrNo};
    UndoLastRun(messages, *document, journals);
    EXPECT_EQ(ReadTestFile(a2), "A");
    EXPECT_FALSE(Journal::Last(journals).isEmpty());

    // From here the undo is driven without the window. A failed Load fills the error text, and the
    // same object can load another journal afterwards.
    TRunUndo undo(messages, journals);
    QString error;
    EXPECT_FALSE(undo.Load(QStringLiteral("absent.jsonl"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Le journal absent.jsonl ne peut pas être lu"))) << error.toStdString();
    // Journal::Last gives a full path, while Load is handed the bare file name and looks in the
    // folder given to the constructor.
    ASSERT_TRUE(undo.Load(QFileInfo(Journal::Last(journals)).fileName(), &error)) << error.toStdString();
    // True asks for a dry run. Its line is the usual "moved back" message wrapped in the "would
    // do" one, so both message texts are involved.
    const TUndoReport dry = undo.Run(true);
    EXPECT_EQ(undo.Lines(dry), QStringList{FormatMessage(messages.UndoWouldDo, {FormatMessage(messages.UndoMovedBack, {a2, a})})});
    EXPECT_EQ(ReadTestFile(a2), "A") << "a dry run changes nothing";
}

// A journal changed since its run: the window's undo says which lines it refuses, touches
// nothing, and the run stays the one to take back.
TEST_F(RunUndoTest, DamagedJournalIsRefusedWithNothingTouched)
{
    const QString a = TempPath(QStringLiteral("a.jpg")), a2 = TempPath(QStringLiteral("n_a.jpg"));
    WriteTestFile(a, "A");
    QString path;
    {
        TJournalWriter journal(journals, Head(QStringLiteral("rename")));
        Move(journal, a, a2);
        path = journal.Path();
    }
    QByteArray text = ReadTestFile(path);
    // The new name is as long as the old one and the lines keep their shape, so the journal still
    // reads as plausible text. The undo has to notice that the entry is not the one the run wrote.
    text.replace("n_a.jpg", "n_b.jpg");
    WriteTestFile(path, text);

    // The question still comes first; the refusal takes the place of the report in the second
    // dialog.
    dialogs.Answers = {mrYes, mrOk};
    UndoLastRun(messages, *document, journals);

    EXPECT_EQ(ReadTestFile(a2), "A");
    EXPECT_FALSE(QFileInfo::exists(a));
    const QStringList asked = dialogs.AskedTexts();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].startsWith(FormatMessage(messages.UndoRefusedSummary, {path}))) << asked[1].toStdString();
    EXPECT_TRUE(asked[1].contains(FormatMessage(messages.UndoRefused, {QStringLiteral("2"), messages.UndoLineDamaged})))
        << asked[1].toStdString();
    EXPECT_EQ(Journal::Last(journals), path) << "a refused undo is no undo";
}

// Folder nodes follow their photos back: the photo's own folder always, the folders above it
// while both paths go through folders of the same name.
TEST(RunUndoFolders, FoldersAboveFollowWhileTheirNamesAgree)
{
    TUndoReport report;
    // The two paths are compared from the photo's folder upwards. 100CANON agrees on both sides,
    // so DCIM is paired too; DCIM agrees, so /photos is paired with /card; those names differ, so
    // the walk ends there. The photos' own names, b.jpg and a.jpg, play no part.
    TUndoStep kept;
    kept.From = QStringLiteral("/photos/DCIM/100CANON/b.jpg");
    kept.To = QStringLiteral("/card/DCIM/100CANON/a.jpg");
    // The photo's folder /sorted/2026/12 is paired with /inbox without a condition, but 12 and
    // inbox differ, so /sorted/2026 gets no partner.
    TUndoStep dated;
    dated.From = QStringLiteral("/sorted/2026/12/c.jpg");
    dated.To = QStringLiteral("/inbox/c.jpg");
    // A step with the outcome Changed moved nothing back, so neither d.jpg nor /other may appear
    // in the result. The two steps above keep the default outcome, which counts as moved.
    TUndoStep skipped = dated;
    skipped.From = QStringLiteral("/other/d.jpg");
    skipped.Outcome = TUndoOutcome::Changed;
    report.Steps = {kept, dated, skipped};

    const QHash<QString, QString> moved = TRunUndo::MovedBack(report);
    const QHash<QString, QString> expected{
        {kept.From, kept.To},
        {QStringLiteral("/photos/DCIM/100CANON"), QStringLiteral("/card/DCIM/100CANON")},
        {QStringLiteral("/photos/DCIM"), QStringLiteral("/card/DCIM")},
        {QStringLiteral("/photos"), QStringLiteral("/card")},
        {dated.From, dated.To},
        {QStringLiteral("/sorted/2026/12"), QStringLiteral("/inbox")}};
    EXPECT_EQ(moved, expected);
}

// A move of the window's project and its undo: the photos come back, and so does the project,
// exactly (folders, names, a photo's own value, a turn still to do), when it is the one the run
// left; a project changed since the run comes back only when the user says so, else it follows
// its photos as before.
struct GiveBackCase {
    const char* name;
    bool changedSince;    // the user edited the project after the run
    TModalResult answer;  // to "changed since the run: put it back?"
    // Expected result: true when the project equals its state before the run, false when it only
    // follows its photos.
    bool givenBack;
};
// GoogleTest finds this by argument type and prints the row's name in place of its raw bytes.
void PrintTo(const GiveBackCase& row, std::ostream* os) { *os << row.name; }

// The window's document over the real rename plug-in, whose runs journal.
class RunUndoProjectTest : public RunUndoTest, public ::testing::WithParamInterface<GiveBackCase> {
protected:
    QString PluginFolder() const override { return OutputDir(); }
};

// Opens a project, lets the plug-in move its photos, saves, perhaps edits the project, then undoes
// the run. Three states of the project's XML are compared: before the run, just before the undo,
// and after it.
TEST_P(RunUndoProjectTest, UndoGivesTheProjectBackAsTheRunFoundIt)
{
    const GiveBackCase& c = GetParam();
    const QString folder = TempPath(QStringLiteral("photos/2024-06-01")), target = TempPath(QStringLiteral("out"));
    const QString a = folder + QStringLiteral("/a.jpg"), b = folder + QStringLiteral("/b.jpg");
    ASSERT_TRUE(QDir().mkpath(folder));
    WritePhoto(a, MakeJpeg(QuadrantImage(32, 16)));
    WritePhoto(b, MakeJpeg(QuadrantImage(16, 16)));
    const QString project = TempPath(QStringLiteral("projet.mrn"));
    // Two nested folders hold two photos: a.jpg has a turn still to do (Rotate) and b.jpg a value
    // of its own (Legende). Both must survive the way there and back.
    WriteTestFile(project, QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                          "<MarrowbyTools FileType=\"MarrowbyTools-Rename\">\r\n  <Properties/>\r\n  <Items>\r\n"
                                          "    <Values File=\"\" Menu=\"-1\" Mask=\"Dossier\">\r\n      <Items>\r\n"
                                          "        <Values File=\"%1\" Menu=\"-1\" Mask=\"Dossier\">\r\n          <Items>\r\n"
                                          "            <Values File=\"%2\" Menu=\"0\" Rotate=\"1\" Mask=\"Photo\"/>\r\n"
                                          "            <Values File=\"%3\" Menu=\"0\" Mask=\"Photo\" Legende=\"plage\"/>\r\n"
                                          "          </Items>\r\n        </Values>\r\n"
                                          "      </Items>\r\n    </Values>\r\n  </Items>\r\n</MarrowbyTools>\r\n")
                                .arg(folder, a, b)
                                .toUtf8());
    document->Open(project);
    // Taken from the opened document, not from the text above, so that later comparisons set the
    // same writer's output against itself.
    const QString before = document->File().BuildProjectXml(false);
    ASSERT_TRUE(before.contains(QLatin1String("Legende=\"plage\""))) << before.toStdString();

    IGenerationControl* control = plugins.ControlOf(document->Plugin());
    ASSERT_NE(control, nullptr);
    control->SetRunOverrides({target, QStringLiteral("move"), QStringLiteral("stop"), QStringLiteral("yes"), {}, {}});
    // The plug-in works on an XML copy of the project. Its result reaches the document only
    // through ImportGeneratedItems, and the file only through Save, so the three calls must keep
    // this order.
    document->Plugin()->Generate(document->RunProjectXml());
    ASSERT_TRUE(document->ImportGeneratedItems());
    document->Save();
    ASSERT_FALSE(QFileInfo::exists(a)) << "the run moved the photos";
    // Without a difference here, finding the old project again after the undo would prove nothing.
    ASSERT_NE(document->File().BuildProjectXml(false), before);
    if (c.changedSince) {
        // Walks the tree to the first node that is not a folder, or to null at its end.
        TPhotoNode* photo = document->Project().Tree().FirstTopLevel();
        while (photo && photo->Data.IsFolder)
            photo = document->Project().Tree().Next(photo);
        ASSERT_NE(photo, nullptr);
        // Values holds one name=value pair per line, and this one shows up in the XML as
        // Legende="autre". The edit is not saved, so the file on disk is still what the run left.
        photo->Data.Values += QStringLiteral("\r\nLegende=autre");
    }
    const QString edited = document->File().BuildProjectXml(false);

    // Drops whatever was asked during the run, so the texts checked below belong to the undo
    // alone.
    dialogs.Asked.clear();
    dialogs.Answers = {mrYes};
    // The second question appears only for an edited project. The answers are then yes, the row's
    // answer, OK; otherwise just yes and OK.
    if (c.changedSince)
        dialogs.Answers.push_back(c.answer);
    dialogs.Answers.push_back(mrOk);
    UndoLastRun(messages, *document, Journal::Folder());
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(b));
    const QStringList asked = dialogs.AskedTexts();
    EXPECT_EQ(asked.contains(messages.UndoProjectChangedQuestion), c.changedSince) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(asked.last().contains(messages.UndoProjectRestored), c.givenBack) << asked.last().toStdString();
    EXPECT_EQ(document->FileName(), project);
    // The file on disk is the run's save in each case: it comes back as it was.
    EXPECT_EQ(ReadTestFile(project), Xml::DocumentBytes(before));
    const QString after = document->File().BuildProjectXml(false);
    if (c.givenBack) {
        EXPECT_EQ(after, before);
    } else {
        // The project is now neither the old one nor the edited one: its photos have their old
        // paths again, while the user's edit is kept.
        EXPECT_NE(after, before);
        EXPECT_TRUE(after.contains(QStringLiteral("File=\"%1\"").arg(a))) << "the photos followed back";
        EXPECT_TRUE(after.contains(QLatin1String("Legende=\"autre\""))) << "the user's edit stays";
        EXPECT_NE(after, edited);
    }
}

// In the first row mrNone is a filler: without an edit the question is not asked and the answer is
// not queued.
INSTANTIATE_TEST_SUITE_P(Projects, RunUndoProjectTest,
                         ::testing::Values(GiveBackCase{"AsTheRunLeftIt", false, mrNone, true},
                                           GiveBackCase{"ChangedAndPutBack", true, mrYes, true},
                                           GiveBackCase{"ChangedAndKept", true, mrNo, false}),
                         RowName{});
