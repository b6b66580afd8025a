/*
 * Drives the new-project dialog, the error log and the form panel as a user would, with clicks,
 * key presses and resizes, and checks what is visible and which result comes back. The dialog
 * tests use two fake plug-ins that count calls, and callbacks that stand in for the host. Forms
 * stay the property of the plug-ins throughout, so they have to be released from a dialog or panel
 * before it is destroyed. The error log tests run from a table that pairs each button with its
 * result.
 */
#include "app/pluginhost/windows/FrmLogError.h"
#include "app/pluginhost/windows/FrmNewProject.h"
#include "platform/dialogs/Dialogs.h"
#include "tests/app/project/FakePlugin.h"
#include "tests/support/TestSupport.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// ---- new-project dialog --------------------------------------------------------------------

class FormPlugin : public FakePlugin {
public:
    explicit FormPlugin(const char* name) : Name(QString::fromLatin1(name)) {}
    QString Name;
    QWidget Form;
    // Resets counts requests for the default project values, and FormRequests counts requests for
    // the form. Together they separate a plug-in that was reset from one that was embedded again.
    int Resets = 0, FormRequests = 0;
    QString GetPluginName() override { return Name; }
    QWidget* GetProjectForm() override
    {
        ++FormRequests;
        return &Form;
    }
    QString GetDefaultProjectValues() override
    {
        ++Resets;
        return {};
    }
};

class NewProjectTest : public ::testing::Test {
protected:
    FormPlugin first{"Premier"}, second{"Second"};
    QList<ITesseraPlugIn*> plugins{&first, &second};
    QList<ITesseraPlugIn*> languageLoads;
    bool openAnswer = false;
    int openCalls = 0;
    // Declared after the plug-ins, so it is destroyed before them. A form still parented to it
    // would be deleted as its child, although the form is a member of its plug-in.
    std::unique_ptr<TFrmNewProject> dialog;

    void SetUp() override
    {
        TFrmNewProject::THost host;
        // Reads the fixture's list at the time of the call, so a test can still change plugins
        // after the dialog is made and before it is shown.
        host.Plugins = [this] { return plugins; };
        host.LoadPluginLanguage = [this](ITesseraPlugIn* p) { languageLoads << p; };
        host.OpenProject = [this] {
            ++openCalls;
            return openAnswer;
        };
        dialog = std::make_unique<TFrmNewProject>(std::move(host));
    }
    void TearDown() override
    {
        dialog->ReleaseForms();  // the forms belong to the plug-ins
    }
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < dialog->LstProjets->count(); ++i)
            captions << dialog->LstProjets->item(i)->text();
        return captions;
    }
};

TEST_F(NewProjectTest, NewModeListsEveryPluginAndResetsTheFirstOne)
{
    dialog->SetGenerateMode(false, nullptr);
    dialog->show();
    EXPECT_EQ(Captions(), (QStringList{"Premier", "Second"}));
    EXPECT_EQ(dialog->SelectedPlugin(), &first);
    EXPECT_EQ(first.Resets, 1);
    EXPECT_EQ(dialog->PnlOption->CurrentForm(), &first.Form);
    // Each listed plug-in loads its language once, so that it is named in it; the chosen one
    // loads it again for its form.
    EXPECT_EQ(languageLoads, (QList<ITesseraPlugIn*>{&first, &second, &first}));
    EXPECT_TRUE(dialog->BtnNew->isVisible() && dialog->BtnNew->isEnabled());
    EXPECT_TRUE(dialog->BtnOpen->isVisible());
    EXPECT_FALSE(dialog->BtnGenerate->isVisible());

    // Moving the selection must swap the embedded form and hide the previous one.
    dialog->LstProjets->setCurrentRow(1);
    EXPECT_EQ(dialog->PnlOption->CurrentForm(), &second.Form);
    EXPECT_FALSE(first.Form.isVisible());
}

// The second show asks for the defaults again, so Resets reaches 2, while the form from the first
// show is still in place and FormRequests stays at 1.
TEST_F(NewProjectTest, ShowingAgainResetsTheSamePluginWithoutEmbeddingItAgain)
{
    dialog->show();
    dialog->hide();
    dialog->show();
    EXPECT_EQ(first.Resets, 2);
    EXPECT_EQ(first.FormRequests, 1);
    EXPECT_EQ(languageLoads, (QList<ITesseraPlugIn*>{&first, &second, &first})) << "nothing loaded again";
}

TEST_F(NewProjectTest, WithoutPluginsTheListIsEmptyAndNewStaysDisabled)
{
    // Has to come before show, which is when the dialog lists the plug-ins.
    plugins.clear();
    dialog->show();
    EXPECT_EQ(dialog->LstProjets->count(), 0);
    EXPECT_FALSE(dialog->BtnNew->isEnabled());
    EXPECT_EQ(dialog->SelectedPlugin(), nullptr);
}

TEST_F(NewProjectTest, GenerateModeShowsTheBoundPluginWithItsSettingsKept)
{
    dialog->SetGenerateMode(true, &second);
    dialog->show();
    EXPECT_EQ(Captions(), QStringList{"Second"});
    EXPECT_EQ(dialog->SelectedPlugin(), &second);
    // Generate mode works on an open project, so asking for the defaults here would lose its
    // settings.
    EXPECT_EQ(second.Resets, 0);
    EXPECT_TRUE(dialog->BtnGenerate->isVisible());
    EXPECT_FALSE(dialog->BtnNew->isVisible());
    EXPECT_FALSE(dialog->BtnOpen->isVisible());
}

// Return goes to the button of the mode (the two share one place), from the list as from the
// embedded settings form; the title says what the dialog is for.
TEST_F(NewProjectTest, ReturnPressesTheButtonOfTheModeAndTheTitleFollowsTheMode)
{
    // One dialog serves both passes, generate first. The second pass therefore also proves that
    // the title goes back to "Nouveau Projet", even though the same title text is passed again.
    for (const bool generate : {true, false}) {
        dialog->SetGenerateMode(generate, generate ? &second : nullptr, QStringLiteral("Générer le projet"));
        dialog->show();
        EXPECT_EQ(dialog->windowTitle(), generate ? QStringLiteral("Générer le projet") : QStringLiteral("Nouveau Projet"));
        // The key goes to the list, not to a button, so the press has to be passed on to the
        // button of the current mode.
        QTest::keyClick(dialog->LstProjets, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible()) << (generate ? "generate" : "new");
        EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    }
}

TEST_F(NewProjectTest, OpenButtonClosesOnlyWhenAFileWasPicked)
{
    dialog->show();
    openAnswer = false;  // the file dialog was cancelled
    dialog->BtnOpen->click();
    EXPECT_TRUE(dialog->isVisible());
    openAnswer = true;
    dialog->BtnOpen->click();
    EXPECT_FALSE(dialog->isVisible());
    // Opening a file closes the dialog as Rejected, so a caller does not take it for a new
    // project, which ends as Accepted.
    EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
    EXPECT_EQ(openCalls, 2);
}

// ---- error log -----------------------------------------------------------------------------

struct LogCase {
    const char* name;
    TLogErrorButtons buttons;
    // A pointer to member lets each row name its button before a window exists; the test applies
    // it to its own log.
    QPushButton* TFrmLogError::*clicked;
    int result;
};
// GoogleTest finds this overload by argument type and prints the row's name in failures instead of
// its raw bytes.
void PrintTo(const LogCase& row, std::ostream* os) { *os << row.name; }

class LogErrorTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(LogErrorTest, ShowsTheLinesAndThePairOfItsUse)
{
    const LogCase& c = GetParam();
    TFrmLogError log({QStringLiteral("fichiers /a.jpg absents"), QStringLiteral("fichiers /b.jpg absents")}, c.buttons);
    log.show();
    ASSERT_EQ(log.LstErrors->count(), 2);
    EXPECT_EQ(log.LstErrors->item(1)->text(), QStringLiteral("fichiers /b.jpg absents"));
    // One flag decides all four checks: the pair of the mode must be visible and the other pair
    // hidden.
    const bool correct = c.buttons == TLogErrorButtons::CorrectOrIgnore;
    EXPECT_EQ(log.BtnCorrect->isVisible(), correct);
    EXPECT_EQ(log.BtnIgnore->isVisible(), correct);
    EXPECT_EQ(log.BtnContinue->isVisible(), !correct);
    EXPECT_EQ(log.BtnAbort->isVisible(), !correct);
    (log.*c.clicked)->click();
    EXPECT_EQ(log.result(), c.result);
}

TEST(LogError, ReturnPressesTheFirstButtonOfThePair)
{
    for (const TLogErrorButtons buttons : {TLogErrorButtons::CorrectOrIgnore, TLogErrorButtons::ContinueOrAbort}) {
        TFrmLogError log({QStringLiteral("fichiers /a.jpg absents")}, buttons);
        log.show();
        QTest::keyClick(log.LstErrors, Qt::Key_Return);
        EXPECT_EQ(log.result(), int(mrIgnore));  // "Corriger" or "Continuer"
    }
}

// In each pair the first button gives mrIgnore and the second mrAbort, whatever its label. The
// button "Ignore" therefore ends with mrAbort, because it is the second of its pair.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LogErrorTest,
    ::testing::Values(LogCase{"Correct", TLogErrorButtons::CorrectOrIgnore, &TFrmLogError::BtnCorrect, mrIgnore},
                      LogCase{"Ignore", TLogErrorButtons::CorrectOrIgnore, &TFrmLogError::BtnIgnore, mrAbort},
                      LogCase{"Continue", TLogErrorButtons::ContinueOrAbort, &TFrmLogError::BtnContinue, mrIgnore},
                      LogCase{"Abort", TLogErrorButtons::ContinueOrAbort, &TFrmLogError::BtnAbort, mrAbort}),
    RowName{});

} // namespace

namespace {

TEST(FormPanel, AnEmbeddedFormFillsThePanelAndEveryResizeIsReported)
{
    TFormPanel panel(QStringLiteral("PnlOption"));
    QList<QSize> fits;
    // Set before the first resize, so that no size change can be missed.
    panel.OnFit = [&fits](int w, int h) { fits << QSize(w, h); };
    panel.resize(200, 100);
    panel.show();
    QWidget* form = new QWidget;  // a top-level form of the plug-in
    panel.EmbedForm(form);
    EXPECT_EQ(form->parentWidget(), &panel);
    // Embedding must turn the top-level form into a child widget; otherwise it would float as a
    // window of its own.
    EXPECT_FALSE(form->isWindow());
    EXPECT_EQ(form->geometry(), QRect(0, 0, 200, 100));
    panel.resize(300, 150);
    EXPECT_EQ(form->size(), QSize(300, 150));
    // Only the latest report is compared, so the number of reports made while showing and
    // embedding is left open.
    EXPECT_EQ(fits.last(), QSize(300, 150));
    panel.ReleaseForms();
    EXPECT_EQ(form->parentWidget(), nullptr);  // handed back, not deleted
    // With no parent left, nothing else would delete the form, so the test does it.
    delete form;
}

} // namespace
