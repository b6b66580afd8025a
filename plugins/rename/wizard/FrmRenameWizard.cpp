/*
 * Runs the mask wizard: four pages to create, change or delete a mask, with a side panel that
 * shows the steps. The action chosen on the first page sets the route, and ShowRoute refreshes the
 * page texts and the panel at each change of action or page. Fields and SetFields carry the typed
 * values between the pages and a TMaskTemplate. Nothing is saved or deleted before the last page
 * is validated: validateCurrentPage then calls Finish, and a false answer keeps the wizard open.
 */
#include "plugins/rename/wizard/FrmRenameWizard.h"
#include "platform/dialogs/Dialogs.h"
#include "pluginapi/PluginErrors.h"
#include "plugins/rename/masks/MaskList.h"
#include "plugins/rename/wizard/RouteMap.h"

#include <QAbstractButton>

namespace {

// Empty when there is no list or the index is outside it. The list is tested first because Count()
// is called through it.
QString CurrentName(const TRenameWizardInputs& inputs)
{
    const int selected = inputs.SelectedIndex;
    return inputs.Masks && selected >= 0 && selected < inputs.Masks->Count() ? inputs.Masks->At(selected).Name
                                                                             : QString();
}

bool CurrentIsShipped(const TRenameWizardInputs& inputs)
{
    const int selected = inputs.SelectedIndex;
    return inputs.Masks && selected >= 0 && selected < inputs.Masks->Count() && inputs.Masks->At(selected).Shipped;
}

} // namespace

TFrmRenameWizard::TFrmRenameWizard(const TRenameWizardInputs& inputs, QWidget* parent)
    : QWizard(parent), m_inputs(inputs), m_currentName(CurrentName(inputs))
{
    setObjectName(QStringLiteral("FrmRenameWizard"));
    setWindowTitle(QStringLiteral("Assistant de masque"));
    setWizardStyle(QWizard::ModernStyle);
    setOption(QWizard::NoBackButtonOnStartPage, false);
    resize(880, 600);
    const struct {
        QWizard::WizardButton which;
        const char* name;
        QString text;
    } buttons[] = {{QWizard::BackButton, "ButtonBack", QStringLiteral("< &Retour")},
                   {QWizard::NextButton, "ButtonNext", QStringLiteral("&Suivant >")},
                   {QWizard::CancelButton, "ButtonCancel", QStringLiteral("&Annuler")},
                   {QWizard::FinishButton, "ButtonFinish", QStringLiteral("&Terminer")}};
    for (const auto& b : buttons) {
        setButtonText(b.which, b.text);
        button(b.which)->setObjectName(QLatin1String(b.name));
    }

    PnlRouteMap = new TRouteMap(this);
    PnlRouteMap->setObjectName(QStringLiteral("PnlRouteMap"));
    setSideWidget(PnlRouteMap);
    // The opener's selection decides what may be done.
    const int entries = m_inputs.Masks ? m_inputs.Masks->Count() : 0;
    WizardPageWelcome = new TWizardPageWelcome(WizardRoute::SelectionIsMask(m_inputs.SelectedIndex, entries),
                                               WizardRoute::StartAction(m_inputs.SelectedIndex, entries),
                                               *m_inputs.Messages);
    WzpDefineMask = new TWzpDefineMask(m_inputs, m_currentName);
    // Built before the formula page, which is given a reference to it.
    WzpAddVars = new TWzpAddVars(*m_inputs.Messages);
    WzpFormula = new TWzpFormula(m_inputs, *WzpAddVars);
    setPage(WelcomePage, WizardPageWelcome);
    setPage(DefineMaskPage, WzpDefineMask);
    setPage(AddVarsPage, WzpAddVars);
    setPage(FormulaPage, WzpFormula);

    connect(WizardPageWelcome, &TWizardPageWelcome::ActionChanged, this, &TFrmRenameWizard::ShowRoute);
    connect(this, &QWizard::currentIdChanged, this, &TFrmRenameWizard::ShowRoute);
    connect(WzpDefineMask, &TWzpDefineMask::FillFrom, this, &TFrmRenameWizard::FillFrom);
    ShowRoute();
}

void TFrmRenameWizard::ShowRoute()
{
    // The pages' texts follow the action before the route map shows their captions.
    WizardPageWelcome->FollowAction(WizardAction(), m_currentName);
    WzpDefineMask->FollowAction(WizardAction());
    QStringList steps;
    const QList<int> route = WizardRoute::Pages(WizardAction());
    for (int id : route)
        steps << page(id)->windowTitle();
    // Until the wizard is shown currentId() is -1, and the first page stands in for it; the
    // constructor's own call to ShowRoute needs this.
    PnlRouteMap->Show(steps, int(route.indexOf(currentId() < 0 ? WelcomePage : currentId())));
}

void TFrmRenameWizard::KeepButtonTexts()
{
    // QWizard puts its stored captions back on the buttons as pages change, so a text set directly
    // on a button has to be stored here to last.
    for (QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton, QWizard::FinishButton})
        setButtonText(which, button(which)->text());
    // The pages keep their translated texts as their own, then show the action's.
    for (TMaskWizardPage* p : std::initializer_list<TMaskWizardPage*>{WizardPageWelcome, WzpDefineMask, WzpAddVars, WzpFormula})
        p->KeepTexts();
    ShowRoute();
}

TMaskTemplate TFrmRenameWizard::Fields() const
{
    TMaskTemplate mask;
    mask.Name = field(QStringLiteral("Name")).toString();
    const QString comment = field(QStringLiteral("Comment")).toString();
    // Splitting an empty string gives one empty entry, so without this test a mask with no comment
    // would get one blank comment line.
    if (!comment.isEmpty())
        mask.Comments = comment.split(QLatin1Char('\n'));
    mask.Formula = field(QStringLiteral("Formula")).toString();
    mask.Vars = WzpAddVars->Vars();
    return mask;
}

void TFrmRenameWizard::SetFields(const TMaskTemplate& mask)
{
    setField(QStringLiteral("Name"), mask.Name);
    setField(QStringLiteral("Comment"), mask.Comments.join(QLatin1Char('\n')));
    setField(QStringLiteral("Formula"), mask.Formula);
    WzpAddVars->SetVars(mask.Vars);
}

void TFrmRenameWizard::FillFrom(const TXmlElement& document, bool keepName)
{
    TMaskTemplate fields = Fields();
    // The typed name is put aside before the document is read over the fields, which may replace
    // it.
    const QString typed = fields.Name;
    MaskEditing::FillFromMask(fields, document);
    if (keepName)
        fields.Name = typed;
    SetFields(fields);
}

bool TFrmRenameWizard::validateCurrentPage()
{
    // The order counts: the page's own check comes first, and Finish runs only when that passes
    // and no page follows.
    return QWizard::validateCurrentPage() && (nextId() >= 0 || Finish());
}

bool TFrmRenameWizard::Finish()
{
    const TWizardAction action = WizardAction();
    // Deleting works on the selected mask's name, so the name field is not checked for it.
    if (action != TWizardAction::Delete && !WzpDefineMask->NameRefusal(true).isEmpty()) {
        // Back to the name, which is what needs mending; its page says why.
        while (currentId() > DefineMaskPage)
            back();
        return WzpDefineMask->CheckName(true);
    }
    // Stands for a deletion and for a failed save; the typed name replaces it only once SaveMask
    // has returned without throwing.
    m_resultMaskName = m_currentName;
    if (action == TWizardAction::Delete)
        return MaskEditing::DeleteMaskAsked(m_inputs.TemplatesFolders.User, m_currentName, CurrentIsShipped(m_inputs),
                                            *m_inputs.Messages);
    // For a change the old name goes along: renaming A to B passes mask B together with A, while a
    // new mask passes an empty string.
    const TMaskTemplate mask = Fields();
    try {
        // Written in the user's folder: a shipped mask changed under its own name is hidden, not replaced.
        MaskEditing::SaveMask(m_inputs.TemplatesFolders.User, mask, action == TWizardAction::Modify ? m_currentName : QString(),
                              *m_inputs.Messages);
    } catch (const EMarrowbyError& error) {
        Dialogs().MessageDlg(error.Message(), TMsgDlgType::Error, mbOK);
        // The wizard stays open with what was typed, so the user can correct it and finish again.
        return false;
    }
    m_resultMaskName = mask.Name;
    return true;
}
