/*
 * Checks the project form of the rename plug-in: its starting state, which choices enable which
 * fields, and how the choices travel through the stored settings, the project's value lines and
 * the masks on disk. The form is made on the first call to Form and writes its settings when the
 * plug-in is destroyed. A test that prepares settings or reads them back therefore ends the
 * plug-in first and fetches the form anew afterwards. The recording host counts the messages by
 * which the form announces changed limits and captions.
 */
#include "plugins/rename/FrmRenameNewProject.h"
#include "plugins/rename/formula/FormulaErrors.h"
#include "plugins/rename/PluginRenameOrganize.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "tests/pluginbase/PluginTestSupport.h"
#include "tests/plugins/rename/RenameTestPlugin.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QStorageInfo>
#include <QToolButton>

namespace {

// Fixture with two masks and a plug-in whose form is not built yet. The plug-in is declared after
// the host and so destroyed before it, which matters because the form does work of its own at that
// moment.
class FrmRenameNewProjectTest : public TempDirTest {
protected:
    TRecordingHost host;
    std::unique_ptr<TTestRenamePlugin> plugin;

    void SetUp() override
    {
        // The settings outlive a test: the form of the test before wrote its state there on its
        // way out. They are cleared before a form can read them.
        QSettings().remove(QStringLiteral("Ren"));
        AddMask(QStringLiteral("Date"));
        AddMask(QStringLiteral("Compteur"));
        plugin = NewPlugin();
    }
    // Returns the plug-in without touching the member. As "plugin = NewPlugin()" builds the new
    // one before the old one ends, reset the member first wherever the old form's settings matter.
    std::unique_ptr<TTestRenamePlugin> NewPlugin()
    {
        auto p = std::make_unique<TTestRenamePlugin>(tempDir.path());
        p->Initialize(nullptr, &host, QStringLiteral("CustomPlugin"));
        return p;
    }
    // Only the name matters to these tests, so each mask has the same short formula. A form
    // already built sees the new file at its next show.
    void AddMask(const QString& name)
    {
        TMaskTemplate mask;
        mask.Name = name;
        mask.Formula = QStringLiteral("F");
        MaskTemplates::WriteMask(MaskTemplates::TemplatesFolder(tempDir.path()), mask);
    }
    // The entries as shown, in order, fixed entry included.
    QStringList ComboItems(QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
};

} // namespace

TEST_F(FrmRenameNewProjectTest, StartsFromItsResourceStateWithoutSettings)
{
    TFrmRenameNewProject* form = plugin->Form();
    EXPECT_TRUE(form->BtrCopy->isChecked());
    EXPECT_TRUE(form->BtrStop->isChecked());
    EXPECT_EQ(form->EdtDirectory->text(), "");
    EXPECT_EQ(form->CmbFormula->currentText(), "(Aucun)");
    EXPECT_FALSE(form->CmbFormula->isEnabled());
    // "(Aucun)" and the two masks of SetUp.
    EXPECT_EQ(form->CmbFormula->count(), 3) << "no \"(Défaut)\" in the project form";
    EXPECT_EQ(form->CmbFormula->itemText(0), "(Aucun)");
    EXPECT_EQ(host.Messages.size(), 0) << "building the form sends nothing";
}

TEST_F(FrmRenameNewProjectTest, ChoicesSurviveInTheSettings)
{
    TFrmRenameNewProject* form = plugin->Form();
    form->BtrMove->setChecked(true);
    form->BtrIgnoreAndContinue->setChecked(true);
    form->EdtDirectory->setText(QStringLiteral("/photos/out"));
    form->CmbFormula->setCurrentText(QStringLiteral("Compteur"));
    plugin.reset();  // the form goes with the plug-in and writes its settings

    // The buttons are stored as words of their own: BtrIgnoreAndContinue becomes "Ignore", not its
    // object name. The mask is stored by name, not by its place in the list, which may change.
    QSettings settings;
    settings.beginGroup(QStringLiteral("Ren"));
    EXPECT_EQ(settings.value("Action").toString(), "Move");
    EXPECT_EQ(settings.value("ConflictFile").toString(), "Ignore");
    EXPECT_EQ(settings.value("CopyDirectory").toString(), "/photos/out");
    EXPECT_EQ(settings.value("ConflictFormula").toString(), "Compteur");
    settings.endGroup();

    plugin = NewPlugin();
    // The earlier pointer died with the first plug-in, so the form is fetched again.
    form = plugin->Form();
    EXPECT_TRUE(form->BtrMove->isChecked());
    EXPECT_TRUE(form->BtrIgnoreAndContinue->isChecked());
    EXPECT_EQ(form->EdtDirectory->text(), "/photos/out");
    EXPECT_EQ(form->CmbFormula->currentText(), "Compteur");
}

TEST_F(FrmRenameNewProjectTest, UnknownSettingTextsFallBackToCopyAndStop)
{
    // The words must match exactly. "IgnoreAndContinue" is not the stored word "Ignore" and falls
    // back to Stop; "move" in lower case falls back to Copy. A mask that is not in the list, like
    // "Gone", selects nothing rather than "(Aucun)". The last row shows two words that are
    // accepted as they are.
    const struct {
        const char* action;
        const char* conflict;
        const char* formula;
        const char* checkedAction;
        const char* checkedConflict;
        int formulaIndex;
    } rows[] = {
        {"Copy", "IgnoreAndContinue", "Gone", "BtrCopy", "BtrStop", -1},
        {"move", "Replace", "Date", "BtrCopy", "BtrReplace", 2},  // after "(Aucun)" and "Compteur"
        {"Rename", "ApplyNewFormula", "", "BtrRename", "BtrApplyNewFormula", -1},
    };
    for (const auto& r : rows) {
        plugin.reset();  // so that no form writes its own state over the test's settings
        {
            QSettings settings;
            settings.beginGroup(QStringLiteral("Ren"));
            settings.setValue("Action", r.action);
            settings.setValue("ConflictFile", r.conflict);
            settings.setValue("ConflictFormula", r.formula);
        }
        plugin = NewPlugin();
        TFrmRenameNewProject* form = plugin->Form();
        // The last two names of a row are object names, so a button renamed in the form has to be
        // renamed in the table too.
        EXPECT_TRUE(form->findChild<QRadioButton*>(r.checkedAction)->isChecked()) << r.action;
        EXPECT_TRUE(form->findChild<QRadioButton*>(r.checkedConflict)->isChecked()) << r.conflict;
        EXPECT_EQ(form->CmbFormula->currentIndex(), r.formulaIndex) << r.formula;
    }
}

TEST_F(FrmRenameNewProjectTest, EnablingRules)
{
    TFrmRenameNewProject* form = plugin->Form();
    // Chosen before the action changes, to show that a disabled button can still be the checked
    // one.
    form->BtrReplace->setChecked(true);
    // click plays the user, where setChecked would only change the state.
    form->BtrRename->click();
    EXPECT_FALSE(form->EdtDirectory->isEnabled());
    EXPECT_FALSE(form->BtrReplace->isEnabled());
    EXPECT_TRUE(form->BtrReplace->isChecked()) << "a checked Replace stays checked";
    EXPECT_FALSE(form->ChkVerify->isEnabled()) << "a rename copies nothing";
    EXPECT_FALSE(form->ChkSkipIdentical->isEnabled());
    form->BtrMove->click();
    EXPECT_TRUE(form->EdtDirectory->isEnabled());
    EXPECT_TRUE(form->BtrReplace->isEnabled());
    EXPECT_TRUE(form->ChkVerify->isEnabled());
    EXPECT_TRUE(form->ChkSkipIdentical->isEnabled());
    EXPECT_FALSE(form->EdtSecondDirectory->isEnabled()) << "a move leaves one copy";
    // One message for Rename and one for Move; choosing Replace beforehand added none.
    EXPECT_EQ(host.Count(WM_PLUGINLIMITSCHANGED), 2);
    form->BtrCopy->click();
    EXPECT_TRUE(form->EdtSecondDirectory->isEnabled());

    // The mask list is open only while "apply a new formula" is the conflict choice, and closes
    // again when another one is taken.
    EXPECT_FALSE(form->CmbFormula->isEnabled());
    form->BtrApplyNewFormula->click();
    EXPECT_TRUE(form->CmbFormula->isEnabled());
    form->BtrStop->click();
    EXPECT_FALSE(form->CmbFormula->isEnabled());

    // Loading project settings applies the same rules.
    plugin->SetProjectValues({}, {"Copy=False", "Rename=True", "ApplyNewFormula=True", "CmbFormula=Date"});
    // No button was clicked here: the loaded Rename=True closes the directory, and the loaded
    // ApplyNewFormula=True opens the mask list.
    EXPECT_FALSE(form->EdtDirectory->isEnabled());
    EXPECT_TRUE(form->CmbFormula->isEnabled());
    EXPECT_EQ(form->CmbFormula->currentText(), "Date");
}

TEST_F(FrmRenameNewProjectTest, ProjectValuesInMappingOrder)
{
    // The mask is set while its list is disabled, and its line is still written below.
    plugin->Form()->CmbFormula->setCurrentText(QStringLiteral("Date"));
    plugin->Form()->BtrReplace->setChecked(true);
    // Compared as a whole, so the order counts and an extra line would fail. The options for
    // Windows names, verifying and skipping identical files have no line in this state.
    EXPECT_EQ(plugin->GetProjectValues(),
              (QStringList{"Copy=True", "Rename=False", "Move=False", "Stop=False", "ApplyNewFormula=False",
                           "IgnoreAndContinue=False", "Replace=True", "CmbFormula=Date", "Companions=True"}));
    // Four options are loaded against their checkbox at once, one True or False each, so a mix-up
    // between two boxes with different values shows.
    plugin->SetProjectValues({}, {"Copy=True", "Stop=True", "Companions=False", "WindowsNames=True", "VerifyCopies=False",
                                  "SkipIdentical=True"});
    EXPECT_FALSE(plugin->Form()->ChkCompanions->isChecked());
    EXPECT_TRUE(plugin->Form()->ChkWindowsNames->isChecked());
    EXPECT_FALSE(plugin->Form()->ChkVerify->isChecked());
    EXPECT_TRUE(plugin->Form()->ChkSkipIdentical->isChecked());
    EXPECT_EQ(plugin->Form()->CmbFormula->currentIndex(), -1) << "no CmbFormula empties the selection";
    // The selection is already empty after the load above. It is set to a mask first, so that the
    // -1 below can only come from the next call.
    plugin->Form()->CmbFormula->setCurrentIndex(1);
    // Called for its effect on the form, not for its result: it empties the mask selection and
    // leaves the buttons alone.
    plugin->GetDefaultProjectValues();
    EXPECT_EQ(plugin->Form()->CmbFormula->currentIndex(), -1);
    EXPECT_TRUE(plugin->Form()->BtrStop->isChecked()) << "the buttons stay as they are";
}

TEST_F(FrmRenameNewProjectTest, MaskListIsRefreshedWhenShown)
{
    TFrmRenameNewProject* form = plugin->Form();
    form->CmbFormula->setCurrentText(QStringLiteral("Date"));
    // Written after the form filled its list, so only a refill can bring it in.
    AddMask(QStringLiteral("Nouveau"));
    form->show();
    EXPECT_TRUE(ComboItems(form->CmbFormula).contains("Nouveau"));
    EXPECT_EQ(form->CmbFormula->currentText(), "Date");
    // Hidden first, since showing a form that is already visible would not count as a new showing.
    form->hide();
    ASSERT_TRUE(MaskTemplates::DeleteMask(MaskTemplates::TemplatesFolder(tempDir.path()), QStringLiteral("Date")));
    form->show();
    EXPECT_FALSE(ComboItems(form->CmbFormula).contains("Date"));
    EXPECT_EQ(form->CmbFormula->currentIndex(), -1) << "a deleted mask selects nothing";
    // The mask list also holds the "(Défaut)" entry that this form leaves out of its combo box, so
    // positions differ by one. Here the box has "(Aucun)", "Compteur" and "Nouveau", three entries
    // against four.
    EXPECT_EQ(form->Masks().Count(), form->CmbFormula->count() + 1);
}

TEST_F(FrmRenameNewProjectTest, LanguageLoadedAfterTheFormRenamesTheFixedEntry)
{
    WriteTestFile(TempPath(QStringLiteral("Languages/REN/English.lng")),
                  "<Lang><PluginRenameOrganize><Variables>"
                  "<Item Name=\"FormatNoneLabel\" Value=\"(None)\"/>"
                  "</Variables></PluginRenameOrganize></Lang>");
    TFrmRenameNewProject* form = plugin->Form();  // the host asks for the form first
    ASSERT_EQ(form->CmbFormula->currentText(), "(Aucun)");
    // The folder is given in Windows style and without the "REN" part; the file written above must
    // be found all the same.
    plugin->LoadLanguage(QStringLiteral("Languages\\"), QStringLiteral("English"));
    EXPECT_EQ(form->CmbFormula->itemText(0), "(None)");
    EXPECT_EQ(form->CmbFormula->count(), 3);
    EXPECT_EQ(form->CmbFormula->currentIndex(), 0) << "the fixed entry stays chosen";
    // NoneIndex counts in the mask list, not in the combo box, where the same entry is at 0.
    EXPECT_EQ(form->Masks().At(TMaskList::NoneIndex).Name, "(None)");
}

TEST_F(FrmRenameNewProjectTest, LanguageFileReachesTheFormulaErrors)
{
    // Two of the texts are replaced. The second has a %s, which must be filled with the offending
    // value.
    WriteTestFile(TempPath(QStringLiteral("Languages/REN/English.lng")),
                  "<Lang><PluginRenameOrganize><Variables>"
                  "<Item Name=\"ParserDivisionByZeroError\" Value=\"Division by nought\"/>"
                  "<Item Name=\"ParserIntegerConversionError\" Value=\"Not a whole number: %s\"/>"
                  "</Variables></PluginRenameOrganize></Lang>");
    plugin->LoadLanguage(QStringLiteral("Languages\\"), QStringLiteral("English"));
    // The three texts are copied before the defaults are restored, and compared only afterwards.
    // Without the reset, later tests in this process would read the English file's wording.
    const QString divided = EDivisionByZeroError().Message();
    const QString converted = EIntegerConversionError(QStringLiteral("1.5")).Message();
    // The file has no entry for this error, so its built-in text stays.
    const QString untouched = EBracketError().Message();
    FormulaMessages::ResetToDefaults();  // the texts are the process's own
    EXPECT_EQ(divided, "Division by nought");
    EXPECT_EQ(converted, "Not a whole number: 1.5");
    EXPECT_EQ(untouched, "Wrong number of brackets");
}

TEST_F(FrmRenameNewProjectTest, SpaceLimitsFollowTheTargetVolume)
{
    // Starting from -1 shows that the call writes the values: untouched, they would add up to -3.
    qint64 fixed = -1, warning = -1, maximum = -1;
    plugin->GetSpaceLimits(fixed, warning, maximum);
    EXPECT_EQ(fixed + warning + maximum, 0) << "no form yet";

    TFrmRenameNewProject* form = plugin->Form();
    // None of these folders exists, so the volume has to be found from the nearest parent that
    // does.
    form->EdtDirectory->setText(TempPath(QStringLiteral("not/yet/there")));
    plugin->GetSpaceLimits(fixed, warning, maximum);
    EXPECT_EQ(fixed, 0);
    EXPECT_GT(maximum, 0) << "a folder still to be made lies on its parent's volume";
    EXPECT_EQ(warning, maximum);

    form->BtrRename->setChecked(true);
    plugin->GetSpaceLimits(fixed, warning, maximum);
    EXPECT_EQ(warning + maximum, 0) << "renaming in place needs no space";

    // Back to copying, because renaming gives zero by itself and would hide what the directory
    // does.
    form->BtrCopy->setChecked(true);
    // Neither an absent nor a relative directory points to a volume, so no limit is given.
    for (const char* directory : {"", "relative/out"}) {
        form->EdtDirectory->setText(QString::fromLatin1(directory));
        plugin->GetSpaceLimits(fixed, warning, maximum);
        EXPECT_EQ(warning, 0) << directory;
        EXPECT_EQ(maximum, 0) << directory;
    }
}

TEST_F(FrmRenameNewProjectTest, RootCaptionNamesTheTarget)
{
    TFrmRenameNewProject* form = plugin->Form();
    form->EdtDirectory->setText(QStringLiteral("/out"));
    // The caption is put together from the action chosen and the directory, so both changes must
    // show up in it.
    EXPECT_EQ(plugin->GetRootCaption(), "Copie vers /out");
    form->BtrMove->setChecked(true);
    EXPECT_EQ(plugin->GetRootCaption(), "Deplace vers /out");
}

TEST_F(FrmRenameNewProjectTest, NodeSizeIsRoundedUpToWholeBlocks)
{
    WriteTestFile(TempPath(QStringLiteral("a.jpg")), QByteArray(10, 'x'));
    const qint64 block = QStorageInfo(tempDir.path()).blockSize();
    // The sizes below rely on ten bytes fitting into one block.
    ASSERT_GT(block, 10);
    TNodeSize size;
    plugin->GetNodeSize(TempPath(QStringLiteral("a.jpg")), {}, {}, false, size);
    EXPECT_EQ(size.Bytes, block);
    EXPECT_EQ(size.Count, 1);
    // One byte over a block costs a second one: with blocks of 4096 bytes, 4097 bytes count as
    // 8192.
    WriteTestFile(TempPath(QStringLiteral("b.jpg")), QByteArray(int(block) + 1, 'x'));
    plugin->GetNodeSize(TempPath(QStringLiteral("b.jpg")), {}, {}, false, size);
    EXPECT_EQ(size.Bytes, 2 * block);
    // A file that is not there takes no space but still counts as one photo.
    plugin->GetNodeSize(TempPath(QStringLiteral("missing.jpg")), {}, {}, false, size);
    EXPECT_EQ(size.Bytes, 0);
    EXPECT_EQ(size.Count, 1);
    plugin->GetNodeSize(QStringLiteral("Menu"), {}, {}, true, size);
    EXPECT_EQ(size.Count, 0) << "a folder is no photo";
}

TEST_F(FrmRenameNewProjectTest, LeavingTheDirectoryChangesTheLimits)
{
    TFrmRenameNewProject* form = plugin->Form();
    // The event is sent straight to the field, so the test needs no visible window or real focus.
    // sendEvent returns once it is handled. The text was not changed, and the message comes all
    // the same.
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(form->EdtDirectory, &focusOut);
    EXPECT_EQ(host.Count(WM_PLUGINLIMITSCHANGED), 1);
}

TEST_F(FrmRenameNewProjectTest, FitsTheHostPanel)
{
    // The size must reach the inner panel as well as the form.
    plugin->FitProjectForm(700, 600);
    EXPECT_EQ(plugin->Form()->size(), QSize(700, 600));
    EXPECT_EQ(plugin->Form()->PnlBack->size(), QSize(700, 600));
}

TEST_F(FrmRenameNewProjectTest, DirectoryChosenInTheFolderDialogChangesTheLimits)
{
    TScriptedDialogs dialogs;
    TFrmRenameNewProject* form = plugin->Form();
    // No directory has been scripted yet, so this dialog ends as a cancelled one.
    form->BtnDirectory->click();
    EXPECT_EQ(form->EdtDirectory->text(), "") << "a cancelled dialog changes nothing";
    EXPECT_EQ(host.Count(WM_PLUGINLIMITSCHANGED), 0);
    dialogs.Directory = QStringLiteral("/photos/target");
    form->BtnDirectory->click();
    EXPECT_EQ(form->EdtDirectory->text(), "/photos/target");
    // Still one in total: the cancelled attempt sent nothing, and the chosen folder sent its
    // message without the field losing the focus.
    EXPECT_EQ(host.Count(WM_PLUGINLIMITSCHANGED), 1);
}

// "Sous-dossiers" offers "(Aucun)" and the masks, only for copies and moves; the choice is a
// project line only when a mask is chosen, survives a refill of the list, and the tree's
// captions are asked for again when it changes.
TEST_F(FrmRenameNewProjectTest, SubFoldersChooseAMaskForCopiesAndMoves)
{
    TFrmRenameNewProject* form = plugin->Form();
    EXPECT_EQ(form->CmbSubFolders->currentIndex(), 0);
    EXPECT_EQ(ComboItems(form->CmbSubFolders), ComboItems(form->CmbFormula));
    // Kept as the reference: the lines of a project without a mask for sub-folders, compared and
    // loaded again further down.
    const QStringList without = plugin->GetProjectValues();
    EXPECT_FALSE(without.join(QLatin1Char(' ')).contains(QLatin1String("SubFolder")));

    // Counted from here, so that messages sent while the form was built do not matter.
    const int captions = host.Count(WM_PLUGINCAPTIONSCHANGED);
    form->CmbSubFolders->setCurrentText(QStringLiteral("Date"));
    EXPECT_EQ(plugin->Settings().SubFolderMask, QStringLiteral("Date"));
    // The line is added at the end and leaves the others as they were.
    EXPECT_EQ(plugin->GetProjectValues(), QStringList(without) << QStringLiteral("SubFolderMask=Date"));
    EXPECT_EQ(host.Count(WM_PLUGINCAPTIONSCHANGED), captions + 1);
    AddMask(QStringLiteral("Nouveau"));
    form->show();
    EXPECT_EQ(form->CmbSubFolders->currentText(), QStringLiteral("Date")) << "a refill keeps the choice";

    // Counted afresh after the show and refill, so that the click on Rename is measured alone.
    const int shown = host.Count(WM_PLUGINCAPTIONSCHANGED);
    form->BtrRename->click();
    EXPECT_FALSE(form->CmbSubFolders->isEnabled());
    EXPECT_EQ(host.Count(WM_PLUGINCAPTIONSCHANGED), shown + 1) << "renamed photos stay in their folders";
    form->BtrCopy->click();
    EXPECT_TRUE(form->CmbSubFolders->isEnabled());

    // Loading lines that do not mention the mask must clear the "Date" still chosen, or one
    // project's choice would leak into the next.
    plugin->SetProjectValues({}, without);
    EXPECT_EQ(form->CmbSubFolders->currentIndex(), 0) << "a project without the line has none";
    EXPECT_EQ(plugin->GetProjectValues(), without);
}
