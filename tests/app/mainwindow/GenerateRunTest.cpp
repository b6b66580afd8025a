// "Générer" end to end with the plug-in base's placeholder run (the test plug-in), which
// reports each line of the project text and pumps events between lines.

#include "app/pluginhost/windows/FrmGenerate.h"
#include "app/pluginhost/windows/FrmLogError.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Drives the generate command through its chain of dialogs: the review, the generation window and,
// when a photo is missing, the error log. Each test queues one handler per expected dialog with
// modal.Then, in the order they will come up, and only then triggers the action; the handlers act
// as the user and return the dialog's result. Message boxes are answered from dialogs.Answers and
// checked afterwards in dialogs.Asked. The fixture starts with three photos under the root, and
// the tests judge a run by its log rows and by the file names left in the tree.
class GenerateTest : public MainWindowTest {
protected:
    QStringList photos;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        StartWithNewProject(TestPluginFolder("rename"));
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            photos << Photo(QLatin1String(name));
            window->Project().AddPhotoNode(photos.last(), Root(), TAttachMode::AddChildLast);
        }
    }
    // Counts the line ends of the project text as it stands now, so the photos must be in the tree
    // before the call. The run logs one row per line, which makes this the expected number of log
    // rows.
    int ProjectLines() { return int(window->ProjectFile().BuildProjectXml(false).count(QStringLiteral("\r\n"))); }

    // The review dialog in generate mode, confirmed with "Execute".
    void ExpectReviewAndExecute()
    {
        // Only queued here and run later, when the command opens its first dialog. The cast relies
        // on that order: a handler queued earlier would shift this one onto another dialog.
        modal.Then([](QDialog& d) {
            auto& review = static_cast<TFrmNewProject&>(d);
            // isVisible() is true only while the parents are on screen as well, so the dialog has
            // to be shown before its buttons are checked.
            review.show();
            EXPECT_EQ(review.LstProjets->count(), 1);
            EXPECT_EQ(review.LstProjets->item(0)->text(), QStringLiteral("Rename and Organize"));
            EXPECT_TRUE(review.BtnGenerate->isVisible());
            EXPECT_FALSE(review.BtnNew->isVisible());
            EXPECT_FALSE(review.BtnCheck->isVisible());  // this plug-in offers no check
            EXPECT_EQ(review.windowTitle(), QStringLiteral("Générer le projet"));
            review.hide();
            return int(QDialog::Accepted);
        });
    }
    // Shows the generation window, lets Inspect look at it once its run is over, and closes
    // it with End ("Terminé") or the close box.
    void ExpectRun(std::function<void(TFrmGenerate&)> inspect, bool endButton)
    {
        // Both parameters are captured by value, because ExpectRun returns long before the handler
        // is called.
        modal.Then([inspect, endButton](QDialog& d) {
            auto& run = static_cast<TFrmGenerate&>(d);
            run.show();
            // Waiting processes events, which lets the run go on. It ends when the window has
            // closed itself or when the end button is offered and the run is over; after 30
            // seconds the expectation fails.
            EXPECT_TRUE(QTest::qWaitFor([&] { return run.isHidden() || (run.BtnEnd->isVisible() && !run.Running()); }, 30000));
            inspect(run);
            // A window that already closed itself is left alone, so its result is not overwritten.
            if (run.isVisible()) {
                if (endButton)
                    run.BtnEnd->click();
                else
                    run.reject();
            }
            return run.result();
        });
    }
};

struct CloseCase {
    const char* name;
    // True clicks the end button, false calls reject() as the close box does.
    bool endButton;
    // Whether the first photo carries its new name in the tree afterwards; it is true for both
    // ways of closing.
    bool imported;
};
void PrintTo(const CloseCase& row, std::ostream* os) { *os << row.name; }

// GenerateTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GenerateCloseTest : public GenerateTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(GenerateCloseTest, TheBaseRunFillsTheLogAndItsResultIsImportedHoweverTheWindowCloses)
{
    // Taken before the command is triggered, so it describes the project that goes into the run
    // and not the one that comes out of it.
    const int lines = ProjectLines();
    ExpectReviewAndExecute();
    ExpectRun(
        [lines](TFrmGenerate& run) {
            // ASSERT leaves only this lambda, which protects the item accesses below; ExpectRun
            // still closes the window afterwards.
            ASSERT_EQ(run.LstComments->topLevelItemCount(), lines);
            // Column 1 holds a zero-based line number, " ** " and the line itself. With 10 lines
            // the first row starts with "0 ** " and the last with "9 ** ".
            EXPECT_EQ(run.LstComments->topLevelItem(0)->text(1), QStringLiteral("0 ** <?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
            EXPECT_TRUE(run.LstComments->topLevelItem(lines - 1)->text(1).startsWith(QString::number(lines - 1) + QStringLiteral(" ** </MarrowbyTools>")));
            EXPECT_EQ(run.PrgStep->value(), 100);
            EXPECT_EQ(run.PrgMain->value(), 100);
            EXPECT_EQ(run.LblStep->text(), QStringLiteral("Avancement de l'étape 1 / 1"));
            EXPECT_TRUE(run.BtnEnd->isVisible());
            EXPECT_FALSE(run.BtnCancel->isVisible());
        },
        GetParam().endButton);
    Trigger(Act().ActGenerate);
    // The first New dialog comes from SetUp, the second is the same form opened as the review, and
    // the generation window follows.
    EXPECT_EQ(modal.Shown, (QStringList{"FrmNewProject", "FrmNewProject", "FrmGenerate"}));
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    ASSERT_EQ(Root()->ChildCount(), 3);
    EXPECT_EQ(Root()->Child(0)->Data.FileName.endsWith(QLatin1String("a.new.jpg")), GetParam().imported);
}

INSTANTIATE_TEST_SUITE_P(Closing, GenerateCloseTest,
                         ::testing::Values(CloseCase{"Termine", true, true}, CloseCase{"CloseBox", false, true}),
                         RowName{});

TEST_F(GenerateTest, AbandonDuringTheRunShowsOperationInterrompue)
{
    const int lines = ProjectLines();
    ExpectReviewAndExecute();
    int logged = 0;
    // Captures by reference are fine here, since the handler runs inside Trigger while the test's
    // locals still exist.
    modal.Then([&](QDialog& d) {
        auto& run = static_cast<TFrmGenerate&>(d);
        // The cancel click comes from inside the run, at the moment the third row is inserted. The
        // test for exactly 3 keeps later rows from clicking again, and the connection ends with
        // the window because run is its context object.
        QObject::connect(run.LstComments->model(), &QAbstractItemModel::rowsInserted, &run, [&run] {
            if (run.LstComments->topLevelItemCount() == 3)
                run.BtnCancel->click();
        });
        run.show();
        // Both conditions are needed: the window must be gone and the run must have returned
        // before the rows are counted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.isHidden() && !run.Running(); }, 30000));
        logged = run.LstComments->topLevelItemCount();
        return run.result();
    });
    // Answers the message box that reports the interruption; it has to be queued before the
    // trigger.
    dialogs.Answers = {mrOk};
    Trigger(Act().ActGenerate);
    ASSERT_EQ(dialogs.Asked.size(), 1);
    EXPECT_EQ(dialogs.Asked[0].Text, QStringLiteral("Opération interrompue"));
    EXPECT_EQ(dialogs.Asked[0].Type, TMsgDlgType::Information);
    EXPECT_EQ(logged, 3);
    // Shows that the run was really cut short and did not just happen to have three lines.
    EXPECT_LT(logged, lines);
    // The plug-in's result is taken up however the run ended: it names the files it moved.
    EXPECT_TRUE(Root()->Child(0)->Data.FileName.endsWith(QLatin1String(".new.jpg")));
}

struct MissingCase {
    const char* name;
    // A pointer to member lets the table name the button, which is then looked up on the log
    // window that actually opens.
    QPushButton* TFrmLogError::*button;
    // Whether the generation log receives any rows after the choice.
    bool runs;
    int photosAfter;  // a run's result holds the photos it ran on
};
void PrintTo(const MissingCase& row, std::ostream* os) { *os << row.name; }

class GenerateMissingTest : public GenerateTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(GenerateMissingTest, AMissingPhotoIsListedBeforeAnythingRuns)
{
    // The file goes after SetUp has put its node in the tree, so the project still names a photo
    // that is no longer on disk.
    QFile::remove(photos[1]);
    ExpectReviewAndExecute();
    QStringList logLines;
    modal.Then([&](QDialog& d) {  // the generation window, whose timer brings the error log up
        auto& run = static_cast<TFrmGenerate&>(d);
        // Queued before the generation window is shown, so it is ready when the error log opens
        // during the wait below.
        modal.Then([&](QDialog& l) {
            auto& log = static_cast<TFrmLogError&>(l);
            for (int i = 0; i < log.LstErrors->count(); ++i)
                logLines << log.LstErrors->item(i)->text();
            // The log window is not shown by this handler, so isVisible() would be false;
            // isVisibleTo asks whether the button would appear along with its window.
            EXPECT_TRUE(log.BtnContinue->isVisibleTo(&log));
            (log.*GetParam().button)->click();
            return log.result();
        });
        run.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.isHidden() || (run.BtnEnd->isVisible() && !run.Running()); }, 30000));
        const int logged = run.LstComments->topLevelItemCount();
        EXPECT_EQ(logged > 0, GetParam().runs);
        // The left side is true only if rows were logged and one of them names b.jpg. After
        // "Continue" the missing photo must be left out of the run; after "Abort" there are no
        // rows and the condition is false by itself.
        EXPECT_EQ(logged > 0 && !run.LstComments->findItems(QStringLiteral("b.jpg"), Qt::MatchContains, 1).isEmpty(), false);
        run.reject();
        return run.result();
    });
    Trigger(Act().ActGenerate);
    EXPECT_EQ(logLines, QStringList{QStringLiteral("fichiers %1 absents").arg(photos[1])});
    // Continuing imports a result without the missing photo, 3 - 1 = 2. Aborting imports nothing,
    // so all 3 nodes stay, the missing one included.
    EXPECT_EQ(Root()->ChildCount(), GetParam().photosAfter);
}

INSTANTIATE_TEST_SUITE_P(Choices, GenerateMissingTest,
                         ::testing::Values(MissingCase{"Continue", &TFrmLogError::BtnContinue, true, 2},
                                           MissingCase{"Abort", &TFrmLogError::BtnAbort, false, 3}),
                         RowName{});

TEST_F(GenerateTest, CancellingTheReviewStartsNothing)
{
    modal.Then([](QDialog&) { return int(QDialog::Rejected); });
    Trigger(Act().ActGenerate);
    // No FrmGenerate in the list: the rejected review ends the command before the generation
    // window is made.
    EXPECT_EQ(modal.Shown, (QStringList{"FrmNewProject", "FrmNewProject"}));
}

} // namespace

namespace {

// The project plug-in itself: a copy into the target folder of the settings fills the log and
// ends on "Terminé"; the project follows the copies only when the user says so.
TEST_F(MainWindowTest, TheProjectPluginsRunEndsOnTermine)
{
    const QString target = TempPath(QStringLiteral("cible"));
    // Stored before the window starts, so the setting is already there when the plug-in is loaded.
    // The copy is looked for in the same folder at the end.
    QSettings().setValue(QStringLiteral("Ren/CopyDirectory"), target);
    StartWithNewProject();
    const QString photo = TempPath(QStringLiteral("seule.jpg"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(photo, "JPEG"));  // a real picture: the automatic rotation reads it
    window->Project().AddPhotoNode(photo, Root(), TAttachMode::AddChildLast);
    modal.Then([](QDialog&) { return int(QDialog::Accepted); });  // "Execute"
    int logged = 0;
    modal.Then([&](QDialog& d) {
        auto& run = static_cast<TFrmGenerate&>(d);
        run.show();
        // A closed window does not end this wait, unlike in ExpectRun: the run has to reach its
        // end button by itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.BtnEnd->isVisible() && !run.Running(); }, 30000));
        logged = run.LstComments->topLevelItemCount();
        EXPECT_EQ(run.PrgMain->value(), 100);
        run.BtnEnd->click();
        return run.result();
    });
    dialogs.Answers = {mrNo};  // the copies are not followed
    Trigger(Act().ActGenerate);
    EXPECT_GE(logged, 1);
    // The copy must hold the same content as the source, so nothing was changed on the way.
    EXPECT_EQ(ReadTestFile(target + QStringLiteral("/seule.jpg")), ReadTestFile(photo));
    // On failure the questions are printed, which shows what was asked in place of the expected
    // one.
    ASSERT_EQ(dialogs.Asked.size(), 1) << dialogs.AskedTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.Asked[0].Text, QStringLiteral("Voulez-vous mettre à jour le projet avec les nouveaux fichiers copiés?"));
    EXPECT_EQ(dialogs.Asked[0].Buttons, mbYes | mbNo);
    ASSERT_NE(Root(), nullptr);
    ASSERT_EQ(Root()->ChildCount(), 1);
    // After the answer no, the node still names the source photo and not the copy in the target
    // folder.
    EXPECT_EQ(Root()->Child(0)->Data.FileName, photo);
}

// The real plug-in's run goes on off the window's thread: the window keeps handling its events
// while a few thousand photos are copied (the run waits at its middle photo until the window
// has handled a timer), and the longest the window's thread waited between two turns is
// reported.
TEST_F(MainWindowTest, TheWindowStaysLiveDuringARunOfTheRealPlugin)
{
    constexpr int Count = 3000;
    const QString target = TempPath(QStringLiteral("cible"));
    QSettings().setValue(QStringLiteral("Ren/CopyDirectory"), target);
    StartWithNewProject();
    for (int i = 0; i < Count; ++i) {
        const QString photo = TempPath(QStringLiteral("photos/p%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        WriteTestFile(photo, QByteArray::number(i));
        window->Project().AddPhotoNode(photo, Root(), TAttachMode::AddChildLast)->Data.Rotate = RotateNone;
    }
    const QString go = TempPath(QStringLiteral("go"));
    qputenv("MBT_RUN_HOLD", QStringLiteral("%1:%2").arg(Count / 2).arg(go).toLocal8Bit());
    modal.Then([](QDialog&) { return int(QDialog::Accepted); });  // "Execute"
    qint64 longestStall = 0;
    int lines = 0;
    modal.Then([&](QDialog& d) {
        auto& run = static_cast<TFrmGenerate&>(d);
        QElapsedTimer sinceLastTurn;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            if (run.Running())
                longestStall = std::max(longestStall, sinceLastTurn.elapsed());
            // The run holds at its middle photo: the window's thread is live to let it go on.
            if (QFileInfo::exists(go + QStringLiteral(".held")))
                WriteTestFile(go, "go");
            sinceLastTurn.restart();
        });
        sinceLastTurn.start();
        turns.start(0);
        run.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.BtnEnd->isVisible() && !run.Running(); }, 120000));
        turns.stop();
        lines = run.LstComments->topLevelItemCount();
        run.BtnEnd->click();
        return run.result();
    });
    dialogs.Answers = {mrNo};
    Trigger(Act().ActGenerate);
    qunsetenv("MBT_RUN_HOLD");
    EXPECT_TRUE(QFileInfo::exists(go)) << "the window's thread handled a timer while the run was held";
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), Count);
    EXPECT_GE(lines, Count);
    RecordProperty("longest_window_stall_ms", int(longestStall));
    std::printf("longest stall of the window's thread during a run of %d photos: %lld ms\n", Count,
                static_cast<long long>(longestStall));
}

} // namespace

namespace {

// A result that does not parse is refused with the error box before the tree is touched.
TEST_F(MainWindowTest, AGeneratedResultThatDoesNotParseLeavesTheTreeAsItWas)
{
    StartWithNewProject(TestPluginFolder("baditems"));
    const QString photo = Photo(QStringLiteral("a.jpg"));
    window->Project().AddPhotoNode(photo, Root(), TAttachMode::AddChildLast);
    modal.Then([](QDialog&) { return int(QDialog::Accepted); });  // "Execute"
    modal.Then([](QDialog& d) {
        auto& run = static_cast<TFrmGenerate&>(d);
        run.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.BtnEnd->isVisible() && !run.Running(); }, 30000));
        run.BtnEnd->click();
        return run.result();
    });
    // The answer for the error box that comes up once the generation window has closed and its
    // result is read.
    dialogs.Answers = {mrOk};
    Trigger(Act().ActGenerate);
    ASSERT_EQ(dialogs.Asked.size(), 1);
    EXPECT_EQ(dialogs.Asked[0].Type, TMsgDlgType::Error);
    ASSERT_NE(Root(), nullptr);
    ASSERT_EQ(Root()->ChildCount(), 1);
    EXPECT_EQ(Root()->Child(0)->Data.FileName, photo);
    // The view follows the tree again.
    Trigger(Act().ActAddDirectory);
    // Two rows are the old photo and the folder just added. The view's model is asked and not the
    // tree, so a model that no longer heard of changes would still report 1.
    EXPECT_EQ(Tree()->model()->rowCount(IndexOf(Root())), 2);
}

} // namespace

namespace {

// A plug-in with the run-control extension: the review dialog's "Vérifier" shows the plan's
// problems, and a run that stops after renaming some photos leaves the tree following them.
class ControlRunTest : public MainWindowTest {
protected:
    // In the same order as the root's children: photos[0] belongs to Child(0) and photos[1] to
    // Child(1).
    QStringList photos;
    void SetUp() override
    {
        MainWindowTest::SetUp();
        StartWithNewProject(TestPluginFolder("control"));
        for (const char* name : {"a.jpg", "b.jpg"}) {
            photos << Photo(QLatin1String(name));
            window->Project().AddPhotoNode(photos.last(), Root(), TAttachMode::AddChildLast);
        }
    }
    // Turns "x/a.jpg" into "x/a.new.jpg". replace() works in place, hence the copy, and it changes
    // each ".jpg" in the path, so the folder names must not contain one.
    static QString Renamed(const QString& photo) { return QString(photo).replace(QLatin1String(".jpg"), QLatin1String(".new.jpg")); }
};

TEST_F(ControlRunTest, CheckShowsThePlansProblemsBeforeTheRun)
{
    modal.Then([this](QDialog& d) {
        auto& review = static_cast<TFrmNewProject&>(d);
        review.show();
        EXPECT_TRUE(review.BtnCheck->isVisible());
        EXPECT_EQ(review.BtnCheck->text(), QStringLiteral("Vérifier"));
        dialogs.Answers = {mrOk, mrOk};
        review.BtnCheck->click();
        WriteTestFile(Renamed(photos[1]), "already there");
        review.BtnCheck->click();
        review.hide();
        return int(QDialog::Rejected);
    });
    Trigger(Act().ActGenerate);
    ASSERT_EQ(dialogs.Asked.size(), 2);
    EXPECT_EQ(dialogs.Asked[0].Text, QStringLiteral("Aucun problème : la génération peut commencer."));
    EXPECT_EQ(dialogs.Asked[0].Type, TMsgDlgType::Information);
    EXPECT_EQ(dialogs.Asked[1].Text, QStringLiteral("La génération rencontrera ces problèmes :\nNom déjà pris : target exists: ")
                                         + Renamed(photos[1]) + QStringLiteral(" (arrête la génération)"));
    EXPECT_EQ(dialogs.Asked[1].Type, TMsgDlgType::Warning);
    EXPECT_TRUE(QFileInfo::exists(photos[0]));  // a check touches nothing
}

TEST_F(ControlRunTest, AStoppedRunLeavesTheTreeFollowingTheRenamedPhotos)
{
    // The first photo's target is free and the second one's is taken, so the run renames one file
    // and then stops.
    WriteTestFile(Renamed(photos[1]), "already there");
    modal.Then([](QDialog&) { return int(QDialog::Accepted); });  // "Execute"
    modal.Then([](QDialog& d) {
        auto& run = static_cast<TFrmGenerate&>(d);
        run.show();
        // Two log rows and no activity mark the stopped run. The end button is not waited for,
        // since this run does not reach its normal end.
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.LstComments->topLevelItemCount() == 2 && !run.Running(); }, 10000));
        run.reject();  // the close box: the run stopped on the existing target
        return run.result();
    });
    Trigger(Act().ActGenerate);
    ASSERT_EQ(Root()->ChildCount(), 2);
    EXPECT_EQ(Root()->Child(0)->Data.FileName, Renamed(photos[0]));
    // The photo at which the run stopped keeps its old name, while the one before it follows its
    // file.
    EXPECT_EQ(Root()->Child(1)->Data.FileName, photos[1]);
    EXPECT_TRUE(QFileInfo::exists(Renamed(photos[0])));
}

} // namespace
