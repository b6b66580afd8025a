/*
 * Lets the user choose a rename mask for the selected photo or folder, fill in its variables and
 * see the resulting name. Two pages built alike hold the state, one for photos and one for the
 * folder itself. LoadValues chooses the combo entry, then RefreshPage rebuilds the variable edits
 * and ends with ComputeResult; SaveValues reads the edits back. The edits are deleted at each
 * refresh, so the node's own values are kept in m_loadedValues, which must be set first. Combo
 * rows and mask list share their indexes, so the combos must be refilled whenever the list is.
 */
#include "plugins/rename/FrmPictureParameter.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/messages/FormatMessage.h"
#include "pluginbase/PluginMarrowbyModele.h"
#include "plugins/rename/wizard/FrmRenameWizard.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"
#include "pluginapi/PluginErrors.h"
#include "plugins/rename/formula/FormulaErrors.h"
#include "plugins/rename/engine/MaskChoice.h"
#include "plugins/rename/formula/ClockLines.h"
#include "plugins/rename/formula/VariableSubstitution.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The name is more than a label here: mapping lines find their control by it, and SaveValues
// writes a variable edit's text under it.
template <typename T>
T* Named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QPlainTextEdit* ReadOnlyMemo(QWidget* parent, const QString& name)
{
    auto* memo = Named(new QPlainTextEdit(parent), name);
    memo->setReadOnly(true);
    memo->setMaximumHeight(60);
    return memo;
}

// Replacing a memo's text rebuilds its whole document, even an empty one: new nodes reload the
// form thousands of times in a row with the same texts.
void ShowText(QPlainTextEdit* memo, const QString& text)
{
    if (memo->toPlainText() != text)
        memo->setPlainText(text);
}

// The stored codes of the choice: D follows the enclosing folders, N uses no mask, F takes the
// mask named by the formula value. They are written into the nodes' values, so a changed letter
// would make stored nodes read as another choice.
const QString TypeDefault = QStringLiteral("D");
const QString TypeNone = QStringLiteral("N");
const QString TypeMask = QStringLiteral("F");

// The folder page's edits carry VARDIRn; the formula sees them as VARn.
QString DirVarName(const QString& code) { return code.left(3) + QStringLiteral("DIR") + code.mid(3, 1); }
// Keeps the first three characters and the last one, so VARDIR3 and VAR3 both give VAR3; a
// variable's number is therefore a single digit.
QString FormulaVarName(const QString& editName) { return editName.left(3) + editName.right(1); }

// The number n of an edit VARn or VARDIRn; 0 for none.
int VariableNumber(const QString& editName)
{
    // Callers index Values with n - 1, so anything outside 1 to VariableCount, or no number at
    // all, must come out as 0.
    bool ok = false;
    const int n = FormulaVarName(editName).mid(3).toInt(&ok);
    return ok && n >= 1 && n <= TMaskInForce::VariableCount ? n : 0;
}

// The property of an inherited mask's edit holding the value the folders give.
const char* const InheritedValue = "mbtInheritedValue";

// A missing or empty "Menu" is no photo, which agrees with the walk's reading of such an element
// as a folder.
bool IsPhotoFlag(const QString& menu) { return menu == QLatin1String("0") || menu.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0; }

} // namespace

TFrmPictureParameter::TFrmPictureParameter(std::shared_ptr<TMaskList> masks, TMaskFolders templatesFolders,
                                           QString defaultLabel, QString noneLabel, QString samplePhoto,
                                           QWidget* parent)
    : TFormValue(parent), m_masks(std::move(masks)), m_templatesFolders(std::move(templatesFolders)), m_defaultLabel(std::move(defaultLabel)),
      m_noneLabel(std::move(noneLabel)), m_samplePhoto(std::move(samplePhoto))
{
    setObjectName(QStringLiteral("FrmPictureParameter"));
    resize(420, 360);
    // The list is shared, so another holder may have filled it already; only an empty one is read
    // from the template folders.
    if (m_masks->Count() == 0)
        m_masks->Fill(m_templatesFolders, m_defaultLabel, m_noneLabel);

    PnlBack = Named(new QWidget(this), QStringLiteral("PnlBack"));
    PnlBack->resize(size());
    auto* back = new QVBoxLayout(PnlBack);
    back->setContentsMargins(0, 0, 0, 0);
    PnlMenuInfoImage = Named(new QLabel(QStringLiteral("Répertoire"), PnlBack), QStringLiteral("PnlMenuInfoImage"));
    PnlMenuInfoImage->setStyleSheet(QStringLiteral("QLabel { background: palette(dark); color: palette(bright-text); padding: 3px; }"));
    back->addWidget(PnlMenuInfoImage);
    Tabs = Named(new QTabWidget(PnlBack), QStringLiteral("Tabs"));
    back->addWidget(Tabs);

    Image.TypeName = QStringLiteral("TypeFormula");
    Image.FormulaName = QStringLiteral("Formula");
    Dir.TypeName = QStringLiteral("TypeFormulaDir");
    Dir.FormulaName = QStringLiteral("FormulaDir");
    Dir.Folder = true;
    // The suffix ends up in the object names, and the mapping lines in LoadValues rely on it: they
    // look for CmbFormula and CmbFormulaDir.
    BuildPage(Image, QString());
    BuildPage(Dir, QStringLiteral("Dir"));
    Image.Tab->setObjectName(QStringLiteral("TabImage"));
    Dir.Tab->setObjectName(QStringLiteral("TabMenu"));
    Tabs->addTab(Image.Tab, QStringLiteral("Photo"));
    Tabs->addTab(Dir.Tab, QStringLiteral("Répertoire"));
    // The combos had no entry to keep, so the refill leaves them without a choice; the default one
    // is set right after.
    RefillCombos();
    for (TPage* page : {&Image, &Dir})
        page->CmbFormula->setCurrentIndex(TMaskList::DefaultIndex);
    // The form starts out as for a photo; LoadValues shows the heading and the second tab when the
    // node is a folder.
    PnlMenuInfoImage->hide();
    Tabs->setTabVisible(1, false);
}

void TFrmPictureParameter::BuildPage(TPage& page, const QString& suffix)
{
    const auto name = [&suffix](const char* base) { return QString::fromLatin1(base) + suffix; };
    page.Tab = new QWidget(Tabs);
    page.LblMaskRename = Named(new QLabel(QStringLiteral("Format renome"), page.Tab), name("LblMaskRename"));
    page.CmbFormula = Named(new QComboBox(page.Tab), name("CmbFormula"));
    page.BtnWizard = Named(new QToolButton(page.Tab), name("BtnWizard"));
    page.BtnWizard->setText(QStringLiteral("..."));
    page.LblComment = Named(new QLabel(QStringLiteral("Commentaire"), page.Tab), name("LblComment"));
    page.EdtComment = ReadOnlyMemo(page.Tab, name("EdtComment"));
    page.LblFormula = Named(new QLabel(QStringLiteral("Formule"), page.Tab), name("LblFormula"));
    page.EdtFormula = ReadOnlyMemo(page.Tab, name("EdtFormula"));
    page.PnlVar = Named(new QWidget(page.Tab), name("PnlVar"));
    auto* vars = new QGridLayout(page.PnlVar);
    vars->setContentsMargins(0, 0, 0, 0);
    vars->setColumnStretch(1, 1);
    page.LblResult = Named(new QLabel(QStringLiteral("Résultat"), page.Tab), name("LblResult"));
    page.EdtResult = Named(new QLineEdit(page.Tab), name("EdtResult"));
    page.EdtResult->setReadOnly(true);
    QFont bold = page.EdtResult->font();
    bold.setBold(true);
    page.EdtResult->setFont(bold);
    page.EdtResult->setStyleSheet(QStringLiteral("QLineEdit { background: palette(tool-tip-base); color: palette(tool-tip-text); }"));

    auto* grid = new QGridLayout(page.Tab);
    grid->addWidget(page.LblMaskRename, 0, 0);
    auto* maskRow = new QHBoxLayout;
    maskRow->addWidget(page.CmbFormula, 1);
    maskRow->addWidget(page.BtnWizard);
    grid->addLayout(maskRow, 0, 1);
    grid->addWidget(page.LblComment, 1, 0, Qt::AlignTop);
    grid->addWidget(page.EdtComment, 1, 1);
    grid->addWidget(page.LblFormula, 2, 0, Qt::AlignTop);
    grid->addWidget(page.EdtFormula, 2, 1);
    grid->addWidget(page.PnlVar, 3, 0, 1, 2);
    auto* separator = new QFrame(page.Tab);
    separator->setFrameShape(QFrame::HLine);
    grid->addWidget(separator, 4, 0, 1, 2);
    grid->addWidget(page.LblResult, 5, 0);
    grid->addWidget(page.EdtResult, 5, 1);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);
    // Equal column widths line up only if the gap after them is equal too, so the inner grid takes
    // over the outer one's spacing.
    vars->setHorizontalSpacing(grid->horizontalSpacing());

    // The activated signal comes only from the user's own choice, so setCurrentIndex in the
    // loading and refilling code does not end up in FormulaChanged. The page is captured by
    // reference and must live as long as the form, as the members Image and Dir do.
    connect(page.CmbFormula, &QComboBox::activated, this, [this, &page] { FormulaChanged(page); });
    connect(page.BtnWizard, &QToolButton::clicked, this, [this, &page] {
        try {
            // No exception may leave a slot through Qt's signal delivery, so both kinds end here:
            // an abort silently, an error in a message box.
            OpenWizard(page);
        } catch (const EAbort&) {
        } catch (const EMarrowbyError& error) {
            Dialogs().MessageDlg(error.Message(), TMsgDlgType::Error, mbOK);
        }
    });
}

void TFrmPictureParameter::OpenWizard(TPage& page)
{
    if (!Plugin())
        return;
    TRenameWizardInputs inputs;
    inputs.SourceFile = page.SamplePath.isEmpty() ? m_samplePhoto : page.SamplePath;
    inputs.TemplatesFolders = m_templatesFolders;
    // Only lent: the form keeps its share of the list, and the wizard, a local object, is gone
    // before it.
    inputs.Masks = m_masks.get();
    inputs.SelectedIndex = page.CmbFormula->currentIndex();
    inputs.Messages = &Plugin()->Variables();
    inputs.Regional = Regional();
    inputs.Clock = m_clock;
    TFrmRenameWizard wizard(inputs, this);
    Plugin()->TranslateForm(&wizard);
    wizard.KeepButtonTexts();
    // A runner, when set, takes the place of the modal exec. Any answer but Accepted returns
    // before the list is read again and leaves the page's choice alone.
    if ((m_wizardRunner ? m_wizardRunner(wizard) : wizard.exec()) != QDialog::Accepted)
        return;
    // The order matters: the combos are filled from the list, and whoever receives MasksChanged
    // must find the list already renewed.
    m_masks->Fill(m_templatesFolders, m_defaultLabel, m_noneLabel);
    RefillCombos();
    Q_EMIT MasksChanged(wizard.WizardAction() == TWizardAction::Modify);
    // A deleted mask is no longer there: the page falls back to its first entry.
    int index = -1;
    // The search starts after the fixed entries, so a mask named like one of their labels is not
    // taken for it. No match leaves -1, which FormulaChanged turns into the default entry.
    for (int i = TMaskList::FirstMaskIndex; i < page.CmbFormula->count() && index < 0; ++i)
        if (page.CmbFormula->itemText(i) == wizard.ResultMaskName())
            index = i;
    page.CmbFormula->setCurrentIndex(index);
    // Called by hand, since setCurrentIndex does not send activated.
    FormulaChanged(page);
}

void TFrmPictureParameter::FitToPanel(int width, int height)
{
    resize(width, height);
    // PnlBack is in no layout of the form, so it does not follow the form's size by itself.
    PnlBack->resize(width, height);
}

void TFrmPictureParameter::FillCombo(QComboBox* combo)
{
    combo->clear();
    combo->addItem(m_defaultLabel);
    combo->addItem(m_noneLabel);
    // Row i must stay mask i of the list: RefreshPage uses the combo's index directly to fetch the
    // mask, so sorting or filtering the rows would show another mask's formula.
    for (int i = TMaskList::FirstMaskIndex; i < m_masks->Count(); ++i)
        combo->addItem(m_masks->At(i).Name);
}

void TFrmPictureParameter::RefillCombos()
{
    for (TPage* page : {&Image, &Dir}) {
        // A fixed entry stays chosen by its place, a mask by its name.
        const int index = page->CmbFormula->currentIndex();
        const QString name = page->CmbFormula->currentText();
        FillCombo(page->CmbFormula);
        // Index and name are read before FillCombo clears them. The name match ignores case; a
        // mask that has gone gives -1, a blank combo.
        page->CmbFormula->setCurrentIndex(index >= 0 && index < TMaskList::FirstMaskIndex
                                               ? index
                                               : page->CmbFormula->findText(name, Qt::MatchFixedString));
    }
}

// Renames the two fixed rows in place after a change of language: the choice, the variable edits
// and what the user typed in them stay.
void TFrmPictureParameter::SetMaskLabels(const QString& defaultLabel, const QString& noneLabel)
{
    m_defaultLabel = defaultLabel;
    m_noneLabel = noneLabel;
    for (TPage* page : {&Image, &Dir}) {
        page->CmbFormula->setItemText(TMaskList::DefaultIndex, defaultLabel);
        page->CmbFormula->setItemText(TMaskList::NoneIndex, noneLabel);
    }
}

void TFrmPictureParameter::SelectEntry(TPage& page, const QStringList& values)
{
    // The type code decides; the texts of the fixed entries depend on the language.
    const QString type = ValuesList::Value(values, page.TypeName).trimmed();
    if (type.isEmpty() || type == TypeDefault)
        page.CmbFormula->setCurrentIndex(TMaskList::DefaultIndex);
    else if (type == TypeNone)
        page.CmbFormula->setCurrentIndex(TMaskList::NoneIndex);
    else {
        const QString formula = ValuesList::Value(values, page.FormulaName).trimmed();
        // A mask no longer in the list leaves the combo blank instead of falling back to the
        // default, which would pass for a real choice. The marker of differing values ends here
        // too, since trimmed() keeps code 1. A hit on a fixed entry's label also counts as no
        // mask.
        const int index = page.CmbFormula->findText(formula, Qt::MatchExactly | Qt::MatchCaseSensitive);
        page.CmbFormula->setCurrentIndex(index >= TMaskList::FirstMaskIndex ? index : -1);
    }
}

QString TFrmPictureParameter::TypeCode(const TPage& page) const
{
    const int index = page.CmbFormula->currentIndex();
    // A blank combo (-1) answers F, not D, so a mask that could not be found is not saved as a
    // wish to inherit.
    return index == TMaskList::DefaultIndex ? TypeDefault : index == TMaskList::NoneIndex ? TypeNone : TypeMask;
}

void TFrmPictureParameter::LoadValues(const QStringList& values)
{
    // Comes before the refreshes, which take the variables' texts from here.
    m_loadedValues = values;
    // The bindings only save the combo texts: on loading, the type code chooses the entry,
    // since a stored text may be a fixed entry's in another language.
    MutableMapping() = {QStringLiteral("Formula=CmbFormula.Text")};
    if (IsFolder())
        MutableMapping() << QStringLiteral("FormulaDir=CmbFormulaDir.Text");
    SelectEntry(Image, values);
    if (IsFolder())
        SelectEntry(Dir, values);
    // The variable edits are built now, not only at the preview: values taken from the form
    // before any preview must still hold the node's variables.
    SetSamplePaths(FilePath(), IsFolder());
    // Needs the entry chosen and the sample path set: the first decides which edits are built, the
    // second which name the result shows.
    RefreshPage(Image);
    if (IsFolder())
        RefreshPage(Dir);
    PnlMenuInfoImage->setVisible(IsFolder());
    Tabs->setTabVisible(1, IsFolder());
    // The folder tab has just been hidden and must not stay the current one.
    if (!IsFolder())
        Tabs->setCurrentIndex(0);
}

void TFrmPictureParameter::SaveValues(QStringList& values)
{
    const auto save = [&values, this](const TPage& page) {
        // Only direct children of the panel are variable edits; RefreshPage creates them that way.
        const QList<QLineEdit*> edits = page.PnlVar->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        for (QLineEdit* edit : edits) {
            // An inherited mask's value left as the folders give it is none of the selection's
            // own: it keeps following the folder.
            const QVariant given = edit->property(InheritedValue);
            // If the folder gives "Rome" and the edit still shows "Rome", "VAR1=" is written;
            // after typing "Paris" it is "VAR1=Paris". Edits of the page's own mask carry no such
            // property, so their text is written as it stands.
            const bool folders = given.isValid() && given.toString() == edit->text();
            values << edit->objectName() + QLatin1Char('=') + (folders ? QString() : edit->text());
        }
        // Without a mask of its own the page shows no variables: values left from a mask it had
        // are emptied, or they would override the enclosing folder's unseen.
        const int index = page.CmbFormula->currentIndex();
        // A blank combo is left out on purpose: its mask is merely unknown here, so its variables
        // are not emptied.
        if (edits.isEmpty() && (index == TMaskList::DefaultIndex || index == TMaskList::NoneIndex)) {
            const QString prefix = (page.Folder ? FolderMask : FileMask).Variables;
            // Only names that held something are emptied; a node that never had variables gains no
            // lines.
            for (int n = 1; n <= TMaskInForce::VariableCount; ++n)
                if (const QString name = prefix + QString::number(n); !ValuesList::Value(m_loadedValues, name).isEmpty())
                    values << name + QLatin1Char('=');
        }
        values << page.TypeName + QLatin1Char('=') + TypeCode(page);
    };
    save(Image);
    if (IsFolder())
        save(Dir);
    // The formula names are still to be written; they go through the mapping lines set in
    // LoadValues.
    TFormValue::SaveValues(values);
}

QStringList TFrmPictureParameter::DefaultValues()
{
    // Holds the names of both pages whatever the node is; with type D and no formula it inherits
    // from its folders.
    return {QStringLiteral("TypeFormula=D"), QStringLiteral("TypeFormulaDir=D"), QStringLiteral("Formula="),
            QStringLiteral("FormulaDir=")};
}

void TFrmPictureParameter::FillDefaults(QStringList& values, bool isFolder, const QString& filePath)
{
    values << DefaultValues();
    TFormValue::FillDefaults(values, isFolder, filePath);
}

void TFrmPictureParameter::SetSamplePaths(const QString& filePath, bool isFolder)
{
    // Both paths are set anew on each call, so no sample of the node shown before can remain.
    Dir.SamplePath.clear();
    if (isFolder) {
        Image.SamplePath.clear();
        // An empty text is no XML document, so an empty root stands in for a folder without
        // children.
        if (const auto items = Xml::ParseText(ChildrenXml().isEmpty() ? QStringLiteral("<Items/>") : ChildrenXml()))
            for (int i = 0; i < items->ChildCount(); ++i)
                if (IsPhotoFlag(items->Child(i)->Attribute(QStringLiteral("Menu")))) {
                    // The first photo directly in the folder serves as the sample; subfolders are
                    // not searched.
                    Image.SamplePath = items->Child(i)->Attribute(QStringLiteral("File"));
                    break;
                }
        Dir.SamplePath = filePath.trimmed();
    } else {
        Image.SamplePath = filePath.trimmed();
    }
    // Catches an empty path as well, such as that of a folder without photos: the result then
    // shows the general sample photo, which gives the formula a file name to work on.
    if (QFileInfo(Image.SamplePath).suffix().isEmpty())
        Image.SamplePath = m_samplePhoto;
    // Tested for emptiness only, as a folder's name normally has no suffix.
    if (Dir.SamplePath.isEmpty())
        Dir.SamplePath = m_samplePhoto;
}

bool TFrmPictureParameter::RenderPreview(QImage& bitmap, const QString& filePath, bool isFolder, bool flag,
                                         const TPhotoNode* node, quint8 rotation)
{
    m_node = node;
    SetSamplePaths(filePath, isFolder);
    RefreshPage(Image);
    if (isFolder)
        RefreshPage(Dir);
    TFormValue::RenderPreview(bitmap, filePath, isFolder, flag, node, rotation);
    // The refreshed pages are this form's preview; the answer is false whatever the base does.
    return false;
}

void TFrmPictureParameter::RefreshPage(TPage& page)
{
    // Deleted at once, not later: the new edits may bear the same names, and SaveValues would
    // collect both sets. For the same reason this must not run inside an edit's own signal, which
    // would delete its sender; the textEdited handler calls ComputeResult instead.
    qDeleteAll(page.PnlVar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* vars = static_cast<QGridLayout*>(page.PnlVar->layout());
    const int index = page.CmbFormula->currentIndex();
    // "(Défaut)" shows the inherited mask and its variables with the values the photo takes,
    // so the user sees them and can give the selection values of its own.
    const bool inheriting = index == TMaskList::DefaultIndex;
    // Two readings of one inheritance: "around" is what the folders give, "inherited" has the
    // node's own values laid over it. With Rome in the folder and Paris in the node, the edit
    // shows Paris, keeps Rome as its property, and so is saved as the node's own value.
    const TMaskInForce inherited = inheriting ? InheritedMask(page) : TMaskInForce();
    const TMaskInForce around = inheriting ? AroundMask(page) : TMaskInForce();
    // An inherited mask is known by name and must be looked up, while a chosen one is the combo's
    // row. The "none" entry, a blank combo and a mask missing from the list all fail the range
    // test below and leave the page without variables.
    const int shown = inheriting ? m_masks->IndexOf(inherited.Name) : index;
    const TXmlElement* mask = shown >= TMaskList::FirstMaskIndex && shown < m_masks->Count()
                                  ? m_masks->At(shown).Document.get()
                                  : nullptr;
    int rows = 0;
    QStringList comments;
    QString formulaText;
    if (mask) {
        if (const TXmlElement* lines = mask->FindChild(QStringLiteral("Comments")))
            for (int i = 0; i < lines->ChildCount(); ++i)
                comments << lines->Child(i)->Attribute(QStringLiteral("Line"));
        if (const TXmlElement* formula = mask->FindChild(QStringLiteral("Formula")))
            formulaText = formula->Text;
        QSet<QString> codes;
        if (const TXmlElement* list = mask->FindChild(QStringLiteral("Vars")))
            for (int i = 0; i < list->ChildCount(); ++i) {
                const TXmlElement* var = list->Child(i);
                // Trimmed and put in capitals before the comparison, so "var1" and "VAR1" count as
                // one code.
                const QString code = var->Attribute(QStringLiteral("Code")).trimmed().toUpper();
                // One edit per code: a repeated code is left out and said so.
                if (codes.contains(code)) {
                    comments << FormatMessage(m_duplicateVarText, {code});
                    continue;
                }
                codes.insert(code);
                // On the folder page VAR2 becomes VARDIR2, so the variables of both pages can
                // stand side by side in one values list.
                const QString name = page.Folder ? DirVarName(code) : code;
                auto* label = new QLabel(var->Attribute(QStringLiteral("Name")), page.PnlVar);
                auto* edit = Named(new QLineEdit(page.PnlVar), name);
                const int loaded = ValuesList::IndexOfName(m_loadedValues, name);
                const int n = VariableNumber(name);
                if (inheriting) {
                    // A code without a valid number has no place in Values and shows an empty
                    // edit.
                    edit->setText(n > 0 ? inherited.Values[n - 1] : QString());
                    // What the folders give: kept as no value of the selection's own.
                    edit->setProperty(InheritedValue, n > 0 ? around.Values[n - 1] : QString());
                } else {
                    // A stored value wins even when it is empty; the mask's default serves only
                    // when the name is absent from the node.
                    edit->setText(loaded >= 0 ? ValuesList::ValueOf(m_loadedValues.at(loaded))
                                              : var->Attribute(QStringLiteral("DefaultValue")));
                }
                vars->addWidget(label, rows, 0);
                vars->addWidget(edit, rows, 1);
                ++rows;
                // The textEdited signal comes from typing alone, so the setText calls above do not
                // report a change.
                connect(edit, &QLineEdit::textEdited, this, [this, edit] {
                    ComputeResult(PageOf(edit));
                    // The edits have no binding: they are named directly, so a differing value
                        // the user retypes is applied to the whole selection.
                    try {
                        ValueChangedFor(edit->objectName());
                    } catch (const EAbort&) {
                    }
                });
            }
    }
    ShowText(page.EdtComment, comments.join(QLatin1Char('\n')));
    ShowText(page.EdtFormula, formulaText);
    page.PnlVar->setVisible(rows > 0);
    AlignLabelColumn(page);
    // Comes last, because PageMask reads the formula from EdtFormula and the values from the edits
    // just built.
    ComputeResult(page);
}

void TFrmPictureParameter::AlignLabelColumn(TPage& page)
{
    // The variables' labels are in a grid of their own: both grids give their first column the
    // widest label's width (in the language shown), so every field starts at the same place.
    int width = 0;
    // The search goes through all levels and so includes the variables' labels in PnlVar. It
    // starts from 0 each time, so the column can shrink again with another mask or language.
    for (const QLabel* label : page.Tab->findChildren<QLabel*>())
        width = qMax(width, label->sizeHint().width());
    static_cast<QGridLayout*>(page.Tab->layout())->setColumnMinimumWidth(0, width);
    static_cast<QGridLayout*>(page.PnlVar->layout())->setColumnMinimumWidth(0, width);
}

TFrmPictureParameter::TPage& TFrmPictureParameter::PageOf(QObject* variableEdit)
{
    // Relies on the edits being direct children of their panel; whatever is not in the folder
    // page's panel counts as the photo page's.
    return variableEdit->parent() == Dir.PnlVar ? Dir : Image;
}

TMaskInForce TFrmPictureParameter::AroundMask(const TPage& page) const
{
    // The rule of the run and of the tree's captions: the enclosing folders (nearest first in
    // AncestorsXml) pass their masks on.
    std::vector<TItemValues> outermostFirst;
    // Read from the end: for A inside B the XML lists A, B and the vector receives B, A. Without a
    // parsed tree it stays empty, as for a node in no folder.
    if (const TXmlElement* folders = Ancestors())
        for (int i = folders->ChildCount() - 1; i >= 0; --i)
            outermostFirst.push_back(ValuesOf(*folders->Child(i)));
    return WithinFolders(outermostFirst, page.Folder ? FolderMask : FileMask, MaskFormula());
}

// Uses the values as last loaded, not the edits' present texts; PageMask lays those over the
// answer.
TMaskInForce TFrmPictureParameter::InheritedMask(const TPage& page) const
{
    // The selection's own values come over what the folders pass on.
    return ApplyChoice(TMaskChoice::Inherited, AroundMask(page),
                       [this](const QString& name) { return ValuesList::Value(m_loadedValues, name); },
                       page.Folder ? FolderMask : FileMask, MaskFormula());
}

TMaskFormula TFrmPictureParameter::MaskFormula() const
{
    // Looks into the list at the time of the call, so it sees a refilled one, but it must not
    // outlive the form.
    return [this](const QString& name) { return GetMaskFormula(name, *m_masks); };
}

const TXmlElement* TFrmPictureParameter::Ancestors() const
{
    // Parsed again only when the text has changed, since each refresh asks several times. The
    // added root is needed because the text may hold several folders in a row. Callers must be
    // ready for null.
    if (m_ancestorsText != AncestorsXml()) {
        m_ancestorsText = AncestorsXml();
        m_ancestors = Xml::ParseText(QStringLiteral("<Ancestors>") + AncestorsXml() + QStringLiteral("</Ancestors>"));
    }
    return m_ancestors.get();
}

TMaskInForce TFrmPictureParameter::PageMask(const TPage& page) const
{
    const int index = page.CmbFormula->currentIndex();
    // An empty mask makes ComputeResult show the file's present name.
    if (index == TMaskList::NoneIndex || index < 0)
        return {};
    // The page's edits give the values: of its own mask (a variable without one reads empty),
    // or of the inherited one (over what the folders give).
    TMaskInForce mask;
    if (index == TMaskList::DefaultIndex)
        mask = InheritedMask(page);
    else
        mask.Formula = page.EdtFormula->toPlainText();
    // What stands in the edits wins over loaded and inherited values, so the result follows each
    // keystroke before anything is saved.
    for (QLineEdit* edit : page.PnlVar->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        if (const int n = VariableNumber(edit->objectName()); n > 0)
            mask.Values[n - 1] = edit->text();
    return mask;
}

void TFrmPictureParameter::ComputeResult(TPage& page)
{
    const TMaskInForce mask = PageMask(page);
    if (mask.Formula.trimmed().isEmpty()) {
        // Without a formula nothing is renamed, so the result is the sample's own name, without
        // its folder.
        page.EdtResult->setText(QFileInfo(page.SamplePath).fileName());
        return;
    }
    QStringList vars = mask.VariableLines();
    try {
        page.EdtResult->setText(
            ComputeNewName(QString(), mask.Formula, page.SamplePath, vars, true, false, QString(), Regional(), nullptr,
                           CorrectedSourceLines(m_clock, Regional())));
    } catch (const EMarrowbyError& error) {
        // A formula being written is often wrong for a while: its fault is the result.
        page.EdtResult->setText(error.Message());
    }
}

void TFrmPictureParameter::SetClockCorrections(const TClockCorrections& corrections)
{
    // An unchanged correction costs nothing. A new one touches only the results, so the edits are
    // not rebuilt and keep what the user typed.
    if (corrections == m_clock)
        return;
    m_clock = corrections;
    for (TPage* page : {&Image, &Dir})
        ComputeResult(*page);
}

void TFrmPictureParameter::FormulaChanged(TPage& page)
{
    // Reached with -1 when the wizard's mask is no longer in the list.
    if (page.CmbFormula->currentIndex() < 0)
        page.CmbFormula->setCurrentIndex(TMaskList::DefaultIndex);
    // Done before the change is reported, so that the edits and the result already belong to the
    // chosen mask.
    RefreshPage(page);
    try {
        ValueChanged(page.CmbFormula);
    } catch (const EAbort&) {
        // An aborted change must not mark the type code as modified either.
        return;
    }
    // The type code goes with the formula it qualifies.
    if (!Status(page.FormulaName).isEmpty())
        MarkModified(page.TypeName);
}
