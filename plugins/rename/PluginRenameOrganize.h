#pragma once
// The Rename and Organize plug-in: gives every photo of a project a new name from a mask and
// copies, moves or renames the photos. It holds the run's settings (shown and edited by its
// project form, read from the project and the stored settings), hands each run to the engine
// (plugins/rename/engine) as a job off the UI thread, and answers the host: identity, project
// settings, size limits, node sizes, the run, its dry-run plan and the tree's captions.

#include "pluginbase/PluginMarrowbyModele.h"
#include "plugins/rename/engine/RenameRun.h"
#include "plugins/rename/masks/MaskTemplate.h"

#include <memory>

class TFrmPictureParameter;
class TFrmRenameNewProject;
class TMaskList;

class TPluginRenameOrganize : public TPluginMarrowbyModele, public IGenerationControl, public INodePlanControl {
    Q_OBJECT
public:
    TPluginRenameOrganize();
    ~TPluginRenameOrganize() override;

    QString GetFileType() override { return QStringLiteral("MarrowbyTools-Rename"); }
    QString GetPluginName() override;
    QString GetProjectTypeName() override { return QStringLiteral("Marrowby Renamer"); }
    QString GetFileExtension() override { return QStringLiteral("mrn"); }
    QString GetPluginCode() override { return QStringLiteral("REN"); }
    bool IsSupportedFile(const QString& filePath) override;

    QWidget* GetProjectForm() override;
    QWidget* GetValueForm() override;
    QString GetDefaultNodeValues(bool isFolder, const QString& filePath) override;
    void SetProjectValues(const QString& filePath, const QStringList& values) override;
    QStringList GetProjectValues() override;
    QString GetDefaultProjectValues() override;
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
    void SetProjectText(const QString& projectXml) override { m_projectText = projectXml; }
    QString LastJournal() override { return m_lastJournal; }
    QString RunTargetFolder() override { return RunSettings().TargetDir; }
    void SetClockCorrections(const QString& clockXml) override;

    INodePlanControl* QueryNodePlanControl() override { return this; }
    TNodePlanJob NodePlanJob(const QString& projectXml) override;

    // The project's choices (before the overrides of a run).
    const TRunSettings& Settings() const { return m_settings; }
    void SetSettings(const TRunSettings& settings);
    // The choices the next run makes: the project's with the overrides applied.
    TRunSettings RunSettings() const { return m_override.AppliedTo(m_settings); }

    // Runs write their undo journal into Folder (the user's journals folder unless set); an
    // empty folder turns the journal off (the benchmark compares the two).
    void SetJournalFolder(const QString& folder) { m_journalFolder = folder; }

    TMaskFolders TemplatesFolders() const;
    // The photo that previews a name when no photo of the project is at hand.
    QString SamplePhoto() const;
    // The regional settings names are computed under (the system's unless set).
    void SetRegionalSettings(const RegionalSettings& rs) { m_regional = rs; }
    // Reads the templates folder again (the masks a run and the captions use).
    void ReloadMasks();

private:
    TFrmRenameNewProject* RenameProjectForm();
    TFrmPictureParameter* PictureForm();
    TMaskFormula MaskFormula();
    // The formula that gives the photos of a run under Settings their sub-folders; empty: none.
    QString SubFolderFormula(const TRunSettings& settings);
    // What a run over the project needs, taken now for the worker that runs it.
    TRunJob Job(const TRunSettings& settings);
    void MasksRefilled();
    // The mask wizard wrote or deleted a mask: the tree's captions follow.
    void MasksChanged(bool maskModified);
    QString MasksPrint() const;  // the masks' names and formulas, to see whether they changed
    void SendCaptionsChanged();
    void SendLimitsChanged();

    std::shared_ptr<TMaskList> m_masks;  // the templates folder's masks, shared with the forms
    QString m_masksPrint;                // what the captions were computed from
    TRunSettings m_settings;
    TSettingsOverride m_override;
    bool m_storeSettings = false;        // the user saw the choices: they are kept for next time
    RegionalSettings m_regional = RegionalSettings::System();
    QString m_generatedItems;            // the Items of the last run, following its files
    TRunSettings m_lastRun;              // the settings of the last run
    QString m_projectName;
    QString m_projectText;               // the project before the next run
    QString m_lastJournal;               // the journal of the last run
    QString m_journalFolder;
    TClockCorrections m_clock;           // the project's, for the names shown between runs
};
