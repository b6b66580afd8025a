// The per-photo panel opens the wizard from both pages, refills its lists after OK, chooses
// the mask the wizard names, and the tree's captions follow a changed mask.
#include "app/project/PhotoTree.h"
#include "plugins/rename/FrmPictureParameter.h"
#include "plugins/rename/wizard/FrmRenameWizard.h"
#include "tests/plugins/rename/RenameTestPlugin.h"
#include "tests/plugins/rename/wizard/WizardTestSupport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Runs the real form and wizard against a host that records the messages it receives. The plugin
// is given the host's address, so the host is declared first and destroyed after it. The form
// comes from the plugin and is not deleted here.
class WizardPanelTest : public WizardFixture {
protected:
    TRecordingHost host;
    std::unique_ptr<TTestRenamePlugin> plugin;
    TFrmPictureParameter* form = nullptr;

    // The masks are written before the plugin starts and the form is fetched, so the lists can
    // hold them from the beginning. Pointing folder at the user's folder makes AddMask and
    // MaskFile work there, which is why the shipped mask is written directly.
    void SetUp() override
    {
        folder = MaskTemplates::Folders(tempDir.path()).User;  // the masks the user made
        AddMask(QStringLiteral("Etiquette"), QStringLiteral("\"avant\""));
        MaskTemplates::WriteMask(Shipped(), {QStringLiteral("Livré"), {}, QStringLiteral("\"livré\""), MaskTemplates::EmptyVars()});
        plugin = std::make_unique<TTestRenamePlugin>(tempDir.path());
        plugin->Initialize(nullptr, &host, QStringLiteral("CustomPlugin"));
        form = static_cast<TFrmPictureParameter*>(plugin->GetValueForm());
    }
    // Clicks the page's wizard button; Drive fills the wizard and finishes it.
    void RunWizard(TFrmPictureParameter::TPage& page, const std::function<void(TFrmRenameWizard&)>& drive)
    {
        // The runner stands in for a modal run: it drives the wizard and returns its result code.
        // It holds drive by reference, so it is valid only until RunWizard returns; the click
        // happens within that time.
        form->SetWizardRunner([&drive](TFrmRenameWizard& wizard) {
            // A QWizard enters its start page when shown. Before that currentId() is -1 and
            // ToFormula would stop at once.
            wizard.show();
            drive(wizard);
            return wizard.result();
        });
        ASSERT_TRUE(page.BtnWizard->isEnabled());
        page.BtnWizard->click();
    }
    TPhotoTree tree;
    // A photo of the tree, in the root folder, with its own mask MaskName.
    TPhotoNode* PhotoWithMask(const QString& maskName)
    {
        TPhotoNode* root = tree.Insert(nullptr, TAttachMode::AddChildLast);
        root->Data.IsFolder = true;
        TPhotoNode* photo = tree.Insert(root, TAttachMode::AddChildLast);
        photo->Data.FileName = TempPath(QStringLiteral("photo.jpg"));
        photo->Data.Values = QStringLiteral("TypeFormula=F\r\nFormula=") + maskName;
        return photo;
    }
    QString Shipped() const { return MaskTemplates::Folders(tempDir.path()).Shipped; }
    // Steps on to the formula page, or stops if the wizard has no current page. Each page on the
    // way must already be valid, because next() stays on a page that refuses and the loop would
    // not end.
    static void ToFormula(TFrmRenameWizard& wizard)
    {
        while (wizard.currentId() != FormulaPage && wizard.currentId() >= 0)
            wizard.next();
    }
};

} // namespace

TEST_F(WizardPanelTest, CreatedMaskAppearsInBothListsAndIsChosen)
{
    for (TFrmPictureParameter::TPage* page : {&form->Dir, &form->Image}) {
        const QString name = page == &form->Dir ? QStringLiteral("Dossier") : QStringLiteral("Photo");
        RunWizard(*page, [&name](TFrmRenameWizard& wizard) {
            EXPECT_EQ(wizard.WizardAction(), TWizardAction::Create);
            wizard.next();
            wizard.WzpDefineMask->EdtName->setText(name);
            ToFormula(wizard);
            wizard.WzpFormula->EdtFormula->setText(QStringLiteral("\"neuf\""));
            wizard.accept();
        });
        // Both lists must offer the new mask, whichever page opened the wizard. An index of 2 or
        // more also rules out -1, the result for a missing text, and the first two entries. The
        // choice itself is checked on the opening page alone.
        for (const TFrmPictureParameter::TPage* list : {&form->Image, &form->Dir})
            EXPECT_GE(list->CmbFormula->findText(name), 2) << name.toStdString();
        EXPECT_EQ(page->CmbFormula->currentText(), name);
        EXPECT_EQ(page->EdtFormula->toPlainText(), "\"neuf\"") << "the page shows the chosen mask";
    }
}

TEST_F(WizardPanelTest, CancelChangesNothing)
{
    const int before = form->Image.CmbFormula->count();
    RunWizard(form->Image, [](TFrmRenameWizard& wizard) { wizard.reject(); });
    EXPECT_EQ(form->Image.CmbFormula->count(), before);
    EXPECT_EQ(host.Count(WM_PLUGINCAPTIONSCHANGED), 0);
}

TEST_F(WizardPanelTest, CaptionsFollowAChangedMask)
{
    TPhotoNode* photo = PhotoWithMask(QStringLiteral("Etiquette"));
    // Asks the plugin anew at each call. The photo's values stay the same throughout, so a
    // different caption can come only from the changed mask.
    const auto caption = [&] { return plugin->GetNodeCaption(photo->Data.Values, photo); };
    EXPECT_EQ(caption(), "photo.jpg -> avant.jpg");

    // Selecting an existing mask is what makes the wizard start as Modify.
    form->Image.CmbFormula->setCurrentIndex(form->Image.CmbFormula->findText(QStringLiteral("Etiquette")));
    RunWizard(form->Image, [](TFrmRenameWizard& wizard) {
        EXPECT_EQ(wizard.WizardAction(), TWizardAction::Modify);
        ToFormula(wizard);
        wizard.WzpFormula->EdtFormula->setText(QStringLiteral("\"après\""));
        wizard.accept();
    });
    EXPECT_EQ(host.Count(WM_PLUGINCAPTIONSCHANGED), 1);
    EXPECT_EQ(caption(), "photo.jpg -> après.jpg");
    EXPECT_EQ(form->Image.CmbFormula->currentText(), "Etiquette");
}

TEST_F(WizardPanelTest, DeletedMaskLeavesTheListAndThePageFallsBack)
{
    form->Image.CmbFormula->setCurrentIndex(form->Image.CmbFormula->findText(QStringLiteral("Etiquette")));
    // Yes answers the question and OK closes the notice. Deleting is accepted straight from the
    // welcome page, the only page on its route.
    dialogs.Answers = {mrYes, mrOk};
    RunWizard(form->Image, [](TFrmRenameWizard& wizard) {
        wizard.WizardPageWelcome->BtrDelete->setChecked(true);
        wizard.accept();
    });
    // The wizard was opened from the image page, so looking in the folder page's list shows that
    // the other list is refilled too.
    EXPECT_EQ(form->Dir.CmbFormula->findText(QStringLiteral("Etiquette")), -1);
    EXPECT_EQ(form->Image.CmbFormula->currentIndex(), TMaskList::DefaultIndex);
}

// A shipped mask opened from the panel: deleting it is refused and changes nothing; changing
// it writes the user's mask of its name, which the list, the page and the captions then take.
TEST_F(WizardPanelTest, AShippedMaskIsNeverDeletedAndChangedIntoTheUsersFolder)
{
    // The bytes are kept to compare after each attempt. An empty read is ruled out first, or two
    // failed reads would count as equal.
    const QByteArray shipped = ReadTestFile(Shipped() + QStringLiteral("/Livré.xml"));
    ASSERT_FALSE(shipped.isEmpty());
    TPhotoNode* photo = PhotoWithMask(QStringLiteral("Livré"));
    const auto caption = [&] { return plugin->GetNodeCaption(photo->Data.Values, photo); };
    EXPECT_EQ(caption(), "photo.jpg -> livré.jpg");

    form->Image.CmbFormula->setCurrentIndex(form->Image.CmbFormula->findText(QStringLiteral("Livré")));
    // One answer is enough, as the refusal is a single notice without a question. The wizard stays
    // open after it, so the drive has to reject it to end the run.
    dialogs.Answers = {mrOk};
    RunWizard(form->Image, [](TFrmRenameWizard& wizard) {
        wizard.WizardPageWelcome->BtrDelete->setChecked(true);
        wizard.accept();
        EXPECT_TRUE(wizard.isVisible()) << "the refusal keeps the wizard open";
        wizard.reject();
    });
    ASSERT_EQ(dialogs.Asked.size(), 1);
    EXPECT_TRUE(dialogs.Asked.first().startsWith(QStringLiteral("Le masque \"Livré\" est livré avec le programme")));
    EXPECT_EQ(ReadTestFile(Shipped() + QStringLiteral("/Livré.xml")), shipped);
    EXPECT_EQ(form->Image.CmbFormula->currentText(), QStringLiteral("Livré"));

    dialogs.Answers = {mrOk};
    RunWizard(form->Image, [](TFrmRenameWizard& wizard) {
        EXPECT_EQ(wizard.WizardAction(), TWizardAction::Modify);
        ToFormula(wizard);
        wizard.WzpFormula->EdtFormula->setText(QStringLiteral("\"mien\""));
        wizard.accept();
    });
    EXPECT_TRUE(QFileInfo::exists(MaskFile(QStringLiteral("Livré")))) << "written in the user's folder";
    EXPECT_EQ(ReadTestFile(Shipped() + QStringLiteral("/Livré.xml")), shipped);
    // Two files now bear this name, one in each folder, yet the list must show it once. The
    // formula "mien" on the page and in the caption shows that the user's file is the one taken.
    QStringList items;
    for (int i = 0; i < form->Image.CmbFormula->count(); ++i)
        items << form->Image.CmbFormula->itemText(i);
    EXPECT_EQ(items.count(QStringLiteral("Livré")), 1) << items.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->Image.CmbFormula->currentText(), QStringLiteral("Livré"));
    EXPECT_EQ(form->Image.EdtFormula->toPlainText(), "\"mien\"");
    EXPECT_EQ(caption(), "photo.jpg -> mien.jpg");
}
