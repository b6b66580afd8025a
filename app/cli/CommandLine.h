#pragma once
// The program's command line: a project to open in the window, or a headless run
// (--generate) with its options, or a run over folders without a saved project (the command
// "organise"), or the undo of a run (--undo). Parsing checks every value, so a bad word never reaches a run.

#include "app/cli/FolderOptions.h"
#include "app/i18n/MainMessages.h"
#include "app/organise/Classify.h"
#include "platform/clock/ClockCorrections.h"

#include <optional>

#include <QString>
#include <QStringList>

enum TExitCode : int {
    ExitSuccess = 0,     // the run (or the plan) went through
    ExitRunFailed = 1,   // the run stopped on an error or a conflict; the plan has a stopping problem
    ExitUsage = 2        // bad usage, or a project that cannot be read
};

struct TCommandLine {
    QString StartFile;          // window: a project to open at start
    QString GenerateFile;       // headless: the project to run
    bool DryRun = false;
    bool Json = false;
    QString Target;             // empty: the folder stored in the settings
    QString Action;             // empty, "copy", "rename" or "move"
    QString Policy;             // empty, "stop", "new-mask", "ignore" or "replace"
    bool UpdateProject = true;  // the answer to "follow the copies?"
    bool Save = true;
    bool SkipMissing = false;   // photos missing on disk: false stops the run before it starts
    bool Undo = false;          // headless: take a run back (with DryRun: only say what it would do)
    QString UndoJournal;        // the run's journal; empty: the last run
    QList<TClockCorrection> Clock;  // --clock: corrections for this run, after the project's
    TFolderChoice Folders;      // --folder-formula / --folder-mask: the photos' sub-folders for this run
    bool WindowsNames = false;  // --windows-names: names kept to a Windows disk's rules for this run
    QString Verify;             // --verify "yes", --no-verify "no"; empty: the project's choice
    bool SkipIdentical = false; // --skip-identical: photos already at the target are not copied
    QString SecondTarget;       // --second-target: a copy run's second target folder
    // organise: the project is built from these folders and photos, as a drop on the tree
    bool Organise = false;
    QStringList Sources;
    QString Mask;              // the photos' mask by name, or
    QString Formula;           // their formula as text; neither: the photos keep their names
    std::optional<TClassifyOptions> Classify;  // grouped into date folders first
    QString SaveProject;       // where the project built is written (and kept following the files)
    bool Watch = false;        // organise: keep watching the sources
    double SettleSeconds = 5;  // how long a watched photo's files stay unchanged before it is taken
    bool Quiet = false;        // only the errors
    bool Verbose = false;      // the log lines also beside the progress line of a terminal
    bool Headless() const { return !GenerateFile.isEmpty() || Undo || Organise; }
};

// True when the arguments ask for no window (a run, a dry run, a command, the help or the
// version; a word that looks like a command too, so a misspelt one is refused without a
// display), so the caller can pick the offscreen platform before the application object exists.
bool WantsNoWindow(int argc, char** argv);

// The ways to run without a window, one per line, for the messages that refuse the window.
QString HeadlessWays(const TMainMessages& messages, const QString& program);

// A --classify value: day, week, month, year or gap:HOURS. Nothing for any other text.
std::optional<TClassifyOptions> ParseClassifyOption(const QString& text);

// A --clock value "CAMERA=SECONDS": the camera by name (its model, make and model, or serial)
// and a signed whole number of seconds. Nothing when the text is not of that form.
std::optional<TClockCorrection> ParseClockOption(const QString& text);

// Parses the application's arguments. --help and --version print and end the process (exit
// 0); bad usage prints the reason on standard error and answers ExitUsage in
// Error; every text in Messages' language. Needs the application object.
TCommandLine ParseCommandLine(const QStringList& arguments, const TMainMessages& messages, int* error);
