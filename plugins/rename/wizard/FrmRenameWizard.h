#pragma once
// The mask wizard: creates, changes or deletes a mask template. Four pages: the action, the
// mask's name and comment, its nine variables, and its formula built from a list of codes
// with the name it gives the sample file shown live. The opener reads WizardAction and
// ResultMaskName after the wizard closed with OK. The rules live in the window-free parts of
// this folder; the form only shows them.

#include "platform/regional/RegionalSettings.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "plugins/rename/wizard/MaskEditing.h"
#include "plugins/rename/wizard/MaskNameCheck.h"
#include "plugins/rename/wizard/WizardRoute.h"

#include <QWizard>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TEditorVar;
class TMaskList;
class TMessageRegistry;
class TRouteMap;

struct TRenameWizardInputs {
    QString SourceFile;    // the photo or folder the live result and the examples are for
    QString TargetFolder;  // passed on to the name computation
    QString TemplatesFolder;
    const TMaskList* Masks = nullptr;  // the opener's list
    int SelectedIndex = -1;            // the opener's selection in it
    const TMessageRegistry* Messages = nullptr;
    RegionalSettings Regional = RegionalSettings::System();
};

class TFrmRenameWizard : public QWizard {
    Q_OBJECT
public:
    explicit TFrmRenameWizard(const TRenameWizardInputs& inputs, QWidget* parent = nullptr);
    ~TFrmRenameWizard() override;

    TWizardAction WizardAction() const { return m_action; }
    QString ResultMaskName() const { return m_resultMaskName; }
    QString CurrentMaskName() const { return m_currentName; }
    TFormulaSelection RememberedSelection() const { return m_selection; }

    // The fields as a mask, and back.
    TMaskTemplate Fields() const;
    void SetFields(const TMaskTemplate& mask);
    // Checks the name field as when it is left: a refused name keeps the focus and the user
    // is told why. False when refused.
    bool CheckName();
    // Inserts the code of Item (nothing for a group row) at the remembered selection.
    void InsertCode(QTreeWidgetItem* item);
    // Takes the button captions as a language file left them (QWizard keeps its own).
    void KeepButtonTexts();

    int nextId() const override;
    bool validateCurrentPage() override;

    QWizardPage* WizardPageWelcome;
    QWizardPage* WzpDefineMask;
    QWizardPage* WzpAddVars;
    QWizardPage* WzpFormula;
    TRouteMap* PnlRouteMap;
    QGroupBox* GrpAction;
    QRadioButton* BtrAdd;
    QRadioButton* BtrEdit;
    QRadioButton* BtrDelete;
    QLabel* LblName;
    QLineEdit* EdtName;
    QLabel* LblComment;
    QPlainTextEdit* EdtComment;
    QCheckBox* ChkCreateWithExistingMask;
    QComboBox* CmbMaskList;
    QTreeWidget* TrvVar;
    TEditorVar* VarEditor;
    QTreeWidget* TrvCode;
    QLabel* LblFormula;
    QLineEdit* EdtFormula;
    QLabel* LblResult;
    QPlainTextEdit* EdtResult;

protected:
    void initializePage(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWelcomePage();
    void BuildDefineMaskPage();
    void BuildAddVarsPage();
    void BuildFormulaPage();
    void FillCodeList();
    void ChooseAction(TWizardAction action);
    void EnterMaskPage();
    void EnterFormulaPage();
    void TemplateChosen(int index);
    void UpdateResult();
    TMaskNameFault NameFault() const;
    // The finish from the formula page: the formula, then the name, then the save.
    bool FinishFormula();
    bool Finish();
    QList<TMaskVar> Vars() const;
    const TMessageRegistry& Messages() const { return *m_inputs.Messages; }
    QString Text(const char* key, const QString& name = {}) const;
    MaskEditing::TResultContext ResultContext() const;

    TRenameWizardInputs m_inputs;
    TWizardAction m_action = TWizardAction::Create;
    QString m_currentName;
    QString m_resultMaskName;
    TFormulaSelection m_selection;
    QString m_refusedName;  // the name just refused on leaving the field
    bool m_checkingName = false;
    QTreeWidgetItem* m_varsGroup = nullptr;
};

// The steps on the wizard's left: the previous step, this one ("Etape %d sur %d") and the next.
class TRouteMap : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString StepText MEMBER StepText)
    Q_PROPERTY(QString BackText MEMBER BackText)
    Q_PROPERTY(QString NextText MEMBER NextText)
public:
    explicit TRouteMap(QWidget* parent = nullptr);
    // Shows Current among Steps (the pages' captions in route order).
    void Show(const QStringList& steps, int current);

    QString StepText = QStringLiteral("Etape %d sur %d");
    QString BackText = QStringLiteral("Retour");
    QString NextText = QStringLiteral("Etape suivante");

private:
    QLabel* m_back;
    QLabel* m_backStep;
    QLabel* m_step;
    QLabel* m_current;
    QLabel* m_next;
    QLabel* m_nextStep;
};
