/*
 * Edits the settings of a copy, rename or move run: where the photos go, what happens when a name
 * is taken, and which masks apply. ShowSettings puts a record into the controls and Settings reads
 * one back; a change to a control leads to Edited, which compares that reading with m_shown and
 * emits SettingsEdited when they differ. m_beforeEdits is the record a cancelled dialog returns
 * to, and m_showing keeps changes made by code from being reported as the user's. A new action or
 * directory is also announced to the host window by an event, sent after the settings.
 */
#include "plugins/rename/FrmRenameNewProject.h"
#include "platform/dialogs/Dialogs.h"
#include "pluginapi/PluginEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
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

// Hands the widget back in its own type, so a control is made, named and stored in one expression.
template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The parent decides the group: Qt makes radio buttons exclusive among siblings, so the actions in
// PnlAction and the policies in PnlFileExists are chosen independently.
QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption)
{
    return Named(new QRadioButton(caption, parent), name);
}

} // namespace

// Without a list from the caller the form makes its own. A list passed in is shared, so refilling
// it here acts on the same object its other holders use.
TFrmRenameNewProject::TFrmRenameNewProject(TMaskFolders templatesFolders, QString defaultLabel, QString noneLabel,
                                           std::shared_ptr<TMaskList> masks, QWidget* parent)
    : TFormValue(parent), m_templatesFolders(std::move(templatesFolders)), m_defaultLabel(std::move(defaultLabel)),
      m_noneLabel(std::move(noneLabel)), m_masks(masks ? std::move(masks) : std::make_shared<TMaskList>())
{
    setObjectName(QStringLiteral("FrmRenameNewProject"));
    resize(477, 339);
    BuildControls();
    FillFormulaCombo();
    CmbFormula->setCurrentIndex(0);  // "(Aucun)"
    CmbSubFolders->setCurrentIndex(0);
    // Without a layout of its own, the form tells the host panel how much room its rows need.
    setMinimumSize(PnlBack->minimumSizeHint());
    // Read back from the finished controls, after both combo boxes are on entry 0, so that the
    // first edit is compared with what the form really shows.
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
    LblSubFolders = Named(new QLabel(QStringLiteral("Sous-dossiers"), PnlAction), "LblSubFolders");
    CmbSubFolders = Named(new QComboBox(PnlAction), "CmbSubFolders");
    LblSubFolders->setBuddy(CmbSubFolders);
    CmbSubFolders->setToolTip(QStringLiteral("Chaque photo va dans le chemin que donne la formule du masque sous le "
                                             "répertoire, « / » entre les niveaux (par exemple 2024/07/12)"));
    auto* actions = new QGridLayout(PnlAction);
    actions->addWidget(BtrCopy, 0, 0, 1, 3);
    actions->addWidget(BtrRename, 1, 0, 1, 3);
    actions->addWidget(BtrMove, 2, 0, 1, 3);
    actions->addWidget(LblDirectory, 3, 0);
    actions->addWidget(EdtDirectory, 3, 1);
    actions->addWidget(LblSecondDirectory, 4, 0);
    // Spans the button column as well, since the browse button serves the first directory alone.
    actions->addWidget(EdtSecondDirectory, 4, 1, 1, 2);
    actions->addWidget(BtnDirectory, 3, 2);
    actions->addWidget(LblSubFolders, 5, 0);
    actions->addWidget(CmbSubFolders, 5, 1, 1, 2);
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

    // Names any Windows disk takes, for a tree copied to one later; what stands for a character
    // the target refuses (the plug-in's setting, for every target).
    ChkWindowsNames = Named(new QCheckBox(QStringLiteral("Noms compatibles Windows"), PnlBack), "ChkWindowsNames");
    LblReplacement = Named(new QLabel(QStringLiteral("Remplacer par"), PnlBack), "LblReplacement");
    EdtReplacement = Named(new QLineEdit(QStringLiteral("_"), PnlBack), "EdtReplacement");
    // The limit holds for setText too: a stored replacement of five characters is cut to its first
    // four when ShowSettings loads it.
    EdtReplacement->setMaxLength(4);
    EdtReplacement->setMaximumWidth(EdtReplacement->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")));
    LblReplacement->setBuddy(EdtReplacement);
    auto* names = new QHBoxLayout;
    names->addWidget(ChkWindowsNames);
    names->addStretch();
    names->addWidget(LblReplacement);
    names->addWidget(EdtReplacement);

    auto* back = new QVBoxLayout(PnlBack);
    back->addWidget(PnlAction);
    back->addWidget(PnlFileExists);
    back->addWidget(ChkCompanions);
    back->addLayout(names);
    back->addWidget(ChkVerify);
    back->addStretch();

    // These starting choices are made before the connections below, so they reach no slot; that is
    // why ApplyEnabling is called directly.
    BtrCopy->setChecked(true);
    BtrStop->setChecked(true);
    ApplyEnabling();

    // Choosing a radio button toggles two of them, the old one off and the new one on. Reacting to
    // the one switched on gives a single report per choice.
    for (QRadioButton* b : {BtrCopy, BtrRename, BtrMove})
        connect(b, &QRadioButton::toggled, this, [this](bool on) { if (on) ActionChosen(); });
    for (QRadioButton* b : {BtrStop, BtrApplyNewFormula, BtrIgnoreAndContinue, BtrReplace})
        connect(b, &QRadioButton::toggled, this, [this](bool on) { if (on) Edited(); });
    connect(EdtDirectory, &QLineEdit::textChanged, this, &TFrmRenameNewProject::Edited);
    connect(EdtSecondDirectory, &QLineEdit::textChanged, this, &TFrmRenameNewProject::Edited);
    connect(CmbFormula, &QComboBox::currentTextChanged, this, &TFrmRenameNewProject::Edited);
    connect(CmbSubFolders, &QComboBox::currentTextChanged, this, &TFrmRenameNewProject::Edited);
    for (QCheckBox* c : {ChkCompanions, ChkWindowsNames, ChkVerify, ChkSkipIdentical})
        connect(c, &QCheckBox::toggled, this, &TFrmRenameNewProject::Edited);
    connect(EdtReplacement, &QLineEdit::textChanged, this, &TFrmRenameNewProject::Edited);
    connect(BtnDirectory, &QToolButton::clicked, this, &TFrmRenameNewProject::ChooseDirectory);
    EdtDirectory->installEventFilter(this);
}

// Loads a record without reporting it. The setters fire the connected signals, but while m_showing
// is true Edited stops after ApplyEnabling and ActionChosen sends no event. A caller that changes
// the action or directory this way must tell the host itself, as DiscardEdits does.
void TFrmRenameNewProject::ShowSettings(const TRunSettings& settings)
{
    const QScopedValueRollback showing(m_showing, true);
    // Kept as given, not read back. If a mask name is not in the list, its combo box goes blank
    // while m_shown still holds the name; the next Edited outside a load sees the difference and
    // reports it.
    m_shown = settings;
    m_beforeEdits = settings;
    // Both arrays are indexed by the enum's number, so their order must match the values of
    // TRenameAction and TConflictPolicy. A new enum value needs its button here, or the index runs
    // past the end.
    QRadioButton* const actions[] = {BtrCopy, BtrRename, BtrMove};
    QRadioButton* const policies[] = {BtrStop, BtrApplyNewFormula, BtrIgnoreAndContinue, BtrReplace};
    actions[int(settings.Action)]->setChecked(true);
    policies[int(settings.Policy)]->setChecked(true);
    EdtDirectory->setText(settings.TargetDir);
    EdtSecondDirectory->setText(settings.SecondTargetDir);
    SelectMask(CmbFormula, settings.ConflictMask);
    // No sub-folders is the fixed entry, whatever the language calls it.
    if (settings.SubFolderMask.isEmpty())
        CmbSubFolders->setCurrentIndex(0);
    else
        SelectMask(CmbSubFolders, settings.SubFolderMask);
    ChkCompanions->setChecked(settings.Companions);
    ChkWindowsNames->setChecked(settings.WindowsNames);
    EdtReplacement->setText(settings.Replacement);
    ChkVerify->setChecked(settings.Verify);
    ChkSkipIdentical->setChecked(settings.SkipIdentical);
    ApplyEnabling();
}

TRunSettings TFrmRenameNewProject::Settings() const
{
    // Starting from m_shown carries through any field that has no control on this form.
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
    // Entry 0 (no sub-folders) and index -1 (nothing selected) both give an empty mask.
    // ConflictMask above differs: with entry 0 chosen it holds that entry's label.
    settings.SubFolderMask = CmbSubFolders->currentIndex() > 0 ? CmbSubFolders->currentText() : QString();
    settings.Companions = ChkCompanions->isChecked();
    settings.WindowsNames = ChkWindowsNames->isChecked();
    settings.Replacement = EdtReplacement->text();
    settings.Verify = ChkVerify->isChecked();
    settings.SkipIdentical = ChkSkipIdentical->isChecked();
    return settings;
}

// Case counts: "date" does not find "Date". A miss gives index -1, after which the combo's current
// text is empty.
void TFrmRenameNewProject::SelectMask(QComboBox* combo, const QString& name)
{
    // A name the list does not hold selects nothing.
    combo->setCurrentIndex(combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Enabling is brought up to date even during a load; the reporting is not. The comparison with
// m_shown drops signals that change nothing, and m_shown is updated before the signal, so a slot
// that causes another Edited does not set off the same report again.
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
    m_masks->Fill(m_templatesFolders, m_defaultLabel, m_noneLabel);
    QStringList names = m_masks->Names();
    // Drops the list's leading entry. From the names default, none, A, B the combo boxes get none,
    // A, B, which puts the fixed entry at index 0, where the rest of the form expects it.
    names.removeFirst();
    // Clearing and refilling moves each combo box to entry 0 and fires its signals, so a caller
    // with a choice to keep must save it first and restore it afterwards.
    for (QComboBox* combo : {CmbFormula, CmbSubFolders}) {
        combo->clear();
        combo->addItems(names);
    }
    // During RefreshMaskList this goes out before the old choices are restored, so a slot that
    // reads Settings here sees entry 0 in both combo boxes.
    Q_EMIT MasksRefilled();
}

void TFrmRenameNewProject::RefreshMaskList()
{
    // The fixed entry stays chosen under whatever text the language gives it; a mask that is
    // gone is chosen no more, and the settings say so.
    struct TChoice {
        QComboBox* Combo;
        bool None;
        QString Remembered;
    };
    // Both choices are noted before the refill wipes them. A combo box with nothing selected has
    // an empty text, which is looked up again like any other name.
    TChoice choices[] = {{CmbFormula, false, {}}, {CmbSubFolders, false, {}}};
    for (TChoice& c : choices) {
        c.None = c.Combo->currentIndex() == 0;
        c.Remembered = c.Combo->currentText();
    }
    {
        // The passing states of the refill stay unreported. The scope ends before Edited below,
        // which then compares the final state once: if mask B was chosen and has gone, its combo
        // box ends blank and SettingsEdited carries an empty name.
        const QScopedValueRollback showing(m_showing, true);
        FillFormulaCombo();
        for (const TChoice& c : choices)
            if (c.None)
                c.Combo->setCurrentIndex(0);
            else
                SelectMask(c.Combo, c.Remembered);
    }
    Edited();
}

// With entry 0 chosen in CmbFormula, a change in that entry's text changes ConflictMask, so a new
// label can lead to SettingsEdited. CmbSubFolders on entry 0 reads as empty under any label.
void TFrmRenameNewProject::SetMaskLabels(const QString& defaultLabel, const QString& noneLabel)
{
    m_defaultLabel = defaultLabel;
    m_noneLabel = noneLabel;
    RefreshMaskList();
}

void TFrmRenameNewProject::showEvent(QShowEvent* event)
{
    RefreshMaskList();
    // Taken after the refresh, so that Cancel does not try to bring back a mask the refresh has
    // just found missing.
    m_beforeEdits = m_shown;
    FollowDialog();
    TFormValue::showEvent(event);
}

void TFrmRenameNewProject::FollowDialog()
{
    // The host embeds the form in its own dialog: its Cancel (or close box, or Escape) must
    // leave the settings as they were when it opened.
    auto* dialog = qobject_cast<QDialog*>(window());
    // Stops a second show in the same dialog from connecting again, which would run DiscardEdits
    // twice for one Cancel.
    if (dialog == m_dialog)
        return;
    if (m_dialog)
        disconnect(m_dialog, &QDialog::rejected, this, nullptr);
    m_dialog = dialog;
    if (dialog)
        connect(dialog, &QDialog::rejected, this, &TFrmRenameNewProject::DiscardEdits);
}

void TFrmRenameNewProject::DiscardEdits()
{
    // A copy, because ShowSettings writes to m_beforeEdits and slots run before this method is
    // done with the record.
    const TRunSettings before = m_beforeEdits;
    if (Settings() == before)
        return;
    // Must be worked out before ShowSettings, which overwrites m_shown. If the dialog opened on
    // Copy and the user chose Move, this is true and the host hears that the action has gone back.
    const bool limitsChange = before.Action != m_shown.Action || before.TargetDir != m_shown.TargetDir;
    ShowSettings(before);
    // Sent by hand because ShowSettings suppresses the report; listeners would otherwise keep the
    // discarded edits.
    Q_EMIT SettingsEdited(before);
    if (limitsChange)
        SendLimitsChanged();
}

// Typing a directory reports the settings at each change of text, but the host's event waits until
// the field loses focus. The event is passed on to the base class, so the line edit still handles
// its own focus change.
bool TFrmRenameNewProject::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdtDirectory && event->type() == QEvent::FocusOut)
        SendLimitsChanged();
    return TFormValue::eventFilter(watched, event);
}

// Greys controls out without clearing them. With Replace checked, choosing Rename disables that
// button, yet Settings still returns Replace, and going back to Copy finds the earlier choices
// intact.
void TFrmRenameNewProject::ApplyEnabling()
{
    const bool toDirectory = !BtrRename->isChecked();
    EdtDirectory->setEnabled(toDirectory);
    BtnDirectory->setEnabled(toDirectory);
    BtrReplace->setEnabled(toDirectory);
    LblSubFolders->setEnabled(toDirectory);
    CmbSubFolders->setEnabled(toDirectory);
    // A rename writes no copy and never lands on another photo's bytes.
    ChkVerify->setEnabled(toDirectory);
    ChkSkipIdentical->setEnabled(toDirectory);
    EdtSecondDirectory->setEnabled(BtrCopy->isChecked());  // a move leaves one copy only
    CmbFormula->setEnabled(BtrApplyNewFormula->isChecked());
}

// The settings go out first, so a host that reacts to the event finds the new action already
// reported.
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
        // Setting the text runs Edited through textChanged, so the new directory is reported
        // before the event. The event is sent here at once instead of waiting for the field to
        // lose focus. An empty folder leaves everything as it was.
        EdtDirectory->setText(folder);
        SendLimitsChanged();
    }
}

void TFrmRenameNewProject::SendLimitsChanged()
{
    QObject* host = HostWindow();
    if (!host)
        return;
    // sendEvent delivers before it returns, so the event can live on the stack; postEvent would
    // need one on the heap.
    TPluginEvent event(WM_PLUGINLIMITSCHANGED);
    QCoreApplication::sendEvent(host, &event);
}
