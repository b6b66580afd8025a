#pragma once
// A run without a window: the document controller opens the project and binds its plug-in
// exactly as the window does, then either the plug-in's Generate runs (log lines on standard
// output, messages on standard error, the project saved with the paths that followed the
// files) or, for a dry run, the plug-in's plan is printed. An undo needs neither project nor
// plug-in: the run's journal says everything. The command "organise" builds the project in
// memory from folders and photos (the same adding as a drop on the tree, the same classifying
// as the window's command) and then runs or plans it exactly as --generate does. Answers the
// process exit code.

#include "app/cli/CommandLine.h"
#include "app/cli/ConsoleDialogs.h"
#include "app/cli/ProgressLine.h"
#include "app/document/Document.h"

#include <QObject>
#include <optional>
#include <QTextStream>

// The language a run speaks: its messages, and the file the plug-in reads its own from.
struct THeadlessLanguage {
    TMainMessages Messages;
    QString Folder;  // the language folder; empty: the plug-in keeps its built-in texts
    QString Name;    // the language file's base name
    QLocale Locale = QLocale::c();  // numbers and sizes of the progress line
};

class THeadlessRun : private IPluginView, private IDocumentView {
public:
    // PluginFolder: where the plug-in libraries are (the program's folder).
    THeadlessRun(TCommandLine options, QString pluginFolder, QTextStream& out, QTextStream& err,
                 THeadlessLanguage language = {});
    ~THeadlessRun() override;

    int Exec();

private:
    // What the plug-ins talk to in place of a window: it hands their messages to the binding.
    class THostWindow : public QObject {
    public:
        explicit THostWindow(THeadlessRun& run) : m_run(run) {}

    protected:
        bool event(QEvent* event) override;

    private:
        THeadlessRun& m_run;
    };

    int Open();
    // organise: the project built from the sources, as a drop on the tree makes it.
    int Build();
    bool SetOverrides(IGenerationControl* control);
    int DryRun(IGenerationControl& control);
    int Generate();
    int Undo();
    void Error(const QString& text);
    // A log line on standard output (kind<TAB>text), as --quiet and the progress line allow.
    void LogLine(int kind, const QString& text);
    // The bound plug-in's messages in the run's language.
    void LoadPluginLanguage();

    // IPluginView
    void Information(const TInformationGenerate& info) override;
    // IDocumentView
    ITesseraPlugIn* ChooseProjectType() override;
    int ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode) override;

    TCommandLine m_options;
    QString m_pluginFolder;
    QTextStream& m_out;
    QTextStream& m_err;
    TConsoleDialogs m_dialogs;
    THostWindow m_host{*this};
    QString m_languageFolder, m_language;
    QLocale m_locale;
    std::optional<TProgressLine> m_progress;  // during a run
    bool m_stdoutTerminal = false;
    TMainMessages m_messages;
    TPluginManager m_plugins;
    TDocument m_document{m_messages, m_plugins, *this, *this};
    bool m_errorLogged = false;  // the plug-in logged a line of kind error
    QStringList m_missing;       // the photos a run leaves out, as the project named them
    TClockCorrections m_projectClock;  // the project's own clock corrections, without --clock's
};
