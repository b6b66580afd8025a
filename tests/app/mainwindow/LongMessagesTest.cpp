// Long messages through the real window, the real plug-in and the real boxes: the plan's
// problems of "Vérifier" and the result of an undo come up as a summary over a scrollable list,
// the box and its buttons on the screen.

#include "app/pluginhost/windows/FrmGenerate.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "tests/app/mainwindow/RealBoxes.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

// Brings up two long result boxes, each with one line or more per photo, and checks that they stay
// usable on the screen. SetUp starts a project that copies forty photos into a target folder. One
// test makes the plan's check report a problem for every photo; the other generates the copies and
// undoes them. Both hand the real box to ExpectListOnScreen before pressing its button.
constexpr int Count = 40;

class LongMessagesTest : public MainWindowTest {
protected:
    QString target;
    QStringList photos;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        target = TempPath(QStringLiteral("cible"));
        QStringList names;
        // Two digits padded with zero: i = 0 gives photos/p00.jpg and i = 39 gives photos/p39.jpg.
        for (int i = 0; i < Count; ++i)
            names << QStringLiteral("photos/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        photos = StartCopyingInto(target, names);
    }

    // The box shows Summary over a list of at least Lines lines, and fits the screen with its buttons.
    static void ExpectListOnScreen(QDialog& box, const QString& summary, int lines)
    {
        const QRect screen = box.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(box.frameGeometry())) << box.frameGeometry().height() << " > " << screen.height();
        // A button's position is relative to its parent, so it is mapped to global coordinates,
        // those of the screen rectangle.
        for (QPushButton* button : box.findChildren<QPushButton*>())
            EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << button->text().toStdString();
        const auto* label = box.findChild<QLabel*>(QStringLiteral("LblSummary"));
        const auto* details = box.findChild<QPlainTextEdit*>(QStringLiteral("TxtDetails"));
        // A failed ASSERT returns from this helper alone, which therefore has to return void.
        ASSERT_TRUE(label && details);
        EXPECT_TRUE(label->text().startsWith(summary)) << label->text().toStdString();
        // Blocks are paragraphs, so a long line wrapped in the view still counts once.
        EXPECT_GE(details->blockCount(), lines);
        EXPECT_TRUE(TRealBoxes::Button(box, QStringLiteral("&Copier")) && TRealBoxes::Button(box, QStringLiteral("&Enregistrer…")));
    }
};

TEST_F(LongMessagesTest, TheChecksProblemListFitsTheScreen)
{
    // A different file under each photo's name already sits in the target, which gives the check a
    // problem per photo.
    for (const QString& photo : photos)
        WriteTestFile(target + QLatin1Char('/') + QFileInfo(photo).fileName(), "autre");
    QStringList listed;
    modal.Then([&](QDialog& d) {
        auto& review = static_cast<TFrmNewProject&>(d);
        review.show();
        EXPECT_TRUE(review.BtnCheck->isVisible());
        TRealBoxes boxes(&dialogs);
        boxes.Then([&](QDialog& box) {
            ExpectListOnScreen(box, QStringLiteral("La génération rencontrera ces problèmes"), Count);
            // Read before OK is pressed, while the box is still open; the checks on the list run
            // after the command returns.
            listed = box.findChild<QPlainTextEdit*>(QStringLiteral("TxtDetails"))->toPlainText().split(QLatin1Char('\n'));
            TRealBoxes::Press(box, QStringLiteral("OK"));
        });
        review.BtnCheck->click();
        review.hide();
        return int(QDialog::Rejected);
    });
    Trigger(Act().ActGenerate);
    ASSERT_GE(listed.size(), Count);
    // The size alone would also pass with one photo listed forty times, so each name is looked
    // for.
    for (const QString& photo : photos)
        EXPECT_FALSE(listed.filter(QFileInfo(photo).fileName()).isEmpty()) << photo.toStdString();
}

TEST_F(LongMessagesTest, TheUndoResultFitsTheScreen)
{
    modal.Then([](QDialog&) { return int(QDialog::Accepted); });  // "Execute"
    ThenRunEndsOnTermine();
    dialogs.Answers = {mrNo};  // the copies are not followed
    Trigger(Act().ActGenerate);
    // Proves the forty copies exist; without it the empty folder at the end would say nothing
    // about the undo.
    ASSERT_EQ(QDir(target).entryList(QDir::Files).size(), Count);

    // Set up after the run, whose question is still answered from dialogs.Answers; the two
    // handlers then follow the order of the boxes, question first.
    TRealBoxes boxes(&dialogs);
    boxes.Then([](QDialog& question) { TRealBoxes::Press(question, QStringLiteral("&Oui")); });
    boxes.Then([](QDialog& result) {
        ExpectListOnScreen(result, QStringLiteral("Génération annulée"), Count);
        TRealBoxes::Press(result, QStringLiteral("OK"));
    });
    Trigger(Act().ActUndoGenerate);
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).isEmpty());
}

} // namespace
