#include "app/cli/HeadlessRun.h"
#include "app/cli/Interrupts.h"
#include "app/organise/Organise.h"
#include "app/pluginhost/PlanReport.h"
#include "app/project/AddPaths.h"
#include "app/undo/RunUndo.h"
#include "pluginapi/PluginErrors.h"
#include "platform/values/ValuesList.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <unistd.h>
#include <utility>

namespace {

// The rename plug-in's project type, and the values of a node that choose its files' mask.
const QString RenameFileType = QStringLiteral("MarrowbyTools-Rename");
const QString MaskTypeValue = QStringLiteral("TypeFormula");
const QString MaskNameValue = QStringLiteral("Formula");
const QString KeepNameFormula = QStringLiteral("F");  // the file's own base name

// The first photo below Node in tree order, nullptr when there is none.
TPhotoNode* FirstPhoto(TPhotoNode* node)
{
    for (int i = 0; i < node->ChildCount(); ++i)
        if (TPhotoNode* child = node->Child(i); !child->Data.IsFolder)
            return child;
        else if (TPhotoNode* below = FirstPhoto(child))
            return below;
    return nullptr;
}

// Every photo below Node, in tree order.
void CollectPhotos(TPhotoNode* node, QList<TPhotoNode*>& photos)
{
    for (int i = 0; i < node->ChildCount(); ++i)
        if (TPhotoNode* child = node->Child(i); child->Data.IsFolder)
            CollectPhotos(child, photos);
        else
            photos << child;
}

// Takes out the folders below Folder that hold no photo any more; true when Folder holds none.
bool PruneEmptyFolders(TPhotoTree& tree, TPhotoNode* folder)
{
    bool empty = true;
    for (int i = folder->ChildCount() - 1; i >= 0; --i) {
        TPhotoNode* child = folder->Child(i);
        if (!child->Data.IsFolder)
            empty = false;
        else if (PruneEmptyFolders(tree, child))
            tree.Delete(child);
        else
            empty = false;
    }
    return empty;
}

QString OneLine(QString text)
{
    text.remove(QLatin1Char('\r'));
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

bool THeadlessRun::THostWindow::event(QEvent* event)
{
    return m_run.m_document.Binding().Dispatch(event) || QObject::event(event);
}

THeadlessRun::THeadlessRun(TCommandLine options, QString pluginFolder, QTextStream& out, QTextStream& err,
                           THeadlessLanguage language)
    : m_options(std::move(options)), m_pluginFolder(std::move(pluginFolder)), m_out(out), m_err(err),
      m_dialogs(err, m_options.UpdateProject), m_languageFolder(std::move(language.Folder)),
      m_language(std::move(language.Name)), m_locale(std::move(language.Locale)),
      m_messages(std::move(language.Messages))
{
    m_stdoutTerminal = ::isatty(STDOUT_FILENO);
    m_dialogs.Quiet = m_options.Quiet;
    m_dialogs.BeforeLine = [this] {
        if (m_progress)
            m_progress->Clear();
    };
    SetDialogs(&m_dialogs);
    PublishDialogs(&m_host);  // before any plug-in is initialised: they adopt this seam
}

THeadlessRun::~THeadlessRun()
{
    m_document.Project().AttachPlugin(nullptr);
    m_plugins.UnloadAll();
    SetDialogs(nullptr);
}

void THeadlessRun::Error(const QString& text)
{
    if (m_progress)
        m_progress->Clear();
    m_err << "error: " << OneLine(text) << Qt::endl;
}

void THeadlessRun::LoadPluginLanguage()
{
    // As the window's language menu does it: the folder's name, relative to the data tree.
    if (ITesseraPlugIn* plugin = m_document.Plugin(); plugin && !m_languageFolder.isEmpty())
        plugin->LoadLanguage(QDir(m_languageFolder).dirName() + QLatin1Char('/'), m_language);
}

int THeadlessRun::Exec()
{
    if (m_options.Undo)
        return Undo();
    if (const int code = m_options.Organise ? Build() : Open())
        return code;
    // The run's own corrections reach the plug-in with the project text; the project keeps
    // only its own (restored before it is saved).
    m_projectClock = m_document.Project().ClockCorrections();
    TClockCorrections runClock = m_projectClock;
    for (const TClockCorrection& c : std::as_const(m_options.Clock))
        runClock.Add(c);
    m_document.Project().SetClockCorrections(runClock);
    IGenerationControl* control = m_plugins.ControlOf(m_document.Plugin());
    if (!SetOverrides(control))
        return ExitUsage;
    return m_options.DryRun ? DryRun(*control) : Generate();
}

int THeadlessRun::Open()
{
    m_plugins.LoadPlugins(m_pluginFolder, &m_host);
    m_document.LoadRecentFiles();  // a save keeps the user's recent projects
    const QString fileName = QFileInfo(m_options.GenerateFile).absoluteFilePath();
    try {
        m_document.Open(fileName);
        LoadPluginLanguage();
    } catch (const EAbort&) {
        return ExitUsage;
    } catch (const EMarrowbyError& e) {
        Error(fileName + QStringLiteral(": ") + e.Message());
        return ExitUsage;
    } catch (const std::exception& e) {
        Error(fileName + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        return ExitUsage;
    }
    return ExitSuccess;
}

int THeadlessRun::Build()
{
    QStringList sources;
    for (const QString& source : std::as_const(m_options.Sources)) {
        const QFileInfo info(source);
        if (!info.exists()) {
            Error(FormatMessage(m_messages.CliNoSuchSource, {source}));
            return ExitUsage;
        }
        sources << info.absoluteFilePath();
    }
    m_plugins.LoadPlugins(m_pluginFolder, &m_host);
    m_document.LoadRecentFiles();  // a save keeps the user's recent projects
    try {
        m_document.New();
        if (!m_document.Plugin()) {
            Error(FormatMessage(m_messages.CliNoRenamePlugin, {RenameFileType}));
            return ExitUsage;
        }
        LoadPluginLanguage();
        TProject& project = m_document.Project();
        TPhotoNode* root = project.ProjectRoot();
        // The photos inherit the root's mask, as they would a folder's chosen in the window;
        // without one they keep their names (the formula F), yet go to the target.
        QStringList values = ValuesList::FromText(root->Data.Values);
        ValuesList::SetValue(values, MaskTypeValue, m_options.Mask.isEmpty() ? QStringLiteral("T") : QStringLiteral("F"));
        ValuesList::SetValue(values, MaskNameValue,
                             !m_options.Mask.isEmpty()      ? m_options.Mask
                             : m_options.Formula.isEmpty() ? KeepNameFormula
                                                           : m_options.Formula);
        root->Data.Values = ValuesList::ToText(values);
        AddPaths(project, sources, TAttachMode::AddChildLast, root);
        // A mask the plug-in does not know names nothing: its caption of a photo is the bare
        // file name, where any mask gives "name -> new name".
        if (TPhotoNode* photo = m_options.Mask.isEmpty() ? nullptr : FirstPhoto(root);
            photo && project.NodeCaption(photo) == QFileInfo(photo->Data.FileName).fileName()) {
            Error(FormatMessage(m_messages.CliUnknownMask, {m_options.Mask}));
            return ExitUsage;
        }
        if (m_options.Folders.IsSet() && !m_options.Classify) {
            // The formula gives each photo its folders under the target: the source folders
            // would stand in between.
            const TTreeUpdate update(project.Tree());
            QList<TPhotoNode*> photos;
            CollectPhotos(root, photos);
            for (TPhotoNode* photo : std::as_const(photos))
                if (photo->Parent() != root)
                    project.Tree().Move(photo, root, TAttachMode::AddChildLast);
            PruneEmptyFolders(project.Tree(), root);
        }
        if (m_options.Classify) {
            ClassifyProject(project, {root}, *m_options.Classify);
            // The source folders the photos were pulled out of would be made empty in the target.
            const TTreeUpdate update(project.Tree());
            PruneEmptyFolders(project.Tree(), root);
        }
        project.RecountProject();
        if (!m_options.SaveProject.isEmpty())
            m_document.SaveTo(QFileInfo(m_options.SaveProject).absoluteFilePath());
        else
            m_options.Save = false;  // no file to follow the files: the journal alone keeps the run
    } catch (const EAbort&) {
        return ExitUsage;
    } catch (const EMarrowbyError& e) {
        Error(e.Message());
        return ExitUsage;
    }
    return ExitSuccess;
}

ITesseraPlugIn* THeadlessRun::ChooseProjectType()
{
    for (ITesseraPlugIn* plugin : m_plugins.Plugins())
        if (plugin->GetFileType() == RenameFileType)
            return plugin;
    return nullptr;
}

bool THeadlessRun::SetOverrides(IGenerationControl* control)
{
    // Without --target the plug-in's own choice stands (the folder the user chose last).
    TRunOverrides overrides;
    if (!m_options.Target.isEmpty())
        overrides.TargetFolder = QFileInfo(m_options.Target).absoluteFilePath();
    overrides.Action = m_options.Action;
    overrides.Policy = m_options.Policy;
    overrides.UpdateProject = m_options.UpdateProject ? QStringLiteral("yes") : QStringLiteral("no");
    m_options.Folders.AddTo(overrides);
    if (m_options.WindowsNames)
        overrides.WindowsNames = QStringLiteral("yes");
    overrides.Verify = m_options.Verify;
    if (m_options.SkipIdentical)
        overrides.SkipIdentical = QStringLiteral("yes");
    if (!m_options.SecondTarget.isEmpty())
        overrides.SecondTarget = QFileInfo(m_options.SecondTarget).absoluteFilePath();
    const QString typeName = m_document.Plugin()->GetProjectTypeName();
    if (!control) {
        // A plug-in without the run-control extension runs with the project's own choices.
        if (m_options.DryRun || !m_options.Target.isEmpty() || !m_options.Action.isEmpty() || !m_options.Policy.isEmpty() ||
            m_options.Folders.IsSet() || m_options.WindowsNames ||
            !m_options.Verify.isEmpty() || m_options.SkipIdentical || !m_options.SecondTarget.isEmpty()) {
            Error(FormatMessage(m_messages.CliNoRunControl, {typeName}));
            return false;
        }
        return true;
    }
    try {
        control->SetRunOverrides(overrides);
    } catch (const EMarrowbyError& e) {
        Error(e.Message());
        return false;
    }
    if (control->RunTargetFolder().isEmpty() &&
        (m_options.Action == QLatin1String("copy") || m_options.Action == QLatin1String("move"))) {
        Error(m_messages.CliNoTarget);
        return false;
    }
    return true;
}

int THeadlessRun::DryRun(IGenerationControl& control)
{
    TGenerationPlan plan;
    try {
        // Stopping on missing photos, the plan names them as problems that stop; skipping them,
        // it plans the very text the run gets (their counters then agree) and says they are left out.
        plan = control.PlanGeneration(m_document.File().BuildProjectXml(m_options.SkipMissing));
    } catch (const EMarrowbyError& e) {
        Error(e.Message());
        return ExitRunFailed;
    }
    for (const QString& line : std::as_const(m_missing))
        plan.Problems.push_back({QStringLiteral("missing-source"), line, {}, false});
    if (m_options.Json) {
        m_out << PlanJson(plan).toJson(QJsonDocument::Indented);
    } else {
        for (const QString& line : PlanLines(plan, m_document.Plugin()->GetRootCaption()))
            m_out << line << '\n';
        for (const QString& line : ProblemLines(plan, m_messages))
            m_out << "problem: " << OneLine(line) << '\n';
    }
    m_out.flush();
    return plan.WouldStop() ? ExitRunFailed : ExitSuccess;
}

int THeadlessRun::Generate()
{
    ITesseraPlugIn* plugin = m_document.Plugin();
    bool failed = false;
    CatchInterrupts();
    QTimer watch;  // the plug-in runs its work as a job: this thread's event loop turns meanwhile
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [plugin] {
        if (Interrupted())
            plugin->CancelGeneration();
    });
    watch.start();
    const TGaugeState& gauge = m_document.Project().Gauge();
    m_progress.emplace(m_err, !m_options.Quiet && ::isatty(STDERR_FILENO), m_messages.CliProgress, m_locale, gauge.Photos,
                       gauge.TotalBytes);
    QString projectXml;
    try {
        projectXml = m_document.RunProjectXml();
    } catch (const EAbort&) {
        m_progress.reset();
        ReleaseInterrupts();
        return ExitRunFailed;  // photos are missing and the run stops on them: said already
    }
    try {
        plugin->Generate(projectXml);
    } catch (const EAbort&) {
        Error(m_messages.JobCanceled);
        failed = true;
    } catch (const EMarrowbyError& e) {
        Error(e.Message());
        failed = true;
    } catch (const std::exception& e) {
        Error(QString::fromLocal8Bit(e.what()));
        failed = true;
    }
    watch.stop();
    m_progress->Finish();
    m_progress.reset();
    ReleaseInterrupts();
    m_document.Project().SetClockCorrections(m_projectClock);
    // Whatever ended the run, the project follows the files it moved or renamed.
    try {
        if (m_document.ImportGeneratedItems() && m_options.Save) {
            const QString read = m_document.FileName();
            m_document.Save();  // beside the file read when another program changed it meanwhile
            if (m_document.FileName() != read)
                LogLine(1, FormatMessage(m_messages.ProjectSavedBeside, {read, m_document.FileName()}));
            if (!m_options.Quiet)
                m_err << "information: " << FormatMessage(m_messages.CliProjectSaved, {m_document.FileName()}) << Qt::endl;
        }
    } catch (const EMarrowbyError& e) {
        Error(e.Message());
        failed = true;
    }
    m_out.flush();
    return failed || m_errorLogged || m_dialogs.ErrorShown() ? ExitRunFailed : ExitSuccess;
}

int THeadlessRun::Undo()
{
    TRunUndo undo(m_messages);
    QString error;
    if (!undo.Load(m_options.UndoJournal, &error)) {
        Error(error);
        return m_options.UndoJournal.isEmpty() ? ExitRunFailed : ExitUsage;
    }
    if (!m_options.Quiet)
        m_err << "information: " << undo.Loaded().Path << Qt::endl;
    const TUndoReport report = undo.Run(m_options.DryRun);
    const QStringList lines = undo.Lines(report);
    // The refused lines come first, then the steps.
    const qsizetype refused = qsizetype(report.Refused.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        LogLine(i < refused || report.Steps[size_t(i - refused)].LeftAlone() ? 1 : 0, lines[i]);
    // No project is open here: the project file is given back only while it is the one the run
    // saved, and never by an undo that refused its journal.
    bool projectLeft = false;
    if (report.Refused.empty())
        if (const QString line = undo.RestoreProjectFile(m_options.DryRun, &projectLeft); !line.isEmpty())
            LogLine(projectLeft ? 1 : 0, line);
    LogLine(report.Refused.empty() ? 0 : 1, undo.Summary(report));
    return report.Count(true) ? ExitRunFailed : ExitSuccess;
}

void THeadlessRun::Information(const TInformationGenerate& info)
{
    if (info.Kind >= 2)
        m_errorLogged = true;
    if (!info.Text.isEmpty())
        LogLine(info.Kind, info.Text);
    if (m_progress)
        m_progress->Report(info);
}

void THeadlessRun::LogLine(int kind, const QString& text)
{
    // --quiet keeps the errors; a terminal showing the progress line gets the file lines with
    // --verbose only, while a pipe or a file always gets them, for the scripts that read them.
    const bool progressOnTerminal = m_progress && m_progress->Shown() && m_stdoutTerminal;
    if ((m_options.Quiet && kind < 2) || (kind == 0 && progressOnTerminal && !m_options.Verbose))
        return;
    if (progressOnTerminal)
        m_progress->Clear();
    static const char* const Kinds[] = {"info", "warning", "error"};
    m_out << Kinds[qBound(0, kind, 2)] << '\t' << OneLine(text) << Qt::endl;
}

int THeadlessRun::ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode)
{
    // Opening keeps the missing photos in the project (a save must not drop them); a run stops
    // on them, touching nothing, or with --missing skip goes on without them.
    const bool stops = mode == TMissingFilesMode::ContinueOrAbort && !m_options.SkipMissing;
    for (const QString& line : lines)
        m_err << (stops ? "error: " : "warning: ") << OneLine(line) << Qt::endl;
    if (mode == TMissingFilesMode::CorrectOrIgnore)
        return mrAbort;
    if (stops) {
        Error(FormatMessage(m_messages.CliMissingStop, {QString::number(lines.size())}));
        return mrAbort;
    }
    m_missing = lines;
    return mrIgnore;
}
