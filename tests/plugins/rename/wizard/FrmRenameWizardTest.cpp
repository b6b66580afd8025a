// The wizard's pages offscreen: the start state, the buttons and route map per action, the
// name page, filling from a mask, the code list (under light and dark palettes) and the
// formula box, the cell editor and the finish. Dialogs are scripted.
#include "platform/xml/Xml.h"
#include "plugins/rename/wizard/FrmRenameWizard.h"
#include "plugins/rename/wizard/RouteMap.h"
#include "plugins/rename/wizard/TreeViewEditors.h"
#include "tests/plugins/rename/wizard/WizardTestSupport.h"
#include "ui/palette/PaletteTints.h"
#include "ui/translator/Translator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QAbstractButton>
#include <QWizardPage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// Each test opens the real wizard on masks in a temporary folder and drives it through its
// controls and through next, back and accept. Questions and notices go to dialogs: Asked collects
// their texts in order, and Answers must hold the replies before the step that asks.
class FrmRenameWizardTest : public WizardFixture {
protected:
    // Replaced by each Open. It is given pointers to masks and messages, which are declared
    // outside this class and so outlive it.
    std::unique_ptr<TFrmRenameWizard> wizard;

    // The masks have to be on disk before FillMasks reads the folder. Vacances has a comment and a
    // variable, so the tests of filling and changing start from it; Autre has neither.
    void SetUp() override
    {
        AddMask(QStringLiteral("Vacances"), QStringLiteral("F"), {QStringLiteral("Été")},
                {{QStringLiteral("VAR1"), QStringLiteral("Lieu"), QStringLiteral("Paris")}});
        AddMask(QStringLiteral("Autre"), QStringLiteral("EXT"));
        FillMasks();
    }
    // The entry is chosen by its name, which IndexOf turns into a place in masks, so the name must
    // be listed there. An empty source stands for the sample photo.
    void Open(const QString& selected, const QString& source = {})
    {
        TRenameWizardInputs inputs;
        inputs.SourceFile = source.isEmpty() ? SamplePhoto() : source;
        inputs.TemplatesFolders = {folder, {}};
        inputs.Masks = &masks;
        inputs.SelectedIndex = IndexOf(selected);
        inputs.Messages = &messages;
        inputs.Regional = RegionalSettings::French();
        wizard = std::make_unique<TFrmRenameWizard>(inputs);
        // QWizard enters its first page when it is first shown. Without this, currentId would be
        // -1 and the visibility checks would fail.
        wizard->show();
    }
    // Walks forward through next(), so a page is validated before it is left, as for a user. It
    // relies on page ids growing along the route and does nothing when the page is already reached
    // or passed.
    void GoTo(int page)
    {
        while (wizard->currentId() < page) {
            const int from = wizard->currentId();
            wizard->next();
            // A page that refuses to be left would make this loop endless. The assertion ends GoTo
            // alone; the calling test goes on.
            ASSERT_NE(wizard->currentId(), from) << "stuck on page " << from;
        }
    }
    TWizardPageWelcome* Welcome() const { return wizard->WizardPageWelcome; }
    TWzpDefineMask* Mask() const { return wizard->WzpDefineMask; }
    TWzpFormula* Formula() const { return wizard->WzpFormula; }
    // Sends the event straight to the field, so no real change of focus is needed. The formula box
    // remembers its selection at this moment.
    static void Leave(QWidget* field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &out);
    }
    // Column 2 holds the code. The search is recursive because codes sit below group rows. It
    // gives null when the code is not listed, so a caller must check before using the row.
    QTreeWidgetItem* CodeRow(const QString& code) const
    {
        const auto found = Formula()->TrvCode->findItems(code, Qt::MatchExactly | Qt::MatchRecursive, 2);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Takes the keys stored under UserRole rather than the captions, so a translated caption does
    // not change the result.
    QStringList GroupKeys() const
    {
        QStringList keys;
        for (int i = 0; i < Formula()->TrvCode->topLevelItemCount(); ++i)
            keys << Formula()->TrvCode->topLevelItem(i)->data(0, Qt::UserRole).toString();
        return keys;
    }
    // Raises the signal without a mouse, so this tests what the handler does with a row, not
    // whether a click arrives.
    void DoubleClick(QTreeWidgetItem* item) { Q_EMIT Formula()->TrvCode->itemDoubleClicked(item, 0); }
};

} // namespace

TEST_F(FrmRenameWizardTest, StartStateFollowsTheOpenersSelection)
{
    // The two fixed entries cannot be changed or deleted, so the wizard starts on creating for
    // them. CurrentMaskName still gives their text.
    const struct {
        QString selected;
        bool mask;
    } rows[] = {{QStringLiteral("(Défaut)"), false}, {QStringLiteral("(Aucun)"), false}, {QStringLiteral("Vacances"), true}};
    for (const auto& row : rows) {
        Open(row.selected);
        EXPECT_EQ(Welcome()->BtrAdd->isChecked(), !row.mask) << row.selected.toStdString();
        EXPECT_EQ(Welcome()->BtrEdit->isChecked(), row.mask);
        EXPECT_EQ(Welcome()->BtrEdit->isEnabled(), row.mask);
        EXPECT_EQ(Welcome()->BtrDelete->isEnabled(), row.mask);
        EXPECT_EQ(wizard->WizardAction(), row.mask ? TWizardAction::Modify : TWizardAction::Create);
        EXPECT_EQ(wizard->CurrentMaskName(), row.selected);
    }
}

TEST_F(FrmRenameWizardTest, NamePageAcceptsTheOwnNameAndRefusesTakenAndBadNames)
{
    Open(QStringLiteral("Vacances"));
    GoTo(DefineMaskPage);
    EXPECT_EQ(Mask()->EdtName->text(), "Vacances") << "filled from the mask being changed";
    EXPECT_EQ(Mask()->EdtComment->toPlainText(), "Été");
    EXPECT_FALSE(Mask()->ChkCreateWithExistingMask->isVisibleTo(wizard.get()));
    EXPECT_TRUE(Mask()->validatePage());
    EXPECT_TRUE(dialogs.Asked.isEmpty()) << "its own name is no other mask's";

    // The cases are a fixed entry, another mask, a path separator, a control character and a name
    // of dots. The last rule is stricter than that of WriteMask, which accepts ".." as a plain
    // file name.
    const std::pair<QString, QString> refused[] = {
        {QStringLiteral("(Aucun)"), QStringLiteral("Le nom donné au masque existe déja!")},
        {QStringLiteral("Autre"), QStringLiteral("Le nom donné au masque existe déja!")},
        {QStringLiteral("../x"), QStringLiteral("Le nom du masque \"../x\" ne peut pas contenir de séparateur de chemin (/ ou \\)")},
        {QStringLiteral("a\tb"), QStringLiteral("Le nom du masque \"a\tb\" ne peut pas contenir de caractère de contrôle")},
        {QStringLiteral(".."), QStringLiteral("Le nom du masque \"..\" ne peut pas être fait que de points")},
    };
    for (const auto& [name, message] : refused) {
        dialogs.Asked.clear();
        Mask()->EdtName->setText(name);
        // A refusal keeps the wizard on this page, so the next name can be tried without opening
        // it again.
        wizard->next();
        EXPECT_EQ(wizard->currentId(), DefineMaskPage) << "the page is not left with " << name.toStdString();
        EXPECT_EQ(dialogs.Asked, QStringList({message}));
        EXPECT_EQ(Mask()->EdtName->selectedText(), name) << "the name is offered for mending";
    }
    // An empty name goes on; the finish refuses it.
    dialogs.Asked.clear();
    Mask()->EdtName->clear();
    wizard->next();
    EXPECT_EQ(wizard->currentId(), AddVarsPage);
    EXPECT_TRUE(dialogs.Asked.isEmpty());
}

TEST_F(FrmRenameWizardTest, ButtonsAndRouteMapFollowTheAction)
{
    // The option is a pointer to member because Open makes a new wizard for each row, so the
    // address of a button could not stand in the table.
    const struct {
        const char* row;
        QString selected;
        QRadioButton* TWizardPageWelcome::*option;
        int page;
        QStringList buttons;  // shown, in the button row's order
        // The steps count the pages of the action: the name page is 2 and the formula page 4, with
        // the variables between them. Deleting has the welcome page alone, hence 1 of 1.
        QString step;
    } rows[] = {
        {"changing, welcome", QStringLiteral("Vacances"), &TWizardPageWelcome::BtrEdit, WelcomePage,
         {"ButtonBack", "ButtonNext", "ButtonCancel"}, QStringLiteral("Étape 1 sur 4")},
        {"deleting finishes at once", QStringLiteral("Vacances"), &TWizardPageWelcome::BtrDelete, WelcomePage,
         {"ButtonBack", "ButtonFinish", "ButtonCancel"}, QStringLiteral("Étape 1 sur 1")},
        {"creating after all", QStringLiteral("Vacances"), &TWizardPageWelcome::BtrAdd, WelcomePage,
         {"ButtonBack", "ButtonNext", "ButtonCancel"}, QStringLiteral("Étape 1 sur 4")},
        {"creating, name", QStringLiteral("(Défaut)"), &TWizardPageWelcome::BtrAdd, DefineMaskPage,
         {"ButtonBack", "ButtonNext", "ButtonCancel"}, QStringLiteral("Étape 2 sur 4")},
        {"creating, formula", QStringLiteral("(Défaut)"), &TWizardPageWelcome::BtrAdd, FormulaPage,
         {"ButtonBack", "ButtonFinish", "ButtonCancel"}, QStringLiteral("Étape 4 sur 4")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        Open(row.selected);
        (Welcome()->*row.option)->setChecked(true);
        GoTo(row.page);
        QStringList shown;
        // The buttons are asked in this fixed order, and the expected lists are written in the
        // same one.
        for (QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton})
            if (wizard->button(which)->isVisible())
                shown << wizard->button(which)->objectName();
        EXPECT_EQ(shown, row.buttons);
        // Back is in view on the welcome page too, but disabled there.
        EXPECT_EQ(wizard->button(QWizard::BackButton)->isEnabled(), row.page != WelcomePage);
        QStringList route;
        // The route map holds labels that are hidden for some actions, so the visible ones are
        // picked out and the step text is looked for among them.
        for (const QLabel* label : wizard->PnlRouteMap->findChildren<QLabel*>())
            if (label->isVisible())
                route << label->text();
        EXPECT_TRUE(route.contains(row.step)) << route.join(QLatin1Char('|')).toStdString();
    }
}

// The pages' texts follow the action: changing a mask is no creating one (and shows no check
// box to tick), deleting names the mask; the route map names the step that follows. In either
// language, and back to creating with the language's own texts.
TEST_F(FrmRenameWizardTest, PageTextsFollowTheAction)
{
    // The English rows have to come last. They change messages, which the wizards of later rows
    // share and Open does not reset, so a built-in row after them would meet English texts.
    const struct {
        const char* language;  // nullptr: the built-in French texts
        QRadioButton* TWizardPageWelcome::*option;
        // An empty nextStep marks the deletion row, whose round ends before the page titles are
        // looked at.
        QString welcomeSubTitle, nextStep, maskTitle, maskSubTitle;
    } rows[] = {
        {nullptr, &TWizardPageWelcome::BtrEdit, QStringLiteral("Le masque \"Vacances\" sera modifié."),
         QStringLiteral("Modification du masque"), QStringLiteral("Modification du masque"),
         QStringLiteral("Le nom et le commentaire du masque \"Vacances\".")},
        {nullptr, &TWizardPageWelcome::BtrDelete, QStringLiteral("Terminer supprime le masque \"Vacances\"."), {}, {}, {}},
        {nullptr, &TWizardPageWelcome::BtrAdd, QStringLiteral("Choix de l'action"), QStringLiteral("Nouveau masque"),
         QStringLiteral("Création d'un nouveau masque"),
         QStringLiteral("Définition du masque. Vous pouvez créer un masque à partir d'un modèle en cochant la case à cocher.")},
        {"English", &TWizardPageWelcome::BtrEdit, QStringLiteral("The mask \"Vacances\" will be changed."),
         QStringLiteral("Changing the mask"), QStringLiteral("Changing the mask"),
         QStringLiteral("The name and comment of the mask \"Vacances\".")},
        {"English", &TWizardPageWelcome::BtrAdd, QStringLiteral("Choose the action"), QStringLiteral("New mask"),
         QStringLiteral("Creating a new mask"),
         QStringLiteral("Defining the mask. You can start from an existing mask by ticking the check box.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.language ? row.language : "built-in") + " " + row.welcomeSubTitle.toStdString());
        Open(QStringLiteral("Vacances"));
        if (row.language) {
            const QString file = SourceDir() + QStringLiteral("/data/Languages/REN/") + QLatin1String(row.language) +
                                 QStringLiteral(".lng");
            // Translates the controls of the wizard. The texts it puts together while running,
            // such as those with the mask's name, come from messages and are loaded separately
            // below.
            ASSERT_TRUE(Translator::ApplyFile(file, wizard.get()));
            const auto document = Xml::LoadFile(file);
            const TXmlElement* plugin = document->FindChild(QStringLiteral("PluginRenameOrganize"));
            ASSERT_TRUE(plugin && plugin->FindChild(QStringLiteral("Variables")));
            messages.Apply(*plugin->FindChild(QStringLiteral("Variables")));
            wizard->KeepButtonTexts();
        }
        (Welcome()->*row.option)->setChecked(true);
        // Vacances opens with BtrEdit checked, so in the changing rows checking it again raises no
        // signal. Their texts must already be right after opening, or after the translation.
        EXPECT_EQ(Welcome()->subTitle(), row.welcomeSubTitle);
        QStringList route;
        for (const QLabel* label : wizard->PnlRouteMap->findChildren<QLabel*>())
            if (label->isVisibleTo(wizard.get()))
                route << label->text();
        if (row.nextStep.isEmpty()) {
            EXPECT_EQ(route.size(), 2) << "deleting has no next step: " << route.join(QLatin1Char('|')).toStdString();
            continue;
        }
        EXPECT_EQ(route.last(), row.nextStep) << route.join(QLatin1Char('|')).toStdString();
        GoTo(DefineMaskPage);
        EXPECT_EQ(Mask()->title(), row.maskTitle);
        EXPECT_EQ(Mask()->subTitle(), row.maskSubTitle);
        // The box offers another mask as a start, which concerns a new mask; one being changed has
        // its own content.
        EXPECT_EQ(Mask()->ChkCreateWithExistingMask->isVisibleTo(wizard.get()), wizard->WizardAction() == TWizardAction::Create);
    }
}

// Filling takes the formula and the variables from the chosen mask but must not overwrite a name
// or comment already typed.
TEST_F(FrmRenameWizardTest, FillingFromAMaskKeepsWhatIsTyped)
{
    Open(QStringLiteral("(Défaut)"));
    GoTo(DefineMaskPage);
    EXPECT_FALSE(Mask()->CmbMaskList->isEnabled());
    Mask()->EdtName->setText(QStringLiteral("Mien"));
    Mask()->EdtComment->setPlainText(QStringLiteral("tapé"));
    Mask()->ChkCreateWithExistingMask->setChecked(true);
    ASSERT_TRUE(Mask()->CmbMaskList->isEnabled());
    // The reply has to be ready before the signal, as the question is asked while the signal is
    // handled.
    dialogs.Answers = {mrYes};
    // QComboBox keeps activated for choices made by the user and does not emit it from
    // setCurrentIndex, so the signal is raised by hand on the next line.
    Mask()->CmbMaskList->setCurrentIndex(IndexOf(QStringLiteral("Vacances")));
    Q_EMIT Mask()->CmbMaskList->activated(IndexOf(QStringLiteral("Vacances")));
    EXPECT_EQ(dialogs.Asked, QStringList({QStringLiteral("Voulez-vous utiliser le filtre 'Vacances' comme modèle?")}));
    EXPECT_EQ(Mask()->EdtName->text(), "Mien");
    EXPECT_EQ(Mask()->EdtComment->toPlainText(), "tapé");
    // SetUp wrote Vacances with the formula F and the variable Lieu, and nothing was typed for
    // either, so both values come from that mask.
    EXPECT_EQ(wizard->Fields().Formula, "F");
    EXPECT_EQ(wizard->Fields().Vars[0].Name, "Lieu");

    // Cancel fills nothing; unchecking empties the list's choice.
    dialogs.Answers = {mrCancel};
    // Emptied first so that a wrong fill would show: Autre would bring EXT.
    Formula()->EdtFormula->clear();
    Q_EMIT Mask()->CmbMaskList->activated(IndexOf(QStringLiteral("Autre")));
    EXPECT_EQ(wizard->Fields().Formula, "");
    Mask()->ChkCreateWithExistingMask->setChecked(false);
    EXPECT_FALSE(Mask()->CmbMaskList->isEnabled());
    EXPECT_EQ(Mask()->CmbMaskList->currentIndex(), -1);
}

// A code replaces the selection the box had when it last lost the focus, and goes in at 0 if it
// never had it.
TEST_F(FrmRenameWizardTest, CodesGoInAtTheRememberedSelection)
{
    Open(QStringLiteral("(Défaut)"));
    GoTo(FormulaPage);
    ASSERT_TRUE(CodeRow(QStringLiteral("F")) && CodeRow(QStringLiteral("EXT")));
    DoubleClick(CodeRow(QStringLiteral("F")));
    DoubleClick(CodeRow(QStringLiteral("EXT")));
    // F goes in at 0, then EXT at 0 again and so before it. The joined text reads as one name,
    // EXTF, which is no known function.
    EXPECT_EQ(Formula()->EdtFormula->text(), "EXTF") << "the box never had the focus: both go in at 0";
    EXPECT_EQ(Formula()->EdtResult->toPlainText(), "Unknown function EXTF") << "the live result follows";

    Formula()->EdtFormula->setText(QStringLiteral("ABCDEF"));
    // Start 1, length 3: BCD is selected. Putting the empty code of a group row in its place
    // leaves A and EF.
    Formula()->EdtFormula->setSelection(1, 3);
    // The selection is remembered on losing the focus, so without this the insertion would not use
    // it.
    Leave(Formula()->EdtFormula);
    DoubleClick(Formula()->TrvCode->topLevelItem(0));
    EXPECT_EQ(Formula()->EdtFormula->text(), "AEF") << "a group row has no code: the selection goes";
}

// With a folder as source the groups PhotoInfos, DateTakenInfos and EXIFInfos are left out, and
// the others keep their order.
TEST_F(FrmRenameWizardTest, CodeListOfAFolderHasNoPhotoNorExifGroup)
{
    const QString album = TempPath(QStringLiteral("album"));
    // Made on disk so that the source is a real folder and not just a path that leads nowhere.
    QDir().mkpath(album);
    Open(QStringLiteral("(Défaut)"), album);
    EXPECT_EQ(GroupKeys(), QStringList({"FileInfos", "SystemInfos", "FunctionInfos", "Vars"}));
    Open(QStringLiteral("(Défaut)"));
    EXPECT_EQ(GroupKeys(), QStringList({"FileInfos", "SystemInfos", "PhotoInfos", "DateTakenInfos", "EXIFInfos",
                                        "FunctionInfos", "Vars"}));
}

// Every kind of cell of the code list, as painted, reads on the list's base: the darkest or
// lightest pixel of its text stands out from the background.
TEST_F(FrmRenameWizardTest, CodeListReadsOnLightAndDarkPalettes)
{
    // QPalette takes window text, button, light, dark, mid, text, bright text, base and window in
    // this order, so the text is e0e0e0 on a base of 232323.
    QPalette dark(QColor(0xe0, 0xe0, 0xe0), QColor(0x35, 0x35, 0x35), QColor(0x50, 0x50, 0x50), QColor(0x20, 0x20, 0x20),
                  QColor(0x2a, 0x2a, 0x2a), QColor(0xe0, 0xe0, 0xe0), Qt::white, QColor(0x23, 0x23, 0x23),
                  QColor(0x35, 0x35, 0x35));
    const std::pair<const char*, QPalette> palettes[] = {{"light", QApplication::style()->standardPalette()},
                                                         {"dark", dark}};
    Open(QStringLiteral("(Défaut)"));
    GoTo(FormulaPage);
    QTreeWidget* list = Formula()->TrvCode;
    QTreeWidgetItem* item = CodeRow(QStringLiteral("F"));
    ASSERT_TRUE(item);
    // The rectangles are in viewport coordinates. A row is cut to one column by a strip of that
    // column's width, whose height of 10000 is simply more than a row needs. The group row is
    // taken whole.
    const std::pair<const char*, QRect> cells[] = {
        {"group name", list->visualItemRect(item->parent())},
        {"item name", list->visualItemRect(item).intersected({list->columnViewportPosition(0), 0, list->columnWidth(0), 10000})},
        {"example", list->visualItemRect(item).intersected({list->columnViewportPosition(1), 0, list->columnWidth(1), 10000})},
        {"code", list->visualItemRect(item).intersected({list->columnViewportPosition(2), 0, list->columnWidth(2), 10000})},
    };
    for (const auto& [name, palette] : palettes) {
        wizard->setPalette(palette);
        // Grabbing the viewport paints it with the palette just set, in the same coordinates as
        // the rectangles measured above.
        const QImage picture = list->viewport()->grab().toImage();
        const QColor base = list->palette().color(QPalette::Base);
        for (const auto& [cell, rect] : cells) {
            // 1 is the contrast of a colour with itself, so a cell that paints nothing but the
            // base stays at 1 and fails.
            double best = 1;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    best = std::max(best, ContrastRatio(picture.pixelColor(x, y), base));
            EXPECT_GE(best, 3.0) << name << " palette, " << cell;
        }
    }
}

TEST_F(FrmRenameWizardTest, CellEditorMovesBetweenRowsAndDropsOnEscape)
{
    Open(QStringLiteral("(Défaut)"));
    GoTo(AddVarsPage);
    QTreeWidget* table = wizard->WzpAddVars->TrvVar;
    // Opens the editor through the table's clicked signal, sets the text and sends the closing key
    // straight to the editor, so no focus is needed. The assertion inside leaves the lambda alone,
    // not the test.
    const auto edit = [&](int row, int column, const QString& text, int key) {
        const QModelIndex index = table->model()->index(row, column);
        Q_EMIT table->clicked(index);
        QLineEdit* editor = wizard->WzpAddVars->VarEditor->Editor();
        ASSERT_TRUE(editor) << "row " << row << " column " << column;
        editor->setText(text);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &press);
    };
    // Column 1 is the name and column 2 the default value. Return saves the text and moves from
    // row 0 to row 1.
    edit(0, 1, QStringLiteral("Lieu"), Qt::Key_Return);
    EXPECT_EQ(table->topLevelItem(0)->text(1), "Lieu");
    EXPECT_EQ(table->currentIndex().row(), 1) << "Return goes to the next row";
    // Up saves as well and moves back to row 0. VAR2 now has a default value but no name, which is
    // why its code must be missing at the end of the test.
    edit(1, 2, QStringLiteral("ici"), Qt::Key_Up);
    EXPECT_EQ(table->topLevelItem(1)->text(2), "ici");
    EXPECT_EQ(table->currentIndex().row(), 0);
    // Escape throws the typed text away, so the cell stays empty.
    edit(2, 1, QStringLiteral("perdu"), Qt::Key_Escape);
    EXPECT_EQ(table->topLevelItem(2)->text(1), "");
    Q_EMIT table->clicked(table->model()->index(3, 0));
    EXPECT_FALSE(wizard->WzpAddVars->VarEditor->Editor()) << "the code is not edited";

    // A running edit ends with its text when the formula page is entered.
    Q_EMIT table->clicked(table->model()->index(3, 1));
    ASSERT_TRUE(wizard->WzpAddVars->VarEditor->Editor());
    wizard->WzpAddVars->VarEditor->Editor()->setText(QStringLiteral("Quatre"));
    // Entering the formula page has to end the edit before the codes are listed, because a
    // variable is listed by its name in the table. Otherwise VAR4 would be missing below.
    wizard->next();
    EXPECT_EQ(table->topLevelItem(3)->text(1), "Quatre");
    EXPECT_TRUE(CodeRow(QStringLiteral("VAR1")) && CodeRow(QStringLiteral("VAR4")));
    EXPECT_FALSE(CodeRow(QStringLiteral("VAR2"))) << "no caption, no code";
}

// A double click opens a caption or default cell as a click does; Tab goes along the row
// (a name, then its default value), then to the next row; Shift+Tab goes back the same way.
TEST_F(FrmRenameWizardTest, CellEditorOpensOnADoubleClickAndTabGoesAlongTheRow)
{
    Open(QStringLiteral("(Défaut)"));
    GoTo(AddVarsPage);
    QTreeWidget* table = wizard->WzpAddVars->TrvVar;
    // An invalid index stands for no open editor, so comparing with a cell fails both when another
    // cell is edited and when none is.
    const auto editing = [&]() -> QModelIndex {
        QLineEdit* editor = wizard->WzpAddVars->VarEditor->Editor();
        return editor ? table->currentIndex() : QModelIndex();
    };
    for (int column : {1, 2}) {
        // Another cell being edited, as when the user goes from one cell to the next.
        wizard->activateWindow();
        // A widget gets the keyboard focus in an active window, and the activation arrives later
        // through the event loop, so it has to be waited for.
        ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
        Q_EMIT table->clicked(table->model()->index(1, 1));
        ASSERT_TRUE(wizard->WzpAddVars->VarEditor->Editor());
        wizard->WzpAddVars->VarEditor->Editor()->setFocus();
        // The case needs an editor that really has the focus, since the first click elsewhere then
        // takes it away while the second click is still to come.
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->WzpAddVars->VarEditor->Editor()->hasFocus(); }, 5000));
        const QModelIndex cell = table->model()->index(4, column);
        // Through the window, as the system delivers a double click: the second click goes to
        // whatever the first one opened there.
        const QPoint at = table->viewport()->mapTo(wizard.get(), table->visualRect(cell).center());
        // Sent to the window, the event goes to the widget found under the point. Sent to the
        // table it would pass by an editor lying over the cell.
        QTest::mouseDClick(wizard->windowHandle(), Qt::LeftButton, {}, at);
        // Polled, so the editor may also open a little after the click was handled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return wizard->WzpAddVars->VarEditor->Editor() != nullptr; }, 5000))
            << "column " << column;
        EXPECT_EQ(editing(), cell);
        wizard->WzpAddVars->VarEditor->EndEdit();
    }

    // The code column is passed over: Tab goes from 0,1 to 0,2 and from there to 1,1, the name in
    // the next row. Shift+Tab takes the same steps backwards.
    const struct {
        int row, column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int toRow, toColumn;
    } moves[] = {
        {0, 1, Qt::Key_Tab, Qt::NoModifier, 0, 2},
        {0, 2, Qt::Key_Tab, Qt::NoModifier, 1, 1},
        {1, 1, Qt::Key_Backtab, Qt::ShiftModifier, 0, 2},
        {0, 2, Qt::Key_Backtab, Qt::ShiftModifier, 0, 1},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.row << "," << m.column << " key " << m.key);
        Q_EMIT table->clicked(table->model()->index(m.row, m.column));
        QLineEdit* editor = wizard->WzpAddVars->VarEditor->Editor();
        ASSERT_TRUE(editor);
        // The text names its cell, such as "texte 0 2", so a text saved in the wrong cell is
        // noticed.
        editor->setText(QStringLiteral("texte %1 %2").arg(m.row).arg(m.column));
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
        QKeyEvent press(QEvent::KeyPress, m.key, m.modifiers);
        QCoreApplication::sendEvent(editor, &press);
        EXPECT_EQ(table->topLevelItem(m.row)->text(m.column), QStringLiteral("texte %1 %2").arg(m.row).arg(m.column));
        // The move must leave an editor open on the new cell, so the user can go on typing.
        EXPECT_EQ(editing(), table->model()->index(m.toRow, m.toColumn));
        wizard->WzpAddVars->VarEditor->EndEdit();
    }
}

// The formula is checked before the name. The name is empty from the start, yet the first try
// reports the formula error alone, and the name is refused once the formula is right.
TEST_F(FrmRenameWizardTest, FinishRefusesAFormulaErrorAndAnEmptyName)
{
    Open(QStringLiteral("(Défaut)"));
    GoTo(FormulaPage);
    // The plus has no right side, so evaluation fails, and the live result shows the same text
    // that the finish then reports.
    Formula()->EdtFormula->setText(QStringLiteral("A+"));
    EXPECT_EQ(Formula()->EdtResult->toPlainText(), "Invalid expression");
    wizard->accept();
    EXPECT_EQ(dialogs.Asked, QStringList({QStringLiteral("Invalid expression")}));
    EXPECT_EQ(wizard->currentId(), FormulaPage);
    EXPECT_TRUE(wizard->isVisible());

    dialogs.Asked.clear();
    Formula()->EdtFormula->setText(QStringLiteral("F"));
    wizard->accept();
    EXPECT_EQ(dialogs.Asked, QStringList({QStringLiteral("Le nom du masque ne peut pas être vide")}));
    // The wizard goes back to the page where the missing name can be typed.
    EXPECT_EQ(wizard->currentId(), DefineMaskPage);
    EXPECT_TRUE(wizard->isVisible());
    // The two files are the masks made in SetUp.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << "nothing written";
}

TEST_F(FrmRenameWizardTest, CreatingWritesTheMaskAsTyped)
{
    Open(QStringLiteral("(Défaut)"));
    GoTo(DefineMaskPage);
    Mask()->EdtName->setText(QStringLiteral("Neuf"));
    // The line break parts the text into two comments, which are stored one by one.
    Mask()->EdtComment->setPlainText(QStringLiteral("un\ndeux"));
    GoTo(AddVarsPage);
    // Row 1 is VAR2, the variable used in the formula below. The text is set directly in the
    // table, without the cell editor.
    wizard->WzpAddVars->TrvVar->topLevelItem(1)->setText(1, QStringLiteral("Lieu"));
    wizard->WzpAddVars->TrvVar->topLevelItem(1)->setText(2, QStringLiteral("Paris"));
    GoTo(FormulaPage);
    Formula()->EdtFormula->setText(QStringLiteral("VAR2+\"_\"+F"));
    // VAR2 gives its default value Paris and F gives photo.jpg, with the underscore between them.
    EXPECT_EQ(Formula()->EdtResult->toPlainText(), "Paris_photo.jpg");
    // Going back to the start and forward again keeps everything typed.
    while (wizard->currentId() != WelcomePage)
        wizard->back();
    // What is saved below has therefore passed through the pages twice.
    GoTo(FormulaPage);
    wizard->accept();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(wizard->ResultMaskName(), "Neuf");
    EXPECT_EQ(dialogs.Asked, QStringList({QStringLiteral("Le masque \"Neuf\" a été sauvé")}));
    // Read from disk, since masks is not filled again in this test and so says nothing about what
    // was saved.
    const TMaskTemplate written = MaskTemplates::ReadDocument(*Xml::LoadFile(MaskFile(QStringLiteral("Neuf"))));
    EXPECT_EQ(written.Comments, QStringList({QStringLiteral("un"), QStringLiteral("deux")}));
    EXPECT_EQ(written.Formula, "VAR2+\"_\"+F");
    EXPECT_EQ(written.Vars[1].Name, "Lieu");
    EXPECT_EQ(written.Vars[1].DefaultValue, "Paris");
}

// The file is named after the mask, so a new name means a second file. The old one has to go, or
// both would be listed.
TEST_F(FrmRenameWizardTest, ChangingUnderANewNameReplacesTheOldFile)
{
    Open(QStringLiteral("Vacances"));
    GoTo(DefineMaskPage);
    Mask()->EdtName->setText(QStringLiteral("Voyages"));
    GoTo(FormulaPage);
    wizard->accept();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    // The action and the resulting name can still be asked after the wizard has closed.
    EXPECT_EQ(wizard->WizardAction(), TWizardAction::Modify);
    EXPECT_EQ(wizard->ResultMaskName(), "Voyages");
    EXPECT_FALSE(QFileInfo::exists(MaskFile(QStringLiteral("Vacances"))));
    // The variables page was passed without a change, so Lieu must have been carried over from the
    // old mask.
    EXPECT_EQ(MaskTemplates::ReadDocument(*Xml::LoadFile(MaskFile(QStringLiteral("Voyages")))).Vars[0].Name, "Lieu");
}

TEST_F(FrmRenameWizardTest, DeleteFinishesOnTheWelcomePageAfterAsking)
{
    Open(QStringLiteral("Vacances"));
    Welcome()->BtrDelete->setChecked(true);
    EXPECT_EQ(wizard->WizardAction(), TWizardAction::Delete);
    // QWizard takes -1 as no next page, which makes the welcome page the last one while deletion
    // is chosen.
    EXPECT_EQ(wizard->nextId(), -1);
    dialogs.Answers = {mrNo};
    wizard->accept();
    EXPECT_TRUE(wizard->isVisible()) << "No keeps the wizard open";
    EXPECT_TRUE(QFileInfo(MaskFile(QStringLiteral("Vacances"))).isFile());
    // Two dialogs follow, the question and then the notice that the mask is gone, so two answers
    // are needed.
    dialogs.Answers = {mrYes, mrOk};
    wizard->accept();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(MaskFile(QStringLiteral("Vacances"))));
    // Asked still holds the question of the first try, so the last text is the one to look at.
    EXPECT_EQ(dialogs.Asked.last(), "Le masque \"Vacances\" a été supprimé!");
}

// With the user's folder and the shipped one: the wizard writes and deletes only in the
// user's, a user mask of a shipped mask's name hides it, a shipped mask is never deleted.
TEST_F(FrmRenameWizardTest, MasksAreSavedAndDeletedInTheUsersFolderOnly)
{
    const QString refused = QStringLiteral("Le masque \"Livré\" est livré avec le programme : il ne peut pas être "
                                           "supprimé. Un masque du même nom enregistré par l'assistant prend sa place.");
    // Each row starts from the same files, Caché in both folders and Livré in the shipped one
    // alone, and differs in the entry, the action and the typed name. A row that is not accepted
    // must leave the files as they were.
    const struct {
        const char* row;
        QString selected;
        QRadioButton* TWizardPageWelcome::*option;
        QString name;  // typed on the name page; empty: the page is left as it is
        QList<TModalResult> answers;
        QStringList asked;
        bool accepted;
        QStringList user, shipped;  // the files of the two folders afterwards
        // A star marks a shipped entry, so "Caché*" means that the user's mask no longer hides it.
        QStringList listed;         // the list filled again: name, and whether shipped
    } rows[] = {
        {"a new mask goes into the user's folder", QStringLiteral("(Défaut)"), &TWizardPageWelcome::BtrAdd, QStringLiteral("Neuf"),
         {mrOk}, {QStringLiteral("Le masque \"Neuf\" a été sauvé")}, true,
         {"Caché.xml", "Neuf.xml"}, {"Caché.xml", "Livré.xml"}, {"Caché", "Neuf", "Livré*"}},
        {"changing a shipped mask hides it", QStringLiteral("Livré"), &TWizardPageWelcome::BtrEdit, {},
         {mrOk}, {QStringLiteral("Le masque \"Livré\" a été sauvé")}, true,
         {"Caché.xml", "Livré.xml"}, {"Caché.xml", "Livré.xml"}, {"Caché", "Livré"}},
        {"a shipped mask changed under another name stays", QStringLiteral("Livré"), &TWizardPageWelcome::BtrEdit,
         QStringLiteral("Mien"), {mrOk}, {QStringLiteral("Le masque \"Mien\" a été sauvé")}, true,
         {"Caché.xml", "Mien.xml"}, {"Caché.xml", "Livré.xml"}, {"Caché", "Mien", "Livré*"}},
        {"deleting a shipped mask is refused", QStringLiteral("Livré"), &TWizardPageWelcome::BtrDelete, {},
         {mrOk}, {refused}, false,
         {"Caché.xml"}, {"Caché.xml", "Livré.xml"}, {"Caché", "Livré*"}},
        {"deleting the user's mask shows the shipped one again", QStringLiteral("Caché"), &TWizardPageWelcome::BtrDelete, {},
         {mrYes, mrOk}, {QStringLiteral("Voulez-vous supprimer le maque \"Caché\" ?"), QStringLiteral("Le masque \"Caché\" a été supprimé!")},
         true, {}, {"Caché.xml", "Livré.xml"}, {"Caché*", "Livré*"}},
        {"a new mask cannot take a shipped mask's name", QStringLiteral("(Défaut)"), &TWizardPageWelcome::BtrAdd,
         QStringLiteral("Livré"), {mrOk}, {QStringLiteral("Le nom donné au masque existe déja!")}, false,
         {"Caché.xml"}, {"Caché.xml", "Livré.xml"}, {"Caché", "Livré*"}},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        // The number gives each row folders of its own, 1/home/Templates and 1/share/Templates for
        // the first, so files saved by one row cannot disturb the next.
        const QString user = TempPath(QStringLiteral("%1/home/Templates").arg(++n));
        const QString shipped = TempPath(QStringLiteral("%1/share/Templates").arg(n));
        const auto write = [](const QString& in, const QString& name) {
            MaskTemplates::WriteMask(in, {name, {}, QStringLiteral("F"), MaskTemplates::EmptyVars()});
        };
        write(user, QStringLiteral("Caché"));
        write(shipped, QStringLiteral("Caché"));
        write(shipped, QStringLiteral("Livré"));
        // Kept to compare the content later, as a list of file names would not show that a shipped
        // file was rewritten.
        const QByteArray shippedBefore = ReadTestFile(shipped + QStringLiteral("/Livré.xml"));
        masks.Fill({user, shipped}, QStringLiteral("(Défaut)"), QStringLiteral("(Aucun)"));
        // Filled in here rather than through Open, which passes no shipped folder.
        TRenameWizardInputs inputs;
        inputs.SourceFile = SamplePhoto();
        inputs.TemplatesFolders = {user, shipped};
        inputs.Masks = &masks;
        inputs.SelectedIndex = IndexOf(row.selected);
        inputs.Messages = &messages;
        inputs.Regional = RegionalSettings::French();
        wizard = std::make_unique<TFrmRenameWizard>(inputs);
        wizard->show();
        (Welcome()->*row.option)->setChecked(true);
        // Emptied for each row, so that the comparison below sees the dialogs of this row alone.
        dialogs.Asked.clear();
        dialogs.Answers = row.answers;
        if (wizard->WizardAction() != TWizardAction::Delete) {
            GoTo(DefineMaskPage);
            if (!row.name.isEmpty())
                Mask()->EdtName->setText(row.name);
            // A new mask has no formula yet, while a changed one brings its own.
            if (wizard->WizardAction() == TWizardAction::Create)
                Formula()->EdtFormula->setText(QStringLiteral("F"));
            // A refused name keeps its page.
            for (int from = -1; wizard->currentId() < FormulaPage && wizard->currentId() != from;) {
                // Remembering the page ends the loop when next() did not move. GoTo does not fit
                // here, as it takes being stuck for a failure.
                from = wizard->currentId();
                wizard->next();
            }
        }
        // With a refused name the formula page is not reached, so accept is not called and the
        // result stays other than Accepted.
        if (wizard->currentId() == FormulaPage || wizard->WizardAction() == TWizardAction::Delete)
            wizard->accept();
        EXPECT_EQ(dialogs.Asked, row.asked);
        EXPECT_EQ(wizard->result() == QDialog::Accepted, row.accepted);
        EXPECT_EQ(QDir(user).entryList(QDir::Files, QDir::Name), row.user);
        EXPECT_EQ(QDir(shipped).entryList(QDir::Files, QDir::Name), row.shipped);
        EXPECT_EQ(ReadTestFile(shipped + QStringLiteral("/Livré.xml")), shippedBefore) << "a shipped file is only read";
        // Filled again because the list made before the wizard ran may no longer match the
        // folders.
        masks.Fill({user, shipped}, QStringLiteral("(Défaut)"), QStringLiteral("(Aucun)"));
        QStringList listed;
        for (int i = TMaskList::FirstMaskIndex; i < masks.Count(); ++i)
            listed << masks.At(i).Name + (masks.At(i).Shipped ? QStringLiteral("*") : QString());
        EXPECT_EQ(listed, row.listed);
    }
}

// The wizard is made on demand, after the language was applied: the plug-in translates it then.
// Every language file must name its texts, so none shows a control's name or nothing.
TEST_F(FrmRenameWizardTest, LanguageFilesTranslateEveryPage)
{
    for (const char* language : {"English", "Français"}) {
        SCOPED_TRACE(language);
        Open(QStringLiteral("Vacances"));
        const QString file = SourceDir() + QStringLiteral("/data/Languages/REN/") + QString::fromUtf8(language) +
                             QStringLiteral(".lng");
        ASSERT_TRUE(Translator::ApplyFile(file, wizard.get())) << file.toStdString();
        // A text equal to the object name of a control is a sign that no real text was put in its
        // place, so the names in the wizard are gathered first.
        QSet<QString> names;
        for (const QObject* o : wizard->findChildren<QObject*>())
            names.insert(o->objectName());
        // Unnamed objects put an empty name into the set. Left there, it would flag the labels
        // that are allowed to be empty.
        names.remove(QString());
        QStringList wrong;
        // Faults are collected rather than reported at once, so one run names each control
        // concerned. A text of blanks counts as empty.
        const auto check = [&](const QObject* owner, const QString& text, bool mayBeEmpty) {
            if (names.contains(text) || (!mayBeEmpty && text.trimmed().isEmpty()))
                wrong << owner->objectName() + QStringLiteral(": \"") + text + QLatin1Char('"');
        };
        check(wizard.get(), wizard->windowTitle(), false);
        // Buttons with an icon can do without a text, and unnamed ones are passed over, as the
        // report could not name them.
        for (const QAbstractButton* b : wizard->findChildren<QAbstractButton*>())
            if (!b->objectName().isEmpty() && b->icon().isNull())
                check(b, b->text(), false);
        for (const QLabel* l : wizard->findChildren<QLabel*>())
            check(l, l->text(), true);
        // The two titles are joined, so a page passes when either of them is filled.
        for (const QWizardPage* p : wizard->findChildren<QWizardPage*>())
            check(p, p->title() + p->windowTitle(), false);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
        // The checks above would also accept the built-in French texts. A fixed English title
        // shows that the file was really applied.
        if (QLatin1String(language) == QLatin1String("English")) {
            EXPECT_EQ(wizard->windowTitle(), "Mask Wizard");
        }
    }
}
