/*
 * Builds the wizard's four pages and carries the user's input between them. The welcome page
 * publishes the chosen action as a wizard field, from which each page works out its next page; the
 * mask page checks the name and signals FillFrom when a mask is to supply the fields; the
 * variables page holds its values in a tree; the formula page reads that tree and shows the
 * resulting name. TMaskWizardPage shares the route lookup, the message texts and the default
 * titles that an action may replace for a while. The computing itself is left to MaskEditing,
 * CheckMaskName and WizardRoute.
 */
#include "plugins/rename/wizard/WizardPages.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/messages/MessageRegistry.h"
#include "pluginapi/PluginErrors.h"
#include "plugins/rename/masks/MaskList.h"
#include "plugins/rename/wizard/CodeList.h"
#include "plugins/rename/wizard/CodeListColours.h"
#include "plugins/rename/wizard/MaskNameCheck.h"
#include "plugins/rename/wizard/TreeViewEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QTreeWidget* Tree(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* tree = Named(new QTreeWidget(parent), name);
    tree->setHeaderLabels(columns);
    tree->setAllColumnsShowFocus(true);
    tree->setUniformRowHeights(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return tree;
}

QTreeWidgetItem* AddGroup(QTreeWidget* tree, const TCodeGroup& group)
{
    auto* item = new QTreeWidgetItem(tree, {group.Name});
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setData(0, Qt::UserRole, group.Key);
    item->setFirstColumnSpanned(true);
    return item;
}

void AddRows(QTreeWidgetItem* group, const QList<TCodeRow>& rows)
{
    // Each item attaches itself to the group, which owns it from then on. The code must stay in
    // column 2, where InsertCode reads it.
    for (const TCodeRow& row : rows)
        new QTreeWidgetItem(group, {row.Name, row.Example, row.Code});
}

} // namespace

// --- TMaskWizardPage ------------------------------------------------------------------------

TMaskWizardPage::TMaskWizardPage(TWizardPage id, const char* name, const QString& title, const QString& subTitle,
                                 const QString& caption, const TMessageRegistry& messages)
    : m_id(id), m_messages(messages)
{
    setObjectName(QLatin1String(name));
    setTitle(title);
    setSubTitle(subTitle);
    setWindowTitle(caption);
    KeepTexts();
}

// Takes whatever the page shows now as its defaults. It has to run while the default texts are
// showing, otherwise one action's own texts would come back for the others.
void TMaskWizardPage::KeepTexts()
{
    m_title = title();
    m_subTitle = subTitle();
    m_caption = windowTitle();
}

void TMaskWizardPage::ShowTexts(const QString& title, const QString& subTitle, const QString& caption)
{
    // An empty argument brings back the default, so the texts of an earlier action do not linger.
    setTitle(title.isEmpty() ? m_title : title);
    setSubTitle(subTitle.isEmpty() ? m_subTitle : subTitle);
    setWindowTitle(caption.isEmpty() ? m_caption : caption);
}

// QWizard asks for this when moving on, so the route follows the action as it stands and not the
// order in which pages were added.
int TMaskWizardPage::nextId() const { return WizardRoute::NextPage(m_id, Action()); }

// Reads the field that the welcome page registers under this name, so every page sees the current
// choice without a link to that page.
TWizardAction TMaskWizardPage::Action() const { return TWizardAction(field(QStringLiteral("Action")).toInt()); }

QString TMaskWizardPage::Text(const char* key, const QString& name) const
{
    return MaskEditing::Message(m_messages, key, name);
}

// --- TWizardPageWelcome ---------------------------------------------------------------------

TWizardPageWelcome::TWizardPageWelcome(bool selectionIsMask, TWizardAction start, const TMessageRegistry& messages)
    : TMaskWizardPage(WelcomePage, "WizardPageWelcome", QStringLiteral("Bienvenue"), QStringLiteral("Choix de l'action"),
                      QStringLiteral("Choix de l'action à mener"), messages)
{
    GrpAction = Named(new QGroupBox(QStringLiteral("Que voulez-vous faire ? "), this), "GrpAction");
    BtrAdd = Named(new QRadioButton(QStringLiteral("Créer un nouveau masque"), GrpAction), "BtrAdd");
    BtrEdit = Named(new QRadioButton(QStringLiteral("Modifier le masque"), GrpAction), "BtrEdit");
    BtrDelete = Named(new QRadioButton(QStringLiteral("Supprimer le masque"), GrpAction), "BtrDelete");
    auto* options = new QVBoxLayout(GrpAction);
    for (QRadioButton* option : {BtrAdd, BtrEdit, BtrDelete})
        options->addWidget(option);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GrpAction);
    layout->addStretch();

    // Without a mask selected there is nothing to change or delete, which leaves creating.
    BtrEdit->setEnabled(selectionIsMask);
    BtrDelete->setEnabled(selectionIsMask);
    (start == TWizardAction::Modify ? BtrEdit : BtrAdd)->setChecked(true);
    // Connected after the first option is checked, so building the page emits no ActionChanged.
    for (QRadioButton* option : {BtrAdd, BtrEdit, BtrDelete})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // A change of option toggles two buttons, one off and one on; answering the one
            // switched on gives a single signal per change.
            if (!on)
                return;
            // Deleting finishes here; marking the page final also has the wizard offer Finish
            // in place of Next (a changed nextId alone does not).
            setFinalPage(BtrDelete->isChecked());
            Q_EMIT ActionChanged();
        });
    registerField(QStringLiteral("Action"), this, "Action", SIGNAL(ActionChanged()));
}

void TWizardPageWelcome::FollowAction(TWizardAction action, const QString& maskName)
{
    if (action == TWizardAction::Delete)
        ShowTexts({}, Text("DeleteMaskSubTitle", maskName));
    else if (action == TWizardAction::Modify)
        ShowTexts({}, Text("EditMaskChosen", maskName));
    else
        ShowTexts();
}

int TWizardPageWelcome::ActionCode() const
{
    return int(BtrDelete->isChecked() ? TWizardAction::Delete
               : BtrEdit->isChecked() ? TWizardAction::Modify
                                      : TWizardAction::Create);
}

// --- TWzpDefineMask -------------------------------------------------------------------------

TWzpDefineMask::TWzpDefineMask(const TRenameWizardInputs& inputs, const QString& currentName)
    : TMaskWizardPage(DefineMaskPage, "WzpDefineMask", QStringLiteral("Création d'un nouveau masque"),
                      QStringLiteral("Définition du masque. Vous pouvez créer un masque à partir d'un modèle en "
                                     "cochant la case à cocher."),
                      QStringLiteral("Nouveau masque"), *inputs.Messages),
      m_inputs(inputs), m_currentName(currentName)
{
    LblName = Named(new QLabel(QStringLiteral("Nom"), this), "LblName");
    EdtName = Named(new QLineEdit(this), "EdtName");
    LblComment = Named(new QLabel(QStringLiteral("Commentaire"), this), "LblComment");
    EdtComment = Named(new QPlainTextEdit(this), "EdtComment");
    ChkCreateWithExistingMask =
        Named(new QCheckBox(QStringLiteral("Créer à partir d'un masque existant"), this), "ChkCreateWithExistingMask");
    CmbMaskList = Named(new QComboBox(this), "CmbMaskList");
    CmbMaskList->setEnabled(false);
    LblName->setBuddy(EdtName);
    LblComment->setBuddy(EdtComment);
    auto* grid = new QGridLayout(this);
    grid->addWidget(LblName, 0, 0);
    grid->addWidget(EdtName, 0, 1);
    grid->addWidget(LblComment, 1, 0, Qt::AlignTop);
    grid->addWidget(EdtComment, 1, 1);
    grid->addWidget(ChkCreateWithExistingMask, 2, 1);
    grid->addWidget(CmbMaskList, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    registerField(QStringLiteral("Name"), EdtName);
    // QWizard knows by itself which property of a line edit to read, but not that of a plain text
    // edit, so property and signal are given.
    registerField(QStringLiteral("Comment"), EdtComment, "plainText", SIGNAL(textChanged()));

    connect(ChkCreateWithExistingMask, &QCheckBox::toggled, this, [this](bool on) {
        CmbMaskList->setEnabled(on);
        // Unticking clears the choice shown but undoes nothing a template has already filled in.
        if (!on)
            CmbMaskList->setCurrentIndex(-1);
    });
    // activated fires for the user's choice and not for setCurrentIndex, so refilling or clearing
    // the list asks no question.
    connect(CmbMaskList, &QComboBox::activated, this, &TWzpDefineMask::TemplateChosen);
}

void TWzpDefineMask::FollowAction(TWizardAction action)
{
    if (action == TWizardAction::Modify)
        ShowTexts(Text("EditMaskTitle"), Text("EditMaskSubTitle", m_currentName), Text("EditMaskCaption"));
    else
        ShowTexts();
}

void TWzpDefineMask::initializePage()
{
    // Refilled on each entry from an earlier page. Entries keep the mask list's order, so a
    // position in the box is also an index into m_inputs.Masks, which TemplateChosen relies on.
    CmbMaskList->clear();
    const int entries = m_inputs.Masks ? m_inputs.Masks->Count() : 0;
    for (int i = 0; i < entries; ++i)
        CmbMaskList->addItem(m_inputs.Masks->At(i).Name);
    // Adding the first entry to an empty box selects it, so the selection is dropped again.
    CmbMaskList->setCurrentIndex(-1);
    CmbMaskList->setEnabled(ChkCreateWithExistingMask->isChecked());
    const bool creating = Action() == TWizardAction::Create;
    ChkCreateWithExistingMask->setVisible(creating);
    CmbMaskList->setVisible(creating);
    // When changing a mask, the fields come from the selected entry, name included; an entry
    // without a document leaves them alone.
    if (!creating && WizardRoute::SelectionIsMask(m_inputs.SelectedIndex, entries))
        if (const auto& document = m_inputs.Masks->At(m_inputs.SelectedIndex).Document)
            Q_EMIT FillFrom(*document, false);
}

void TWzpDefineMask::TemplateChosen(int index)
{
    if (!m_inputs.Masks || !WizardRoute::SelectionIsMask(index, m_inputs.Masks->Count()))
        return;
    const TMaskEntry& entry = m_inputs.Masks->At(index);
    if (entry.Document && Dialogs().MessageDlg(Text("IsApplyMaskTemplate", entry.Name), TMsgDlgType::Confirmation,
                                               mbYes | mbCancel) == mrYes)
        Q_EMIT FillFrom(*entry.Document, true);  // the model gives everything but the name being chosen
}

QString TWzpDefineMask::NameRefusal(bool mustBeGiven) const
{
    const QString name = EdtName->text();
    // Spaces alone count as no name here; the trimming serves this test, and the name itself is
    // checked as typed.
    if (mustBeGiven && name.trimmed().isEmpty())
        return Text("ErrorNewFormulaBlank");
    TMaskNameRules rules;
    rules.CurrentName = m_currentName;
    rules.FixedLabels = {Messages().Text(QStringLiteral("FormatDefaultLabel")), Messages().Text(QStringLiteral("FormatNoneLabel"))};
    // The labels are taken from the messages and from the list's own entries, so a name is refused
    // when it matches either. The count is tested first because both entries are read by index.
    if (m_inputs.Masks && m_inputs.Masks->Count() >= TMaskList::FirstMaskIndex)
        rules.FixedLabels << m_inputs.Masks->At(TMaskList::DefaultIndex).Name << m_inputs.Masks->At(TMaskList::NoneIndex).Name;
    rules.TemplatesFolders = m_inputs.TemplatesFolders;
    const TMaskNameFault fault = CheckMaskName(name, rules);
    return fault == TMaskNameFault::None ? QString() : Text(MaskNameFaultKey(fault), name);
}

bool TWzpDefineMask::CheckName(bool mustBeGiven)
{
    const QString refusal = NameRefusal(mustBeGiven);
    if (refusal.isEmpty())
        return true;
    // Focus and selection are set before the message, so once it is closed the user can type a new
    // name straight over the refused one.
    EdtName->setFocus();
    EdtName->selectAll();
    Dialogs().MessageDlg(refusal, TMsgDlgType::Error, mbOK);
    return false;
}

// An empty name may go on: the finish refuses it, on this page again.
bool TWzpDefineMask::validatePage() { return CheckName(false); }

// --- TWzpAddVars ----------------------------------------------------------------------------

TWzpAddVars::TWzpAddVars(const TMessageRegistry& messages)
    : TMaskWizardPage(AddVarsPage, "WzpAddVars", QStringLiteral("Ajout des Variables?"),
                      QStringLiteral("Des variables peuvent être ajoutées pour personaliser les masques de saisies pour "
                                     "chaque image (exemple une zone de saisie pour un commentaire). "),
                      QStringLiteral("Variables"), messages)
{
    TrvVar = Tree(this, "TrvVar", {QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Valeur par défaut")});
    TrvVar->setRootIsDecorated(false);
    TrvVar->setAlternatingRowColors(true);
    // setItemDelegate does not take ownership; the tree as parent frees the delegate.
    VarEditor = new TEditorVar(TrvVar);
    TrvVar->setItemDelegate(VarEditor);
    for (const TMaskVar& var : MaskTemplates::EmptyVars()) {
        auto* row = new QTreeWidgetItem(TrvVar, {var.Code, var.Name, var.DefaultValue});
        // The flag is set for the whole row, so it covers the code column too; VarEditor's
        // IsEditable is what keeps that column closed.
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    TrvVar->setColumnWidth(0, 70);
    TrvVar->setColumnWidth(1, 200);
    // A click (or a double click) in a caption or default cell edits it; the code stays as it is.
    TrvVar->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(TrvVar, &QTreeWidget::clicked, this, [this](const QModelIndex& index) {
        if (VarEditor->IsEditable(index))
            TrvVar->edit(index);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TrvVar);
}

// Reads the rows as stored in the tree. Text in a box still open is not among them until EndEdit
// commits it.
QList<TMaskVar> TWzpAddVars::Vars() const
{
    QList<TMaskVar> vars;
    for (int i = 0; i < TrvVar->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = TrvVar->topLevelItem(i);
        vars.append({row->text(0), row->text(1), row->text(2)});
    }
    return vars;
}

void TWzpAddVars::SetVars(const QList<TMaskVar>& vars)
{
    // Matched by position, not by code, and the code column is left alone. The shorter side sets
    // the limit: with four variables given, rows 0 to 3 change and the rest keep their texts.
    for (int i = 0; i < TrvVar->topLevelItemCount() && i < vars.size(); ++i) {
        TrvVar->topLevelItem(i)->setText(1, vars.at(i).Name);
        TrvVar->topLevelItem(i)->setText(2, vars.at(i).DefaultValue);
    }
}

bool TWzpAddVars::validatePage()
{
    // Moves the text of an open box into the tree, so that the formula page finds it through Vars.
    VarEditor->EndEdit();
    return true;
}

// --- TFormulaEdit ---------------------------------------------------------------------------

void TFormulaEdit::focusOutEvent(QFocusEvent* event)
{
    // Taken before the box drops its selection; leaving the window or opening a popup keeps
    // the selection, so it is no leaving here either.
    const auto reason = event->reason();
    // With "CD" selected in "ABCDE" this keeps start 2 and length 2; with nothing selected and the
    // cursor after "D" it keeps 4 and 0, a plain insertion point.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        m_remembered = hasSelectedText() ? TFormulaSelection{selectionStart(), int(selectedText().size())}
                                         : TFormulaSelection{cursorPosition(), 0};
    QLineEdit::focusOutEvent(event);
}

// --- TWzpFormula ----------------------------------------------------------------------------

TWzpFormula::TWzpFormula(const TRenameWizardInputs& inputs, const TWzpAddVars& vars)
    : TMaskWizardPage(FormulaPage, "WzpFormula", QStringLiteral("Construction du masque"),
                      QStringLiteral("Vous pouvez double-cliquer sur la liste des données pour l'ajouter à votre masque"),
                      QStringLiteral("Construction du masque"), *inputs.Messages),
      m_inputs(inputs), m_vars(vars)
{
    TrvCode = Tree(this, "TrvCode", {QStringLiteral("Nom"), QStringLiteral("Exemple"), QStringLiteral("Code")});
    TrvCode->setItemDelegate(new TCodeListDelegate(TrvCode));
    // The names show whole (see initializePage); the examples, often long paths, take what
    // the codes leave.
    TrvCode->header()->setStretchLastSection(false);
    TrvCode->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    TrvCode->setColumnWidth(2, 110);
    LblFormula = Named(new QLabel(QStringLiteral("Formule"), this), "LblFormula");
    EdtFormula = Named(new TFormulaEdit(this), "EdtFormula");
    LblResult = Named(new QLabel(QStringLiteral("Résultat"), this), "LblResult");
    EdtResult = Named(new QPlainTextEdit(this), "EdtResult");
    EdtResult->setReadOnly(true);
    EdtResult->setMaximumHeight(3 * EdtResult->fontMetrics().lineSpacing() + 12);
    LblFormula->setBuddy(EdtFormula);
    auto* grid = new QGridLayout(this);
    grid->addWidget(TrvCode, 0, 0, 1, 2);
    grid->addWidget(LblFormula, 1, 0);
    grid->addWidget(EdtFormula, 1, 1);
    grid->addWidget(LblResult, 2, 0, Qt::AlignTop);
    grid->addWidget(EdtResult, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    registerField(QStringLiteral("Formula"), EdtFormula);
    // Must run here, since initializePage expects m_varsGroup to exist.
    FillCodeList();

    // Typing, inserted codes and filled-in formulas all pass through textChanged, so the result
    // follows the formula whoever changes it.
    connect(EdtFormula, &QLineEdit::textChanged, this, &TWzpFormula::UpdateResult);
    connect(TrvCode, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { InsertCode(item); });
}

void TWzpFormula::FillCodeList()
{
    // clear deletes the items, an old m_varsGroup among them, so that pointer has to be set anew
    // below.
    TrvCode->clear();
    for (const TCodeGroup& group : BuildCodeGroups(m_inputs.SourceFile, Messages(), m_inputs.Regional))
        AddRows(AddGroup(TrvCode, group), group.Rows);
    // Starts without variables; initializePage adds them, as their captions are typed on an
    // earlier page.
    m_varsGroup = AddGroup(TrvCode, VarsGroup({}, Messages()));
    TrvCode->expandAll();
}

// Double-clicking the list takes the focus from the formula box, whose focusOutEvent has then
// stored the selection used here. With "AB" and a remembered start 1, length 0, code "X" gives
// "AXB" and a following "Y" gives "AYXB".
void TWzpFormula::InsertCode(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A group heading has no parent and stands for an empty code, which removes the remembered
    // text or, with none selected, changes nothing.
    const QString code = item->parent() ? item->text(2) : QString();
    // The remembered selection stays: a further code goes in at the same place.
    EdtFormula->setText(MaskEditing::InsertCode(EdtFormula->text(), EdtFormula->Remembered(), code));
}

void TWzpFormula::initializePage()
{
    // takeChildren only detaches the rows, so they are deleted here; the new ones reflect the
    // variables as they are now.
    qDeleteAll(m_varsGroup->takeChildren());
    AddRows(m_varsGroup, VarsGroup(m_vars.Vars(), Messages()).Rows);
    m_varsGroup->setExpanded(true);
    // Measured after the variables are in, so their names count towards the width.
    TrvCode->resizeColumnToContents(0);
    // Default values may have changed while the formula did not, in which case textChanged gives
    // no update.
    UpdateResult();
}

MaskEditing::TResultContext TWzpFormula::ResultContext() const
{
    return {m_inputs.SourceFile, m_inputs.TargetFolder, m_inputs.Regional, m_inputs.Clock};
}

void TWzpFormula::UpdateResult()
{
    EdtResult->setPlainText(MaskEditing::ShowResult(ResultContext(), EdtFormula->text(), m_vars.Vars()));
}

bool TWzpFormula::validatePage()
{
    // Computed again, this time letting a fault through: it shows as an error, not only as
    // the live result.
    try {
        EdtResult->setPlainText(MaskEditing::ComputeResult(ResultContext(), EdtFormula->text(), m_vars.Vars()));
        return true;
    } catch (const EMarrowbyError& error) {
        EdtResult->setPlainText(error.Message());
        Dialogs().MessageDlg(error.Message(), TMsgDlgType::Error, mbOK);
        // Refusing keeps the wizard on this page with the formula still there to correct.
        return false;
    }
}
