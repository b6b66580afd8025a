// New, Open, Save and Quit with the unsaved-changes question.

#include "app/pluginhost/windows/FrmLogError.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace {

// The tests compare this text whole, line break included, so a change of wording in the program
// has to be made here too.
const QString SavePrompt = QStringLiteral("Le projet a été modifié \r\nVoulez-vous enregistrer le fichier?");

TEST_F(MainWindowTest, AnUnchangedNewProjectClosesWithoutAQuestion)
{
    StartWithNewProject();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.Asked.isEmpty());
}

// One answer to the unsaved-changes question and whether the window then closes. Yes has its own
// test below, because it also needs a save dialog.
struct CloseCase {
    const char* name;
    TModalResult answer;
    bool closes;
};
// GoogleTest finds PrintTo through the argument's namespace, so it must stay beside the struct. A
// failing case then shows its name instead of raw bytes.
void PrintTo(const CloseCase& row, std::ostream* os) { *os << row.name; }

class CloseQuestionTest : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestionTest, AChangedProjectAsksBeforeQuitting)
{
    StartWithNewProject();
    Trigger(Act().ActAddDirectory);
    // Queued before the action, because the question is asked and answered while Trigger runs.
    dialogs.Answers = {GetParam().answer};
    Trigger(Act().ActFileQuit);
    ASSERT_EQ(dialogs.Asked.size(), 1);
    EXPECT_EQ(dialogs.Asked[0].Text, SavePrompt);
    EXPECT_EQ(dialogs.Asked[0].Type, TMsgDlgType::Confirmation);
    EXPECT_EQ(dialogs.Asked[0].Buttons, mbYes | mbNo | mbCancel);
    // Cancel has closes = false, so the window must still be visible; No has closes = true, so it
    // must be hidden.
    EXPECT_EQ(window->isVisible(), !GetParam().closes);
    // The added folder is still in the tree after either answer: closing without saving does not
    // empty the project.
    EXPECT_EQ(Root()->ChildCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestionTest,
                         ::testing::Values(CloseCase{"Cancel", mrCancel, false}, CloseCase{"No", mrNo, true}),
                         RowName{});

// Yes goes on only when the project really was saved.
struct SaveFirstCase {
    const char* name;
    const char* target;  // "" = save dialog cancelled; relative names land in the test folder
    bool closes;
    // True when a failed write brings up an error box after the question, which makes two boxes in
    // all.
    bool errorShown;
};
void PrintTo(const SaveFirstCase& row, std::ostream* os) { *os << row.name; }

class SaveBeforeQuitTest : public MainWindowTest, public ::testing::WithParamInterface<SaveFirstCase> {};

TEST_P(SaveBeforeQuitTest, YesClosesOnlyAfterASuccessfulSave)
{
    const SaveFirstCase& c = GetParam();
    StartWithNewProject();
    Trigger(Act().ActAddDirectory);
    const QString target = QString::fromUtf8(c.target);
    dialogs.Answers = {mrYes};
    // The error box needs an answer of its own, queued after the Yes because answers are used in
    // the order the boxes appear.
    if (c.errorShown)
        dialogs.Answers.push_back(mrOk);
    // An empty target stays empty, which cancels the save dialog, and an absolute path is passed
    // unchanged. Only a plain name such as "projet.mrn" is moved into the test folder; prefixing
    // the empty one would turn the cancel into a real path.
    dialogs.FileNames = {target.isEmpty() || target.startsWith(QLatin1Char('/')) ? target : TempPath(target)};
    // close() returns false when the window refuses to close, so a cancelled or failed save shows
    // up directly in the result.
    EXPECT_EQ(window->close(), c.closes);
    EXPECT_EQ(dialogs.Asked.size(), c.errorShown ? 2 : 1);
    if (c.errorShown) {
        EXPECT_EQ(dialogs.Asked.last().Type, TMsgDlgType::Error);
    }
    // Whatever happened, the project is intact.
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->ChildCount(), 1);
    if (!c.closes) {  // still open and still changed: the next quit asks again
        dialogs.Answers = {mrNo};
        EXPECT_TRUE(window->close());
    }
}

// The second row names a folder that does not exist, so the write itself fails after a file was
// chosen. That differs from the first row, where no file is chosen and no error box is expected.
INSTANTIATE_TEST_SUITE_P(
    Saves, SaveBeforeQuitTest,
    ::testing::Values(SaveFirstCase{"SaveDialogCancelled", "", false, false},
                      SaveFirstCase{"WriteFailed", "/nonexistent-folder/projet.mrn", false, true},
                      SaveFirstCase{"Saved", "projet.mrn", true, false}),
    RowName{});

TEST_F(MainWindowTest, CancellingTheQuestionCancelsNewAndOpen)
{
    StartWithNewProject();
    Trigger(Act().ActAddDirectory);
    // One Cancel for New and one for Open. No file name is queued, since Open has to stop at the
    // question.
    dialogs.Answers = {mrCancel, mrCancel};
    Trigger(Act().ActFileNew);
    Trigger(Act().ActFileOpen);
    EXPECT_EQ(dialogs.AskedTexts(), (QStringList{SavePrompt, SavePrompt}));
    EXPECT_EQ(modal.Shown.size(), 1);  // the start-up New only
    EXPECT_EQ(Root()->ChildCount(), 1);
}

TEST_F(MainWindowTest, SaveWritesTheFileAndSetsTitleAndRecentProjects)
{
    StartWithNewProject();
    Trigger(Act().ActAddDirectory);
    const QString first = TempPath(QStringLiteral("premier.mrn"));
    dialogs.FileNames = {first};
    Trigger(Act().ActFileSave);  // never saved: Save runs Save as
    EXPECT_EQ(dialogs.FileFilters.last(), QStringLiteral("Marrowby Renamer (*.mrn)"));
    ASSERT_TRUE(QFileInfo(first).isFile());
    // Checks the root element and its FileType, the two things the refused files further down get
    // wrong one at a time.
    EXPECT_TRUE(ReadTestFile(first).contains("<MarrowbyTools FileType=\"MarrowbyTools-Rename\">"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MarrowbyTools - ") + first);

    // A new name goes to the front: after the first save the list is {first}, after this one
    // {second, first}. The repeated save that follows must leave that order alone.
    const QString second = SaveAs(QStringLiteral("second.mrn"));
    SaveAs(QStringLiteral("premier.mrn"));  // listed already: keeps its place
    EXPECT_EQ(window->ProjectFile().RecentFiles, (QStringList{second, first}));
    const QList<QAction*> recent = window->findChild<QMenu*>(QStringLiteral("MnuRecentDocument"))->actions();
    ASSERT_EQ(recent.size(), 2);
    // The menu numbers its entries from 0 in list order, and the ampersand makes the digit the
    // entry's keyboard mnemonic.
    EXPECT_EQ(recent[0]->text(), QStringLiteral("&0 ") + second);
    EXPECT_EQ(recent[1]->text(), QStringLiteral("&1 ") + first);
    // Read while the window is still open, so the list has to be stored at the time of saving and
    // not only on quitting.
    EXPECT_EQ(QSettings().value(QStringLiteral("MruManager/Files")).toStringList(), (QStringList{second, first}));

    // Saved: Save writes in place without a dialog, and quitting asks nothing.
    Trigger(Act().ActFileSave);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.Asked.isEmpty());
}

// A file that Open must refuse, with the beginning of the error expected for it. Only the start is
// compared, so the program may add details after it.
struct RefusedCase {
    const char* name;
    const char* content;
    const char* message;
};
void PrintTo(const RefusedCase& row, std::ostream* os) { *os << row.name; }

class RefusedOpenTest : public MainWindowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedOpenTest, ARefusedFileLeavesTheProjectAsItWas)
{
    StartWithNewProject();
    // Saving first gives the project a known name and title to compare with later. The folder
    // added next makes it changed again, so that Open has a reason to ask.
    const QString saved = SaveAs(QStringLiteral("courant.mrn"));
    Trigger(Act().ActAddDirectory);
    const QString file = TempPath(QStringLiteral("refuse.mrn"));
    WriteTestFile(file, GetParam().content);

    dialogs.Answers = {mrNo, mrOk};  // do not save the change; then the error box
    dialogs.FileNames = {file};
    Trigger(Act().ActFileOpen);
    ASSERT_EQ(dialogs.Asked.size(), 2);
    EXPECT_TRUE(dialogs.Asked[1].Text.startsWith(QString::fromUtf8(GetParam().message))) << dialogs.Asked[1].Text.toStdString();
    EXPECT_EQ(dialogs.Asked[1].Type, TMsgDlgType::Error);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MarrowbyTools - ") + saved);
    // The folder was never saved and the answer was No, yet it is still there: the current tree is
    // given up only once the new file is accepted.
    EXPECT_EQ(Root()->ChildCount(), 1);
    EXPECT_EQ(window->ProjectFile().CurrentFileName, saved);
    // The window stays usable (a new folder goes into the focused one: the root here).
    Focus(Root());
    Trigger(Act().ActAddDirectory);
    EXPECT_EQ(Root()->ChildCount(), 2);
}

// Each row breaks one thing. The first has a known FileType under a foreign root element, the
// second the right root element with an unknown FileType.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedOpenTest,
    ::testing::Values(
        RefusedCase{"ForeignXml", "<?xml version=\"1.0\"?>\r\n<Other FileType=\"MarrowbyTools-Rename\"/>\r\n",
                    "Type de fichier Invalide"},
        RefusedCase{"UnknownType", "<?xml version=\"1.0\"?>\r\n<MarrowbyTools FileType=\"Nope\"><Items/></MarrowbyTools>\r\n",
                    "Plugin Inconnu"}),
    RowName{});

struct MissingCase {
    const char* name;
    // A pointer to member lets the table name a button before any dialog exists; the handler
    // applies it to the log it is given.
    QPushButton* TFrmLogError::*button;
    int photosKept;
};
void PrintTo(const MissingCase& row, std::ostream* os) { *os << row.name; }

class MissingPhotoOpenTest : public MainWindowTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPhotoOpenTest, TheErrorLogListsTheMissingPhotoAndBothChoicesWork)
{
    StartWithNewProject();
    const QString present = Photo(QStringLiteral("present.jpg"));
    const QString missing = Photo(QStringLiteral("missing.jpg"));
    window->Project().AddPhotoNode(present, Root(), TAttachMode::AddChildLast);
    window->Project().AddPhotoNode(missing, Root(), TAttachMode::AddChildLast);
    const QString saved = SaveAs(QStringLiteral("photos.mrn"));
    // Removed after the save, so the project file still names a photo that is no longer on disk.
    QFile::remove(missing);

    QStringList logLines;
    // Runs later, inside the Trigger of Open below, and fills logLines by reference. The cast is
    // unchecked, so this handler must meet a TFrmLogError; the check on modal.Shown confirms the
    // name.
    modal.Then([&](QDialog& d) {
        auto& log = static_cast<TFrmLogError&>(d);
        for (int i = 0; i < log.LstErrors->count(); ++i)
            logLines << log.LstErrors->item(i)->text();
        // isVisibleTo tells whether the button would appear if the log were shown. Plain isVisible
        // would be false for every button of a dialog that is not on screen.
        EXPECT_FALSE(log.BtnContinue->isVisibleTo(&log));
        (log.*GetParam().button)->click();
        return log.result();
    });
    dialogs.FileNames = {saved};
    Trigger(Act().ActFileOpen);
    EXPECT_EQ(modal.Shown.last(), QStringLiteral("FrmLogError"));
    EXPECT_EQ(logLines, QStringList{QStringLiteral("fichiers %1 absents").arg(missing)});
    ASSERT_NE(Root(), nullptr);
    // Two photos were saved and one file removed: Correct drops the missing node and leaves 1,
    // Ignore keeps both.
    EXPECT_EQ(Root()->ChildCount(), GetParam().photosKept);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MarrowbyTools - ") + saved);
}

INSTANTIATE_TEST_SUITE_P(Choices, MissingPhotoOpenTest,
                         ::testing::Values(MissingCase{"Correct", &TFrmLogError::BtnCorrect, 1},
                                           MissingCase{"Ignore", &TFrmLogError::BtnIgnore, 2}),
                         RowName{});

TEST_F(MainWindowTest, OpenFromTheNewDialogSkipsTheQuestionAndEndsTheDialog)
{
    StartWithNewProject();
    const QString saved = SaveAs(QStringLiteral("ouvert.mrn"));
    Trigger(Act().ActAddDirectory);
    dialogs.Answers = {mrNo};  // New asks once
    dialogs.FileNames = {QString(), saved};  // first pick cancelled: the dialog stays
    // Neither Rejected (0) nor Accepted (1), so the check at the end also fails if the handler
    // never ran.
    int result = -1;
    modal.Then([&](QDialog& d) {
        auto& dialog = static_cast<TFrmNewProject&>(d);
        // Shown by hand, because the visibility checks after each click mean nothing on a dialog
        // that was hidden from the start.
        dialog.show();
        dialog.BtnOpen->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.BtnOpen->click();
        EXPECT_FALSE(dialog.isVisible());
        result = dialog.result();
        return result;
    });
    Trigger(Act().ActFileNew);
    // Rejected although a project was opened: the dialog has already loaded the file, and the
    // title below shows that New did not put a fresh project over it.
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_EQ(dialogs.AskedTexts(), QStringList{SavePrompt});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MarrowbyTools - ") + saved);
    // The file was saved before the folder was added, so an empty root proves that the tree came
    // from the file.
    EXPECT_EQ(Root()->ChildCount(), 0);
}

} // namespace
