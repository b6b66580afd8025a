#pragma once
// The mask wizard: creates, changes or deletes a mask template. Four pages: the action, the
// mask's name and comment, its nine variables, and its formula built from a list of codes
// with the name it gives the sample file shown live. The opener reads WizardAction and
// ResultMaskName after the wizard closed with OK. The rules live in the window-free parts of
// this folder, each page checks its own input; the wizard holds the pages together, keeps
// the route map and does the finish.

#include "plugins/rename/masks/MaskTemplate.h"
#include "plugins/rename/wizard/WizardPages.h"

#include <QWizard>

class TRouteMap;

class TFrmRenameWizard : public QWizard {
    Q_OBJECT
public:
    explicit TFrmRenameWizard(const TRenameWizardInputs& inputs, QWidget* parent = nullptr);

    TWizardAction WizardAction() const { return WizardPageWelcome->Action(); }
    QString ResultMaskName() const { return m_resultMaskName; }
    QString CurrentMaskName() const { return m_currentName; }

    // The fields of all pages as a mask, and back.
    TMaskTemplate Fields() const;
    void SetFields(const TMaskTemplate& mask);
    // Takes the button captions and the pages' texts as a language file left them (QWizard
    // keeps its own buttons' texts; the pages change theirs with the action).
    void KeepButtonTexts();

    // Leaving the last page of the action's route finishes.
    bool validateCurrentPage() override;

    TWizardPageWelcome* WizardPageWelcome;
    TWzpDefineMask* WzpDefineMask;
    TWzpAddVars* WzpAddVars;
    TWzpFormula* WzpFormula;
    TRouteMap* PnlRouteMap;

private:
    void ShowRoute();
    void FillFrom(const TXmlElement& document, bool keepName);
    bool Finish();

    const TRenameWizardInputs m_inputs;
    QString m_currentName;
    QString m_resultMaskName;
};
