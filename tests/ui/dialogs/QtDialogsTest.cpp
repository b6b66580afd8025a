// The real message boxes, shown offscreen: a long message comes up as a summary over a
// scrollable list that fits the screen, with its answer buttons on screen, and its text can be
// copied or saved; a short one stays Qt's message box.

#include "ui/dialogs/DetailsBox.h"
#include "ui/dialogs/QtDialogs.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QFileInfo>
#include <QTest>

namespace {

// The count includes the heading, so Lines(3) is the heading followed by photos 1 and 2.
QString Lines(int count)
{
    QStringList lines{QStringLiteral("La génération rencontrera ces problèmes :")};
    for (int i = 1; i < count; ++i)
        lines << QStringLiteral("/photos/%1.jpg : la cible existe déjà").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// Captions are compared with their ampersand, so "&Non" matches and "Non" does not. Callers get
// null when no button has that caption.
QPushButton* ButtonNamed(QDialog& box, const QString& caption)
{
    for (QPushButton* button : box.findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

// Saves answer with a file name chosen beforehand; every message is kept.
class TSaveAnswers : public IDialogs {
public:
    QString FileName;
    QStringList Asked;
    // Installs itself as the program's dialogs for its lifetime. The tests still call the real
    // boxes directly through their fixture, so only the questions raised from inside a box, such
    // as the file name to save under, are answered here. The destructor clears the installation
    // instead of restoring an earlier one, so only one should live at a time.
    TSaveAnswers() { SetDialogs(this); }
    ~TSaveAnswers() override { SetDialogs(nullptr); }
    TModalResult MessageDlg(const QString& text, TMsgDlgType, int) override
    {
        Asked << text;
        return mrOk;
    }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return FileName;
    }
    QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
};

class QtDialogsTest : public TempDirTest {
protected:
    TQtDialogs boxes;
    // Shows the box, lets Inspect look at it, then clicks the answer of that caption.
    void Answer(const QString& caption, std::function<void(QDialog&)> inspect = {})
    {
        // Both captures are copies because the hook outlives this call: it runs later, when a
        // dialog call shows its box, and stays set until another one replaces it.
        boxes.Show = [caption, inspect](QDialog& box) {
            box.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
            // The inspection runs before the click, while the box is still open and its geometry
            // is real. A fatal assertion inside it ends only the inspection, so the answer is
            // still clicked and the dialog call can return.
            if (inspect)
                inspect(box);
            QPushButton* answer = ButtonNamed(box, caption);
            ASSERT_NE(answer, nullptr) << caption.toStdString();
            answer->click();
        };
    }
};

struct AnswerCase {
    const char* name;
    int lines;
    int buttons;
    const char* clicked;
    TModalResult result;
    // Looked at only for texts that go into the list, since the short rows return before the
    // scroll bar is checked.
    bool scrolls;  // more lines than the screen holds
};
void PrintTo(const AnswerCase& row, std::ostream* os) { *os << row.name; }

class BoxAnswerTest : public QtDialogsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BoxAnswerTest, EveryBoxFitsTheScreenWithItsAnswersOnIt)
{
    const AnswerCase& row = GetParam();
    // The available geometry leaves out areas a desktop reserves, such as panels, so a box has to
    // fit the usable part of the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString text = Lines(row.lines);
    Answer(QString::fromUtf8(row.clicked), [&](QDialog& box) {
        // The frame geometry includes the window's title bar and borders, which must be on screen
        // as well.
        EXPECT_TRUE(screen.contains(box.frameGeometry())) << box.frameGeometry().height() << " > " << screen.height();
        // Button positions are relative to their parent, so they are mapped to global coordinates
        // before being compared with the screen.
        for (QPushButton* button : box.findChildren<QPushButton*>())
            EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << button->text().toStdString();
        auto* details = box.findChild<QPlainTextEdit*>(QStringLiteral("TxtDetails"));
        // The limit comes from the dialogs' own constant, so the expected kind of box follows a
        // change to it.
        if (row.lines <= MaxInlineLines) {  // short: Qt's box with the whole text
            ASSERT_NE(qobject_cast<QMessageBox*>(&box), nullptr);
            EXPECT_EQ(static_cast<QMessageBox&>(box).text(), text);
            return;
        }
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("LblSummary"))->text(), QStringLiteral("La génération rencontrera ces problèmes :"));
        // Dropping the first line leaves the list without its heading: 500 lines become a summary
        // and 499 entries.
        EXPECT_EQ(details->toPlainText(), text.section(QLatin1Char('\n'), 1));
        // A scroll bar's maximum is above zero only when some of the text lies outside the view,
        // so this tells a list held whole from one that scrolls.
        EXPECT_EQ(details->verticalScrollBar()->maximum() > 0, row.scrolls);
        // The default button must be the one that goes ahead even in rows that click another:
        // LongNo answers "&Non" while "&Oui" stays the default.
        const QPushButton* preferred = nullptr;
        for (QPushButton* button : box.findChildren<QPushButton*>())
            if (button->isDefault())
                preferred = button;
        ASSERT_NE(preferred, nullptr);
        EXPECT_TRUE(preferred->text() == QStringLiteral("&Oui") || preferred->text() == QStringLiteral("OK"));
    });
    // The hook clicks during this call, so the value returned shows that the clicked caption was
    // turned into the matching result.
    EXPECT_EQ(boxes.MessageDlg(text, TMsgDlgType::Warning, row.buttons), row.result);
}

// The lengths cover a plain message, a list far taller than the screen, and 20 lines that need the
// list's box but must show without scrolling.
INSTANTIATE_TEST_SUITE_P(
    Lengths, BoxAnswerTest,
    ::testing::Values(AnswerCase{"ShortOk", 3, mbOK, "OK", mrOk, false},
                      AnswerCase{"ShortNo", 3, mbYes | mbNo, "&Non", mrNo, false},
                      AnswerCase{"LongOk", 500, mbOK, "OK", mrOk, true},
                      AnswerCase{"LongNo", 500, mbYes | mbNo, "&Non", mrNo, true},
                      AnswerCase{"LongHeldWhole", 20, mbYes | mbNo | mbCancel, "&Oui", mrYes, false}),
    RowName{});

// A caller's list comes up in the list's box however short, so it can be copied too; a list
// without lines is a plain message.
TEST_F(QtDialogsTest, AListHasItsBoxWhateverItsLength)
{
    Answer(QStringLiteral("OK"), [](QDialog& box) {
        auto* details = box.findChild<QPlainTextEdit*>(QStringLiteral("TxtDetails"));
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("LblSummary"))->text(), QStringLiteral("Génération annulée"));
        EXPECT_EQ(details->toPlainText(), QStringLiteral("a.jpg supprimé"));
        // The copy button is what sets this box apart for a single entry, which would otherwise be
        // short enough for a plain message.
        ASSERT_NE(ButtonNamed(box, QStringLiteral("&Copier")), nullptr);
    });
    EXPECT_EQ(boxes.ListDlg(QStringLiteral("Génération annulée"), {QStringLiteral("a.jpg supprimé")},
                            TMsgDlgType::Information, mbOK),
              mrOk);

    // Replaces the hook of the first half, since an empty list is expected in Qt's own box, where
    // the list and summary widgets are not looked for.
    Answer(QStringLiteral("OK"), [](QDialog& box) {
        ASSERT_NE(qobject_cast<QMessageBox*>(&box), nullptr);
        EXPECT_EQ(static_cast<QMessageBox&>(box).text(), QStringLiteral("Aucune génération à annuler"));
    });
    EXPECT_EQ(boxes.ListDlg(QStringLiteral("Aucune génération à annuler"), {}, TMsgDlgType::Information, mbOK), mrOk);
}

// Return in the list answers with the first button that goes ahead, as in any box; Escape with
// Annuler, else Non, else the one button there is.
TEST_F(QtDialogsTest, TheKeysAnswerTheListsBox)
{
    const struct {
        Qt::Key key;
        int buttons;
        TModalResult result;
    } rows[] = {{Qt::Key_Return, mbYes | mbNo, mrYes},
                {Qt::Key_Escape, mbYes | mbNo | mbCancel, mrCancel},
                {Qt::Key_Escape, mbYes | mbNo, mrNo},
                {Qt::Key_Escape, mbOK, mrOk}};
    for (const auto& row : rows) {
        // The key is captured by value because the hook is stored in the fixture and is not tied
        // to the loop's row.
        boxes.Show = [key = row.key](QDialog& box) {
            box.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
            auto* details = box.findChild<QPlainTextEdit*>(QStringLiteral("TxtDetails"));
            details->setFocus();
            // The key goes to the text view and not to the box, because the view has the focus
            // when a user reads the list and could keep Return for itself.
            QTest::keyClick(details, key);
            EXPECT_TRUE(box.isHidden());
        };
        // Thirty lines must stay above the inline limit, as the hook uses the list without
        // checking that it was found.
        EXPECT_EQ(boxes.MessageDlg(Lines(30), TMsgDlgType::Confirmation, row.buttons), row.result)
            << row.key << " " << row.buttons;
    }
}

TEST_F(QtDialogsTest, OneVeryLongLineGoesWholeIntoTheList)
{
    // Makes 8000 characters without a line break, so the length of the text and not its number of
    // lines has to send it to the list.
    const QString text = QString(QStringLiteral("mot ")).repeated(2000);
    Answer(QStringLiteral("OK"), [&](QDialog& box) {
        auto* details = box.findChild<QPlainTextEdit*>(QStringLiteral("TxtDetails"));
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->toPlainText(), text);
        // With no line break there is no heading to split off, so the summary stays hidden and the
        // list holds the full text.
        EXPECT_FALSE(box.findChild<QLabel*>(QStringLiteral("LblSummary"))->isVisible());
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(box.frameGeometry()));
    });
    EXPECT_EQ(boxes.MessageDlg(text, TMsgDlgType::Error, mbOK), mrOk);
}

TEST_F(QtDialogsTest, TheListIsCopiedAndSavedWhole)
{
    const QString text = Lines(30);
    // Must be alive before the box is shown, because the save button asks the installed dialogs
    // for its file name.
    TSaveAnswers seam;
    seam.FileName = TempPath(QStringLiteral("problèmes.txt"));
    Answer(QStringLiteral("OK"), [](QDialog& box) {
        ButtonNamed(box, QStringLiteral("&Copier"))->click();
        ButtonNamed(box, QStringLiteral("&Enregistrer…"))->click();
        EXPECT_TRUE(box.isVisible()) << "copy and save keep the box open";
    });
    EXPECT_EQ(boxes.MessageDlg(text, TMsgDlgType::Warning, mbOK), mrOk);
    // The clipboard gets the heading as well as the list, exactly as the message was passed in.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    // The file is UTF-8 and ends with one line break that the message itself does not have.
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(seam.FileName)), text + QLatin1Char('\n'));
    // A successful save reports nothing.
    EXPECT_TRUE(seam.Asked.isEmpty());
}

TEST_F(QtDialogsTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheBox)
{
    TSaveAnswers seam;
    // The folder "absent" is never created, so opening the file for writing fails.
    seam.FileName = TempPath(QStringLiteral("absent/problèmes.txt"));
    Answer(QStringLiteral("OK"), [](QDialog& box) {
        ButtonNamed(box, QStringLiteral("&Enregistrer…"))->click();
        EXPECT_TRUE(box.isVisible());
    });
    boxes.MessageDlg(Lines(30), TMsgDlgType::Warning, mbOK);
    // Exactly one message, naming the full path, is expected from the failed save.
    EXPECT_EQ(seam.Asked, QStringList{QStringLiteral("Impossible d'enregistrer le fichier %1").arg(seam.FileName)});
    EXPECT_FALSE(QFileInfo::exists(seam.FileName));
}

} // namespace
