#include "app/cli/HeadlessRun.h"
#include "app/pluginhost/PlanReport.h"
#include "app/undo/RunUndo.h"
#include "pluginapi/PluginErrors.h"

#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <utility>

namespace {

// Ctrl+C or a termination request during a run cancels it like "Abandon", so the project still
// follows the files already moved; a second one ends the process at once.
volatile std::sig_atomic_t g_interrupted = 0;
// Does no more than a signal handler may: it sets the flag, which the timer in Generate reads, and
// restores the default action, so that a repeat of the same signal ends the process.
extern "C" void OnInterrupt(int signal)
{
    g_interrupted = 1;
    std::signal(signal, SIG_DFL);
}

// Keeps one message on one output line. Carriage returns go first, so "a\r\nb" becomes "a b" with
// a single space.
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

// m_dialogs reads m_options and not the parameter, which has been moved from by then. This relies
// on m_options being declared before m_dialogs in the class.
THeadlessRun::THeadlessRun(TCommandLine options, QString pluginFolder, QTextStream& out, QTextStream& err)
    : m_options(std::move(options)), m_pluginFolder(std::move(pluginFolder)), m_out(out), m_err(err),
      m_dialogs(err, m_options.UpdateProject)
{
    SetDialogs(&m_dialogs);
    PublishDialogs(&m_host);  // before any plug-in is initialised: they adopt this seam
}

// The order matters: the project lets go of its plug-in while the library is still loaded, or it
// would keep a pointer into unloaded code. The dialogs go last, so a message during unloading
// still finds them.
THeadlessRun::~THeadlessRun()
{
    m_document.Project().AttachPlugin(nullptr);
    m_plugins.UnloadAll();
    SetDialogs(nullptr);
}

void THeadlessRun::Error(const QString& text) { m_err << "error: " << OneLine(text) << Qt::endl; }

int THeadlessRun::Exec()
{
    if (m_options.Undo)
        return Undo();
    if (const int code = Open())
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
    // The document keeps this name and saves to it later, so it must not depend on the current
    // directory.
    const QString fileName = QFileInfo(m_options.GenerateFile).absoluteFilePath();
    try {
        m_document.Open(fileName);
    } catch (const EAbort&) {
        // An abort ends without a message here, while the other failures are printed with the file
        // name.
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
            Error(QStringLiteral("%1 projects take neither run options nor a dry run.").arg(typeName));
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
        Error(QStringLiteral("No target folder: give --target DIR (none is stored in the settings)."));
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
    g_interrupted = 0;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    QTimer watch;  // the plug-in runs its work as a job: this thread's event loop turns meanwhile
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [plugin] {
        if (g_interrupted)
            plugin->CancelGeneration();
    });
    watch.start();
    QString projectXml;
    try {
        projectXml = m_document.RunProjectXml();
    } catch (const EAbort&) {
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
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    m_document.Project().SetClockCorrections(m_projectClock);
    // Whatever ended the run, the project follows the files it moved or renamed.
    try {
        if (m_document.ImportGeneratedItems() && m_options.Save) {
            const QString read = m_document.FileName();
            m_document.Save();  // beside the file read when another program changed it meanwhile
            if (m_document.FileName() != read)
                m_out << "warning\t" << OneLine(FormatMessage(m_messages.ProjectSavedBeside, {read, m_document.FileName()}))
                      << '\n';
            m_err << "information: project saved: " << m_document.FileName() << Qt::endl;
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
    m_err << "information: " << undo.Loaded().Path << Qt::endl;
    const TUndoReport report = undo.Run(m_options.DryRun);
    const QStringList lines = undo.Lines(report);
    // The refused lines come first, then the steps.
    const qsizetype refused = qsizetype(report.Refused.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_out << (i < refused || report.Steps[size_t(i - refused)].LeftAlone() ? "warning" : "info") << '\t'
              << OneLine(lines[i]) << '\n';
    // No project is open here: the project file is given back only while it is the one the run
    // saved, and never by an undo that refused its journal.
    bool projectLeft = false;
    if (report.Refused.empty())
        if (const QString line = undo.RestoreProjectFile(m_options.DryRun, &projectLeft); !line.isEmpty())
            m_out << (projectLeft ? "warning" : "info") << '\t' << OneLine(line) << '\n';
    m_out << (report.Refused.empty() ? "info" : "warning") << '\t' << undo.Summary(report) << Qt::endl;
    return report.Count(true) ? ExitRunFailed : ExitSuccess;
}

void THeadlessRun::Information(const TInformationGenerate& info)
{
    // Tested before the empty text returns, so an error without words still fails the run.
    if (info.Kind >= 2)
        m_errorLogged = true;
    if (info.Text.isEmpty())
        return;
    static const char* const Kinds[] = {"info", "warning", "error"};
    // Kinds above 2 are printed as errors too: 5 is cut to 2.
    m_out << Kinds[qMin<int>(info.Kind, 2)] << '\t' << OneLine(info.Text) << Qt::endl;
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
        Error(QStringLiteral("%1 photo(s) of the project missing: nothing was done (--missing skip runs without them).")
                  .arg(lines.size()));
        return mrAbort;
    }
    m_missing = lines;
    return mrIgnore;
}
