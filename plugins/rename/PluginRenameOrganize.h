#pragma once
// The Rename and Organize plug-in: gives every photo of a project a new name from a mask and
// copies, moves or renames the photos. It wires the run (plugins/rename/engine) to its forms,
// the host's messages and dialogs: identity, project settings, size limits, node sizes, the
// run, its dry-run plan and the tree captions.

#include "pluginbase/PluginMarrowbyModele.h"
#include "plugins/rename/engine/RenameEngine.h"

#include <memory>

class TFrmPictureParameter;
class TFrmRenameNewProject;
class TMaskList;

class TPluginRenameOrganize : public TPluginMarrowbyModele, public IGenerationControl {
    Q_OBJECT
public:
    TPluginRenameOrganize();

    QString GetFileType() override { return QStringLiteral("MarrowbyTools-Rename"); }
    QString GetPluginName() override;
    QString GetProjectTypeName() override { return QStringLiteral("Marrowby Renamer"); }
    QString GetFileExtension() override { return QStringLiteral("mrn"); }
    QString GetPluginCode() override { return QStringLiteral("REN"); }
    bool IsSupportedFile(const QString& filePath) override;

    QWidget* GetProjectForm() override;
    QWidget* GetValueForm() override;
    void LoadLanguage(const QString& folder, const QString& language) override;
    QString GetRootCaption() override;
    void GetSpaceLimits(qint64& fixedSize, qint64& warningSize, qint64& maximumSize) override;
    void GetNodeSize(const QString& filePath, const QString& values, const QString& childrenXml, bool isFolder,
                     TNodeSize& size) override;

    void Generate(const QString& projectXml) override;
    QString GetGeneratedItems() override;
    QString GetNodeCaption(const QString& values, const TPhotoNode* node) override;

    IGenerationControl* QueryGenerationControl() override { return this; }
    void SetRunOverrides(const TRunOverrides& overrides) override;
    TGenerationPlan PlanGeneration(const QString& projectXml) override;
    void SetProjectName(const QString& fileName) override { m_projectName = fileName; }

    // Runs write their undo journal into Folder (the user's journals folder unless set); an
    // empty folder turns the journal off (the benchmark compares the two).
    void SetJournalFolder(const QString& folder) { m_journalFolder = folder; }

    QString TemplatesFolder() const;
    // The photo that previews a name when no photo of the project is at hand.
    QString SamplePhoto() const;
    // The regional settings names are computed under (the system's unless set).
    void SetRegionalSettings(const RegionalSettings& rs) { m_regional = rs; }

private:
    TFrmRenameNewProject* RenameProjectForm();
    TFrmPictureParameter* PictureForm();
    // The project's choices for a run, with the overrides applied.
    TRunSettings RunSettings();
    TMaskFormula MaskFormula();
    TRunEnvironment Environment(IRunOutput* output);
    void MasksRefilled();
    // The mask wizard wrote or deleted a mask: the tree's captions follow.
    void MasksChanged(bool maskModified);
    QString MasksPrint() const;  // the masks' names and formulas, to see whether they changed
    void SendCaptionsChanged();
    // The run's walk over the items: the same for a run and for a plan.
    void Walk(TXmlElement& items, TRenameRun& run);

    std::shared_ptr<TMaskList> m_masks;  // the templates folder's masks, shared with the project form
    QString m_masksPrint;                // what the captions were computed from
    TRunOverrides m_overrides;
    RegionalSettings m_regional = RegionalSettings::System();
    QString m_generatedItems;            // the Items of the last run, following its files
    bool m_lastRunCopied = false;
    QString m_projectName;
    QString m_journalFolder;
};
