// "Générer" end to end with the plug-in base's placeholder run (the test plug-in), which
// reports each line of the project text and pumps events between lines.

#include "tests/support/TestSupport.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "app/pluginhost/FrmGenerate.h"
#include "app/pluginhost/FrmLogError.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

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
    int ProjectLines() { return int(window->ProjectFile().BuildProjectXml(false).count(QStringLiteral("\r\n"))); }

    // The review dialog in generate mode, confirmed with "Execute".
    void ExpectReviewAndExecute()
    {
        modal.Then([](QDialog& d) {
            auto& review = static_cast<TFrmNewProject&>(d);
            review.show();
            EXPECT_EQ(review.LstProjets->count(), 1);
            EXPECT_EQ(review.LstProjets->item(0)->text(), QStringLiteral("Rename and Organize"));
            EXPECT_TRUE(review.BtnGenerate->isVisible());
            EXPECT_FALSE(review.BtnNew->isVisible());
            EXPECT_EQ(review.windowTitle(), QStringLiteral("Générer le projet"));
            review.hide();
            return int(QDialog::Accepted);
        });
    }
    // Shows the generation window, lets Inspect look at it once its run is over, and closes
    // it with End ("Terminé") or the close box.
    void ExpectRun(std::function<void(TFrmGenerate&)> inspect, bool endButton)
    {
        modal.Then([inspect, endButton](QDialog& d) {
            auto& run = static_cast<TFrmGenerate&>(d);
            run.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return run.isHidden() || (run.BtnEnd->isVisible() && !run.Running()); }, 30000));
            inspect(run);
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
    bool endButton;
    bool imported;
};
void PrintTo(const CloseCase& row, std::ostream* os) { *os << row.name; }

class GenerateCloseTest : public GenerateTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(GenerateCloseTest, TheBaseRunFillsTheLogAndTermineImportsTheResult)
{
    const int lines = ProjectLines();
    ExpectReviewAndExecute();
    ExpectRun(
        [lines](TFrmGenerate& run) {
            ASSERT_EQ(run.LstComments->topLevelItemCount(), lines);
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
    EXPECT_EQ(modal.Shown, (QStringList{"FrmNewProject", "FrmNewProject", "FrmGenerate"}));
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    ASSERT_EQ(Root()->ChildCount(), 3);
    EXPECT_EQ(Root()->Child(0)->Data.FileName.endsWith(QLatin1String("a.new.jpg")), GetParam().imported);
}

INSTANTIATE_TEST_SUITE_P(Closing, GenerateCloseTest,
                         ::testing::Values(CloseCase{"Termine", true, true}, CloseCase{"CloseBox", false, false}),
                         RowName{});

TEST_F(GenerateTest, AbandonDuringTheRunShowsOperationInterrompue)
{
    const int lines = ProjectLines();
    ExpectReviewAndExecute();
    int logged = 0;
    modal.Then([&](QDialog& d) {
        auto& run = static_cast<TFrmGenerate&>(d);
        QObject::connect(run.LstComments->model(), &QAbstractItemModel::rowsInserted, &run, [&run] {
            if (run.LstComments->topLevelItemCount() == 3)
                run.BtnCancel->click();
        });
        run.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.isHidden() && !run.Running(); }, 30000));
        logged = run.LstComments->topLevelItemCount();
        return run.result();
    });
    dialogs.Answers = {mrOk};
    Trigger(Act().ActGenerate);
    ASSERT_EQ(dialogs.Asked.size(), 1);
    EXPECT_EQ(dialogs.Asked[0].Text, QStringLiteral("Opération interrompue"));
    EXPECT_EQ(dialogs.Asked[0].Type, TMsgDlgType::Information);
    EXPECT_EQ(logged, 3);
    EXPECT_LT(logged, lines);
    EXPECT_FALSE(Root()->Child(0)->Data.FileName.endsWith(QLatin1String(".new.jpg")));  // nothing imported
}

struct MissingCase {
    const char* name;
    QPushButton* TFrmLogError::*button;
    bool runs;
};
void PrintTo(const MissingCase& row, std::ostream* os) { *os << row.name; }

class GenerateMissingTest : public GenerateTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(GenerateMissingTest, AMissingPhotoIsListedBeforeAnythingRuns)
{
    QFile::remove(photos[1]);
    ExpectReviewAndExecute();
    QStringList logLines;
    modal.Then([&](QDialog& d) {  // the generation window, whose timer brings the error log up
        auto& run = static_cast<TFrmGenerate&>(d);
        modal.Then([&](QDialog& l) {
            auto& log = static_cast<TFrmLogError&>(l);
            for (int i = 0; i < log.LstErrors->count(); ++i)
                logLines << log.LstErrors->item(i)->text();
            EXPECT_TRUE(log.BtnContinue->isVisibleTo(&log));
            (log.*GetParam().button)->click();
            return log.result();
        });
        run.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.isHidden() || (run.BtnEnd->isVisible() && !run.Running()); }, 30000));
        const int logged = run.LstComments->topLevelItemCount();
        EXPECT_EQ(logged > 0, GetParam().runs);
        EXPECT_EQ(logged > 0 && !run.LstComments->findItems(QStringLiteral("b.jpg"), Qt::MatchContains, 1).isEmpty(), false);
        run.reject();
        return run.result();
    });
    Trigger(Act().ActGenerate);
    EXPECT_EQ(logLines, QStringList{QStringLiteral("fichiers %1 absents").arg(photos[1])});
    EXPECT_EQ(Root()->ChildCount(), 3);  // the tree keeps the missing photo
}

INSTANTIATE_TEST_SUITE_P(Choices, GenerateMissingTest,
                         ::testing::Values(MissingCase{"Continue", &TFrmLogError::BtnContinue, true},
                                           MissingCase{"Abort", &TFrmLogError::BtnAbort, false}),
                         RowName{});

TEST_F(GenerateTest, CancellingTheReviewStartsNothing)
{
    modal.Then([](QDialog&) { return int(QDialog::Rejected); });
    Trigger(Act().ActGenerate);
    EXPECT_EQ(modal.Shown, (QStringList{"FrmNewProject", "FrmNewProject"}));
}

} // namespace

namespace {

// The project plug-in itself (PlgMBTRen once it offers the interface): while it runs the
// base's placeholder run, the log shows every line of the project text and the run ends on
// "Terminé". Its items replace nothing when it gives none back.
TEST_F(MainWindowTest, TheProjectPluginsRunEndsOnTermine)
{
    StartWithNewProject();
    const QString photo = Photo(QStringLiteral("seule.jpg"));
    window->Project().AddPhotoNode(photo, Root(), TAttachMode::AddChildLast);
    modal.Then([](QDialog&) { return int(QDialog::Accepted); });  // "Execute"
    int logged = 0;
    modal.Then([&](QDialog& d) {
        auto& run = static_cast<TFrmGenerate&>(d);
        run.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.BtnEnd->isVisible() && !run.Running(); }, 30000));
        logged = run.LstComments->topLevelItemCount();
        if (logged > 0) {
            EXPECT_TRUE(run.LstComments->topLevelItem(0)->text(1).startsWith(QStringLiteral("0 ** <?xml")));
        }
        EXPECT_EQ(run.PrgMain->value(), 100);
        EXPECT_EQ(run.LblStep->text(), QStringLiteral("Avancement de l'étape 1 / 1"));
        run.BtnEnd->click();
        return run.result();
    });
    Trigger(Act().ActGenerate);
    EXPECT_GE(logged, 5);
    ASSERT_NE(Root(), nullptr);
    ASSERT_EQ(Root()->ChildCount(), 1);
    EXPECT_TRUE(dialogs.Asked.isEmpty());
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
    dialogs.Answers = {mrOk};
    Trigger(Act().ActGenerate);
    ASSERT_EQ(dialogs.Asked.size(), 1);
    EXPECT_EQ(dialogs.Asked[0].Type, TMsgDlgType::Error);
    ASSERT_NE(Root(), nullptr);
    ASSERT_EQ(Root()->ChildCount(), 1);
    EXPECT_EQ(Root()->Child(0)->Data.FileName, photo);
    // The view follows the tree again.
    Trigger(Act().ActAddDirectory);
    EXPECT_EQ(Tree()->model()->rowCount(IndexOf(Root())), 2);
}

} // namespace
