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
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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

TFrmRenameNewProject::TFrmRenameNewProject(QString templatesFolder, QString defaultLabel, QString noneLabel,
                                           std::shared_ptr<TMaskList> masks, QWidget* parent)
    : TFormValue(parent), m_templatesFolder(std::move(templatesFolder)), m_defaultLabel(std::move(defaultLabel)),
      m_noneLabel(std::move(noneLabel)), m_masks(masks ? std::move(masks) : std::make_shared<TMaskList>())
{
    setObjectName(QStringLiteral("FrmRenameNewProject"));
    resize(477, 339);
    BuildControls();
    FillFormulaCombo();
    CmbFormula->setCurrentIndex(0);  // "(Aucun)"
    m_shown = Settings();
    m_showing = false;
}

void TFrmRenameNewProject::BuildControls()
{
    PnlBack = Named(new QWidget(this), "PnlBack");
    PnlBack->resize(size());

    PnlAction = Named(new QGroupBox(QStringLiteral("PnlAction"), PnlBack), "PnlAction");
    BtrCopy = Radio(PnlAction, "BtrCopy", QStringLiteral("BtrCopy"));
    BtrRename = Radio(PnlAction, "BtrRename", QStringLiteral("BtrRename"));
    BtrMove = Radio(PnlAction, "BtrMove", QStringLiteral("BtrMove"));
    LblDirectory = Named(new QLabel(QStringLiteral("Répertoire"), PnlAction), "LblDirectory");
    EdtDirectory = Named(new QLineEdit(PnlAction), "EdtDirectory");
    LblSecondDirectory = Named(new QLabel(QStringLiteral("Seconde destination"), PnlAction), "LblSecondDirectory");
    EdtSecondDirectory = Named(new QLineEdit(PnlAction), "EdtSecondDirectory");
    BtnDirectory = Named(new QToolButton(PnlAction), "BtnDirectory");
    BtnDirectory->setText(QStringLiteral("..."));
    auto* actions = new QGridLayout(PnlAction);
    actions->addWidget(BtrCopy, 0, 0, 1, 3);
    actions->addWidget(BtrRename, 1, 0, 1, 3);
    actions->addWidget(BtrMove, 2, 0, 1, 3);
    actions->addWidget(LblDirectory, 3, 0);
    actions->addWidget(EdtDirectory, 3, 1);
    actions->addWidget(LblSecondDirectory, 4, 0);
    actions->addWidget(EdtSecondDirectory, 4, 1, 1, 2);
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
    // Not a fifth policy: a photo already there is skipped whatever the policy does with names
    // taken by other bytes.
    ChkSkipIdentical = Named(new QCheckBox(QStringLiteral("Ignorer les doublons identiques"), PnlFileExists), "ChkSkipIdentical");
    conflicts->addWidget(ChkSkipIdentical, 4, 0, 1, 2);
    conflicts->setColumnStretch(1, 1);

    // A photo's RAW, sidecars and motion clip go where the photo goes, under its new name.
    ChkCompanions = Named(new QCheckBox(QStringLiteral("Fichiers compagnons (RAW, XMP, vidéo) avec leur photo"), PnlBack),
                          "ChkCompanions");
    ChkCompanions->setChecked(true);
    ChkVerify = Named(new QCheckBox(QStringLiteral("Vérifier les copies"), PnlBack), "ChkVerify");
    ChkVerify->setChecked(true);

    auto* back = new QVBoxLayout(PnlBack);
    back->addWidget(PnlAction);
    back->addWidget(PnlFileExists);
    back->addWidget(ChkCompanions);
    back->addWidget(ChkVerify);
    back->addStretch();

    BtrCopy->setChecked(true);
    BtrStop->setChecked(true);
    ApplyEnabling();

    for (QRadioButton* b : {BtrCopy, BtrRename, BtrMove})
        connect(b, &QRadioButton::toggled, this, [this](bool on) { if (on) ActionChosen(); });
    for (QRadioButton* b : {BtrStop, BtrApplyNewFormula, BtrIgnoreAndContinue, BtrReplace})
        connect(b, &QRadioButton::toggled, this, [this](bool on) { if (on) Edited(); });
    connect(EdtDirectory, &QLineEdit::textChanged, this, &TFrmRenameNewProject::Edited);
    connect(EdtSecondDirectory, &QLineEdit::textChanged, this, &TFrmRenameNewProject::Edited);
    connect(CmbFormula, &QComboBox::currentTextChanged, this, &TFrmRenameNewProject::Edited);
    for (QCheckBox* c : {ChkCompanions, ChkVerify, ChkSkipIdentical})
        connect(c, &QCheckBox::toggled, this, &TFrmRenameNewProject::Edited);
    connect(BtnDirectory, &QToolButton::clicked, this, &TFrmRenameNewProject::ChooseDirectory);
    EdtDirectory->installEventFilter(this);
}

void TFrmRenameNewProject::ShowSettings(const TRunSettings& settings)
{
    const QScopedValueRollback showing(m_showing, true);
    m_shown = settings;
    QRadioButton* const actions[] = {BtrCopy, BtrRename, BtrMove};
    QRadioButton* const policies[] = {BtrStop, BtrApplyNewFormula, BtrIgnoreAndContinue, BtrReplace};
    actions[int(settings.Action)]->setChecked(true);
    policies[int(settings.Policy)]->setChecked(true);
    EdtDirectory->setText(settings.TargetDir);
    EdtSecondDirectory->setText(settings.SecondTargetDir);
    SelectMask(settings.ConflictMask);
    ChkCompanions->setChecked(settings.Companions);
    ChkVerify->setChecked(settings.Verify);
    ChkSkipIdentical->setChecked(settings.SkipIdentical);
    ApplyEnabling();
}

TRunSettings TFrmRenameNewProject::Settings() const
{
    TRunSettings settings = m_shown;
    settings.Action = BtrRename->isChecked() ? TRenameAction::Rename
                      : BtrMove->isChecked() ? TRenameAction::Move
                                             : TRenameAction::Copy;
    settings.Policy = BtrApplyNewFormula->isChecked()     ? TConflictPolicy::ApplyNewFormula
                      : BtrIgnoreAndContinue->isChecked() ? TConflictPolicy::Ignore
                      : BtrReplace->isChecked()           ? TConflictPolicy::Replace
                                                          : TConflictPolicy::Stop;
    settings.TargetDir = EdtDirectory->text();
    settings.SecondTargetDir = EdtSecondDirectory->text();
    settings.ConflictMask = CmbFormula->currentText();
    settings.Companions = ChkCompanions->isChecked();
    settings.Verify = ChkVerify->isChecked();
    settings.SkipIdentical = ChkSkipIdentical->isChecked();
    return settings;
}

void TFrmRenameNewProject::SelectMask(const QString& name)
{
    // A name the list does not hold selects nothing.
    CmbFormula->setCurrentIndex(CmbFormula->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TFrmRenameNewProject::Edited()
{
    ApplyEnabling();
    if (m_showing)
        return;
    const TRunSettings settings = Settings();
    if (settings == m_shown)
        return;
    m_shown = settings;
    Q_EMIT SettingsEdited(settings);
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
    QStringList names = m_masks->Names();
    names.removeFirst();
    CmbFormula->clear();
    CmbFormula->addItems(names);
    Q_EMIT MasksRefilled();
}

void TFrmRenameNewProject::RefreshMaskList()
{
    // The fixed entry stays chosen under whatever text the language gives it; a mask that is
    // gone is chosen no more, and the settings say so.
    const bool none = CmbFormula->currentIndex() == 0;
    const QString remembered = CmbFormula->currentText();
    {
        const QScopedValueRollback showing(m_showing, true);
        FillFormulaCombo();
        if (none)
            CmbFormula->setCurrentIndex(0);
        else
            SelectMask(remembered);
    }
    Edited();
}

void TFrmRenameNewProject::SetMaskLabels(const QString& defaultLabel, const QString& noneLabel)
{
    m_defaultLabel = defaultLabel;
    m_noneLabel = noneLabel;
    RefreshMaskList();
}

void TFrmRenameNewProject::showEvent(QShowEvent* event)
{
    RefreshMaskList();
    TFormValue::showEvent(event);
}

bool TFrmRenameNewProject::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdtDirectory && event->type() == QEvent::FocusOut)
        SendLimitsChanged();
    return TFormValue::eventFilter(watched, event);
}

void TFrmRenameNewProject::ApplyEnabling()
{
    const bool toDirectory = !BtrRename->isChecked();
    EdtDirectory->setEnabled(toDirectory);
    BtnDirectory->setEnabled(toDirectory);
    BtrReplace->setEnabled(toDirectory);
    // A rename writes no copy and never lands on another photo's bytes.
    ChkVerify->setEnabled(toDirectory);
    ChkSkipIdentical->setEnabled(toDirectory);
    EdtSecondDirectory->setEnabled(BtrCopy->isChecked());  // a move leaves one copy only
    CmbFormula->setEnabled(BtrApplyNewFormula->isChecked());
}

void TFrmRenameNewProject::ActionChosen()
{
    Edited();
    if (!m_showing)
        SendLimitsChanged();
}

void TFrmRenameNewProject::ChooseDirectory()
{
    const QString folder = Dialogs().ExistingDirectory(this, LblDirectory->text(), EdtDirectory->text());
    if (!folder.isEmpty()) {
        EdtDirectory->setText(folder);
        SendLimitsChanged();
    }
}

void TFrmRenameNewProject::SendLimitsChanged()
{
    QObject* host = HostWindow();
    if (!host)
        return;
    TPluginEvent event(WM_PLUGINLIMITSCHANGED);
    QCoreApplication::sendEvent(host, &event);
}
