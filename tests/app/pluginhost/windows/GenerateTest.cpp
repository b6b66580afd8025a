/*
 * Checks the generation window from outside: what a progress report does to its bars, label and
 * buttons, and how a run starts, fails, is cancelled and ends. The progress tests hand reports
 * straight to a window that is not shown, while the run tests show it and pump events until its
 * run is over. RunPlugin plays the generator: its Run hook executes inside Generate, so a test can
 * report, throw or close the window in the middle of a run. The outcome is read from the recorded
 * message boxes, the buttons and the dialog result.
 */
#include "app/pluginhost/GenerateProgress.h"
#include "app/pluginhost/windows/FrmGenerate.h"
#include "tests/app/pluginhost/ScriptedDialogs.h"
#include "tests/app/project/FakePlugin.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

namespace {

// ---- progress rules ------------------------------------------------------------------------

struct ProgressCase {
    const char* name;
    int step, stepCount, percent;
    int stepBar, mainBar;  // expected positions after the report, from 0 and 0
    const char* label;     // expected step label
    bool finished;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing row is printed by its
// name and not as raw bytes.
void PrintTo(const ProgressCase& row, std::ostream* os) { *os << row.name; }

class ProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTest, ReportMovesTheBarsAndLabel)
{
    const ProgressCase& c = GetParam();
    TInformationGenerate info;
    info.Step = c.step;
    info.StepCount = c.stepCount;
    info.Percent = c.percent;
    const TMainMessages messages;
    FakePlugin plugin;
    TFrmGenerate window(messages, &plugin, [] { return QString(); });
    window.Information(info);
    EXPECT_EQ(window.PrgStep->value(), c.stepBar);
    EXPECT_EQ(window.PrgMain->value(), c.mainBar);
    EXPECT_EQ(window.LblStep->text(), QString::fromUtf8(c.label));
    // The rule object is built from the same report, so the rule and the window that shows it are
    // held to one expectation.
    EXPECT_EQ(ProgressUpdate(info).Finished, c.finished);
    // isVisibleTo tells whether the button would show if the window did; isVisible would be false
    // here whatever the report, because the window is not shown.
    EXPECT_EQ(window.BtnEnd->isVisibleTo(&window), c.finished);
    EXPECT_EQ(window.BtnCancel->isVisibleTo(&window), !c.finished);
}

// The main bar counts the finished steps plus the share of the current one: step 2 of 4 at 50 % is
// (1 + 0.5) / 4 = 37.5 %, cut to 37. With a step count of 0 there is nothing to divide by, so the
// main bar stays at 0 while the step bar still moves. A step of -1 leaves the numbers out of the
// label, and a percentage of -1 leaves both bars where they are.
INSTANTIATE_TEST_SUITE_P(
    Reports, ProgressTest,
    ::testing::Values(
        ProgressCase{"HalfOfStepTwoOfFour", 2, 4, 50, 50, 37, "Avancement de l'étape 2 / 4", false},
        ProgressCase{"LastStepDone", 4, 4, 100, 100, 100, "Avancement de l'étape 4 / 4", true},
        ProgressCase{"FirstStepStarting", 1, 3, 0, 0, 0, "Avancement de l'étape 1 / 3", false},
        ProgressCase{"OnlyStepRunning", 1, 1, 60, 60, 60, "Avancement de l'étape 1 / 1", false},
        ProgressCase{"NoStepCountKeepsTheMainBar", 1, 0, 40, 40, 0, "Avancement de l'étape 0 / 0", false},
        ProgressCase{"PercentOnly", -1, -1, 30, 30, 0, "Avancement de l'étape", false},
        ProgressCase{"NothingKnown", -1, -1, -1, 0, 0, "Avancement de l'étape", false}),
    RowName{});

TEST(GenerateWindow, TextLinesGoToTheLogWithTimeAndText)
{
    const TMainMessages messages;
    FakePlugin plugin;
    TFrmGenerate window(messages, &plugin, [] { return QString(); });
    TInformationGenerate info;
    info.Text = QStringLiteral("première ligne");
    window.Information(info);
    info.Text.clear();  // a report without text adds no line
    window.Information(info);
    ASSERT_EQ(window.LstComments->topLevelItemCount(), 1);
    EXPECT_EQ(window.LstComments->topLevelItem(0)->text(1), QStringLiteral("première ligne"));
    EXPECT_EQ(window.LstComments->topLevelItem(0)->text(0).size(), 8);  // hh:mm:ss
    // The time column shows the whole time beside the icon.
    const QFontMetrics metrics(window.LstComments->font());
    EXPECT_GE(window.LstComments->columnWidth(0),
              metrics.horizontalAdvance(QStringLiteral("00:00:00")) + window.style()->pixelMetric(QStyle::PM_SmallIconSize));
}

// The percentage over the navy fill of the main bar is drawn light, not black.
TEST(GenerateWindow, ThePercentageStaysReadableOverTheFill)
{
    const TMainMessages messages;
    FakePlugin plugin;
    TFrmGenerate window(messages, &plugin, [] { return QString(); });
    window.PrgMain->resize(240, 24);
    // At 100 the fill reaches under the text in the middle, so the sampled pixels are either fill
    // or figures.
    window.PrgMain->setValue(100);
    const QImage picture = window.PrgMain->grab().toImage();
    int light = 0;
    // Samples the middle third and skips four rows at the top and bottom to keep the frame out:
    // for a picture of 240 by 24 pixels that is columns 80 to 159 and rows 4 to 19. qGray runs
    // from 0 to 255, so above 200 is near white.
    for (int y = 4; y < picture.height() - 4; ++y)
        for (int x = picture.width() / 3; x < picture.width() * 2 / 3; ++x)
            light += qGray(picture.pixel(x, y)) > 200;
    EXPECT_GT(light, 5);
}

// ---- the run -------------------------------------------------------------------------------

class RunPlugin : public FakePlugin {
public:
    // Called from within Generate, so an exception thrown here travels out through Generate into
    // the window's run. Left empty, Generate just records its text.
    std::function<void(const QString&)> Run;
    // One entry per call to Generate, so its size is also the number of runs.
    QStringList Received;
    bool Cancelled = false;
    void Generate(const QString& xml) override
    {
        Received << xml;
        if (Run)
            Run(xml);
    }
    // Sets a flag and stops nothing by itself; a Run hook that is to obey must look at Cancelled
    // and throw.
    void CancelGeneration() override { Cancelled = true; }
};

// Shared set-up for tests that let a run happen. The window is declared last and so is destroyed
// first, while the messages, plug-in and dialogs it was set up with still exist.
class GenerateRunTest : public ::testing::Test {
protected:
    TMainMessages messages;
    RunPlugin plugin;
    TScriptedDialogs dialogs;
    std::function<QString()> build = [] { return QStringLiteral("<project/>"); };
    std::unique_ptr<TFrmGenerate> window;

    // Shows the window and waits for its run to end.
    void ShowAndRun()
    {
        // The wrapper looks up build when it is called, so the window uses whatever the test
        // assigned before ShowAndRun.
        window = std::make_unique<TFrmGenerate>(messages, &plugin, [this] { return build(); });
        window->show();
        // Running is also false before the run has begun, so the wait needs a sign that it did
        // begin: the plug-in got its text, or the window hid because building the text was
        // aborted. Gives up after 30 seconds.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return (!plugin.Received.isEmpty() || window->isHidden()) && !window->Running(); }, 30000));
    }
};

TEST_F(GenerateRunTest, RunsOnTheBuiltTextOnceAfterShowing)
{
    ShowAndRun();
    // Comparing the whole list checks the text and the number of runs at once.
    EXPECT_EQ(plugin.Received, QStringList{QStringLiteral("<project/>")});
    EXPECT_TRUE(window->isVisible());  // stays open until the user closes it
    EXPECT_TRUE(dialogs.Asked.isEmpty());
}

TEST_F(GenerateRunTest, ShowingTheWindowAgainDoesNotRunAgain)
{
    ShowAndRun();
    window->hide();  // as when minimised and restored
    window->show();
    EXPECT_FALSE(window->RunPending());
    // Delivers whatever the second show may have queued, so that a second run would be counted
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(plugin.Received.size(), 1);
}

// Return never cancels a run by accident; once the run is over it presses "Terminé".
TEST_F(GenerateRunTest, ReturnPressesTermineOnlyOnceTheRunIsOver)
{
    ShowAndRun();
    // Puts the focus on the cancel button itself, where Return would be most likely to press it.
    window->BtnCancel->setFocus();
    QTest::keyClick(window->BtnCancel, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(plugin.Cancelled);
    // Step 1 of 1 at 100 % is a finished report, which swaps the cancel button for "Terminé".
    TInformationGenerate last;
    last.Step = 1;
    last.StepCount = 1;
    last.Percent = 100;
    window->Information(last);
    // No widget has the focus when the window is not the active one, so the key then goes to the
    // window itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), int(QDialog::Accepted));
}

TEST_F(GenerateRunTest, AbortWhileBuildingClosesTheWindowWithoutRunning)
{
    // The return type must be spelled out: a lambda that just throws is deduced to return void,
    // which does not fit a function returning QString.
    build = []() -> QString { throw EAbort(); };
    ShowAndRun();
    EXPECT_TRUE(plugin.Received.isEmpty());
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->result(), int(mrAbort));
    EXPECT_TRUE(dialogs.Asked.isEmpty());
}

struct FailureCase {
    const char* name;
    bool silentAbort;
    QStringList asked;  // the one message: the error's box; a run that stopped itself shows it in the window
};
void PrintTo(const FailureCase& row, std::ostream* os) { *os << row.name; }

class GenerateFailureTest : public GenerateRunTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GenerateFailureTest, AStoppedRunIsToldOnceAndTheWindowShowsItsEnd)
{
    const FailureCase& c = GetParam();
    // Reports a started step before failing, so the label and buttons are in their running state
    // and the end of the run has something to replace.
    plugin.Run = [&c, this](const QString&) {
        TInformationGenerate first;
        first.Step = 1;
        first.StepCount = 16;
        first.Percent = 0;
        window->Information(first);
        if (c.silentAbort)
            throw EAbort();
        throw EMarrowbyError(QStringLiteral("disque plein"));
    };
    // One answer per expected box: none for the run that stopped itself, one for the error.
    dialogs.Answers.assign(c.asked.size(), mrOk);
    ShowAndRun();
    EXPECT_EQ(dialogs.AskedTexts(), c.asked);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->LblStep->text(), QStringLiteral("Opération interrompue"));
    EXPECT_FALSE(window->BtnCancel->isVisibleTo(window.get())) << "no \"Abandon\" once the run is over";
    EXPECT_FALSE(window->BtnEnd->isVisibleTo(window.get()));
    ASSERT_TRUE(window->BtnClose->isVisibleTo(window.get()));
    // Return now presses the close button, and the result stays mrAbort although the user closed
    // the window in the normal way.
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->result(), int(mrAbort));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, GenerateFailureTest,
    ::testing::Values(FailureCase{"StoppedItself", true, {}},
                      FailureCase{"Error", false, {QStringLiteral("disque plein")}}),
    RowName{});

// A run that reached its last step and then ended on an error does not show "Terminé".
TEST_F(GenerateRunTest, ARunEndingOnAnErrorDoesNotEndOnTermine)
{
    // The finished report alone would bring up "Terminé"; the exception that follows has to take
    // it back.
    plugin.Run = [this](const QString&) {
        TInformationGenerate last;
        last.Step = 1;
        last.StepCount = 1;
        last.Percent = 100;
        window->Information(last);
        throw EMarrowbyError(QStringLiteral("Aucun fichier n'a été traité"));
    };
    dialogs.Answers = {mrOk};
    ShowAndRun();
    ASSERT_EQ(dialogs.Asked.size(), 1);
    EXPECT_EQ(dialogs.Asked[0].Type, TMsgDlgType::Error);
    EXPECT_FALSE(window->BtnEnd->isVisibleTo(window.get()));
    EXPECT_FALSE(window->BtnCancel->isVisibleTo(window.get()));
    EXPECT_TRUE(window->BtnClose->isVisibleTo(window.get()));
}

struct CloseDuringRunCase {
    const char* name;
    // Runs inside Generate, while the window's run is still on the call stack.
    std::function<void(TFrmGenerate&)> close;  // delivered by the plug-in's own event pumping
    int result;
};
void PrintTo(const CloseDuringRunCase& row, std::ostream* os) { *os << row.name; }

class CloseDuringRunTest : public GenerateRunTest, public ::testing::WithParamInterface<CloseDuringRunCase> {};

// The window cannot go away while the plug-in is still working for it. The close request is
// therefore passed on as CancelGeneration, the plug-in answers by throwing EAbort, and the window
// hides after that with the result of the way it was closed.
TEST_P(CloseDuringRunTest, ClosingDuringTheRunCancelsThePluginAndClosesAfterItReturns)
{
    plugin.Run = [this](const QString&) {
        GetParam().close(*window);
        // Throws just when the cancel arrived; a window that did not pass it on would let the run
        // end normally and fail the checks below.
        if (plugin.Cancelled)
            throw EAbort();
    };
    dialogs.Answers = {mrOk};
    ShowAndRun();
    EXPECT_TRUE(plugin.Cancelled);
    // Unlike a run that stops itself, a cancelled one is told in a box, as the window is closing
    // and cannot show it.
    EXPECT_EQ(dialogs.AskedTexts(), QStringList{QStringLiteral("Opération interrompue")});
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->result(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseDuringRunTest,
    ::testing::Values(CloseDuringRunCase{"Abandon", [](TFrmGenerate& w) { w.BtnCancel->click(); }, int(mrAbort)},
                      CloseDuringRunCase{"CloseBox", [](TFrmGenerate& w) { w.close(); }, int(QDialog::Rejected)},
                      CloseDuringRunCase{"Escape", [](TFrmGenerate& w) { QTest::keyClick(&w, Qt::Key_Escape); },
                                         int(QDialog::Rejected)}),
    RowName{});

} // namespace
