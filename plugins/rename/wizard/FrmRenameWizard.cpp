#include "plugins/rename/wizard/FrmRenameWizard.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/messages/MessageRegistry.h"
#include "pluginapi/PluginErrors.h"
#include "plugins/rename/masks/MaskList.h"
#include "plugins/rename/wizard/CodeList.h"
#include "plugins/rename/wizard/MaskNameCheck.h"
#include "plugins/rename/wizard/TreeViewEditors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

template <typename T>
T* Named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QWizardPage* Page(const char* name, const QString& title, const QString& subTitle, const QString& caption)
{
    auto* page = Named(new QWizardPage, QLatin1String(name));
    page->setTitle(title);
    page->setSubTitle(subTitle);
    page->setWindowTitle(caption);  // the route map's caption (a language file's "Caption")
    return page;
}

QTreeWidget* Tree(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* tree = Named(new QTreeWidget(parent), QLatin1String(name));
    tree->setHeaderLabels(columns);
    tree->setRootIsDecorated(true);
    tree->setAllColumnsShowFocus(true);
    tree->setUniformRowHeights(true);
    return tree;
}

const QColor GroupColor(Qt::blue), NameColor(Qt::red), ExampleColor(Qt::black), CodeColor(Qt::darkGreen);

QTreeWidgetItem* AddGroup(QTreeWidget* tree, const TCodeGroup& group)
{
    auto* item = new QTreeWidgetItem(tree, {group.Name});
    item->setForeground(0, GroupColor);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setData(0, Qt::UserRole, group.Key);
    item->setFirstColumnSpanned(true);
    return item;
}

void AddRows(QTreeWidgetItem* group, const QList<TCodeRow>& rows)
{
    for (const TCodeRow& row : rows) {
        auto* item = new QTreeWidgetItem(group, {row.Name, row.Example, row.Code});
        item->setForeground(0, NameColor);
        item->setForeground(1, ExampleColor);
        item->setForeground(2, CodeColor);
    }
}

} // namespace

TFrmRenameWizard::TFrmRenameWizard(const TRenameWizardInputs& inputs, QWidget* parent)
    : QWizard(parent), m_inputs(inputs)
{
    setObjectName(QStringLiteral("FrmRenameWizard"));
    setWindowTitle(QStringLiteral("Assistant de masque"));
    setWizardStyle(QWizard::ModernStyle);
    setOption(QWizard::NoBackButtonOnStartPage, false);
    resize(880, 600);
    setButtonText(QWizard::BackButton, QStringLiteral("< &Retour"));
    setButtonText(QWizard::NextButton, QStringLiteral("&Suivant >"));
    setButtonText(QWizard::CancelButton, QStringLiteral("&Annuler"));
    setButtonText(QWizard::FinishButton, QStringLiteral("&Terminer"));
    button(QWizard::BackButton)->setObjectName(QStringLiteral("ButtonBack"));
    button(QWizard::NextButton)->setObjectName(QStringLiteral("ButtonNext"));
    button(QWizard::CancelButton)->setObjectName(QStringLiteral("ButtonCancel"));
    button(QWizard::FinishButton)->setObjectName(QStringLiteral("ButtonFinish"));

    PnlRouteMap = Named(new TRouteMap(this), QStringLiteral("PnlRouteMap"));
    setSideWidget(PnlRouteMap);
    BuildWelcomePage();
    BuildDefineMaskPage();
    BuildAddVarsPage();
    BuildFormulaPage();
    setPage(WelcomePage, WizardPageWelcome);
    setPage(DefineMaskPage, WzpDefineMask);
    setPage(AddVarsPage, WzpAddVars);
    setPage(FormulaPage, WzpFormula);
    FillCodeList();

    // The opener's selection decides what may be done.
    const int entries = m_inputs.Masks ? m_inputs.Masks->Count() : 0;
    const int selected = m_inputs.SelectedIndex;
    if (selected >= 0 && selected < entries)
        m_currentName = m_inputs.Masks->At(selected).Name;
    const bool isMask = WizardRoute::SelectionIsMask(selected, entries);
    BtrEdit->setEnabled(isMask);
    BtrDelete->setEnabled(isMask);
    const TWizardAction start = WizardRoute::StartAction(selected, entries);
    (start == TWizardAction::Modify ? BtrEdit : BtrAdd)->setChecked(true);
    ChooseAction(start);

    connect(BtrAdd, &QRadioButton::toggled, this, [this](bool on) { if (on) ChooseAction(TWizardAction::Create); });
    connect(BtrEdit, &QRadioButton::toggled, this, [this](bool on) { if (on) ChooseAction(TWizardAction::Modify); });
    connect(BtrDelete, &QRadioButton::toggled, this, [this](bool on) { if (on) ChooseAction(TWizardAction::Delete); });
    connect(this, &QWizard::currentIdChanged, this, [this] { ChooseAction(m_action); });
}

TFrmRenameWizard::~TFrmRenameWizard()
{
    // The editors' filters must not see the fields being destroyed.
    EdtName->removeEventFilter(this);
    EdtFormula->removeEventFilter(this);
}

void TFrmRenameWizard::BuildWelcomePage()
{
    WizardPageWelcome = Page("WizardPageWelcome", QStringLiteral("Bienvenue"), QStringLiteral("Choix de l'action"),
                             QStringLiteral("Choix de l'action à mener"));
    GrpAction = Named(new QGroupBox(QStringLiteral("Que voulez-vous faire ? "), WizardPageWelcome), QStringLiteral("GrpAction"));
    BtrAdd = Named(new QRadioButton(QStringLiteral("Créer un nouveau masque"), GrpAction), QStringLiteral("BtrAdd"));
    BtrEdit = Named(new QRadioButton(QStringLiteral("Modifier le masque"), GrpAction), QStringLiteral("BtrEdit"));
    BtrDelete = Named(new QRadioButton(QStringLiteral("Supprimer le masque"), GrpAction), QStringLiteral("BtrDelete"));
    auto* options = new QVBoxLayout(GrpAction);
    for (QRadioButton* option : {BtrAdd, BtrEdit, BtrDelete})
        options->addWidget(option);
    auto* layout = new QVBoxLayout(WizardPageWelcome);
    layout->addWidget(GrpAction);
    layout->addStretch();
}

void TFrmRenameWizard::BuildDefineMaskPage()
{
    WzpDefineMask = Page("WzpDefineMask", QStringLiteral("Création d'un nouveau masque"),
                         QStringLiteral("Définition du masque. Vous pouvez créer un masque à partir d'un modèle en "
                                        "cochant la case à cocher."),
                         QStringLiteral("Nouveau masque"));
    LblName = Named(new QLabel(QStringLiteral("Nom"), WzpDefineMask), QStringLiteral("LblName"));
    EdtName = Named(new QLineEdit(WzpDefineMask), QStringLiteral("EdtName"));
    LblComment = Named(new QLabel(QStringLiteral("Commentaire"), WzpDefineMask), QStringLiteral("LblComment"));
    EdtComment = Named(new QPlainTextEdit(WzpDefineMask), QStringLiteral("EdtComment"));
    ChkCreateWithExistingMask = Named(new QCheckBox(QStringLiteral("Créer à partir d'un masque existant"), WzpDefineMask),
                                      QStringLiteral("ChkCreateWithExistingMask"));
    CmbMaskList = Named(new QComboBox(WzpDefineMask), QStringLiteral("CmbMaskList"));
    CmbMaskList->setEnabled(false);
    LblName->setBuddy(EdtName);
    LblComment->setBuddy(EdtComment);
    auto* grid = new QGridLayout(WzpDefineMask);
    grid->addWidget(LblName, 0, 0);
    grid->addWidget(EdtName, 0, 1);
    grid->addWidget(LblComment, 1, 0, Qt::AlignTop);
    grid->addWidget(EdtComment, 1, 1);
    grid->addWidget(ChkCreateWithExistingMask, 2, 1);
    grid->addWidget(CmbMaskList, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    EdtName->installEventFilter(this);
    connect(ChkCreateWithExistingMask, &QCheckBox::toggled, this, [this](bool on) {
        CmbMaskList->setEnabled(on);
        if (!on)
            CmbMaskList->setCurrentIndex(-1);
    });
    connect(CmbMaskList, &QComboBox::activated, this, &TFrmRenameWizard::TemplateChosen);
}

void TFrmRenameWizard::BuildAddVarsPage()
{
    WzpAddVars = Page("WzpAddVars", QStringLiteral("Ajout des Variables?"),
                      QStringLiteral("Des variables peuvent être ajoutées pour personaliser les masques de saisies pour "
                                     "chaque image (exemple une zone de saisie pour un commentaire). "),
                      QStringLiteral("A"));
    TrvVar = Tree(WzpAddVars, "TrvVar", {QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Valeur par défaut")});
    TrvVar->setRootIsDecorated(false);
    TrvVar->setAlternatingRowColors(true);
    TrvVar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VarEditor = new TEditorVar(TrvVar);
    TrvVar->setItemDelegate(VarEditor);
    for (const TMaskVar& var : MaskTemplates::EmptyVars()) {
        auto* row = new QTreeWidgetItem(TrvVar, {var.Code, var.Name, var.DefaultValue});
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    TrvVar->setColumnWidth(0, 70);
    TrvVar->setColumnWidth(1, 200);
    // A click in a caption or default cell edits it; the code stays as it is.
    connect(TrvVar, &QTreeWidget::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 1 || index.column() == 2)
            TrvVar->edit(index);
    });
    auto* layout = new QVBoxLayout(WzpAddVars);
    layout->addWidget(TrvVar);
}

void TFrmRenameWizard::BuildFormulaPage()
{
    WzpFormula = Page("WzpFormula", QStringLiteral("Construction du masque"),
                      QStringLiteral("Vous pouvez double-cliquer sur la liste des données pour l'ajouter à votre masque"),
                      QStringLiteral("Construction du masque"));
    TrvCode = Tree(WzpFormula, "TrvCode", {QStringLiteral("Nom"), QStringLiteral("Exemple"), QStringLiteral("Code")});
    TrvCode->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TrvCode->setColumnWidth(0, 320);
    TrvCode->setColumnWidth(1, 190);
    LblFormula = Named(new QLabel(QStringLiteral("Formule"), WzpFormula), QStringLiteral("LblFormula"));
    EdtFormula = Named(new QLineEdit(WzpFormula), QStringLiteral("EdtFormula"));
    LblResult = Named(new QLabel(QStringLiteral("Résultat"), WzpFormula), QStringLiteral("LblResult"));
    EdtResult = Named(new QPlainTextEdit(WzpFormula), QStringLiteral("EdtResult"));
    EdtResult->setReadOnly(true);
    EdtResult->setMaximumHeight(3 * EdtResult->fontMetrics().lineSpacing() + 12);
    LblFormula->setBuddy(EdtFormula);
    auto* grid = new QGridLayout(WzpFormula);
    grid->addWidget(TrvCode, 0, 0, 1, 2);
    grid->addWidget(LblFormula, 1, 0);
    grid->addWidget(EdtFormula, 1, 1);
    grid->addWidget(LblResult, 2, 0, Qt::AlignTop);
    grid->addWidget(EdtResult, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);

    EdtFormula->installEventFilter(this);
    connect(EdtFormula, &QLineEdit::textChanged, this, &TFrmRenameWizard::UpdateResult);
    connect(TrvCode, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { InsertCode(item); });
}

void TFrmRenameWizard::FillCodeList()
{
    TrvCode->clear();
    if (!m_inputs.Messages)
        return;
    for (const TCodeGroup& group : BuildCodeGroups(m_inputs.SourceFile, Messages(), m_inputs.Regional))
        AddRows(AddGroup(TrvCode, group), group.Rows);
    m_varsGroup = AddGroup(TrvCode, VarsGroup({}, Messages()));
    TrvCode->expandAll();
}

QString TFrmRenameWizard::Text(const char* key, const QString& name) const
{
    return Messages().Text(QLatin1String(key)).replace(QStringLiteral("%s"), name);
}

void TFrmRenameWizard::ChooseAction(TWizardAction action)
{
    m_action = action;
    const bool pages = action != TWizardAction::Delete;
    for (QWizardPage* page : {WzpDefineMask, WzpAddVars, WzpFormula})
        page->setEnabled(pages);
    // Deleting finishes on the welcome page: back, finish and cancel.
    WizardPageWelcome->setFinalPage(!pages);
    QStringList steps;
    const QList<int> route = WizardRoute::Pages(action);
    for (int id : route)
        steps << page(id)->windowTitle();
    PnlRouteMap->Show(steps, int(route.indexOf(currentId() < 0 ? WelcomePage : currentId())));
}

void TFrmRenameWizard::KeepButtonTexts()
{
    for (QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton, QWizard::FinishButton})
        setButtonText(which, button(which)->text());
}

int TFrmRenameWizard::nextId() const { return WizardRoute::NextPage(currentId(), m_action); }

void TFrmRenameWizard::initializePage(int id)
{
    QWizard::initializePage(id);
    if (id == DefineMaskPage)
        EnterMaskPage();
    else if (id == FormulaPage)
        EnterFormulaPage();
}

void TFrmRenameWizard::EnterMaskPage()
{
    CmbMaskList->clear();
    if (m_inputs.Masks)
        for (int i = 0; i < m_inputs.Masks->Count(); ++i)
            CmbMaskList->addItem(m_inputs.Masks->At(i).Name);
    CmbMaskList->setCurrentIndex(-1);
    CmbMaskList->setEnabled(ChkCreateWithExistingMask->isChecked());
    const bool creating = m_action == TWizardAction::Create;
    EdtName->setEnabled(true);
    ChkCreateWithExistingMask->setVisible(creating);
    CmbMaskList->setVisible(creating);
    if (!creating && m_inputs.Masks && WizardRoute::SelectionIsMask(m_inputs.SelectedIndex, m_inputs.Masks->Count()))
        if (const auto& document = m_inputs.Masks->At(m_inputs.SelectedIndex).Document) {
            TMaskTemplate fields = Fields();
            MaskEditing::FillFromMask(fields, *document);
            SetFields(fields);
        }
}

void TFrmRenameWizard::TemplateChosen(int index)
{
    if (!m_inputs.Masks || !WizardRoute::SelectionIsMask(index, m_inputs.Masks->Count()))
        return;
    const auto& document = m_inputs.Masks->At(index).Document;
    if (!document ||
        Dialogs().MessageDlg(Text("IsApplyMaskTemplate", m_inputs.Masks->At(index).Name), TMsgDlgType::Confirmation,
                             mbYes | mbCancel) != mrYes)
        return;
    // The model gives everything but the name the user is choosing.
    TMaskTemplate fields = Fields();
    const QString typed = fields.Name;
    MaskEditing::FillFromMask(fields, *document);
    fields.Name = typed;
    SetFields(fields);
}

TMaskTemplate TFrmRenameWizard::Fields() const
{
    TMaskTemplate mask;
    mask.Name = EdtName->text();
    const QString comment = EdtComment->toPlainText();
    if (!comment.isEmpty())
        mask.Comments = comment.split(QLatin1Char('\n'));
    mask.Formula = EdtFormula->text();
    mask.Vars = Vars();
    return mask;
}

void TFrmRenameWizard::SetFields(const TMaskTemplate& mask)
{
    EdtName->setText(mask.Name);
    EdtComment->setPlainText(mask.Comments.join(QLatin1Char('\n')));
    EdtFormula->setText(mask.Formula);
    for (int i = 0; i < TrvVar->topLevelItemCount() && i < mask.Vars.size(); ++i) {
        TrvVar->topLevelItem(i)->setText(1, mask.Vars.at(i).Name);
        TrvVar->topLevelItem(i)->setText(2, mask.Vars.at(i).DefaultValue);
    }
}

QList<TMaskVar> TFrmRenameWizard::Vars() const
{
    QList<TMaskVar> vars;
    for (int i = 0; i < TrvVar->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = TrvVar->topLevelItem(i);
        vars.append({row->text(0), row->text(1), row->text(2)});
    }
    return vars;
}

TMaskNameFault TFrmRenameWizard::NameFault() const
{
    TMaskNameRules rules;
    rules.CurrentName = m_currentName;
    rules.FixedLabels = {Messages().Text(QStringLiteral("FormatDefaultLabel")), Messages().Text(QStringLiteral("FormatNoneLabel"))};
    if (m_inputs.Masks && m_inputs.Masks->Count() >= TMaskList::FirstMaskIndex)
        rules.FixedLabels << m_inputs.Masks->At(TMaskList::DefaultIndex).Name << m_inputs.Masks->At(TMaskList::NoneIndex).Name;
    rules.TemplatesFolder = m_inputs.TemplatesFolder;
    return CheckMaskName(EdtName->text(), rules);
}

bool TFrmRenameWizard::CheckName()
{
    if (m_checkingName)
        return true;
    const TMaskNameFault fault = NameFault();
    if (fault == TMaskNameFault::None)
        return true;
    m_checkingName = true;  // the message box takes the focus: no second check meanwhile
    EdtName->setFocus();
    EdtName->selectAll();
    Dialogs().MessageDlg(Text(MaskNameFaultKey(fault), EdtName->text()), TMsgDlgType::Error, mbOK);
    m_checkingName = false;
    return false;
}

bool TFrmRenameWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool leavesWindow = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (watched == EdtFormula && !leavesWindow) {
            // Taken before the box drops its selection on losing the focus.
            m_selection = EdtFormula->hasSelectedText()
                              ? TFormulaSelection{EdtFormula->selectionStart(), int(EdtFormula->selectedText().size())}
                              : TFormulaSelection{EdtFormula->cursorPosition(), 0};
        } else if (watched == EdtName && !leavesWindow) {
            // Leaving by the wizard's buttons is checked by the page change (or not at all on
            // Cancel), so the user is not told twice.
            const QWidget* to = QApplication::focusWidget();
            const bool byButton = to && (to == button(QWizard::NextButton) || to == button(QWizard::BackButton) ||
                                         to == button(QWizard::CancelButton) || to == button(QWizard::FinishButton));
            if (!byButton && currentId() == DefineMaskPage)
                CheckName();
        }
    }
    return QWizard::eventFilter(watched, event);
}

void TFrmRenameWizard::InsertCode(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString code = item->parent() ? item->text(2) : QString();
    // The remembered selection stays: a further code goes in at the same place.
    EdtFormula->setText(MaskEditing::InsertCode(EdtFormula->text(), m_selection, code));
}

void TFrmRenameWizard::EnterFormulaPage()
{
    VarEditor->EndEdit();
    qDeleteAll(m_varsGroup->takeChildren());
    AddRows(m_varsGroup, VarsGroup(Vars(), Messages()).Rows);
    m_varsGroup->setExpanded(true);
    UpdateResult();
}

MaskEditing::TResultContext TFrmRenameWizard::ResultContext() const
{
    return {m_inputs.SourceFile, m_inputs.TargetFolder, m_inputs.Regional};
}

void TFrmRenameWizard::UpdateResult()
{
    EdtResult->setPlainText(MaskEditing::ShowResult(ResultContext(), EdtFormula->text(), Vars()));
}

bool TFrmRenameWizard::validateCurrentPage()
{
    switch (currentId()) {
    case WelcomePage:
        return m_action != TWizardAction::Delete || Finish();
    case DefineMaskPage:
        return CheckName();
    case FormulaPage:
        return FinishFormula();
    default:
        return true;
    }
}

bool TFrmRenameWizard::FinishFormula()
{
    // The formula first: a fault shows now as an error, not only as the live result.
    try {
        EdtResult->setPlainText(MaskEditing::ComputeResult(ResultContext(), EdtFormula->text(), Vars()));
    } catch (const EMarrowbyError& error) {
        EdtResult->setPlainText(error.Message());
        Dialogs().MessageDlg(error.Message(), TMsgDlgType::Error, mbOK);
        return false;
    }
    const bool blank = EdtName->text().trimmed().isEmpty();
    if (blank || NameFault() != TMaskNameFault::None) {
        // Back to the name, which is what needs mending.
        while (currentId() > DefineMaskPage)
            back();
        if (blank) {
            EdtName->setFocus();
            Dialogs().MessageDlg(Text("ErrorNewFormulaBlank"), TMsgDlgType::Error, mbOK);
        } else {
            CheckName();
        }
        return false;
    }
    return Finish();
}

bool TFrmRenameWizard::Finish()
{
    m_resultMaskName = m_currentName;
    if (m_action == TWizardAction::Delete)
        return MaskEditing::DeleteMaskAsked(m_inputs.TemplatesFolder, m_currentName, Messages());
    const TMaskTemplate mask = Fields();
    try {
        MaskEditing::SaveMask(m_inputs.TemplatesFolder, mask,
                              m_action == TWizardAction::Modify ? m_currentName : QString(), Messages());
    } catch (const EMarrowbyError& error) {
        Dialogs().MessageDlg(error.Message(), TMsgDlgType::Error, mbOK);
        return false;
    }
    m_resultMaskName = mask.Name;
    return true;
}

TRouteMap::TRouteMap(QWidget* parent) : QWidget(parent)
{
    const auto label = [this](bool bold) {
        auto* l = new QLabel(this);
        l->setWordWrap(true);
        if (bold) {
            QFont font = l->font();
            font.setBold(true);
            l->setFont(font);
        }
        return l;
    };
    m_back = label(false);
    m_backStep = label(true);
    m_step = label(false);
    m_current = label(true);
    m_next = label(false);
    m_nextStep = label(true);
    auto* layout = new QVBoxLayout(this);
    for (QLabel* l : {m_back, m_backStep, m_step, m_current, m_next, m_nextStep}) {
        layout->addWidget(l);
        if (l == m_backStep || l == m_current)
            layout->addSpacing(16);
    }
    layout->addStretch();
    setFixedWidth(170);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
}

void TRouteMap::Show(const QStringList& steps, int current)
{
    if (steps.isEmpty())
        return;
    current = qBound(0, current, int(steps.size()) - 1);
    const bool hasBack = current > 0;
    const bool hasNext = current + 1 < steps.size();
    m_back->setText(BackText);
    m_backStep->setText(hasBack ? steps.at(current - 1) : QString());
    m_back->setVisible(hasBack);
    m_backStep->setVisible(hasBack);
    QString step = StepText;
    for (const qsizetype value : {qsizetype(current) + 1, steps.size()})
        if (const qsizetype at = step.indexOf(QLatin1String("%d")); at >= 0)
            step.replace(at, 2, QString::number(value));
    m_step->setText(step);
    m_current->setText(steps.at(current));
    m_next->setText(NextText);
    m_nextStep->setText(hasNext ? steps.at(current + 1) : QString());
    m_next->setVisible(hasNext);
    m_nextStep->setVisible(hasNext);
}
