/*
 * Feeds node values to the rename plug-in as a host would and checks three things: the fields the
 * form shows, the new name it previews, and the values read back. SetUp writes two masks to a
 * temporary folder and then builds the plug-in, so a test that writes a further mask builds the
 * plug-in again before showing a node. A node is shown by setting its values first and asking for
 * its preview second. Edits are played by changing a widget and emitting its user signal by hand,
 * with the recording host and the scripted dialogs catching what comes out.
 */
#include "plugins/rename/FrmPictureParameter.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "tests/pluginbase/PluginTestSupport.h"
#include "tests/plugins/rename/RenameTestPlugin.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The text a value carries when the selected nodes do not agree on it.
const QString Marker = ValuesList::DifferingMarker;

// Fixture with a plug-in on a temporary folder. Members are destroyed in reverse order, so the
// plug-in goes before the host it was initialised with; keep host declared first. The form pointer
// comes from the current plug-in and is fetched again each time NewPlugin replaces it.
class FrmPictureParameterTest : public TempDirTest {
protected:
    TRecordingHost host;
    std::unique_ptr<TTestRenamePlugin> plugin;
    TFrmPictureParameter* form = nullptr;
    QString photo;

    void SetUp() override
    {
        // "Etiquette": a prefix variable and a second one; "Brut": no variable.
        AddMask(QStringLiteral("Etiquette"), QStringLiteral("VAR1+\"_\"+VAR2"),
                {{QStringLiteral("VAR1"), QStringLiteral("Préfixe"), QStringLiteral("pre")},
                 {QStringLiteral("VAR2"), QStringLiteral("Lieu"), QStringLiteral("ici")}});
        // The inner quotes belong to the formula, which makes it a constant: a photo under this
        // mask previews as "brut.jpg" whatever its own name is.
        AddMask(QStringLiteral("Brut"), QStringLiteral("\"brut\""), {});
        photo = TempPath(QStringLiteral("album/photo.jpg"));
        WriteTestFile(photo, QByteArray("not a real picture"));
        NewPlugin();
    }
    // A plug-in that reads the templates folder as it is now.
    void NewPlugin()
    {
        // Resetting first ends the old plug-in before the new one is built. With the assignment
        // alone, the right side would run first and both would exist at once on the same host.
        plugin.reset();
        plugin = std::make_unique<TTestRenamePlugin>(tempDir.path());
        plugin->Initialize(nullptr, &host, QStringLiteral("CustomPlugin"));
        form = static_cast<TFrmPictureParameter*>(plugin->GetValueForm());
    }
    // Writes the mask to disk and nothing more. After SetUp, follow it with NewPlugin so that the
    // form lists the new mask.
    void AddMask(const QString& name, const QString& formula, const QList<TMaskVar>& vars)
    {
        TMaskTemplate mask;
        mask.Name = name;
        mask.Formula = formula;
        mask.Comments = {QStringLiteral("Masque ") + name};
        mask.Vars = MaskTemplates::EmptyVars();
        // The number in the code picks the slot: "VAR2" gives 2, hence index 1. A code without a
        // number after its third letter would give index -1, so pass only codes of the form VARn.
        for (const TMaskVar& var : vars)
            mask.Vars[var.Code.mid(3).toInt() - 1] = var;
        MaskTemplates::WriteMask(MaskTemplates::TemplatesFolder(tempDir.path()), mask);
    }
    // Selects one node the way the host does, then asks for its preview.
    void Show(const QString& path, bool isFolder, const QStringList& values, const QString& children = {},
              const QString& ancestors = {})
    {
        plugin->SetNodeValues(path, isFolder, values, children, ancestors);
        QImage bitmap;
        EXPECT_FALSE(plugin->GetPreview(bitmap, path, isFolder, 0, nullptr)) << "the host draws the picture";
    }
    // One enclosing folder as the XML text the plug-in takes for ancestors. The values come as
    // "name=value" lines parted by CRLF and become attributes. Results are joined for several
    // folders, the nearest one first.
    static QString Folder(const QString& values)
    {
        auto element = std::make_unique<TXmlElement>(QStringLiteral("Properties"));
        Xml::WriteValuesAsAttributes(*element, values);
        return Xml::WriteElement(*element);
    }
    // Looks a variable's field up by its object name: VAR1 on the photo page, VARDIR1 on the
    // folder page. It returns null when the shown mask has no such variable, so assert on it
    // before the first use if that is in doubt.
    QLineEdit* Var(const TFrmPictureParameter::TPage& page, const QString& name)
    {
        return page.PnlVar->findChild<QLineEdit*>(name);
    }
};

} // namespace

// One form serves all the cases without a reset, so a case also fails if variables or a mask of
// the case before it linger in what is read back.
TEST_F(FrmPictureParameterTest, ValuesRoundTripPerMapping)
{
    struct Case {
        const char* what;
        bool folder;
        QStringList values;
        QStringList expected;
    };
    // The lists are compared in order. Photo variables and their type code come first, then the
    // folder's, and the mask names close the list. In the last case the empty names come back as
    // the fixed labels that the type codes D and N stand for.
    const QList<Case> cases = {
        {"photo, default", false, {"TypeFormula=D", "Formula=(Défaut)"}, {"TypeFormula=D", "Formula=(Défaut)"}},
        {"photo, none", false, {"TypeFormula=N", "Formula=(Aucun)"}, {"TypeFormula=N", "Formula=(Aucun)"}},
        {"photo, mask with variables",
         false,
         {"VAR1=nord", "VAR2=plage", "TypeFormula=F", "Formula=Etiquette"},
         {"VAR1=nord", "VAR2=plage", "TypeFormula=F", "Formula=Etiquette"}},
        {"photo, mask variable missing takes its default",
         false,
         {"TypeFormula=F", "Formula=Etiquette"},
         {"VAR1=pre", "VAR2=ici", "TypeFormula=F", "Formula=Etiquette"}},
        {"folder, both pages",
         true,
         {"VAR1=a", "VAR2=b", "TypeFormula=F", "VARDIR1=c", "VARDIR2=d", "TypeFormulaDir=F", "Formula=Etiquette",
          "FormulaDir=Etiquette"},
         {"VAR1=a", "VAR2=b", "TypeFormula=F", "VARDIR1=c", "VARDIR2=d", "TypeFormulaDir=F", "Formula=Etiquette",
          "FormulaDir=Etiquette"}},
        {"folder, default photos and unchanged folder name",
         true,
         {"TypeFormula=D", "TypeFormulaDir=N", "Formula=", "FormulaDir="},
         {"TypeFormula=D", "TypeFormulaDir=N", "Formula=(Défaut)", "FormulaDir=(Aucun)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The photo cases use the folder's path too; the flag alone tells the plug-in which kind
        // of node it gets.
        plugin->SetNodeValues(TempPath("album"), c.folder, c.values, {}, {});
        EXPECT_EQ(plugin->GetNodeValues(TempPath("album"), c.folder), c.expected);
    }
}

TEST_F(FrmPictureParameterTest, NewNodeDefaultsShowTheDefaultEntryAndTheOwnName)
{
    // The default leaves the mask names empty, so the form has to find its entry from the type
    // code D.
    const QString defaults = plugin->GetDefaultNodeValues(false, photo);
    EXPECT_EQ(ValuesList::FromText(defaults),
              QStringList({"TypeFormula=D", "TypeFormulaDir=D", "Formula=", "FormulaDir="}));
    Show(photo, false, ValuesList::FromText(defaults));
    EXPECT_EQ(form->Image.CmbFormula->currentIndex(), TMaskList::DefaultIndex);
    EXPECT_EQ(form->Image.EdtResult->text(), "photo.jpg") << "no folder names a mask: the name stays";
}

// Only VAR1 is given a value, so the two fields show both sources: the node for "nord", the mask
// for "ici". The formula joins them with "_" and the preview adds the photo's extension.
TEST_F(FrmPictureParameterTest, MaskShowsCommentFormulaVariablesAndResult)
{
    Show(photo, false, {"VAR1=nord", "TypeFormula=F", "Formula=Etiquette"});
    EXPECT_EQ(form->Image.EdtComment->toPlainText(), "Masque Etiquette");
    EXPECT_EQ(form->Image.EdtFormula->toPlainText(), "VAR1+\"_\"+VAR2");
    ASSERT_NE(Var(form->Image, "VAR2"), nullptr);
    EXPECT_EQ(Var(form->Image, "VAR1")->text(), "nord");
    EXPECT_EQ(Var(form->Image, "VAR2")->text(), "ici") << "a missing value takes the mask's default";
    EXPECT_EQ(form->Image.EdtResult->text(), "nord_ici.jpg");

    // setText does not emit textEdited, which Qt keeps for typing, so the signal is emitted by
    // hand for the form to see an edit.
    Var(form->Image, "VAR2")->setText("plage");
    Q_EMIT Var(form->Image, "VAR2")->textEdited("plage");
    EXPECT_EQ(form->Image.EdtResult->text(), "nord_plage.jpg") << "the result follows the variables";
    // The count runs from the start of the test: showing the node sent no such message, and the
    // edit sent one.
    EXPECT_EQ(host.Count(WM_PLUGINVALUECHANGED), 1);

    Show(photo, false, {"TypeFormula=N"});
    EXPECT_TRUE(form->Image.EdtComment->toPlainText().isEmpty()) << "no mask, no comment left behind";
    EXPECT_TRUE(form->Image.EdtFormula->toPlainText().isEmpty());
}

TEST_F(FrmPictureParameterTest, FormulaErrorIsShownAsTheResult)
{
    // The bracket is never closed, so the formula cannot be evaluated.
    AddMask(QStringLiteral("Cassé"), QStringLiteral("(VAR1"), {});
    NewPlugin();
    Show(photo, false, {"TypeFormula=F", "Formula=Cassé"});
    // The wording of the error is left open. It must be there, differ from the photo's name, and
    // not end like a file name.
    EXPECT_FALSE(form->Image.EdtResult->text().isEmpty());
    EXPECT_NE(form->Image.EdtResult->text(), "photo.jpg");
    EXPECT_FALSE(form->Image.EdtResult->text().endsWith(".jpg")) << form->Image.EdtResult->text().toStdString();
}

TEST_F(FrmPictureParameterTest, FolderVariablesReachTheFormulaAsVar)
{
    // The host describes the folder's content as XML. This child has Menu="0" and is previewed;
    // the sub-folder with Menu="-1" in FolderWithoutPhotosPreviewsOnTheSamplePhoto is passed over.
    const QString children = QStringLiteral("<Items><Values File=\"%1\" Menu=\"0\"/></Items>").arg(photo);
    Show(TempPath("album"), true,
         {"VAR1=p", "VAR2=q", "TypeFormula=F", "VARDIR1=sud", "VARDIR2=port", "TypeFormulaDir=F",
          "Formula=Etiquette", "FormulaDir=Etiquette"},
         children);
    EXPECT_TRUE(form->Tabs->isTabVisible(1));
    ASSERT_NE(Var(form->Dir, "VARDIR1"), nullptr);
    // Both pages use the same mask, written with VAR1 and VAR2. The folder page fills them from
    // VARDIR1 and VARDIR2, giving "sud_port" without an extension, while the photo page keeps its
    // own "p" and "q".
    EXPECT_EQ(form->Dir.EdtResult->text(), "sud_port");
    EXPECT_EQ(form->Image.EdtResult->text(), "p_q.jpg") << "the photo page previews the folder's first photo";
}

TEST_F(FrmPictureParameterTest, DefaultEntryTakesTheMaskOfTheEnclosingFolders)
{
    // The nearest folder is itself on the default entry, so the search goes on to the outer one
    // and finds "Brut" there.
    const QString ancestors = Folder("TypeFormula=D\r\nFormula=(Défaut)\r\nFile=" + TempPath("album")) +
                              Folder("VAR1=x\r\nTypeFormula=F\r\nFormula=Brut\r\nFile=" + tempDir.path());
    Show(photo, false, {"TypeFormula=D", "Formula=(Défaut)"}, {}, ancestors);
    EXPECT_EQ(form->Image.EdtResult->text(), "brut.jpg");

    Show(photo, false, {"TypeFormula=N", "Formula=(Aucun)"}, {}, ancestors);
    EXPECT_EQ(form->Image.EdtResult->text(), "photo.jpg") << "\"(Aucun)\" keeps the name";

    // Here the nearest folder has the type code N, which ends the search before the outer "Brut"
    // is reached.
    const QString stopped = Folder("TypeFormula=N\r\nFormula=(Aucun)\r\nFile=" + TempPath("album")) +
                            Folder("TypeFormula=F\r\nFormula=Brut\r\nFile=" + tempDir.path());
    Show(photo, false, {"TypeFormula=D", "Formula=(Défaut)"}, {}, stopped);
    EXPECT_EQ(form->Image.EdtResult->text(), "photo.jpg") << "the nearer folder's \"(Aucun)\" wins";

    // An inherited mask's variable that no folder gives a value reads empty, as in the run.
    const QString withVars = Folder("TypeFormula=F\r\nFormula=Etiquette\r\nFile=" + tempDir.path());
    // Both variables are empty, so only the "_" of the formula is left before the extension.
    // Chosen on the photo itself, the same mask would fall back on its defaults and give
    // "pre_ici.jpg".
    Show(photo, false, {"TypeFormula=D", "Formula=(Défaut)"}, {}, withVars);
    EXPECT_EQ(form->Image.EdtResult->text(), "_.jpg");
}

TEST_F(FrmPictureParameterTest, FolderWithoutPhotosPreviewsOnTheSamplePhoto)
{
    // The only child is a sub-folder, so there is no photo to take a name from and the sample
    // photo's name is used.
    const QString children = QStringLiteral("<Items><Values File=\"%1\" Menu=\"-1\"/></Items>").arg(TempPath("album/sub"));
    Show(TempPath("album"), true, {"TypeFormula=N", "TypeFormulaDir=N"}, children);
    EXPECT_EQ(form->Image.EdtResult->text(), "MarrowbyToolsSampleEXIF.jpg");
    EXPECT_EQ(form->Dir.EdtResult->text(), "album");

    Show(TempPath("album/README"), false, {"TypeFormula=N"});
    EXPECT_EQ(form->Image.EdtResult->text(), "MarrowbyToolsSampleEXIF.jpg") << "a file without extension";
}

TEST_F(FrmPictureParameterTest, DifferingSelectionShowsTheMarkerAndAsks)
{
    // Has to exist before the form asks anything: it replies from Answers and keeps the questions
    // in Asked.
    TScriptedDialogs dialogs;
    // VAR2 has one common value, yet it is not read back: with no mask shown there is no field for
    // it. Only the agreed type code remains.
    Show(photo, false, {"VAR1=" + Marker, "VAR2=ici", "TypeFormula=F", "Formula=" + Marker});
    EXPECT_EQ(form->Image.CmbFormula->currentIndex(), -1) << "no entry stands for differing masks";
    EXPECT_EQ(plugin->GetNodeValues(photo, false), QStringList({"TypeFormula=F"}))
        << "untouched differing values, and the variables of masks not shown, stay each node's own";

    Show(photo, false, {"VAR1=" + Marker, "VAR2=ici", "TypeFormula=F", "Formula=Etiquette"});
    EXPECT_EQ(Var(form->Image, "VAR1")->text(), Marker);
    dialogs.Answers = {mrNo};
    Var(form->Image, "VAR1")->setText("nord");
    Q_EMIT Var(form->Image, "VAR1")->textEdited("nord");
    ASSERT_EQ(dialogs.Asked, QStringList({"Tous les fichiers sélectionnés auront cette nouvelle valeur"}));
    EXPECT_FALSE(plugin->GetNodeValues(photo, false).contains("VAR1=nord")) << "No keeps each node's value";
    dialogs.Answers = {mrYes};
    // The same edit is played again, this time with Yes as the reply.
    Q_EMIT Var(form->Image, "VAR1")->textEdited("nord");
    EXPECT_TRUE(plugin->GetNodeValues(photo, false).contains("VAR1=nord")) << "Yes applies it to all";

    Show(photo, false, {"TypeFormula=" + Marker, "Formula=" + Marker});
    // Emptied so that the size checked below counts this choice alone.
    dialogs.Asked.clear();
    dialogs.Answers = {mrYes};
    // The fixed entries come before FirstMaskIndex, so this is the second mask. setCurrentIndex
    // does not emit activated, hence the signal by hand; the checks read the name from the list
    // and do not depend on the masks' order.
    form->Image.CmbFormula->setCurrentIndex(TMaskList::FirstMaskIndex + 1);
    Q_EMIT form->Image.CmbFormula->activated(TMaskList::FirstMaskIndex + 1);
    EXPECT_EQ(dialogs.Asked.size(), 1);
    const QStringList applied = plugin->GetNodeValues(photo, false);
    EXPECT_TRUE(applied.contains("TypeFormula=F")) << "the type code goes with the formula";
    EXPECT_TRUE(applied.contains("Formula=" + form->Image.CmbFormula->currentText()));
}

TEST_F(FrmPictureParameterTest, RepeatedVariableCodeKeepsTheFirstAndSaysSo)
{
    // The document is built by hand because AddMask puts a variable in the slot of its number and
    // so could not hold VAR1 twice.
    auto root = MaskTemplates::BuildDocument({QStringLiteral("Double"), {}, QStringLiteral("VAR1"),
                                              MaskTemplates::EmptyVars()});
    TXmlElement* vars = root->FindChild(QStringLiteral("Vars"));
    vars->ClearChildren();
    for (const auto& [code, name] : {std::pair{"VAR1", "Premier"}, std::pair{"VAR1", "Second"},
                                     std::pair{"VAR2", "Autre"}}) {
        TXmlElement* var = vars->AddChild(QStringLiteral("Var"));
        var->AddAttribute(QStringLiteral("Code"), QString::fromLatin1(code));
        var->AddAttribute(QStringLiteral("Name"), QString::fromLatin1(name));
        // The default value repeats the name, so the text of a field tells which of the two VAR1
        // elements was kept.
        var->AddAttribute(QStringLiteral("DefaultValue"), QString::fromLatin1(name));
    }
    Xml::SaveFile(MaskTemplates::MaskFilePath(MaskTemplates::TemplatesFolder(tempDir.path()), "Double"), *root);
    NewPlugin();

    Show(photo, false, {"TypeFormula=F", "Formula=Double"});
    // Three elements give two fields: the second VAR1 is dropped, and VAR2 behind it is still
    // read.
    EXPECT_EQ(form->Image.PnlVar->findChildren<QLineEdit*>().size(), 2) << "the page is whole";
    EXPECT_EQ(Var(form->Image, "VAR1")->text(), "Premier");
    EXPECT_EQ(Var(form->Image, "VAR2")->text(), "Autre");
    EXPECT_TRUE(form->Image.EdtComment->toPlainText().contains("VAR1")) << form->Image.EdtComment->toPlainText().toStdString();
    EXPECT_EQ(form->Image.EdtResult->text(), "Premier.jpg");
}

TEST_F(FrmPictureParameterTest, FixedEntriesFollowTheTypeCodeInAnyLanguage)
{
    // Saved in English, opened after the labels turned French (and the other way round).
    form->SetMaskLabels(QStringLiteral("(Default)"), QStringLiteral("(None)"));
    // The label saved in the values is in the other language and matches no entry; the type code N
    // alone selects "(None)".
    Show(photo, false, {"TypeFormula=N", "Formula=(Aucun)"});
    EXPECT_EQ(form->Image.CmbFormula->currentText(), "(None)");
    form->SetMaskLabels(QStringLiteral("(Défaut)"), QStringLiteral("(Aucun)"));
    Show(TempPath("album"), true, {"TypeFormula=D", "TypeFormulaDir=N", "Formula=(Default)", "FormulaDir=(None)"});
    EXPECT_EQ(form->Image.CmbFormula->currentText(), "(Défaut)");
    EXPECT_EQ(form->Dir.CmbFormula->currentText(), "(Aucun)");
    // Reading back writes the labels now in force, not the English ones that were loaded.
    EXPECT_EQ(plugin->GetNodeValues(TempPath("album"), true),
              QStringList({"TypeFormula=D", "TypeFormulaDir=N", "Formula=(Défaut)", "FormulaDir=(Aucun)"}));
}

TEST_F(FrmPictureParameterTest, WizardButtonsAndFixedEntries)
{
    for (const auto* page : {&form->Image, &form->Dir})
        EXPECT_TRUE(page->BtnWizard->isEnabled());
    EXPECT_EQ(form->Image.CmbFormula->count(), 4) << "(Défaut), (Aucun) and the two masks";
    EXPECT_EQ(form->Image.CmbFormula->itemText(0), "(Défaut)");
    EXPECT_EQ(form->Image.CmbFormula->itemText(1), "(Aucun)");
}

TEST_F(FrmPictureParameterTest, TheSamplePhotoGivesItsExifToTheFormula)
{
    const QString sample = QStringLiteral("/Plugins/REN/MarrowbyToolsSampleEXIF.jpg");
    // The plug-in looks for the sample below its own folder, so it is copied to the same relative
    // path there.
    WriteTestFile(tempDir.path() + sample, ReadTestFile(SourceDir() + QStringLiteral("/data") + sample));
    AddMask(QStringLiteral("Appareil"), QStringLiteral("MAKE+\"_\"+F"), {});
    NewPlugin();
    Show(TempPath("album"), true, {"TypeFormula=F", "Formula=Appareil", "TypeFormulaDir=N"});
    // The folder has no children, so the sample stands in. MAKE is read from its EXIF data and F
    // gives its name without the extension.
    EXPECT_EQ(form->Image.EdtResult->text(), "MarrowbyTools_MarrowbyToolsSampleEXIF.jpg");
}

// A mask's variables have their own fields: they start where the other fields of the page do,
// whether their labels are shorter or longer than the page's own.
TEST_F(FrmPictureParameterTest, VariableFieldsLineUpWithTheOtherFields)
{
    AddMask(QStringLiteral("Longue"), QStringLiteral("VAR1"),
            {{QStringLiteral("VAR1"), QStringLiteral("Nom de l'événement photographié ce jour-là"), QStringLiteral("x")}});
    NewPlugin();
    // The form needs a size and must be shown before the positions of its fields mean anything.
    form->FitToPanel(520, 400);
    form->show();
    // Short labels first, then a long one, on the same form: the columns have to move when the
    // mask changes.
    for (const char* mask : {"Etiquette", "Longue"}) {
        Show(photo, false, {"TypeFormula=F", QStringLiteral("Formula=") + QLatin1String(mask)});
        QWidget* tab = form->Image.Tab;
        // The variable fields sit in a panel of their own, so x() would be relative to another
        // parent; both sides are mapped to the tab first.
        const auto left = [tab](const QWidget* w) { return w->mapTo(tab, QPoint(0, 0)).x(); };
        QLineEdit* variable = Var(form->Image, "VAR1");
        ASSERT_NE(variable, nullptr) << mask;
        // Layouts settle in the event loop, so this keeps it turning until the edges meet, ten
        // seconds at most.
        EXPECT_TRUE(QTest::qWaitFor([&] { return variable->isVisible() && left(variable) == left(form->Image.EdtResult); }, 10000))
            << mask << ": " << left(variable) << " / " << left(form->Image.EdtResult);
        EXPECT_EQ(left(form->Image.EdtFormula), left(form->Image.EdtResult)) << mask;
    }
}
