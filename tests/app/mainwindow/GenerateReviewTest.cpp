// The review before a run and the end of a stopped run, with the real plug-in: the review's
// Cancel leaves the project settings as they were, and a run that stops by itself says so once
// and shows its end.

#include "app/pluginhost/windows/FrmGenerate.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class GenerateReviewTest : public MainWindowTest {
protected:
    QString target;
    QStringList photos;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        target = TempPath(QStringLiteral("cible"));
        photos = StartCopyingInto(target, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    }
    template <class T>
    static T* Control(QDialog& review, const char* name)
    {
        T* control = review.findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
};

struct CancelCase {
    const char* name;
    std::function<void(QDialog&)> cancel;
};
void PrintTo(const CancelCase& row, std::ostream* os) { *os << row.name; }

class ReviewCancelTest : public GenerateReviewTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ReviewCancelTest, CancelLeavesTheSettingsAsTheyWere)
{
    ITesseraPlugIn* plugin = window->CurrentPlugin();
    const QString caption = window->Project().NodeCaption(Root());
    const QStringList values = plugin->GetProjectValues();
    ASSERT_TRUE(caption.contains(QLatin1String("cible"))) << caption.toStdString();
    modal.Then([&](QDialog& review) {
        review.show();
        Control<QLineEdit>(review, "EdtDirectory")->setText(TempPath(QStringLiteral("ailleurs")));
        Control<QRadioButton>(review, "BtrMove")->click();
        Control<QRadioButton>(review, "BtrReplace")->click();
        EXPECT_NE(window->Project().NodeCaption(Root()), caption) << "the review shows the edits at once";
        GetParam().cancel(review);
        EXPECT_TRUE(review.isHidden());
        return review.result();
    });
    Trigger(Act().ActGenerate);
    EXPECT_EQ(window->Project().NodeCaption(Root()), caption);
    EXPECT_EQ(plugin->GetProjectValues(), values);

    // Shown again, the review shows the settings as they were.
    modal.Then([&](QDialog& review) {
        review.show();
        EXPECT_EQ(Control<QLineEdit>(review, "EdtDirectory")->text(), target);
        EXPECT_TRUE(Control<QRadioButton>(review, "BtrCopy")->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(review, "BtrStop")->isChecked());
        review.hide();
        return int(QDialog::Rejected);
    });
    Trigger(Act().ActGenerate);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReviewCancelTest,
    ::testing::Values(CancelCase{"Annuler", [](QDialog& d) { static_cast<TFrmNewProject&>(d).BtnCancel->click(); }},
                      CancelCase{"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
                      CancelCase{"CloseBox", [](QDialog& d) { d.close(); }}),
    RowName{});

TEST_F(GenerateReviewTest, ExecuteKeepsTheEditedSettings)
{
    const QString elsewhere = TempPath(QStringLiteral("ailleurs"));
    modal.Then([&](QDialog& review) {
        review.show();
        Control<QLineEdit>(review, "EdtDirectory")->setText(elsewhere);
        static_cast<TFrmNewProject&>(review).BtnGenerate->click();
        return review.result();
    });
    ThenRunEndsOnTermine();
    dialogs.Answers = {mrNo};  // the copies are not followed
    Trigger(Act().ActGenerate);
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files).size(), photos.size());
    EXPECT_TRUE(window->Project().NodeCaption(Root()).contains(QLatin1String("ailleurs")));
}

// Every row of the plug-in's settings gets the room it needs: the review grows for a form with
// more rows than it had room for, rather than squeezing them over one another.
TEST_F(GenerateReviewTest, TheReviewMakesRoomForEveryRowOfTheSettings)
{
    modal.Then([&](QDialog& review) {
        review.show();
        QWidget* form = review.findChild<QWidget*>(QStringLiteral("FrmRenameNewProject"));
        EXPECT_NE(form, nullptr);
        for (QWidget* control : form ? form->findChildren<QWidget*>() : QList<QWidget*>())
            if (control->isVisible() && (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                                         qobject_cast<QComboBox*>(control)))
                EXPECT_GE(control->height(), control->minimumSizeHint().height()) << qPrintable(control->objectName());
        review.hide();
        return int(QDialog::Rejected);
    });
    Trigger(Act().ActGenerate);
}

// The first photo's target is taken and the policy stops: the run's own error box is the one
// message, the window shows the run's end with only a way to close it, and nothing was copied,
// so the project is not offered to follow copies.
TEST_F(GenerateReviewTest, ARunStoppedBeforeAnyCopyIsToldOnce)
{
    WriteTestFile(target + QStringLiteral("/a.jpg"), "autre");
    modal.Then([](QDialog&) { return int(QDialog::Accepted); });  // "Execute"
    QString step;
    modal.Then([&](QDialog& d) {
        auto& run = static_cast<TFrmGenerate&>(d);
        run.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.BtnClose->isVisible() && !run.Running(); }, 30000));
        EXPECT_FALSE(run.BtnCancel->isVisible());
        EXPECT_FALSE(run.BtnEnd->isVisible());
        step = run.LblStep->text();
        run.BtnClose->click();
        return run.result();
    });
    dialogs.Answers = {mrOk};
    Trigger(Act().ActGenerate);
    ASSERT_EQ(dialogs.Asked.size(), 1) << dialogs.AskedTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.Asked[0].Type, TMsgDlgType::Error);
    EXPECT_TRUE(dialogs.Asked[0].Text.contains(QLatin1String("a.jpg"))) << dialogs.Asked[0].Text.toStdString();
    EXPECT_EQ(step, QStringLiteral("Opération interrompue"));
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{QStringLiteral("a.jpg")});
    EXPECT_EQ(ReadTestFile(target + QStringLiteral("/a.jpg")), "autre");
    ASSERT_EQ(Root()->ChildCount(), 3);
    EXPECT_EQ(Root()->Child(0)->Data.FileName, photos[0]);
}

} // namespace
