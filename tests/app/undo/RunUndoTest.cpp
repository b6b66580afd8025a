// The menu command's undo: the question, the report in the program's words, and the open
// project following its photos back; over a journal written as a run writes it.
#include "app/document/Document.h"
#include "app/undo/RunUndo.h"
#include "platform/files/FileActions.h"
#include "tests/app/pluginhost/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <QSettings>
#include <QWidget>

namespace {

class NoView : public IDocumentView {
public:
    ITesseraPlugIn* choice = nullptr;
    ITesseraPlugIn* ChooseProjectType() override { return choice; }
    QString OpenFileName() override { return {}; }
    QString SaveFileName(ITesseraPlugIn*) override { return {}; }
    int ShowMissingFiles(const QStringList&, TMissingFilesMode) override { return mrOk; }
};

class RunUndoTest : public TempDirTest {
protected:
    QWidget host;
    TPluginManager plugins;
    TMainMessages messages;
    IPluginView pluginView;
    NoView view;
    TScriptedDialogs dialogs;
    std::unique_ptr<TDocument> document;
    QString journals;

    void SetUp() override
    {
        QSettings().clear();
        journals = TempPath(QStringLiteral("journals"));
        plugins.LoadPlugins(QStringLiteral(MBT_TEST_PLUGINS_DIR "/rename"), &host);
        ASSERT_EQ(plugins.Plugins().size(), 1);
        view.choice = plugins.Plugins().first();
        document = std::make_unique<TDocument>(messages, plugins, pluginView, view);
        document->New();
    }

    // Moves From to To as a run does: journaled first, and done once done.
    void Move(TJournalWriter& journal, const QString& from, const QString& to)
    {
        journal.SetRoots({tempDir.path()}, {tempDir.path()});
        int line = 0;
        ASSERT_EQ(journal.Record({TJournalOp::Move, from, to, FileFacts::Read(from), {}, {}}, &line), QString());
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
        TJournalWriter journal(journals, {QStringLiteral("p.mrn"), QStringLiteral("move")});
        Move(journal, a, a2);
        Move(journal, b, b2);
    }
    WriteTestFile(b2, "B changed");
    TProject& project = document->Project();
    TPhotoNode* nodeA = project.AddPhotoNode(a2, project.ProjectRoot(), TAttachMode::AddChildLast);
    TPhotoNode* nodeB = project.AddPhotoNode(b2, project.ProjectRoot(), TAttachMode::AddChildLast);

    dialogs.Answers = {mrYes, mrOk};
    UndoLastRun(messages, *document, journals);

    EXPECT_EQ(ReadTestFile(a), "A");
    EXPECT_EQ(nodeA->Data.FileName, a) << "the project follows the photo back";
    EXPECT_EQ(nodeB->Data.FileName, b2) << "a photo left alone stays where it is";
    const QStringList asked = dialogs.AskedTexts();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Annuler la génération du "))) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].contains(FormatMessage(messages.UndoChanged, {b2}))) << asked[1].toStdString();
    EXPECT_TRUE(asked[1].contains(FormatMessage(messages.UndoMovedBack, {a2, a}))) << asked[1].toStdString();

    dialogs.Answers = {mrOk};
    UndoLastRun(messages, *document, journals);
    EXPECT_EQ(dialogs.AskedTexts().last(), messages.UndoNoJournal);
}

TEST_F(RunUndoTest, AnsweringNoChangesNothing)
{
    const QString a = TempPath(QStringLiteral("a.jpg")), a2 = TempPath(QStringLiteral("n_a.jpg"));
    WriteTestFile(a, "A");
    {
        TJournalWriter journal(journals, {QStringLiteral("p.mrn"), QStringLiteral("rename")});
        Move(journal, a, a2);
    }
    dialogs.Answers = {mrNo};
    UndoLastRun(messages, *document, journals);
    EXPECT_EQ(ReadTestFile(a2), "A");
    EXPECT_FALSE(Journal::Last(journals).isEmpty());

    TRunUndo undo(messages, journals);
    QString error;
    EXPECT_FALSE(undo.Load(QStringLiteral("absent.jsonl"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Le journal absent.jsonl ne peut pas être lu"))) << error.toStdString();
    ASSERT_TRUE(undo.Load(QFileInfo(Journal::Last(journals)).fileName(), &error)) << error.toStdString();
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
        TJournalWriter journal(journals, {QStringLiteral("p.mrn"), QStringLiteral("rename")});
        Move(journal, a, a2);
        path = journal.Path();
    }
    QByteArray text = ReadTestFile(path);
    text.replace("n_a.jpg", "n_b.jpg");
    WriteTestFile(path, text);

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
    TUndoStep kept;
    kept.From = QStringLiteral("/photos/DCIM/100CANON/b.jpg");
    kept.To = QStringLiteral("/card/DCIM/100CANON/a.jpg");
    TUndoStep dated;
    dated.From = QStringLiteral("/sorted/2026/12/c.jpg");
    dated.To = QStringLiteral("/inbox/c.jpg");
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
