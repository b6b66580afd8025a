#pragma once
// The rename plug-in's project settings form: what to do with the photos (copy, rename in
// place, move), the target directory and the photos' sub-folders under it, and what to do when a
// target file exists. It shows a
// run-settings value and says when the user changed it; the plug-in holds the value.

#include "pluginbase/FormValue.h"
#include "plugins/rename/engine/RunSettings.h"
#include "plugins/rename/masks/MaskList.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TFrmRenameNewProject : public TFormValue {
    Q_OBJECT
public:
    // TemplatesFolders hold the mask files; the two labels are the mask list's fixed entries.
    // Masks is the list the form fills (the plug-in shares its own; none: the form's own).
    TFrmRenameNewProject(TMaskFolders templatesFolders, QString defaultLabel, QString noneLabel,
                         std::shared_ptr<TMaskList> masks = nullptr, QWidget* parent = nullptr);

    void FitToPanel(int width, int height) override;

    // Fills CmbFormula again from the templates folder, keeping the selected mask when it
    // is still there. Runs each time the form is shown.
    void RefreshMaskList();
    // New texts for the list's fixed entries (a language was loaded); the list is refilled.
    void SetMaskLabels(const QString& defaultLabel, const QString& noneLabel);
    const TMaskList& Masks() const { return *m_masks; }

    // Shows Settings in the controls (no change is signalled). The user's edits made after it
    // are taken back when the dialog showing the form is cancelled.
    void ShowSettings(const TRunSettings& settings);
    // The settings as the controls show them.
    TRunSettings Settings() const;

Q_SIGNALS:
    // The mask list was filled again from the templates folder.
    void MasksRefilled();
    // The user changed a choice (or a mask the choice named is gone).
    void SettingsEdited(const TRunSettings& settings);

public:
    QWidget* PnlBack;
    QGroupBox* PnlAction;
    QRadioButton* BtrCopy;
    QRadioButton* BtrRename;
    QRadioButton* BtrMove;
    QLabel* LblDirectory;
    QLineEdit* EdtDirectory;
    QLabel* LblSecondDirectory;
    QLineEdit* EdtSecondDirectory;  // a copy run's backup folder, written in the same pass
    QToolButton* BtnDirectory;
    QLabel* LblSubFolders;
    QComboBox* CmbSubFolders;  // "(Aucun)" or the mask whose formula gives each photo's sub-folders
    QGroupBox* PnlFileExists;
    QRadioButton* BtrStop;
    QRadioButton* BtrApplyNewFormula;
    QComboBox* CmbFormula;
    QRadioButton* BtrIgnoreAndContinue;
    QRadioButton* BtrReplace;
    QCheckBox* ChkCompanions;
    QCheckBox* ChkWindowsNames;
    QLabel* LblReplacement;
    QLineEdit* EdtReplacement;
    QCheckBox* ChkVerify;         // copies read back and compared
    QCheckBox* ChkSkipIdentical;  // beside the policy: photos already at the target are not copied

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillFormulaCombo();
    void SelectMask(QComboBox* combo, const QString& name);
    // The controls that follow the choices: the target and its sub-folders only for copy and move, the conflict mask
    // only for its policy.
    void ApplyEnabling();
    void Edited();
    void ActionChosen();
    void ChooseDirectory();
    void SendLimitsChanged();
    void FollowDialog();
    void DiscardEdits();

    TMaskFolders m_templatesFolders;
    QString m_defaultLabel, m_noneLabel;
    std::shared_ptr<TMaskList> m_masks;
    TRunSettings m_shown;    // what the controls show, with the choices they do not show
    bool m_showing = true;   // the controls are being set: no change to signal
    TRunSettings m_beforeEdits;   // what the plug-in set last, back again on Cancel
    QPointer<QDialog> m_dialog;   // the dialog the form is shown in
};
