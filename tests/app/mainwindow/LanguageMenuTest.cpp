// The language menu of the real main window: the files of its language folder, the stored
// choice, and dialogs made after a choice coming up in the chosen language.

#include "app/i18n/windows/LanguageManager.h"
#include "app/organise/windows/FrmSort.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Drives the language menu from two small language files that SetUp writes before the test starts
// the window. English comes up checked and stored, with its texts already in the menu title, an
// action and a message. Triggering the Deutsch entry must then move the check mark and the stored
// choice, and the sort dialog opened afterwards must carry the German title.
class LanguageMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        languageFolder = TempPath(QStringLiteral("Languages"));
        WriteTestFile(languageFolder + "/English.lng",
                      "<L><FrmPrincipal><ActSortDirectory Caption=\"Sort...\"/><MnuLanguage Caption=\"Languages\"/>"
                      "<Variables><Item Name=\"Photos\" Value=\"Pictures\"/></Variables></FrmPrincipal>"
                      "<FrmSort Caption=\"Sort\"/></L>");
        // Holds a caption for FrmSort alone, so the dialog's title is the one German text the test
        // can expect.
        WriteTestFile(languageFolder + "/Deutsch.lng", "<L><FrmSort Caption=\"Sortieren\"/></L>");
    }
    QMenu* LanguageMenu() const { return window->findChild<QMenu*>(QStringLiteral("MnuLanguage")); }
    QAction* Entry(const QString& name) const
    {
        for (QAction* a : LanguageMenu()->actions())
            if (a->text() == name)
                return a;
        return nullptr;
    }
};

TEST_F(LanguageMenuTest, ChosenLanguageReachesDialogsMadeAfterwards)
{
    StartWithNewProject();
    ASSERT_EQ(LanguageMenu()->actions().size(), 2);
    ASSERT_TRUE(Entry("English") && Entry("Deutsch"));
    EXPECT_TRUE(Entry("English")->isChecked());
    EXPECT_EQ(LanguageMenu()->title(), QStringLiteral("Languages"));
    EXPECT_EQ(Act().ActSortDirectory->text(), QStringLiteral("Sort..."));
    EXPECT_EQ(window->Messages().Photos, QStringLiteral("Pictures"));
    EXPECT_EQ(QSettings().value("language").toString(), QStringLiteral("English"));

    // Queued before the trigger, because choosing a language asks a message that takes its answer
    // from this list.
    dialogs.Answers = {mrOk};
    Entry("Deutsch")->trigger();
    EXPECT_EQ(dialogs.AskedTexts(), QStringList{window->Messages().LanguageChange});
    EXPECT_EQ(QSettings().value("language").toString(), QStringLiteral("Deutsch"));
    EXPECT_TRUE(Entry("Deutsch")->isChecked());
    EXPECT_FALSE(Entry("English")->isChecked());

    QString title;
    // The handler stands in for running the dialog: it copies the title while the dialog exists,
    // and Rejected ends it without sorting.
    modal.Then([&title](QDialog& d) {
        title = d.windowTitle();
        return QDialog::Rejected;
    });
    Focus(Root());
    Act().ActSortDirectory->trigger();
    EXPECT_EQ(title, QStringLiteral("Sortieren"));
}

} // namespace
