/*
 * Turns the program's arguments into a TCommandLine, or into a reason on standard error and
 * ExitUsage. A raw scan of argv comes first and only settles whether a window is wanted. The full
 * parse then declares the options, copies their values into the result and judges words and
 * combinations last. Values are therefore stored before they are checked, and a caller has to look
 * at the error code before using the result. Clock and folder values have their own parsers, whose
 * complaints wait for their turn in one chain of checks that reports the first problem it meets.
 */
#include "app/cli/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

// Reads plain C strings and builds no Qt object, since the answer is needed before the application
// object exists. It validates nothing: ParseCommandLine still judges the arguments afterwards.
bool WantsNoWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        for (const char* option : {"--generate", "--undo", "--dry-run", "--help", "-h", "--help-all", "--version", "-v"}) {
            const size_t n = std::strlen(option);
            // The character after the match must end the argument or start its value:
            // "--generate=a" has "=" at index 10 and counts, "--generated" has "d" there and does
            // not. For the same reason "--help" does not cover "--help-all", which has its own
            // entry.
            if (std::strncmp(a, option, n) == 0 && (a[n] == '\0' || a[n] == '='))
                return true;
        }
    }
    return false;
}

namespace {

// Words are matched exactly and with their case, so "Copy" is refused. The help and the error
// messages spell the same words out again, so a new word has to be added there too.
const QStringList Actions{QStringLiteral("copy"), QStringLiteral("rename"), QStringLiteral("move")};
const QStringList Policies{QStringLiteral("stop"), QStringLiteral("new-mask"), QStringLiteral("ignore"),
                           QStringLiteral("replace")};

// Takes the program's name from the application object. Standard error keeps these lines out of
// standard output, which carries a run's log or plan.
void UsageError(const QString& reason)
{
    std::fprintf(stderr, "%s\nRun \"%s --help\" for the options.\n", qPrintable(reason),
                 qPrintable(QCoreApplication::applicationName()));
}

} // namespace

std::optional<TClockCorrection> ParseClockOption(const QString& text)
{
    // The seconds never hold "=", a camera's name might.
    const qsizetype equals = text.lastIndexOf(QLatin1Char('='));
    // Without "=", equals is -1 and left() gives the whole text; the absent seconds then make the
    // result empty. "Canon EOS 80D=+3600" splits into "Canon EOS 80D" and "+3600", "A=B=-90" into
    // "A=B" and "-90".
    const QString camera = text.left(equals).trimmed();
    const std::optional<qint64> seconds = equals < 0 ? std::nullopt : ParseClockOffset(QStringView(text).mid(equals + 1));
    if (camera.isEmpty() || !seconds)
        return std::nullopt;
    return TClockCorrection{{}, camera, *seconds, {}};
}

// The error pointer must not be null: it is set to 0 first and to ExitUsage on each path that
// reports a problem. With --help or --version the function does not return.
TCommandLine ParseCommandLine(const QStringList& arguments, int* error)
{
    *error = 0;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "MarrowbyTools: photo projects. Without options it opens the window (with PROJECT when given).\n"
        "With --generate it runs a project without a window: log lines on standard output\n"
        "(kind<TAB>text), messages and questions on standard error.\n"
        "Exit codes: 0 success, 1 the run stopped on an error or a conflict (or the plan has a\n"
        "problem the policy stops on), 2 bad usage or a project that cannot be read."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("A project file to open in the window."),
                                 QStringLiteral("[PROJECT]"));
    const QCommandLineOption generate(QStringLiteral("generate"),
                                      QStringLiteral("Run PROJECT without a window (loads it, binds its plug-in, runs it)."),
                                      QStringLiteral("PROJECT"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("With --generate: print the plan (source \u2192 target) and every "
                                                   "problem the run would meet; touch nothing."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("With --dry-run: print the plan as JSON."));
    const QCommandLineOption target(QStringLiteral("target"),
                                    QStringLiteral("Target folder of copies and moves (default: the folder stored in the "
                                                   "settings, group Ren)."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption action(QStringLiteral("action"),
                                    QStringLiteral("For this run only: copy, rename or move (default: the project's)."),
                                    QStringLiteral("ACTION"));
    const QCommandLineOption policy(QStringLiteral("policy"),
                                    QStringLiteral("For this run only, when a target exists: stop, new-mask, ignore or "
                                                   "replace (default: the project's)."),
                                    QStringLiteral("POLICY"));
    // The default makes value() answer "yes" when the option is absent, so the later check of the
    // word needs no case for that. Only isSet() can then tell whether the user gave it; --missing
    // works the same way.
    const QCommandLineOption updateProject(QStringLiteral("update-project"),
                                           QStringLiteral("Answer to the question whether the project follows the copies: "
                                                          "yes or no (default yes)."),
                                           QStringLiteral("yes|no"), QStringLiteral("yes"));
    const QCommandLineOption missing(QStringLiteral("missing"),
                                     QStringLiteral("Photos of the project missing on disk: stop (the run stops before "
                                                    "touching anything, as the dry run's verdict says) or skip (the run "
                                                    "goes on without them, each named in a warning). Default stop."),
                                     QStringLiteral("stop|skip"), QStringLiteral("stop"));
    const QCommandLineOption noSave(QStringLiteral("no-save"),
                                    QStringLiteral("Do not save the project with the paths that followed the files."));
    const QCommandLineOption undo(QStringLiteral("undo"),
                                  QStringLiteral("Take the last run back (or the run of the journal given as "
                                                 "argument), newest operation first; with --dry-run, only list what "
                                                 "it would do. Files changed since the run are left alone."));
    const QCommandLineOption clock(QStringLiteral("clock"),
                                   QStringLiteral("For this run only, put a camera's clock right: CAMERA (its EXIF model, "
                                                  "make and model, or body serial number) and the seconds to add, e.g. "
                                                  "\"Canon EOS 80D=+3600\"; repeatable, after the project's own corrections."),
                                   QStringLiteral("CAMERA=SECONDS"));
    const QCommandLineOption verify(QStringLiteral("verify"),
                                    QStringLiteral("For this run only: read every copy back from the disk and compare it "
                                                   "with the original (the default for copies)."));
    const QCommandLineOption noVerify(QStringLiteral("no-verify"), QStringLiteral("For this run only: do not read the copies back."));
    const QCommandLineOption skipIdentical(QStringLiteral("skip-identical"),
                                           QStringLiteral("For this run only: do not copy a photo whose bytes are already at "
                                                          "its target name or listed in a manifest of the target folder."));
    const QCommandLineOption secondTarget(QStringLiteral("second-target"),
                                          QStringLiteral("For this copy run only: write every copy a second time into DIR "
                                                         "(a backup disk), under the same names, verified the same way."),
                                          QStringLiteral("DIR"));
    const QCommandLineOption windowsNames(QStringLiteral("windows-names"),
                                          QStringLiteral("For this run only, keep every new name to a Windows disk's "
                                                         "rules, whatever the target (default: the project's choice)."));
    parser.addOptions({generate, dryRun, json, target, action, policy, updateProject, missing, noSave, undo, clock, verify,
                       noVerify, skipIdentical, secondTarget});
    // The folder options have to be added before parse(), which refuses options it does not know.
    const TFolderOptions folders;
    folders.AddTo(parser);
    parser.addOption(windowsNames);

    TCommandLine line;
    // process() would print its own message and end the program; with parse(), unknown options and
    // missing values leave through UsageError like the other mistakes. parse() does not act on
    // --help or --version, hence the tests below.
    if (!parser.parse(arguments)) {
        UsageError(parser.errorText());
        *error = ExitUsage;
        return line;
    }
    // showHelp() and showVersion() end the process. As they come before the checks, "--help
    // --json" prints the help instead of complaining about --json.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    const QStringList positional = parser.positionalArguments();
    line.GenerateFile = parser.value(generate);
    line.DryRun = parser.isSet(dryRun);
    line.Json = parser.isSet(json);
    line.Target = parser.value(target);
    line.Action = parser.value(action);
    line.Policy = parser.value(policy);
    line.Save = !parser.isSet(noSave);
    // The word is kept beside the flag because "no" and a misspelt word both give false; the check
    // further down needs the text to tell them apart.
    const QString update = parser.value(updateProject);
    line.UpdateProject = update == QLatin1String("yes");
    const QString missingWord = parser.value(missing);
    line.SkipMissing = missingWord == QLatin1String("skip");
    line.Undo = parser.isSet(undo);
    line.WindowsNames = parser.isSet(windowsNames);
    // Three states, with empty for neither option. Both together read as "yes" here, but that pair
    // is refused below.
    line.Verify = parser.isSet(verify) ? QStringLiteral("yes") : parser.isSet(noVerify) ? QStringLiteral("no") : QString();
    line.SkipIdentical = parser.isSet(skipIdentical);
    line.SecondTarget = parser.value(secondTarget);
    const bool ingestOption = parser.isSet(verify) || parser.isSet(noVerify) || parser.isSet(skipIdentical) || parser.isSet(secondTarget);

    QString problem, folderProblem;
    line.Folders = folders.Read(parser, &folderProblem);
    QString badClock;
    // Good corrections keep the order given. Only the first bad value is remembered, and it is
    // reported if no earlier check in the chain fails.
    for (const QString& value : parser.values(clock)) {
        if (const std::optional<TClockCorrection> c = ParseClockOption(value))
            line.Clock << *c;
        else if (badClock.isNull())
            badClock = value;
    }
    // True when an option is present that makes no sense for the window. --update-project and
    // --missing are tested with isSet() because their defaults give them a value on every call.
    const bool runOption = line.DryRun || line.Json || parser.isSet(target) || parser.isSet(action)
                           || parser.isSet(policy) || parser.isSet(updateProject) || parser.isSet(missing) || parser.isSet(noSave)
                           || parser.isSet(clock) || folders.IsSet(parser) || line.WindowsNames || ingestOption;
    // The same set without --dry-run, the one option that --undo accepts: "--undo --dry-run"
    // passes, "--undo --json" does not.
    const bool generateOption = line.Json || parser.isSet(target) || parser.isSet(action) || parser.isSet(policy)
                                || parser.isSet(updateProject) || parser.isSet(missing) || parser.isSet(noSave)
                                || parser.isSet(clock) || folders.IsSet(parser) || line.WindowsNames || ingestOption;
    // An undo is settled in this branch alone, and a faulty one skips the chain below. In that
    // chain the order matters: an empty --generate comes first, because Headless() is false for it
    // and the program would otherwise go on to open a window. Checks of the mode precede those of
    // single values, so a bad --action without --generate is told about the missing --generate.
    if (line.Undo) {
        if (parser.isSet(generate) || generateOption)
            problem = QStringLiteral("--undo takes only --dry-run and a journal.");
        else if (positional.size() > 1)
            problem = QStringLiteral("Only one journal can be taken back: %1").arg(positional.join(QLatin1Char(' ')));
        if (problem.isEmpty()) {
            // value(0) gives an empty string when no journal was named, which stands for the last
            // run.
            line.UndoJournal = positional.value(0);
            return line;
        }
    } else if (parser.isSet(generate) && line.GenerateFile.isEmpty())
        problem = QStringLiteral("--generate needs a project file.");
    else if (!line.Headless() && runOption)
        problem = QStringLiteral("The run options need --generate PROJECT.");
    else if (line.Headless() && !positional.isEmpty())
        problem = QStringLiteral("Unexpected argument with --generate: %1").arg(positional.first());
    else if (positional.size() > 1)
        problem = QStringLiteral("Only one project can be opened: %1").arg(positional.join(QLatin1Char(' ')));
    else if (parser.isSet(secondTarget) && line.SecondTarget.isEmpty())
        problem = QStringLiteral("--second-target needs a folder.");
    else if (parser.isSet(verify) && parser.isSet(noVerify))
        problem = QStringLiteral("--verify and --no-verify exclude each other.");
    else if (line.Json && !line.DryRun)
        problem = QStringLiteral("--json goes with --dry-run.");
    else if (parser.isSet(target) && line.Target.isEmpty())
        problem = QStringLiteral("--target needs a folder.");
    else if (!line.Action.isEmpty() && !Actions.contains(line.Action))
        problem = QStringLiteral("Unknown action \"%1\": copy, rename or move.").arg(line.Action);
    else if (!line.Policy.isEmpty() && !Policies.contains(line.Policy))
        problem = QStringLiteral("Unknown policy \"%1\": stop, new-mask, ignore or replace.").arg(line.Policy);
    else if (update != QLatin1String("yes") && update != QLatin1String("no"))
        problem = QStringLiteral("--update-project takes yes or no, not \"%1\".").arg(update);
    else if (missingWord != QLatin1String("stop") && missingWord != QLatin1String("skip"))
        problem = QStringLiteral("--missing takes stop or skip, not \"%1\".").arg(missingWord);
    else if (!badClock.isNull())
        problem = QStringLiteral("--clock takes \"CAMERA=SECONDS\", a camera and a whole number of seconds such as +3600 "
                                 "or -90, not \"%1\".").arg(badClock);
    else if (!folderProblem.isEmpty())
        problem = folderProblem;
    if (!problem.isEmpty()) {
        UsageError(problem);
        *error = ExitUsage;
        return line;
    }
    // A headless run has no positional argument left at this point, so StartFile stays empty for
    // it. value(0) also copes with an empty list, when the window opens without a project.
    line.StartFile = positional.value(0);
    return line;
}
