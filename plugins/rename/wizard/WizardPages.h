#pragma once
// The mask wizard's four pages. Each page checks its own input when it is left forward
// (validatePage) and names the page that follows it on the action's route (nextId); the
// wizard puts them together and does the finish. The pages share the action, the name, the
// comment and the formula as the wizard's fields "Action", "Name", "Comment" and "Formula".

#include "platform/regional/RegionalSettings.h"
#include "platform/xml/XmlElement.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "plugins/rename/wizard/MaskEditing.h"
#include "plugins/rename/wizard/WizardRoute.h"

#include <QLineEdit>
#include <QWizardPage>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TEditorVar;
class TMaskList;
class TMessageRegistry;

struct TRenameWizardInputs {
    QString SourceFile;    // the photo or folder the live result and the examples are for
    QString TargetFolder;  // passed on to the name computation
    TMaskFolders TemplatesFolders;  // written in the user's, read in both
    const TMaskList* Masks = nullptr;  // the opener's list
    int SelectedIndex = -1;            // the opener's selection in it
    const TMessageRegistry* Messages = nullptr;  // required
    RegionalSettings Regional = RegionalSettings::System();
    TClockCorrections Clock;  // the project's, for the live result
};

// What the pages have in common: their texts (the caption is the route map's name of the
// page, a language file's "Caption"), their place on the route, the messages.
class TMaskWizardPage : public QWizardPage {
    Q_OBJECT
public:
    TMaskWizardPage(TWizardPage id, const char* name, const QString& title, const QString& subTitle,
                    const QString& caption, const TMessageRegistry& messages);
    int nextId() const override;
    // The action chosen on the welcome page.
    TWizardAction Action() const;
    // Takes the texts shown now (as a language file left them) as the page's own.
    void KeepTexts();

protected:
    QString Text(const char* key, const QString& name = {}) const;
    const TMessageRegistry& Messages() const { return m_messages; }
    // The page's own texts, each but those given in its place.
    void ShowTexts(const QString& title = {}, const QString& subTitle = {}, const QString& caption = {});

private:
    TWizardPage m_id;
    const TMessageRegistry& m_messages;
    QString m_title, m_subTitle, m_caption;
};

// The action: create, change or delete. Changing and deleting need a mask chosen in the
// opener; deleting finishes here.
class TWizardPageWelcome : public TMaskWizardPage {
    Q_OBJECT
    Q_PROPERTY(int Action READ ActionCode NOTIFY ActionChanged)
public:
    TWizardPageWelcome(bool selectionIsMask, TWizardAction start, const TMessageRegistry& messages);
    // Changing or deleting, the page names the mask it is about.
    void FollowAction(TWizardAction action, const QString& maskName);

    QGroupBox* GrpAction;
    QRadioButton* BtrAdd;
    QRadioButton* BtrEdit;
    QRadioButton* BtrDelete;

Q_SIGNALS:
    void ActionChanged();

private:
    int ActionCode() const;
};

// The name and the comment, optionally taken from another mask. Changing a mask fills the
// fields from it on entering.
class TWzpDefineMask : public TMaskWizardPage {
    Q_OBJECT
public:
    // CurrentName: the opener's selection, the mask being changed.
    TWzpDefineMask(const TRenameWizardInputs& inputs, const QString& currentName);

    // Why the name is refused, as the user is told; empty when it is accepted. An empty name
    // is refused only when MustBeGiven (the finish).
    QString NameRefusal(bool mustBeGiven) const;
    // Tells the user why the name is refused, with the focus back in the field. False then.
    bool CheckName(bool mustBeGiven);
    // Creating, the page offers to start from another mask; changing, it says which mask.
    void FollowAction(TWizardAction action);

    void initializePage() override;
    void cleanupPage() override {}  // going back keeps what was typed
    bool validatePage() override;

    QLabel* LblName;
    QLineEdit* EdtName;
    QLabel* LblComment;
    QPlainTextEdit* EdtComment;
    QCheckBox* ChkCreateWithExistingMask;
    QComboBox* CmbMaskList;

Q_SIGNALS:
    // The fields still empty are to be filled from Document; KeepName keeps the name as
    // typed, even an empty one.
    void FillFrom(const TXmlElement& document, bool keepName);

private:
    void TemplateChosen(int index);

    const TRenameWizardInputs m_inputs;
    QString m_currentName;
};

// The nine variables: a caption and a default value each, edited in place.
class TWzpAddVars : public TMaskWizardPage {
    Q_OBJECT
public:
    explicit TWzpAddVars(const TMessageRegistry& messages);

    QList<TMaskVar> Vars() const;
    void SetVars(const QList<TMaskVar>& vars);

    bool validatePage() override;  // a running cell edit ends with its text

    QTreeWidget* TrvVar;
    TEditorVar* VarEditor;
};

// The formula box: remembers its selection each time it loses the focus, which is where a
// code chosen from the list goes in, again and again until the box has had the focus again.
class TFormulaEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    TFormulaSelection Remembered() const { return m_remembered; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    TFormulaSelection m_remembered;
};

// The formula, built by double-clicking codes, with the name it gives the sample live.
class TWzpFormula : public TMaskWizardPage {
    Q_OBJECT
public:
    TWzpFormula(const TRenameWizardInputs& inputs, const TWzpAddVars& vars);

    // Puts the code of Item (nothing for a group row) at the remembered selection.
    void InsertCode(QTreeWidgetItem* item);

    void initializePage() override;  // the variables' group and the result follow the table
    void cleanupPage() override {}
    bool validatePage() override;    // a formula error is shown and keeps the page

    QTreeWidget* TrvCode;
    QLabel* LblFormula;
    TFormulaEdit* EdtFormula;
    QLabel* LblResult;
    QPlainTextEdit* EdtResult;

private:
    void FillCodeList();
    void UpdateResult();
    MaskEditing::TResultContext ResultContext() const;

    const TRenameWizardInputs m_inputs;
    const TWzpAddVars& m_vars;
    QTreeWidgetItem* m_varsGroup = nullptr;
};
