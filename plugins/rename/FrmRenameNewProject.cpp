/*
 * Builds the project settings form in code and turns its state into stored settings and back. The
 * constructor makes the controls, fills the mask box from the shared list, then restores the last
 * choices, and the destructor saves them. Checking a radio button runs a handler that enables the
 * controls belonging to that choice. A new action or directory is also announced to the host
 * window by a synchronous event, which is held back until construction has finished. Refilling the
 * mask box emits a signal, so that whoever shares the mask list can follow.
 */
#include "plugins/rename/FrmRenameNewProject.h"
#include "platform/dialogs/Dialogs.h"
#include "pluginapi/PluginEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString SettingsGroup = QStringLiteral("Ren");

// Hands back the pointer it was given, with its own type, so a control can be created, named and
// stored in one expression.
template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption)
{
    return Named(new QRadioButton(caption, parent), name);
}

} // namespace

// The order matters: the mask box must exist before it is filled, and be filled before
// ReadSettings looks up the saved mask by its text. m_created is set last, so the buttons checked
// on the way send nothing to the host.
TFrmRenameNewProject::TFrmRenameNewProject(QString templatesFolder, QString defaultLabel, QString noneLabel,
                                           std::shared_ptr<TMaskList> masks, QWidget* parent)
    : TFormValue(parent), m_templatesFolder(std::move(templatesFolder)), m_defaultLabel(std::move(defaultLabel)),
      m_noneLabel(std::move(noneLabel)), m_masks(masks ? std::move(masks) : std::make_shared<TMaskList>())
{
    setObjectName(QStringLiteral("FrmRenameNewProject"));
    resize(477, 339);
    BuildControls();
    FillFormulaCombo();
    MutableMapping() = {QStringLiteral("Copy=BtrCopy.Checked"),
                        QStringLiteral("Rename=BtrRename.Checked"),
                        QStringLiteral("Move=BtrMove.Checked"),
                        QStringLiteral("Stop=BtrStop.Checked"),
                        QStringLiteral("ApplyNewFormula=BtrApplyNewFormula.Checked"),
                        QStringLiteral("IgnoreAndContinue=BtrIgnoreAndContinue.Checked"),
                        QStringLiteral("Replace=BtrReplace.Checked"),
                        QStringLiteral("CmbFormula=CmbFormula.Text"),
                        QStringLiteral("Companions=ChkCompanions.Checked")};
    CmbFormula->setCurrentIndex(0);  // "(Aucun)"
    ReadSettings();
    m_created = true;
}

// The controls can still be read here: Qt deletes child widgets in the QWidget destructor, which
// runs after this body.
TFrmRenameNewProject::~TFrmRenameNewProject() { WriteSettings(); }

void TFrmRenameNewProject::BuildControls()
{
    PnlBack = Named(new QWidget(this), "PnlBack");
    PnlBack->resize(size());

    // Radio buttons exclude one another within the same parent, so the two group boxes give two
    // independent choices: one action and one conflict rule.
    PnlAction = Named(new QGroupBox(QStringLiteral("PnlAction"), PnlBack), "PnlAction");
    BtrCopy = Radio(PnlAction, "BtrCopy", QStringLiteral("BtrCopy"));
    BtrRename = Radio(PnlAction, "BtrRename", QStringLiteral("BtrRename"));
    BtrMove = Radio(PnlAction, "BtrMove", QStringLiteral("BtrMove"));
    LblDirectory = Named(new QLabel(QStringLiteral("Répertoire"), PnlAction), "LblDirectory");
    EdtDirectory = Named(new QLineEdit(PnlAction), "EdtDirectory");
    BtnDirectory = Named(new QToolButton(PnlAction), "BtnDirectory");
    BtnDirectory->setText(QStringLiteral("..."));
    auto* actions = new QGridLayout(PnlAction);
    actions->addWidget(BtrCopy, 0, 0, 1, 3);
    actions->addWidget(BtrRename, 1, 0, 1, 3);
    actions->addWidget(BtrMove, 2, 0, 1, 3);
    actions->addWidget(LblDirectory, 3, 0);
    actions->addWidget(EdtDirectory, 3, 1);
    actions->addWidget(BtnDirectory, 3, 2);
    actions->setColumnStretch(1, 1);

    PnlFileExists = Named(new QGroupBox(QStringLiteral("PnlFileExists"), PnlBack), "PnlFileExists");
    BtrStop = Radio(PnlFileExists, "BtrStop", QStringLiteral("Stop"));
    BtrApplyNewFormula = Radio(PnlFileExists, "BtrApplyNewFormula", QStringLiteral("ApplyNewFormula"));
    CmbFormula = Named(new QComboBox(PnlFileExists), "CmbFormula");
    BtrIgnoreAndContinue = Radio(PnlFileExists, "BtrIgnoreAndContinue", QStringLiteral("IgnoreAndContinue"));
    BtrReplace = Radio(PnlFileExists, "BtrReplace", QStringLiteral("Replace"));
    auto* conflicts = new QGridLayout(PnlFileExists);
    conflicts->addWidget(BtrStop, 0, 0, 1, 2);
    conflicts->addWidget(BtrApplyNewFormula, 1, 0);
    conflicts->addWidget(CmbFormula, 1, 1);
    conflicts->addWidget(BtrIgnoreAndContinue, 2, 0, 1, 2);
    conflicts->addWidget(BtrReplace, 3, 0, 1, 2);
    conflicts->setColumnStretch(1, 1);

    // A photo's RAW, sidecars and motion clip go where the photo goes, under its new name.
    ChkCompanions = Named(new QCheckBox(QStringLiteral("Fichiers compagnons (RAW, XMP, vidéo) avec leur photo"), PnlBack),
                          "ChkCompanions");
    ChkCompanions->setChecked(true);

    auto* back = new QVBoxLayout(PnlBack);
    back->addWidget(PnlAction);
    back->addWidget(PnlFileExists);
    back->addWidget(ChkCompanions);
    back->addStretch();

    // A change of choice toggles two buttons, the old one off and the new one on. The test on the
    // new state makes the handler run once, for the button now chosen.
    for (QRadioButton* b : {BtrCopy, BtrRename, BtrMove})
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) { if (on) ActionChosen(b); });
    for (QRadioButton* b : {BtrStop, BtrApplyNewFormula, BtrIgnoreAndContinue, BtrReplace})
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) { if (on) ConflictChosen(b); });
    connect(BtnDirectory, &QToolButton::clicked, this, &TFrmRenameNewProject::ChooseDirectory);
    EdtDirectory->installEventFilter(this);

    // Checked only after the connections are made, so that the handlers set the first enabled
    // states: Copy leaves the directory open to input, and Stop disables the mask box.
    BtrCopy->setChecked(true);
    BtrStop->setChecked(true);
}

void TFrmRenameNewProject::FitToPanel(int width, int height)
{
    // The form has no layout of its own: it and its back panel both take the host panel's size.
    resize(width, height);
    PnlBack->resize(width, height);
}

void TFrmRenameNewProject::FillFormulaCombo()
{
    // The project form offers "(Aucun)" and the masks: a conflict needs a real choice.
    m_masks->Fill(m_templatesFolder, m_defaultLabel, m_noneLabel);
    // Dropping the first fixed entry shifts the rest by one: the name at position 1 becomes entry
    // 0 of the box, and the one at position 2 becomes entry 1. The list must not be empty here, as
    // removeFirst needs an element.
    QStringList names = m_masks->Names();
    names.removeFirst();
    CmbFormula->clear();
    CmbFormula->addItems(names);
    // Sent while the box is back on its first entry, since RefreshMaskList restores the choice
    // only afterwards. The emission made during construction reaches no receiver, as nothing can
    // be connected yet.
    Q_EMIT MasksRefilled();
}

void TFrmRenameNewProject::RefreshMaskList()
{
    // The fixed entry stays chosen under whatever text the language gives it.
    const bool none = CmbFormula->currentIndex() == 0;
    // Taken before the refill, which clears the box. A mask that has gone gives -1 from findText,
    // and the box is then left without a selection.
    const QString remembered = CmbFormula->currentText();
    FillFormulaCombo();
    CmbFormula->setCurrentIndex(none ? 0 : CmbFormula->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The labels are stored first because the refill passes them on to the mask list.
void TFrmRenameNewProject::SetMaskLabels(const QString& defaultLabel, const QString& noneLabel)
{
    m_defaultLabel = defaultLabel;
    m_noneLabel = noneLabel;
    RefreshMaskList();
}

// Through MasksRefilled, showing this form also makes the plug-in refill the per-photo form's
// lists, and renew the captions if a mask's name or formula has changed.
void TFrmRenameNewProject::showEvent(QShowEvent* event)
{
    RefreshMaskList();
    TFormValue::showEvent(event);
}

// Reports a typed directory when the field loses focus, not at each keystroke. The event is still
// passed on to the base class.
bool TFrmRenameNewProject::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdtDirectory && event->type() == QEvent::FocusOut)
        SendLimitsChanged();
    return TFormValue::eventFilter(watched, event);
}

// Renaming in place has no target directory, so the directory controls and Replace are disabled
// for it. The host is told because the plug-in's GetSpaceLimits reports zeros for a rename and the
// target volume's free space otherwise.
void TFrmRenameNewProject::ActionChosen(QRadioButton* button)
{
    const bool toDirectory = button == BtrCopy || button == BtrMove;
    EdtDirectory->setEnabled(toDirectory);
    BtnDirectory->setEnabled(toDirectory);
    BtrReplace->setEnabled(toDirectory);
    SendLimitsChanged();
}

// Disabling the box keeps its selection, which WriteSettings still saves under the other conflict
// rules.
void TFrmRenameNewProject::ConflictChosen(QRadioButton* button)
{
    CmbFormula->setEnabled(button == BtrApplyNewFormula);
}

void TFrmRenameNewProject::ChooseDirectory()
{
    const QString folder = Dialogs().ExistingDirectory(this, LblDirectory->text(), EdtDirectory->text());
    // An empty answer leaves the directory as it was. A chosen one is announced here because
    // setting the text causes no loss of focus for the event filter to see.
    if (!folder.isEmpty()) {
        EdtDirectory->setText(folder);
        SendLimitsChanged();
    }
}

// sendEvent returns only after the host has handled the event, which is why the event can live on
// the stack.
void TFrmRenameNewProject::SendLimitsChanged()
{
    QObject* host = HostWindow();
    if (!m_created || !host)
        return;
    TPluginEvent event(WM_PLUGINLIMITSCHANGED);
    QCoreApplication::sendEvent(host, &event);
}

void TFrmRenameNewProject::ReadSettings()
{
    QSettings settings;
    // childGroups lists the groups at the current level, so this test has to come before
    // beginGroup.
    if (!settings.childGroups().contains(SettingsGroup))
        return;  // never written: the form keeps its initial state
    settings.beginGroup(SettingsGroup);
    EdtDirectory->setText(settings.value(QStringLiteral("CopyDirectory")).toString());
    // A missing or unknown word falls back to Copy here, and to Stop for the conflict rule below.
    // Checking the button runs its handler, so the enabled states follow the restored choice.
    const QString action = settings.value(QStringLiteral("Action")).toString();
    (action == QLatin1String("Move") ? BtrMove : action == QLatin1String("Rename") ? BtrRename : BtrCopy)
        ->setChecked(true);
    const QString conflict = settings.value(QStringLiteral("ConflictFile")).toString();
    (conflict == QLatin1String("ApplyNewFormula") ? BtrApplyNewFormula
     : conflict == QLatin1String("Ignore")        ? BtrIgnoreAndContinue
     : conflict == QLatin1String("Replace")       ? BtrReplace
                                                  : BtrStop)
        ->setChecked(true);
    // The match is exact and case-sensitive. A saved mask that is not in the list gives -1, which
    // clears the selection.
    CmbFormula->setCurrentIndex(CmbFormula->findText(settings.value(QStringLiteral("ConflictFormula")).toString(),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The words must stay those ReadSettings compares with. They are not always the button names:
// BtrIgnoreAndContinue is stored as "Ignore" and found again by that word.
void TFrmRenameNewProject::WriteSettings() const
{
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    settings.setValue(QStringLiteral("CopyDirectory"), EdtDirectory->text());
    settings.setValue(QStringLiteral("Action"), BtrMove->isChecked()     ? QStringLiteral("Move")
                                                : BtrRename->isChecked() ? QStringLiteral("Rename")
                                                                         : QStringLiteral("Copy"));
    settings.setValue(QStringLiteral("ConflictFile"), BtrApplyNewFormula->isChecked()     ? QStringLiteral("ApplyNewFormula")
                                                      : BtrIgnoreAndContinue->isChecked() ? QStringLiteral("Ignore")
                                                      : BtrReplace->isChecked()           ? QStringLiteral("Replace")
                                                                                          : QStringLiteral("Stop"));
    settings.setValue(QStringLiteral("ConflictFormula"), CmbFormula->currentText());
}
