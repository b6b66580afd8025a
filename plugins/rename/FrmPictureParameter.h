#pragma once
// The rename plug-in's per-photo form: which mask renames the selected photos (and, for a
// folder, the folder itself), the mask's variables, and the name the mask gives, computed
// live on a sample file. The choice travels in the type codes D (the enclosing folders'
// mask), N (no mask) and F (the mask named by Formula), so a project opens right whatever
// language its fixed entries were saved in.

#include "pluginbase/FormValue.h"
#include "plugins/rename/engine/MaskChoice.h"
#include "plugins/rename/masks/MaskList.h"
#include "platform/clock/ClockCorrections.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TFrmRenameWizard;

class TFrmPictureParameter : public TFormValue {
    Q_OBJECT
public:
    // One page of the form: the photo page renames photos, the folder page the folder itself.
    struct TPage {
        QWidget* Tab = nullptr;
        QLabel* LblMaskRename = nullptr;
        QComboBox* CmbFormula = nullptr;
        QToolButton* BtnWizard = nullptr;
        QLabel* LblComment = nullptr;
        QPlainTextEdit* EdtComment = nullptr;
        QLabel* LblFormula = nullptr;
        QPlainTextEdit* EdtFormula = nullptr;
        QWidget* PnlVar = nullptr;
        QLabel* LblResult = nullptr;
        QLineEdit* EdtResult = nullptr;
        QString TypeName, FormulaName;  // TypeFormula/Formula or TypeFormulaDir/FormulaDir
        QString SamplePath;
        bool Folder = false;
    };

    // Masks is the plug-in's list, shared with the project form; it is filled from
    // TemplatesFolders when still empty. SamplePhoto is previewed when no photo is at hand.
    TFrmPictureParameter(std::shared_ptr<TMaskList> masks, TMaskFolders templatesFolders, QString defaultLabel,
                         QString noneLabel, QString samplePhoto, QWidget* parent = nullptr);

    void FitToPanel(int width, int height) override;
    void LoadValues(const QStringList& values) override;
    void SaveValues(QStringList& values) override;
    void FillDefaults(QStringList& values, bool isFolder, const QString& filePath) override;
    // A new node's values, the same for photos and folders; known without making the form.
    static QStringList DefaultValues();
    bool RenderPreview(QImage& bitmap, const QString& filePath, bool isFolder, bool flag, const TPhotoNode* node,
                       quint8 rotation) override;

    // Both combo boxes again from the shared mask list, keeping each page's choice.
    void RefillCombos();
    // New texts for the fixed entries (a language was loaded); the choices stay.
    void SetMaskLabels(const QString& defaultLabel, const QString& noneLabel);
    // The label shown for a duplicate variable left out of a page ("%s" is the code).
    void SetDuplicateVarText(const QString& text) { m_duplicateVarText = text; }
    const QString& SamplePhoto() const { return m_samplePhoto; }
    // The project's clock corrections: the sample's name and the wizard's preview use them.
    void SetClockCorrections(const TClockCorrections& corrections);
    // How the mask wizard is shown: modally unless a test drives it. Answers its result.
    using TWizardRunner = std::function<int(TFrmRenameWizard& wizard)>;
    void SetWizardRunner(TWizardRunner runner) { m_wizardRunner = std::move(runner); }
    // Opens the mask wizard on Page's mask; after OK the lists are filled again and the
    // mask the wizard names is chosen.
    void OpenWizard(TPage& page);

Q_SIGNALS:
    // The mask wizard closed with OK; MaskModified when it changed an existing mask.
    void MasksChanged(bool maskModified);

public:

    QWidget* PnlBack;
    QTabWidget* Tabs;
    QWidget* PnlMenuInfoImage;
    TPage Image;  // TabImage
    TPage Dir;    // TabMenu

private:
    void BuildPage(TPage& page, const QString& suffix);
    void FillCombo(QComboBox* combo);
    // Selects the entry a type code and a formula name stand for.
    void SelectEntry(TPage& page, const QStringList& values);
    QString TypeCode(const TPage& page) const;
    void SetSamplePaths(const QString& filePath, bool isFolder);
    void RefreshPage(TPage& page);
    void ComputeResult(TPage& page);
    // The mask and variables the page's choice gives its sample.
    TMaskInForce PageMask(const TPage& page) const;
    TMaskInForce InheritedMask(const TPage& page) const;
    TMaskInForce AroundMask(const TPage& page) const;  // what the enclosing folders pass on
    TMaskFormula MaskFormula() const;
    // The enclosing folders of the selection, parsed once per text.
    const TXmlElement* Ancestors() const;
    void FormulaChanged(TPage& page);
    TPage& PageOf(QObject* variableEdit);
    void AlignLabelColumn(TPage& page);

    std::shared_ptr<TMaskList> m_masks;
    TMaskFolders m_templatesFolders;
    TWizardRunner m_wizardRunner;
    QString m_defaultLabel, m_noneLabel, m_samplePhoto;
    QString m_duplicateVarText = QStringLiteral("Variable %s en double : ignorée");
    QStringList m_loadedValues;
    mutable std::optional<QString> m_ancestorsText;
    mutable std::unique_ptr<TXmlElement> m_ancestors;
    const TPhotoNode* m_node = nullptr;
    TClockCorrections m_clock;
};
