#include "app/cli/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace {

const QString OrganiseCommand = QStringLiteral("organise");

// A first argument that names no file and has neither a dot nor a slash is a command, right or
// misspelt: a project file has its extension.
bool LooksLikeCommand(const QString& word)
{
    return word == OrganiseCommand
           || (!word.isEmpty() && !word.startsWith(QLatin1Char('-')) && !word.contains(QLatin1Char('.'))
               && !word.contains(QLatin1Char('/')) && !QFileInfo::exists(word));
}

const QStringList Actions{QStringLiteral("copy"), QStringLiteral("rename"), QStringLiteral("move")};
const QStringList Policies{QStringLiteral("stop"), QStringLiteral("new-mask"), QStringLiteral("ignore"),
                           QStringLiteral("replace")};

void UsageError(const TMainMessages& messages, const QString& reason)
{
    std::fprintf(stderr, "%s\n%s\n", qPrintable(reason),
                 qPrintable(FormatMessage(messages.CliSeeHelp, {QCoreApplication::applicationName()})));
}

// An unknown option or command may be a misspelt headless one: the right ones are named.
void UnknownWordError(const TMainMessages& messages, const QString& reason)
{
    std::fprintf(stderr, "%s\n%s", qPrintable(reason),
                 qPrintable(HeadlessWays(messages, QCoreApplication::applicationName())));
}

} // namespace

QString HeadlessWays(const TMainMessages& messages, const QString& program)
{
    return FormatMessage(messages.CliHeadlessWays, {program, program, program, program}) + QLatin1Char('\n');
}

std::optional<TClassifyOptions> ParseClassifyOption(const QString& text)
{
    static const QList<std::pair<QString, TClassifyMode>> Modes{{QStringLiteral("day"), TClassifyMode::Day},
                                                                {QStringLiteral("week"), TClassifyMode::Week},
                                                                {QStringLiteral("month"), TClassifyMode::Month},
                                                                {QStringLiteral("year"), TClassifyMode::Year}};
    TClassifyOptions options;
    options.BreakExistingDirectory = true;  // every photo of the sources, whatever folder it is in
    for (const auto& [word, mode] : Modes)
        if (text == word) {
            options.Mode = mode;
            return options;
        }
    const QString gap = QStringLiteral("gap:");
    bool ok = false;
    const int hours = text.startsWith(gap) ? text.mid(gap.size()).toInt(&ok) : 0;
    if (!ok || hours <= 0)
        return std::nullopt;
    options.Mode = TClassifyMode::ElapsedTime;
    options.ElapsedHours = hours;
    return options;
}

bool WantsNoWindow(int argc, char** argv)
{
    if (argc > 1 && LooksLikeCommand(QString::fromLocal8Bit(argv[1])))
        return true;
    // The window takes no long option (Qt's own have one dash): any is a headless one, right
    // or misspelt.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) == 0 || std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "-v") == 0
            || std::strcmp(argv[i], "-q") == 0)
            return true;
    return false;
}

std::optional<TClockCorrection> ParseClockOption(const QString& text)
{
    // The seconds never hold "=", a camera's name might.
    const qsizetype equals = text.lastIndexOf(QLatin1Char('='));
    const QString camera = text.left(equals).trimmed();
    const std::optional<qint64> seconds = equals < 0 ? std::nullopt : ParseClockOffset(QStringView(text).mid(equals + 1));
    if (camera.isEmpty() || !seconds)
        return std::nullopt;
    return TClockCorrection{{}, camera, *seconds, {}};
}

TCommandLine ParseCommandLine(const QStringList& arguments, const TMainMessages& m, int* error)
{
    *error = 0;
    QCommandLineParser parser;
    parser.setApplicationDescription(m.CliDescription);
    // Qt's own help and version options have texts its catalogues do not translate everywhere.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, m.CliHelp);
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, m.CliVersion);
    parser.addPositionalArgument(QStringLiteral("project"), m.CliProjectArgument,
                                 m.CliArguments);
    const QCommandLineOption generate(QStringLiteral("generate"), m.CliGenerate, m.CliValueProject);
    const QCommandLineOption dryRun(QStringLiteral("dry-run"), m.CliDryRun);
    const QCommandLineOption json(QStringLiteral("json"), m.CliJson);
    const QCommandLineOption target(QStringLiteral("target"), m.CliTarget, m.CliValueFolder);
    const QCommandLineOption action(QStringLiteral("action"), m.CliAction, QStringLiteral("copy|rename|move"));
    const QCommandLineOption policy(QStringLiteral("policy"), m.CliPolicy, QStringLiteral("stop|new-mask|ignore|replace"));
    const QCommandLineOption updateProject(QStringLiteral("update-project"), m.CliUpdateProject, QStringLiteral("yes|no"), QStringLiteral("yes"));
    const QCommandLineOption missing(QStringLiteral("missing"), m.CliMissing, QStringLiteral("stop|skip"), QStringLiteral("stop"));
    const QCommandLineOption noSave(QStringLiteral("no-save"), m.CliNoSave);
    const QCommandLineOption undo(QStringLiteral("undo"), m.CliUndo);
    const QCommandLineOption clock(QStringLiteral("clock"), m.CliClock, m.CliValueClock);
    const QCommandLineOption mask(QStringLiteral("mask"), m.CliMask, m.CliValueName);
    const QCommandLineOption formula(QStringLiteral("formula"), m.CliFormula, m.CliValueText);
    const QCommandLineOption classify(QStringLiteral("classify"), m.CliClassify, m.CliValueClassify);
    const QCommandLineOption saveProject(QStringLiteral("save-project"), m.CliSaveProject, m.CliValueFile);
    const QCommandLineOption watch(QStringLiteral("watch"), m.CliWatch);
    const QCommandLineOption settle(QStringLiteral("settle"), m.CliSettle, m.CliValueSeconds);
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")}, m.CliQuiet);
    const QCommandLineOption verbose(QStringLiteral("verbose"), m.CliVerbose);
    const QCommandLineOption windowsNames(QStringLiteral("windows-names"), m.CliWindowsNames);
    const QCommandLineOption verify(QStringLiteral("verify"), m.CliVerify);
    const QCommandLineOption noVerify(QStringLiteral("no-verify"), m.CliNoVerify);
    const QCommandLineOption skipIdentical(QStringLiteral("skip-identical"), m.CliSkipIdentical);
    const QCommandLineOption secondTarget(QStringLiteral("second-target"), m.CliSecondTarget, m.CliValueFolder);
    parser.addOptions({help, version, generate, dryRun, json, target, action, policy, updateProject, missing, noSave, undo, clock, mask,
                       formula, classify, saveProject, watch, settle, quiet, verbose, verify, noVerify, skipIdentical, secondTarget});
    const TFolderOptions folders(m);
    folders.AddTo(parser);
    parser.addOption(windowsNames);

    TCommandLine line;
    if (!parser.parse(arguments)) {
        UnknownWordError(m, parser.errorText());
        *error = ExitUsage;
        return line;
    }
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();

    const QStringList positional = parser.positionalArguments();
    line.Organise = positional.value(0) == OrganiseCommand;
    if (line.Organise)
        line.Sources = positional.mid(1);
    else if (!parser.isSet(undo) && LooksLikeCommand(positional.value(0))) {
        UnknownWordError(m, FormatMessage(m.CliUnknownCommand, {positional.value(0)}));
        *error = ExitUsage;
        return line;
    }
    line.Mask = parser.value(mask);
    line.Formula = parser.value(formula);
    line.SaveProject = parser.value(saveProject);
    const QString classifyWord = parser.value(classify);
    if (parser.isSet(classify))
        line.Classify = ParseClassifyOption(classifyWord);
    line.GenerateFile = parser.value(generate);
    line.DryRun = parser.isSet(dryRun);
    line.Json = parser.isSet(json);
    line.Target = parser.value(target);
    line.Action = parser.value(action);
    line.Policy = parser.value(policy);
    line.Save = !parser.isSet(noSave);
    const QString update = parser.value(updateProject);
    line.UpdateProject = update == QLatin1String("yes");
    const QString missingWord = parser.value(missing);
    line.SkipMissing = missingWord == QLatin1String("skip");
    line.Undo = parser.isSet(undo);
    line.Watch = parser.isSet(watch);
    bool settleNumber = true;
    if (parser.isSet(settle))
        line.SettleSeconds = parser.value(settle).toDouble(&settleNumber);
    line.Quiet = parser.isSet(quiet);
    line.Verbose = parser.isSet(verbose);
    line.WindowsNames = parser.isSet(windowsNames);
    line.Verify = parser.isSet(verify) ? QStringLiteral("yes") : parser.isSet(noVerify) ? QStringLiteral("no") : QString();
    line.SkipIdentical = parser.isSet(skipIdentical);
    line.SecondTarget = parser.value(secondTarget);
    const bool ingestOption = parser.isSet(verify) || parser.isSet(noVerify) || parser.isSet(skipIdentical) || parser.isSet(secondTarget);

    QString problem, folderProblem;
    line.Folders = folders.Read(parser, &folderProblem);
    QString badClock;
    for (const QString& value : parser.values(clock)) {
        if (const std::optional<TClockCorrection> c = ParseClockOption(value))
            line.Clock << *c;
        else if (badClock.isNull())
            badClock = value;
    }
    const bool organiseOption = parser.isSet(mask) || parser.isSet(formula) || parser.isSet(classify)
                                || parser.isSet(saveProject) || line.Watch;
    QString notFolder;
    if (line.Watch)
        for (const QString& source : std::as_const(line.Sources))
            if (!QFileInfo(source).isDir() && notFolder.isNull())
                notFolder = source;
    const bool runOption = line.DryRun || line.Json || parser.isSet(target) || parser.isSet(action)
                           || parser.isSet(policy) || parser.isSet(updateProject) || parser.isSet(missing) || parser.isSet(noSave)
                           || parser.isSet(clock) || line.Quiet || line.Verbose || folders.IsSet(parser) || line.WindowsNames
                           || ingestOption;
    const bool generateOption = line.Json || parser.isSet(target) || parser.isSet(action) || parser.isSet(policy)
                                || parser.isSet(updateProject) || parser.isSet(missing) || parser.isSet(noSave)
                                || parser.isSet(clock) || folders.IsSet(parser) || line.WindowsNames || ingestOption;
    if (line.Undo) {
        if (parser.isSet(generate) || generateOption)
            problem = m.CliUndoOptions;
        else if (positional.size() > 1)
            problem = FormatMessage(m.CliOneJournal, {positional.join(QLatin1Char(' '))});
        if (problem.isEmpty()) {
            line.UndoJournal = positional.value(0);
            return line;
        }
    } else if (line.Organise && parser.isSet(generate))
        problem = m.CliOrganiseGenerate;
    else if (line.Organise && line.Sources.isEmpty())
        problem = m.CliOrganiseSource;
    else if (line.Organise && !parser.isSet(target) && line.Action != QLatin1String("rename"))
        problem = m.CliOrganiseTarget;
    else if (!line.Organise && organiseOption)
        problem = m.CliOrganiseOptions;
    else if (line.Watch && (line.DryRun || parser.isSet(saveProject)))
        problem = m.CliWatchOptions;
    else if (line.Watch && !notFolder.isNull())
        problem = FormatMessage(m.CliWatchFolders, {notFolder});
    else if (parser.isSet(settle) && (!line.Watch || !settleNumber || line.SettleSeconds < 0))
        problem = FormatMessage(m.CliSettleValue, {parser.value(settle)});
    else if (parser.isSet(mask) && parser.isSet(formula))
        problem = m.CliMaskAndFormula;
    else if ((parser.isSet(mask) && line.Mask.isEmpty()) || (parser.isSet(formula) && line.Formula.trimmed().isEmpty()))
        problem = m.CliMaskEmpty;
    else if (parser.isSet(classify) && !line.Classify)
        problem = FormatMessage(m.CliClassifyValue, {classifyWord});
    else if (parser.isSet(saveProject) && line.SaveProject.isEmpty())
        problem = m.CliSaveProjectEmpty;
    else if (parser.isSet(generate) && line.GenerateFile.isEmpty())
        problem = m.CliGenerateEmpty;
    else if (!line.Headless() && runOption)
        problem = m.CliRunOptions;
    else if (!line.Organise && line.Headless() && !positional.isEmpty())
        problem = FormatMessage(m.CliUnexpected, {positional.first()});
    else if (!line.Organise && positional.size() > 1)
        problem = FormatMessage(m.CliOneProject, {positional.join(QLatin1Char(' '))});
    else if (line.Quiet && line.Verbose)
        problem = m.CliQuietVerbose;
    else if (parser.isSet(secondTarget) && line.SecondTarget.isEmpty())
        problem = m.CliSecondTargetEmpty;
    else if (parser.isSet(verify) && parser.isSet(noVerify))
        problem = m.CliVerifyNoVerify;
    else if (line.Json && !line.DryRun)
        problem = m.CliJsonDryRun;
    else if (parser.isSet(target) && line.Target.isEmpty())
        problem = m.CliTargetEmpty;
    else if (!line.Action.isEmpty() && !Actions.contains(line.Action))
        problem = FormatMessage(m.CliUnknownAction, {line.Action});
    else if (!line.Policy.isEmpty() && !Policies.contains(line.Policy))
        problem = FormatMessage(m.CliUnknownPolicy, {line.Policy});
    else if (update != QLatin1String("yes") && update != QLatin1String("no"))
        problem = FormatMessage(m.CliUpdateValue, {update});
    else if (missingWord != QLatin1String("stop") && missingWord != QLatin1String("skip"))
        problem = FormatMessage(m.CliMissingValue, {missingWord});
    else if (!badClock.isNull())
        problem = FormatMessage(m.CliClockValue, {badClock});
    else if (!folderProblem.isEmpty())
        problem = folderProblem;
    if (!problem.isEmpty()) {
        UsageError(m, problem);
        *error = ExitUsage;
        return line;
    }
    if (!line.Organise)
        line.StartFile = positional.value(0);
    return line;
}
