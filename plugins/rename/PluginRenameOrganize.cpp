#include "plugins/rename/PluginRenameOrganize.h"
#include "plugins/rename/FrmPictureParameter.h"
#include "plugins/rename/FrmRenameNewProject.h"
#include "plugins/rename/RenameMessages.h"
#include "plugins/rename/masks/MaskList.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "pluginbase/PluginUtils.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/journal/Journal.h"
#include "platform/media/MediaKinds.h"
#include "platform/translator/MessageRegistry.h"
#include "platform/xml/Xml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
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

// A run's lines go to the host's generation window, its error boxes through the dialogs seam.
class TPluginRunOutput : public IRunOutput {
public:
    explicit TPluginRunOutput(QObject* host) : m_host(host) {}
    void Report(const QString& text, quint8 kind) override { ReportProgress(m_host, text, kind, -1, -1, -1); }
    void ErrorBox(const QString& text) override { Dialogs().MessageDlg(text, TMsgDlgType::Error, mbOK); }

private:
    QObject* m_host;
};

// A hold on a run for tests that stop the process part-way: MBT_RUN_HOLD="N:FILE" makes the
// run wait, once its Nth file operation is journaled and before it is done, until FILE exists
// ("FILE.held" says that it waits).
std::function<void(int)> RunHold()
{
    const QString hold = qEnvironmentVariable("MBT_RUN_HOLD");
    const qsizetype colon = hold.indexOf(QLatin1Char(':'));
    bool ok = false;
    const int count = hold.left(colon).toInt(&ok);
    if (colon < 0 || !ok)
        return {};
    const QString file = hold.mid(colon + 1);
    return [count, file](int begun) {
        if (begun != count)
            return;
        QFile(file + QStringLiteral(".held")).open(QIODevice::WriteOnly);
        while (!QFileInfo::exists(file))
            QThread::msleep(10);
    };
}

// The run's own numbering is no value of the nodes: it stays out of the items handed back.
void DropItemNumbers(TXmlElement& element)
{
    element.RemoveAttribute(QStringLiteral("ID"));
    for (int i = 0; i < element.ChildCount(); ++i)
        DropItemNumbers(*element.Child(i));
}

std::unique_ptr<TXmlElement> ParseProject(const QString& projectXml, TXmlElement*& items)
{
    std::unique_ptr<TXmlElement> document = Xml::ParseText(projectXml);
    items = document->FindChild(QStringLiteral("Items"));
    if (!items)
        items = document->AddChild(QStringLiteral("Items"));
    return document;
}

} // namespace

TPluginRenameOrganize::TPluginRenameOrganize()
    : TPluginMarrowbyModele(QStringLiteral("PluginRenameOrganize")), m_masks(std::make_shared<TMaskList>()),
      m_journalFolder(Journal::Folder())
{
    // The texts are needed before the first language file is applied (the plug-in's name).
    RegisterRenameMessages(Variables());
}

QString TPluginRenameOrganize::GetPluginName() { return Variables().Text(QStringLiteral("NomPlugin")); }

bool TPluginRenameOrganize::IsSupportedFile(const QString& filePath)
{
    // Whole extensions only: a part of one (".JP", ".G") is no picture type.
    const TMediaFormat* format = MediaFormatOf(filePath);
    return format && format->Rotatable;
}

QString TPluginRenameOrganize::TemplatesFolder() const { return MaskTemplates::TemplatesFolder(DataFolder()); }

TFrmRenameNewProject* TPluginRenameOrganize::RenameProjectForm()
{
    return static_cast<TFrmRenameNewProject*>(m_projectForm.data());
}

QWidget* TPluginRenameOrganize::GetProjectForm()
{
    if (!m_projectForm) {
        auto* form = new TFrmRenameNewProject(TemplatesFolder(), Variables().Text(QStringLiteral("FormatDefaultLabel")),
                                              Variables().Text(QStringLiteral("FormatNoneLabel")), m_masks);
        connect(form, &TFrmRenameNewProject::MasksRefilled, this, &TPluginRenameOrganize::MasksRefilled);
        m_projectForm = form;
        m_masksPrint = MasksPrint();  // the first list: no caption was computed from another
    }
    m_projectForm->SetPlugin(this);
    return m_projectForm;
}

QWidget* TPluginRenameOrganize::GetValueForm()
{
    if (!m_valueForm) {
        auto* form = new TFrmPictureParameter(m_masks, TemplatesFolder(), Variables().Text(QStringLiteral("FormatDefaultLabel")),
                                              Variables().Text(QStringLiteral("FormatNoneLabel")), SamplePhoto());
        form->SetRegionalSettings(m_regional);
        form->SetDuplicateVarText(Variables().Text(QStringLiteral("DuplicateMaskVar")));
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

QString TPluginRenameOrganize::SamplePhoto() const
{
    return DataFolder() + QStringLiteral("/Plugins/REN/MarrowbyToolsSampleEXIF.jpg");
}

void TPluginRenameOrganize::LoadLanguage(const QString& folder, const QString& language)
{
    RegisterRenameMessages(Variables());
    TPluginMarrowbyModele::LoadLanguage(folder, language);
    TakeFormulaMessages(Variables());
    // The project form is made before the host loads the language: its fixed mask entries
    // take the new texts now.
    if (TFrmRenameNewProject* form = RenameProjectForm())
        form->SetMaskLabels(Variables().Text(QStringLiteral("FormatDefaultLabel")),
                            Variables().Text(QStringLiteral("FormatNoneLabel")));
    if (TFrmPictureParameter* form = PictureForm()) {
        form->SetMaskLabels(Variables().Text(QStringLiteral("FormatDefaultLabel")),
                            Variables().Text(QStringLiteral("FormatNoneLabel")));
        form->SetDuplicateVarText(Variables().Text(QStringLiteral("DuplicateMaskVar")));
    }
    // The parser's messages shown in place of names may have changed language.
    SendCaptionsChanged();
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

TMaskFormula TPluginRenameOrganize::MaskFormula()
{
    if (m_masks->Count() == 0)
        m_masks->Fill(TemplatesFolder(), Variables().Text(QStringLiteral("FormatDefaultLabel")),
                      Variables().Text(QStringLiteral("FormatNoneLabel")));
    std::shared_ptr<const TMaskList> masks = m_masks;
    return [masks](const QString& name) { return GetMaskFormula(name, *masks); };
}

TRunSettings TPluginRenameOrganize::RunSettings()
{
    GetProjectForm();
    TFrmRenameNewProject* form = RenameProjectForm();
    TRunSettings settings;
    settings.Action = form->BtrRename->isChecked() ? TRenameAction::Rename
                      : form->BtrMove->isChecked() ? TRenameAction::Move
                                                   : TRenameAction::Copy;
    settings.Policy = form->BtrStop->isChecked()              ? TConflictPolicy::Stop
                      : form->BtrApplyNewFormula->isChecked() ? TConflictPolicy::ApplyNewFormula
                      : form->BtrReplace->isChecked()         ? TConflictPolicy::Replace
                                                              : TConflictPolicy::Ignore;
    settings.TargetDir = form->EdtDirectory->text();
    settings.ConflictMask = form->CmbFormula->currentText();
    settings.Companions = form->ChkCompanions->isChecked();
    settings.Override(m_overrides, Variables());
    return settings;
}

TRunEnvironment TPluginRenameOrganize::Environment(IRunOutput* output)
{
    TRunEnvironment environment;
    environment.MaskFormula = MaskFormula();
    environment.Messages = &Variables();
    environment.Regional = m_regional;
    environment.CopyCallback = m_copyCallback;
    environment.Output = output;
    return environment;
}

void TPluginRenameOrganize::SetRunOverrides(const TRunOverrides& overrides)
{
    TRunSettings check;
    check.Override(overrides, Variables());  // refuses unknown words now, not at the run
    m_overrides = overrides;
}

void TPluginRenameOrganize::Generate(const QString& projectXml)
{
    m_cancel = false;
    m_generatedItems.clear();
    const TRunSettings settings = RunSettings();
    m_lastRunCopied = settings.Action == TRenameAction::Copy;
    TXmlElement* items = nullptr;
    const std::unique_ptr<TXmlElement> document = ParseProject(projectXml, items);
    TPluginRunOutput output(HostMainWindow());
    static const char* const ActionWords[] = {"copy", "rename", "move"};
    TJournalWriter journal(m_journalFolder, m_projectName, QLatin1String(ActionWords[int(settings.Action)]));
    TRunEnvironment environment = Environment(&output);
    if (!m_journalFolder.isEmpty())
        environment.Journal = &journal;
    environment.OperationBegun = RunHold();
    TRenameRun run(settings, std::move(environment));
    // Whatever ends the run, the items handed back name every file where it now is.
    const auto keepItems = [&] {
        DropItemNumbers(*items);
        m_generatedItems = Xml::WriteElement(*items);
    };
    try {
        if (!run.Start(*items))
            AbortRun();
        Walk(*items, run);
    } catch (...) {
        keepItems();
        throw;
    }
    keepItems();
}

QString TPluginRenameOrganize::GetGeneratedItems()
{
    if (m_generatedItems.isEmpty())
        return {};
    // Copies leave the originals where they were: the project may stay on them.
    if (m_lastRunCopied &&
        Dialogs().MessageDlg(Variables().Text(QStringLiteral("UpdateNewCopyFiles")), TMsgDlgType::Warning, mbYes | mbNo) != mrYes)
        return {};
    return m_generatedItems;
}

TGenerationPlan TPluginRenameOrganize::PlanGeneration(const QString& projectXml)
{
    m_cancel = false;
    TXmlElement* items = nullptr;
    const std::unique_ptr<TXmlElement> document = ParseProject(projectXml, items);
    TGenerationPlan plan;
    TRenameRun run(RunSettings(), Environment(nullptr), &plan);
    run.Start(*items);
    Walk(*items, run);
    return plan;
}

void TPluginRenameOrganize::Walk(TXmlElement& items, TRenameRun& run)
{
    m_itemCount = 0;
    TWalkProgress progress;
    progress.Total = NumberItems(items);
    WalkItems(items, progress,
              {[&run](TXmlElement& e, int i) { return run.ProcessFile(e, i); },
               [&run](TXmlElement& e, int i) { return run.EnterFolder(e, i); },
               [&run](TXmlElement& e, int i) { return run.LeaveFolder(e, i); }});
}

QString TPluginRenameOrganize::GetNodeCaption(const QString& values, const TPhotoNode* node)
{
    return node ? NodeCaption(values, *node, MaskFormula(), m_regional) : QString();
}

QString TPluginRenameOrganize::GetRootCaption()
{
    if (!RenameProjectForm())
        return Variables().Text(QStringLiteral("RootNameRename"));
    // The run's own choices, so a headless run's overrides show in its plan and log.
    const TRunSettings settings = RunSettings();
    if (settings.Action == TRenameAction::Rename)
        return Variables().Text(QStringLiteral("RootNameRename"));
    const QString key = settings.Action == TRenameAction::Copy ? QStringLiteral("RootNameCopy") : QStringLiteral("RootNameMove");
    return Variables().Text(key).replace(QLatin1String("%s"), settings.TargetDir);
}

void TPluginRenameOrganize::GetSpaceLimits(qint64& fixedSize, qint64& warningSize, qint64& maximumSize)
{
    fixedSize = warningSize = maximumSize = 0;
    TFrmRenameNewProject* form = RenameProjectForm();
    if (!form || form->BtrRename->isChecked())
        return;
    const QString directory = form->EdtDirectory->text().trimmed();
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
