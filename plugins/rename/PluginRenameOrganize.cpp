#include "plugins/rename/PluginRenameOrganize.h"
#include "plugins/rename/engine/NodeOutcomes.h"
#include "plugins/rename/FrmPictureParameter.h"
#include "plugins/rename/FrmRenameNewProject.h"
#include "plugins/rename/messages/RenameMessages.h"
#include "plugins/rename/captions/Captions.h"
#include "plugins/rename/masks/MaskList.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "plugins/rename/formula/ClockLines.h"
#include "platform/clock/ClockXml.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/journal/Journal.h"
#include "platform/media/MediaKinds.h"
#include "platform/messages/MessageRegistry.h"
#include "platform/values/ValuesList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>

namespace {

// The volume of a path that may not exist yet: that of its nearest existing ancestor.
QStorageInfo VolumeOf(const QString& path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        existing = parent;
    }
    return QStorageInfo(existing);
}

// A run's lines go to the host's generation window, its error boxes through the dialogs seam,
// both on the host's thread.
class TJobOutput : public IRunOutput {
public:
    explicit TJobOutput(TRunContext& context) : m_context(context) {}
    void Report(const QString& text, TSeverity severity) override
    {
        TInformationGenerate information;
        information.Text = text;
        information.Kind = quint8(severity);
        m_context.Report(information);
    }
    void ErrorBox(const QString& text) override
    {
        m_context.OnCallerThread([&text] { Dialogs().MessageDlg(text, TMsgDlgType::Error, mbOK); });
    }
    void ErrorList(const QString& summary, const QStringList& lines) override
    {
        m_context.OnCallerThread([&] { Dialogs().ListDlg(summary, lines, TMsgDlgType::Error, mbOK); });
    }

private:
    TRunContext& m_context;
};

// A hold on a run for tests that stop the process part-way: MBT_RUN_HOLD="N:FILE" makes the
// run wait, once its Nth file operation is journaled and before it is done, until FILE exists
// ("FILE.held" says that it waits); MBT_RUN_HOLD="WORD:N:FILE" waits once the journal's Nth
// line of that word ("temp", "written", "done", ...) is written.
struct TRunHold {
    QByteArray Word;  // empty: file operations are counted
    int Count = 0;
    QString File;

    static TRunHold FromEnvironment()
    {
        QStringList parts = qEnvironmentVariable("MBT_RUN_HOLD").split(QLatin1Char(':'));
        TRunHold hold;
        if (parts.size() == 3)
            hold.Word = parts.takeFirst().toLatin1();
        bool ok = false;
        hold.Count = parts.value(0).toInt(&ok);
        hold.File = parts.size() == 2 && ok ? parts[1] : QString();
        return hold;
    }
    void Wait() const
    {
        QFile(File + QStringLiteral(".held")).open(QIODevice::WriteOnly);
        while (!QFileInfo::exists(File))
            QThread::msleep(10);
    }
};

std::function<void(int)> RunHold()
{
    const TRunHold hold = TRunHold::FromEnvironment();
    if (hold.File.isEmpty() || !hold.Word.isEmpty())
        return {};
    return [hold](int begun) {
        if (begun == hold.Count)
            hold.Wait();
    };
}

std::function<void(const TJournalEntry&)> JournalHold()
{
    const TRunHold hold = TRunHold::FromEnvironment();
    if (hold.File.isEmpty() || hold.Word.isEmpty())
        return {};
    return [hold, seen = 0](const TJournalEntry& entry) mutable {
        if (Journal::OpWord(entry.Op) == hold.Word && ++seen == hold.Count)
            hold.Wait();
    };
}

} // namespace

TPluginRenameOrganize::TPluginRenameOrganize()
    : TPluginMarrowbyModele(QStringLiteral("PluginRenameOrganize")), m_masks(std::make_shared<TMaskList>()),
      m_journalFolder(Journal::Folder())
{
    // The texts are needed before the first language file is applied (the plug-in's name).
    RegisterRenameMessages(Variables());
    // Without stored choices the conflict mask is the list's "(Aucun)".
    TRunSettings defaults;
    defaults.ConflictMask = Variables().Text(QStringLiteral("FormatNoneLabel"));
    m_settings = TRunSettings::ReadStored(defaults);
}

TPluginRenameOrganize::~TPluginRenameOrganize()
{
    if (m_storeSettings)
        m_settings.WriteStored();
}

QString TPluginRenameOrganize::GetPluginName() { return Variables().Text(QStringLiteral("NomPlugin")); }

bool TPluginRenameOrganize::IsSupportedFile(const QString& filePath)
{
    // Whole extensions only: a part of one (".JP", ".G") is no picture type.
    const TMediaFormat* format = MediaFormatOf(filePath);
    return format && format->Rotatable;
}

TMaskFolders TPluginRenameOrganize::TemplatesFolders() const { return MaskTemplates::Folders(DataFolder()); }

TFrmRenameNewProject* TPluginRenameOrganize::RenameProjectForm()
{
    return static_cast<TFrmRenameNewProject*>(m_projectForm.data());
}

QWidget* TPluginRenameOrganize::GetProjectForm()
{
    if (!m_projectForm) {
        auto* form = new TFrmRenameNewProject(TemplatesFolders(), Variables().Text(QStringLiteral("FormatDefaultLabel")),
                                              Variables().Text(QStringLiteral("FormatNoneLabel")), m_masks);
        connect(form, &TFrmRenameNewProject::MasksRefilled, this, &TPluginRenameOrganize::MasksRefilled);
        connect(form, &TFrmRenameNewProject::SettingsEdited, this, [this](const TRunSettings& s) {
            const bool captionsChange = SubFolderFormula(s) != SubFolderFormula(m_settings);
            m_settings = s;
            if (captionsChange)
                SendCaptionsChanged();
        });
        form->ShowSettings(m_settings);
        m_projectForm = form;
        m_storeSettings = true;
        m_masksPrint = MasksPrint();  // the first list: no caption was computed from another
    }
    m_projectForm->SetPlugin(this);
    return m_projectForm;
}

QWidget* TPluginRenameOrganize::GetValueForm()
{
    if (!m_valueForm) {
        auto* form = new TFrmPictureParameter(m_masks, TemplatesFolders(), Variables().Text(QStringLiteral("FormatDefaultLabel")),
                                              Variables().Text(QStringLiteral("FormatNoneLabel")), SamplePhoto());
        form->SetRegionalSettings(m_regional);
        form->SetDuplicateVarText(Variables().Text(QStringLiteral("DuplicateMaskVar")));
        form->SetClockCorrections(m_clock);
        connect(form, &TFrmPictureParameter::MasksChanged, this, &TPluginRenameOrganize::MasksChanged);
        m_valueForm = form;
    }
    m_valueForm->SetPlugin(this);
    return m_valueForm;
}

TFrmPictureParameter* TPluginRenameOrganize::PictureForm()
{
    return static_cast<TFrmPictureParameter*>(m_valueForm.data());
}

QString TPluginRenameOrganize::GetDefaultNodeValues(bool isFolder, const QString& filePath)
{
    // The form shows a new node's defaults when it is there; a run without a window needs none.
    if (m_valueForm)
        return TPluginMarrowbyModele::GetDefaultNodeValues(isFolder, filePath);
    return ValuesList::ToText(TFrmPictureParameter::DefaultValues());
}

void TPluginRenameOrganize::SetSettings(const TRunSettings& settings)
{
    const bool limitsChange = settings.Action != m_settings.Action || settings.TargetDir != m_settings.TargetDir;
    const bool captionsChange = SubFolderFormula(settings) != SubFolderFormula(m_settings);
    m_settings = settings;
    if (TFrmRenameNewProject* form = RenameProjectForm())
        form->ShowSettings(m_settings);
    if (limitsChange)
        SendLimitsChanged();
    if (captionsChange)
        SendCaptionsChanged();
}

void TPluginRenameOrganize::SetProjectValues(const QString&, const QStringList& values)
{
    TRunSettings settings = m_settings;
    settings.ReadProjectValues(values);
    SetSettings(settings);
}

QStringList TPluginRenameOrganize::GetProjectValues() { return m_settings.ProjectValues(); }

QString TPluginRenameOrganize::GetDefaultProjectValues()
{
    // A new project starts from the user's choices, with no conflict mask chosen.
    SetProjectValues(QString(), {});
    return {};
}

QString TPluginRenameOrganize::SamplePhoto() const
{
    return DataFolder() + QStringLiteral("/Plugins/REN/MarrowbyToolsSampleEXIF.jpg");
}

void TPluginRenameOrganize::LoadLanguage(const QString& folder, const QString& language)
{
    const QString noneLabel = Variables().Text(QStringLiteral("FormatNoneLabel"));
    RegisterRenameMessages(Variables());
    TPluginMarrowbyModele::LoadLanguage(folder, language);
    TakeFormulaMessages(Variables());
    // The project form is made before the host loads the language: its fixed mask entries
    // take the new texts now, and the fixed entry stays chosen under its new text.
    const QString newNoneLabel = Variables().Text(QStringLiteral("FormatNoneLabel"));
    if (TFrmRenameNewProject* form = RenameProjectForm())
        form->SetMaskLabels(Variables().Text(QStringLiteral("FormatDefaultLabel")), newNoneLabel);
    else if (m_settings.ConflictMask == noneLabel)
        m_settings.ConflictMask = newNoneLabel;
    if (TFrmPictureParameter* form = PictureForm()) {
        form->SetMaskLabels(Variables().Text(QStringLiteral("FormatDefaultLabel")), newNoneLabel);
        form->SetDuplicateVarText(Variables().Text(QStringLiteral("DuplicateMaskVar")));
    }
    // The parser's messages shown in place of names may have changed language.
    SendCaptionsChanged();
}

void TPluginRenameOrganize::ReloadMasks()
{
    if (TFrmRenameNewProject* form = RenameProjectForm()) {
        form->RefreshMaskList();  // fills the shared list
        return;
    }
    m_masks->Fill(TemplatesFolders(), Variables().Text(QStringLiteral("FormatDefaultLabel")),
                  Variables().Text(QStringLiteral("FormatNoneLabel")));
    MasksRefilled();
}

void TPluginRenameOrganize::MasksRefilled()
{
    if (TFrmPictureParameter* form = PictureForm())
        form->RefillCombos();
    // The captions show names made by the masks: they change when a mask does.
    const QString print = MasksPrint();
    if (print == m_masksPrint)
        return;
    m_masksPrint = print;
    SendCaptionsChanged();
}

void TPluginRenameOrganize::MasksChanged(bool maskModified)
{
    // A changed mask may keep its name and formula (a new comment): the captions are asked
    // for again all the same, as the user expects after a change.
    const QString print = MasksPrint();
    if (!maskModified && print == m_masksPrint)
        return;
    m_masksPrint = print;
    SendCaptionsChanged();
}

QString TPluginRenameOrganize::MasksPrint() const
{
    QString print;
    for (int i = TMaskList::FirstMaskIndex; i < m_masks->Count(); ++i)
        print += m_masks->At(i).Name + QChar(0) + GetMaskFormula(m_masks->At(i).Name, *m_masks) + QChar(1);
    return print;
}

void TPluginRenameOrganize::SendCaptionsChanged()
{
    if (HostMainWindow()) {
        TPluginEvent event(WM_PLUGINCAPTIONSCHANGED);
        QCoreApplication::sendEvent(HostMainWindow(), &event);
    }
}

void TPluginRenameOrganize::SendLimitsChanged()
{
    if (HostMainWindow()) {
        TPluginEvent event(WM_PLUGINLIMITSCHANGED);
        QCoreApplication::sendEvent(HostMainWindow(), &event);
    }
}

TMaskFormula TPluginRenameOrganize::MaskFormula()
{
    if (m_masks->Count() == 0)
        m_masks->Fill(TemplatesFolders(), Variables().Text(QStringLiteral("FormatDefaultLabel")),
                      Variables().Text(QStringLiteral("FormatNoneLabel")));
    std::shared_ptr<const TMaskList> masks = m_masks;
    return [masks](const QString& name) { return GetMaskFormula(name, *masks); };
}

TRunJob TPluginRenameOrganize::Job(const TRunSettings& settings)
{
    MaskFormula();  // the list filled
    // The worker reads copies: the wizard may change the list, a language the texts.
    auto masks = std::make_shared<const TMaskList>(*m_masks);
    TRunJob job;
    job.Settings = settings;
    job.Environment.MaskFormula = [masks](const QString& name) { return GetMaskFormula(name, *masks); };
    job.Environment.Messages = Variables().Snapshot();
    job.Environment.Regional = m_regional;
    job.Environment.CopyCallback = m_copyCallback;
    job.Environment.OperationBegun = RunHold();
    job.JournalLine = JournalHold();
    job.JournalFolder = m_journalFolder;
    job.ProjectName = m_projectName;
    job.ProjectText = m_projectText;
    return job;
}

void TPluginRenameOrganize::SetRunOverrides(const TRunOverrides& overrides)
{
    // Unknown words, masks and formulas that do not parse are refused now, not at the run.
    const TMessageTexts messages = Variables().Snapshot();
    TSettingsOverride override = TSettingsOverride::FromContract(overrides, messages);
    TRunSettings settings = override.AppliedTo(m_settings);
    if (override.SubFolderMask && MaskFormula()(*override.SubFolderMask).trimmed().isEmpty())
        throw EMarrowbyError(messages.Format(QStringLiteral("ErrorSubFolderMask"), {*override.SubFolderMask}));
    if (override.SubFolderMask || override.SubFolderFormula) {
        // Asked for sub-folders that a rename in place could not make: said, not ignored.
        if (!settings.ToTarget())
            throw EMarrowbyError(messages.Text(QStringLiteral("ErrorSubFolderRename")));
        try {
            TSubFolderFormula(SubFolderFormula(settings), m_regional);
        } catch (const EMarrowbyError& e) {
            throw EMarrowbyError(messages.Format(QStringLiteral("ErrorSubFolderFormula"),
                                                 {override.SubFolderMask.value_or(SubFolderFormula(settings)), e.Message()}));
        }
    }
    m_override = override;
    SendCaptionsChanged();
}

QString TPluginRenameOrganize::SubFolderFormula(const TRunSettings& settings)
{
    if (!settings.ToTarget())
        return {};
    if (!settings.SubFolderFormula.trimmed().isEmpty())
        return settings.SubFolderFormula;
    return settings.SubFolderMask.isEmpty() ? QString() : MaskFormula()(settings.SubFolderMask);
}

void TPluginRenameOrganize::Generate(const QString& projectXml)
{
    m_cancel = false;
    m_generatedItems.clear();
    m_lastJournal.clear();
    m_lastRun = RunSettings();
    TRunJob job = Job(m_lastRun);
    job.JournalPath = &m_lastJournal;
    // Under the stop policy nothing is touched when the plan already knows the run would stop.
    job.PlanFirst = m_lastRun.Policy == TConflictPolicy::Stop;
    m_projectText.clear();  // it belongs to this run only
    RunAsJob([&](TRunContext& context) {
        TJobOutput output(context);
        job.Environment.Output = &output;
        RunProject(projectXml, std::move(job), context, nullptr, &m_generatedItems);
    });
}

QString TPluginRenameOrganize::GetGeneratedItems()
{
    if (m_generatedItems.isEmpty())
        return {};
    // Copies leave the originals where they were: the project may stay on them.
    if (m_lastRun.Action != TRenameAction::Copy)
        return m_generatedItems;
    switch (m_lastRun.UpdateProject) {
    case TUpdateProject::Yes:
        return m_generatedItems;
    case TUpdateProject::No:
        return {};
    case TUpdateProject::Ask:
        break;
    }
    if (Dialogs().MessageDlg(Variables().Text(QStringLiteral("UpdateNewCopyFiles")), TMsgDlgType::Warning, mbYes | mbNo) != mrYes)
        return {};
    return m_generatedItems;
}

TGenerationPlan TPluginRenameOrganize::PlanGeneration(const QString& projectXml)
{
    m_cancel = false;
    TGenerationPlan plan;
    TRunJob job = Job(RunSettings());
    RunAsJob([&](TRunContext& context) { RunProject(projectXml, std::move(job), context, &plan, nullptr); });
    return plan;
}

namespace {

// A plan for the tree: no gauge to move, cancelled when the host no longer wants its answer.
class TPollingControl : public IWalkControl {
public:
    explicit TPollingControl(const std::function<bool()>& cancelled) : m_cancelled(cancelled) {}
    bool Cancelled() const override { return m_cancelled && m_cancelled(); }
    void Progress(int, int, int) override {}

private:
    const std::function<bool()>& m_cancelled;
};

} // namespace

TNodePlanJob TPluginRenameOrganize::NodePlanJob(const QString& projectXml)
{
    // Everything the plan reads is copied now: the job runs on another thread.
    auto job = std::make_shared<const TRunJob>(Job(RunSettings()));
    return [job, projectXml](const std::function<bool()>& cancelled) {
        TPollingControl control(cancelled);
        TGenerationPlan plan;
        try {
            RunProject(projectXml, *job, control, &plan, nullptr);
        } catch (...) {
            return std::vector<TNodeOutcome>();  // cancelled, or a text the plan cannot read
        }
        return NodeOutcomes(plan);
    };
}

QString TPluginRenameOrganize::GetNodeCaption(const QString& values, const TPhotoNode* node)
{
    if (!node)
        return {};
    return NodeCaption(values, *node, MaskFormula(), m_regional, CorrectedSourceLines(m_clock, m_regional),
                       SubFolderFormula(RunSettings()), [this] { return Variables().Snapshot(); });
}

void TPluginRenameOrganize::SetClockCorrections(const QString& clockXml)
{
    TClockCorrections corrections = ClockXml::FromText(clockXml);
    if (corrections == m_clock)
        return;
    m_clock = std::move(corrections);
    if (TFrmPictureParameter* form = PictureForm())
        form->SetClockCorrections(m_clock);
    SendCaptionsChanged();
}

QString TPluginRenameOrganize::GetRootCaption() { return RootCaption(RunSettings(), Variables().Snapshot()); }

void TPluginRenameOrganize::GetSpaceLimits(qint64& fixedSize, qint64& warningSize, qint64& maximumSize)
{
    fixedSize = warningSize = maximumSize = 0;
    const TRunSettings settings = RunSettings();
    if (!settings.ToTarget())
        return;
    const QString directory = settings.TargetDir.trimmed();
    if (directory.isEmpty() || QDir::isRelativePath(directory))
        return;
    // A path on no known volume means no limit, not a negative size.
    const QStorageInfo volume = VolumeOf(directory);
    if (!volume.isValid() || !volume.isReady())
        return;
    warningSize = maximumSize = volume.bytesAvailable();
}

void TPluginRenameOrganize::GetNodeSize(const QString& filePath, const QString&, const QString&, bool isFolder,
                                        TNodeSize& size)
{
    // Only photos count as photos: the gauge under the tree says "3 Photos", not "5".
    size.Count = isFolder ? 0 : 1;
    size.Bytes = SizeOnDisk(filePath);
}
