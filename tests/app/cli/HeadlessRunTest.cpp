// The program run without a window, through the real executable: exit codes, the log lines on
// standard output, messages on standard error, the project following the files, and a dry run
// that leaves every file as it was. A copy of the program stands beside a test plug-in, since
// the program loads the plug-ins of its own folder.

#include "plugins/rename/masks/MaskTemplate.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// Log lines with the manifest's name cut after its folder: the name carries the second its run
// started, so two runs' logs differ there alone.
QStringList WithoutManifestNames(QStringList lines)
{
    for (QString& line : lines)
        if (const qsizetype at = line.indexOf(QLatin1String(".marrowbytools-manifest-")); at >= 0)
            line.truncate(at);
    return lines;
}

// A program folder holding a copy of the program and the plug-ins of one test folder.
QString ProgramWith(const char* pluginFolder)
{
    static QTemporaryDir root;
    const QString folder = root.filePath(QLatin1String(pluginFolder));
    if (!QFileInfo::exists(folder + QStringLiteral("/MarrowbyTools"))) {
        QDir().mkpath(folder);
        const QString plugins = QStringLiteral(MBT_TEST_PLUGINS_DIR "/") + QLatin1String(pluginFolder);
        for (const QString& name : QDir(plugins).entryList({QStringLiteral("*.so")}, QDir::Files))
            QFile::copy(plugins + QLatin1Char('/') + name, folder + QLatin1Char('/') + name);
        QFile::copy(QStringLiteral(MBT_PROGRAM), folder + QStringLiteral("/MarrowbyTools"));
        // The data tree beside it, as the build folder has it: its language files.
        QFile::link(QFileInfo(QStringLiteral(MBT_PROGRAM)).path() + QStringLiteral("/data"), folder + QStringLiteral("/data"));
    }
    return folder + QStringLiteral("/MarrowbyTools");
}

struct RunResult {
    // Stays -1 unless the program ended by itself, which keeps a crash apart from the exit codes
    // 0, 1 and 2.
    int code = -1;
    QStringList out;  // lines of standard output
    QStringList err;  // lines of standard error
    QString Err() const { return err.join(QLatin1Char('\n')); }
};

class HeadlessRunTest : public TempDirTest {
protected:
    QString work, target, home;
    QStringList photos;
    QString rotate = QStringLiteral("0");  // every photo's turn in the project
    QString photoMask;  // every photo's own mask attributes in the project, after a blank

    void SetUp() override
    {
        work = TempPath(QStringLiteral("work"));
        target = TempPath(QStringLiteral("work/cible"));
        home = TempPath(QStringLiteral("home"));
        QDir().mkpath(home);
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            photos << work + QStringLiteral("/photos/") + QLatin1String(name);
            // Each photo holds its own name, so comparing contents shows when two files have been
            // mixed up.
            WriteTestFile(photos.last(), QByteArray("jpeg ") + name);
        }
    }

    // The demo maker's photos (taken by a "Marrowby Demo" camera) and project under Work;
    // answers the project's path, empty when the maker failed (said by a test failure).
    QString DemoProject(int photos) const
    {
        QProcess demo;
        demo.start(QStringLiteral(MBT_DEMO_PHOTOS), {work, QString::number(photos)});
        EXPECT_TRUE(demo.waitForFinished(60000));
        EXPECT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
        return demo.exitCode() == 0 ? work + QStringLiteral("/demo.mrn") : QString();
    }

    // A project over Photos (missing files included as they are).
    QString Project(const QString& name = QStringLiteral("projet.mrn")) const
    {
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                      "<MarrowbyTools FileType=\"MarrowbyTools-Rename\">\r\n"
                                      "  <Properties Target=\"/tmp/marrowby-out\"/>\r\n  <Items>\r\n"
                                      "    <Values File=\"\" Menu=\"-1\" Mask=\"Dossier\">\r\n      <Items>\r\n");
        for (const QString& photo : photos)
            text += QStringLiteral("        <Values File=\"%1\" Menu=\"0\" Rotate=\"%2\" Mask=\"Photo\"%3/>\r\n")
                        .arg(photo, rotate, photoMask);
        text += QStringLiteral("      </Items>\r\n    </Values>\r\n  </Items>\r\n</MarrowbyTools>\r\n");
        const QString path = work + QLatin1Char('/') + name;
        WriteTestFile(path, text.toUtf8());
        return path;
    }

    // The stored target folder of the rename settings.
    void StoreTarget(const QString& folder) const
    {
        // The path fits Environment(), which makes home the configuration folder. The settings
        // object writes its file when it goes out of scope, so the value is on disk before the
        // program starts.
        QSettings settings(home + QStringLiteral("/MarrowbyTools/MarrowbyTools.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Ren/CopyDirectory"), folder);
    }

    // The language stored in the settings, as the window's menu stores it.
    void StoreLanguage(const QString& language) const
    {
        QSettings settings(home + QStringLiteral("/MarrowbyTools/MarrowbyTools.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("language"), language);
    }
    QString locale = QStringLiteral("C.UTF-8");  // the user's locale (LANG, LC_ALL)

    // No display, no platform chosen, no runtime folder, settings and data in the test's home.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "MBT_RUN_HOLD", "XDG_RUNTIME_DIR",
                                 "LANGUAGE", "LC_MESSAGES"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        return env;
    }

    // Runs the program with no display and no platform chosen: it must pick one itself.
    // PluginFolder names the test plug-ins beside a copy of the program; nullptr runs the
    // program where it was built, with the real plug-in.
    RunResult Run(const QStringList& arguments, const char* pluginFolder = "control") const
    {
        QProcess process;
        process.setProcessEnvironment(Environment());
        // Relative arguments such as "projet.mrn" or "cible" are resolved from here.
        process.setWorkingDirectory(work);
        process.start(pluginFolder ? ProgramWith(pluginFolder) : QStringLiteral(MBT_PROGRAM), arguments);
        // Waits up to two minutes. A failure is recorded but does not leave the function, so the
        // caller still gets a result.
        EXPECT_TRUE(process.waitForFinished(120000)) << "the program did not end";
        RunResult result;
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Empty parts are skipped because the final line break would otherwise add an empty last
        // line and spoil the comparisons with whole lists.
        result.out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        result.err = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return result;
    }

    // Every file and folder under Work with its size and modification time.
    QStringList Listing() const
    {
        QStringList lines;
        QDirIterator it(work, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            lines << QStringLiteral("%1 %2 %3")
                         .arg(info.filePath())
                         .arg(info.isDir() ? -1 : info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch());
        }
        lines.sort();
        return lines;
    }
    // The file that lets a held run go on.
    QString Go() const { return home + QStringLiteral("/go"); }
    // Starts a move of Project into Target with the real plug-in, held before its Operation-th
    // operation until Go() exists; false when the run did not get there.
    bool StartHeldMove(QProcess& run, const QString& project, int operation) const
    {
        QProcessEnvironment env = Environment();
        env.insert(QStringLiteral("MBT_RUN_HOLD"), QString::number(operation) + QLatin1Char(':') + Go());
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(work);
        run.start(QStringLiteral(MBT_PROGRAM), {QStringLiteral("--generate"), project, QStringLiteral("--action"),
                                                QStringLiteral("move"), QStringLiteral("--target"), target});
        const QString held = Go() + QStringLiteral(".held");
        const QDeadlineTimer deadline(120000);
        while (!QFileInfo::exists(held) && run.state() != QProcess::NotRunning && !deadline.hasExpired())
            run.waitForFinished(50);
        return QFileInfo::exists(held);
    }
    // Starts the real program on Arguments, held by MBT_RUN_HOLD=Hold, and waits until it holds.
    void StartHeld(QProcess& run, const QStringList& arguments, const QString& hold, const QString& go) const
    {
        QProcessEnvironment env = Environment();
        env.insert(QStringLiteral("MBT_RUN_HOLD"), hold + QLatin1Char(':') + go);
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(work);
        run.start(QStringLiteral(MBT_PROGRAM), arguments);
        const QDeadlineTimer deadline(120000);
        while (!QFileInfo::exists(go + QStringLiteral(".held")) && run.state() != QProcess::NotRunning && !deadline.hasExpired())
            run.waitForFinished(50);
        ASSERT_TRUE(QFileInfo::exists(go + QStringLiteral(".held"))) << run.readAllStandardError().toStdString();
    }
    // The journals of the runs so far, oldest first.
    QStringList Journals() const
    {
        QStringList found;
        QDirIterator it(home + QStringLiteral("/data"), {QStringLiteral("*.jsonl")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        return found;
    }
    static QString NewName(const QString& path, const QString& folder = {})
    {
        const QFileInfo info(path);
        return (folder.isEmpty() ? info.path() : folder) + QLatin1Char('/') + info.completeBaseName()
               + QStringLiteral(".new.jpg");
    }
};

// Without a display the window cannot open: the program says so and names the headless ways,
// instead of aborting inside Qt; a misspelt headless option or command is named as unknown,
// with the same ways.
TEST_F(HeadlessRunTest, WithoutADisplayTheWindowIsRefusedWithTheHeadlessWays)
{
    const QList<std::pair<QStringList, QString>> cases{
        {{}, QStringLiteral("no display")},
        {{QStringLiteral("projet.mrn")}, QStringLiteral("no display")},
        {{QStringLiteral("--generat"), QStringLiteral("projet.mrn")}, QStringLiteral("Unknown option 'generat'")},
        {{QStringLiteral("organize"), QStringLiteral("photos")}, QStringLiteral("Unknown command \"organize\"")}};
    for (const auto& [arguments, reason] : cases) {
        const RunResult r = Run(arguments, nullptr);
        EXPECT_EQ(r.code, 2) << arguments.join(QLatin1Char(' ')).toStdString() << "\n" << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains(reason)) << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains(QLatin1String("--generate PROJECT.mrn"))) << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains(QLatin1String("organise SOURCE..."))) << r.Err().toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// Without a window the program speaks one language: the stored one while its file exists, else
// the user's locale when a file exists for it, else English; Qt's own words of the help and
// the refusal of the window included. Nothing else reaches standard error.
struct LanguageCase {
    const char* name;
    const char* stored;  // the settings' language, "" for none
    const char* locale;
    bool french;
};
void PrintTo(const LanguageCase& row, std::ostream* os) { *os << row.name; }

class HeadlessLanguageTest : public HeadlessRunTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(HeadlessLanguageTest, HelpAndMessagesAreInOneLanguage)
{
    const LanguageCase& row = GetParam();
    if (*row.stored)
        StoreLanguage(QString::fromUtf8(row.stored));
    locale = QLatin1String(row.locale);
    const QStringList french{QStringLiteral("Utilisation :"), QStringLiteral("Options :"), QStringLiteral("Affiche le plan"),
                             QStringLiteral("Affiche cette aide")};
    const QStringList english{QStringLiteral("Usage:"), QStringLiteral("Options:"), QStringLiteral("Print the plan"),
                              QStringLiteral("Display this help")};
    const RunResult help = Run({QStringLiteral("--help")}, nullptr);
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.err.isEmpty()) << help.Err().toStdString();
    const QString text = help.out.join(QLatin1Char('\n'));
    for (const QString& word : row.french ? french : english)
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
    for (const QString& word : row.french ? english : french)
        EXPECT_FALSE(text.contains(word)) << word.toStdString();

    const RunResult window = Run({}, nullptr);
    EXPECT_EQ(window.code, 2);
    EXPECT_TRUE(window.Err().contains(row.french ? QStringLiteral("pas d'écran") : QStringLiteral("no display")))
        << window.Err().toStdString();
    const RunResult unknown = Run({QStringLiteral("--generat"), QStringLiteral("projet.mrn")}, nullptr);
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.Err().contains(row.french ? QStringLiteral("Option inconnue") : QStringLiteral("Unknown option")))
        << unknown.Err().toStdString();
    EXPECT_TRUE(unknown.Err().contains(row.french ? QStringLiteral("Sans fenêtre") : QStringLiteral("Without a window")))
        << unknown.Err().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, HeadlessLanguageTest,
                         ::testing::Values(LanguageCase{"NothingStoredAndNoFileForTheLocale", "", "C.UTF-8", false},
                                           LanguageCase{"StoredFrench", "Français", "en_GB.UTF-8", true},
                                           LanguageCase{"StoredEnglish", "English", "fr_FR.UTF-8", false},
                                           LanguageCase{"FrenchLocale", "", "fr_FR.UTF-8", true},
                                           LanguageCase{"StoredLanguageWithoutFile", "Klingon", "de_DE.UTF-8", false}),
                         RowName{});

// A run prints its log lines and its own messages: no warning of Qt's (no runtime folder is set).
TEST_F(HeadlessRunTest, ARunWritesNoQtWarning)
{
    for (const QString& photo : std::as_const(photos))
        QFile::remove(photo);  // the demo's photos alone
    const QString project = DemoProject(2);
    ASSERT_FALSE(project.isEmpty());
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--generate"), project, QStringLiteral("--target"), target, QStringLiteral("--dry-run")},
          QStringList{QStringLiteral("organise"), QStringLiteral("photos"), QStringLiteral("--target"), target},
          QStringList{QStringLiteral("--undo")}}) {
        const RunResult r = Run(arguments, nullptr);
        EXPECT_EQ(r.code, 0) << r.Err().toStdString();
        for (const QString& line : r.err)
            EXPECT_TRUE(line.startsWith(QLatin1String("information: "))) << line.toStdString();
    }
}

TEST_F(HeadlessRunTest, HelpListsEveryOptionWithoutADisplay)
{
    const RunResult r = Run({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0) << r.Err().toStdString();
    const QString help = r.out.join(QLatin1Char('\n'));
    for (const char* option : {"--generate", "--dry-run", "--json", "--target", "--action", "--policy",
                               "--update-project", "--missing", "--no-save", "--undo", "--clock", "--folder-formula",
                               "--folder-mask"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

// One wrong command line with the exit code and the error text it must produce.
struct UsageCase {
    const char* name;
    QStringList arguments;  // "{project}" stands for a readable project
    int code;
    const char* error;      // part of standard error
};
void PrintTo(const UsageCase& row, std::ostream* os) { *os << row.name; }

class HeadlessUsageTest : public HeadlessRunTest, public ::testing::WithParamInterface<UsageCase> {};

// Each row runs against the same prepared folder, which holds one readable project and one XML
// file of another kind. The run must fail with the row's code, explain itself on standard error,
// and leave the folder unchanged.
TEST_P(HeadlessUsageTest, BadUsageAndUnreadableProjectsEndWithCodeTwoAndTouchNothing)
{
    const QString project = Project();
    // Well-formed XML with a foreign root, so it is refused for its type and not for its syntax.
    // The undo row uses the same file as a journal that cannot be read.
    WriteTestFile(work + QStringLiteral("/autre.mrn"), "<?xml version=\"1.0\"?>\r\n<Autre/>\r\n");
    QStringList arguments = GetParam().arguments;
    // The rows are built before any test has its temporary folder, so the project's path can only
    // be put in here.
    arguments.replaceInStrings(QStringLiteral("{project}"), project);
    // Taken after both files are written; otherwise the test's own preparation would count as a
    // change.
    const QStringList before = Listing();
    const RunResult r = Run(arguments);
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_TRUE(r.Err().contains(QString::fromUtf8(GetParam().error))) << r.Err().toStdString();
    // Standard output must stay empty, so that a script reading it never takes an error for a log
    // line or a plan.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Listing(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessUsageTest,
    ::testing::Values(
        UsageCase{"RunOptionWithoutGenerate", {"--dry-run"}, 2, "need --generate"},
        UsageCase{"JsonWithoutDryRun", {"--generate", "{project}", "--json"}, 2, "--json goes with --dry-run"},
        UsageCase{"UnknownAction", {"--generate", "{project}", "--action", "erase"}, 2, "Unknown action"},
        UsageCase{"UnknownPolicy", {"--generate", "{project}", "--policy", "overwrite"}, 2, "Unknown policy"},
        UsageCase{"BadAnswer", {"--generate", "{project}", "--update-project", "maybe"}, 2, "yes or no"},
        UsageCase{"BadMissing", {"--generate", "{project}", "--missing", "ignore"}, 2, "stop or skip"},
        UsageCase{"UnknownOption", {"--generate", "{project}", "--force"}, 2, "force"},
        UsageCase{"MissingProject", {"--generate", "absent.mrn"}, 2, "error: "},
        UsageCase{"NotAProject", {"--generate", "autre.mrn"}, 2, "Invalid file type"},
        UsageCase{"CopyWithoutTarget", {"--generate", "{project}", "--action", "copy"}, 2, "No target folder"},
        UsageCase{"UndoWithRunOption", {"--undo", "--target", "ailleurs"}, 2, "--undo takes only --dry-run"},
        UsageCase{"UndoOfNoJournal", {"--undo", "autre.mrn"}, 2, "cannot be read"},
        UsageCase{"UndoWithClock", {"--undo", "--clock", "Demo=60"}, 2, "--undo takes only --dry-run"},
        UsageCase{"ClockWithoutSeconds", {"--generate", "{project}", "--clock", "Demo"}, 2, "--clock takes \"CAMERA=SECONDS\""},
        UsageCase{"ClockSecondsNoNumber", {"--generate", "{project}", "--clock", "Demo=1h"}, 2, "not \"Demo=1h\""},
        UsageCase{"ClockWithoutCamera", {"--generate", "{project}", "--clock", "=3600"}, 2, "not \"=3600\""},
        UsageCase{"MisspeltCommand", {"organize", "photos"}, 2, "Unknown command \"organize\""},
        UsageCase{"MisspeltCommandNamesTheRightOnes", {"organize", "photos"}, 2, "organise SOURCE... --target DIR"},
        UsageCase{"OrganiseWithoutSource", {"organise", "--target", "cible"}, 2, "at least one SOURCE"},
        UsageCase{"OrganiseWithoutTarget", {"organise", "photos"}, 2, "needs --target DIR"},
        UsageCase{"OrganiseOfNothing", {"organise", "absent", "--target", "cible"}, 2, "absent: no such file or folder"},
        UsageCase{"OrganiseWithGenerate", {"organise", "photos", "--target", "cible", "--generate", "{project}"}, 2,
                  "takes no --generate"},
        UsageCase{"MaskAndFormula", {"organise", "photos", "--target", "cible", "--mask", "A", "--formula", "F"}, 2,
                  "cannot go together"},
        UsageCase{"BadClassify", {"organise", "photos", "--target", "cible", "--classify", "gap:0"}, 2, "not \"gap:0\""},
        UsageCase{"MaskWithoutOrganise", {"--generate", "{project}", "--mask", "A"}, 2, "go with organise"},
        UsageCase{"WatchWithDryRun", {"organise", "photos", "--target", "cible", "--watch", "--dry-run"}, 2,
                  "--watch goes with organise"},
        UsageCase{"WatchOfAFile", {"organise", "photos/a.jpg", "--target", "cible", "--watch"}, 2, "photos/a.jpg is none"},
        UsageCase{"SettleWithoutWatch", {"organise", "photos", "--target", "cible", "--settle", "3"}, 2, "--settle takes"},
        UsageCase{"SettleNoNumber", {"organise", "photos", "--target", "cible", "--watch", "--settle", "soon"}, 2, "not \"soon\""},
        UsageCase{"OneBadClockOfTwo", {"--generate", "{project}", "--clock", "A=1", "--clock", "B=+-2"}, 2, "not \"B=+-2\""},
        UsageCase{"FolderFormulaAndMask", {"--generate", "{project}", "--folder-formula", "F", "--folder-mask", "M"}, 2,
                  "cannot go together"},
        UsageCase{"EmptyFolderFormula", {"--generate", "{project}", "--folder-formula", " "}, 2, "--folder-formula needs a formula"},
        UsageCase{"EmptyFolderMask", {"--generate", "{project}", "--folder-mask", ""}, 2, "--folder-mask needs a mask name"},
        UsageCase{"FolderMaskWithoutGenerate", {"--dry-run", "--folder-mask", "M"}, 2, "need --generate"},
        UsageCase{"UndoWithFolderFormula", {"--undo", "--folder-formula", "F"}, 2, "--undo takes only --dry-run"},
        UsageCase{"SecondTargetWithoutFolder", {"--generate", "{project}", "--second-target", ""}, 2, "--second-target needs a folder"},
        UsageCase{"VerifyAndNoVerify", {"--generate", "{project}", "--verify", "--no-verify"}, 2, "exclude each other"},
        UsageCase{"UndoSkippingIdentical", {"--undo", "--skip-identical"}, 2, "--undo takes only --dry-run"}),
    RowName{});

TEST_F(HeadlessRunTest, ARenameRunLogsEachFileAndSavesTheProjectFollowingThem)
{
    const QString project = Project();
    // The project is named relative to the working directory here, while most other tests pass its
    // full path.
    const RunResult r = Run({QStringLiteral("--generate"), QStringLiteral("projet.mrn"), QStringLiteral("--action"),
                             QStringLiteral("rename")});
    EXPECT_EQ(r.code, 0) << r.Err().toStdString();
    QStringList expected;
    for (const QString& photo : photos)
        expected << QStringLiteral("info\t%1 -> %2").arg(photo, NewName(photo));
    // The whole output is compared, so an extra line, a missing line or another order fails.
    EXPECT_EQ(r.out, expected);
    // The project is read again after the run. Each photo must be gone under its old name, present
    // under the new one, and named by the new one in the saved file.
    const QString saved = QString::fromUtf8(ReadTestFile(project));
    for (const QString& photo : photos) {
        EXPECT_FALSE(QFileInfo::exists(photo));
        EXPECT_TRUE(QFileInfo::exists(NewName(photo)));
        EXPECT_TRUE(saved.contains(QStringLiteral("File=\"%1\"").arg(NewName(photo))));
    }
    // Saving must keep the root element and its FileType, without which the file could no longer
    // be recognised as a rename project.
    EXPECT_TRUE(saved.contains(QLatin1String("<MarrowbyTools FileType=\"MarrowbyTools-Rename\">")));
}

// A card imported again with --skip-identical through the real plug-in: nothing copied the
// second time, and said; two new photos, and the third import copies those two alone.
TEST_F(HeadlessRunTest, ACardImportedAgainCopiesOnlyItsNewPhotos)
{
    const auto copy = [this](const QString& project) {
        return QStringList{QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                           QStringLiteral("--target"), target, QStringLiteral("--skip-identical"), QStringLiteral("--no-save")};
    };
    QString project = DemoProject(3);
    ASSERT_FALSE(project.isEmpty());
    const RunResult dry = Run(copy(project) << QStringLiteral("--dry-run") << QStringLiteral("--json"), nullptr);
    EXPECT_EQ(dry.code, 0) << dry.Err().toStdString();
    EXPECT_EQ(dry.out.join(QLatin1Char('\n')).count(QStringLiteral("\"verified\": true")), 3) << "copies are read back by default";
    const RunResult first = Run(copy(project), nullptr);
    ASSERT_EQ(first.code, 0) << first.Err().toStdString();
    const auto copies = [this] { return QDir(target).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(); };
    EXPECT_EQ(copies(), 3);

    const RunResult again = Run(copy(project), nullptr);
    EXPECT_EQ(again.code, 0) << again.Err().toStdString();
    EXPECT_EQ(copies(), 3);
    EXPECT_EQ(again.out.filter(QStringLiteral("is already in the target")).size(), 3)
        << again.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(again.out.filter(QStringLiteral("3 photos already in the target")).size(), 1);

    project = DemoProject(5);  // the same three, and two more
    ASSERT_FALSE(project.isEmpty());
    const RunResult third = Run(copy(project), nullptr);
    EXPECT_EQ(third.code, 0) << third.Err().toStdString();
    EXPECT_EQ(copies(), 5);
    EXPECT_EQ(third.out.filter(QStringLiteral("is already in the target")).size(), 3);
    const QStringList manifests = QDir(target).entryList({QStringLiteral(".marrowbytools-manifest-*")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(manifests.size(), 2) << "a run that copied nothing lists nothing";
}

TEST_F(HeadlessRunTest, NoSaveLeavesTheProjectFileAsItWas)
{
    const QString project = Project();
    const QByteArray before = ReadTestFile(project);
    // No action or policy is given, so this also shows that a plain run renames in place.
    const RunResult r = Run({QStringLiteral("--generate"), project, QStringLiteral("--no-save")});
    EXPECT_EQ(r.code, 0) << r.Err().toStdString();
    // Without this check the test would also pass if the run had done nothing at all.
    EXPECT_TRUE(QFileInfo::exists(NewName(photos[0])));
    EXPECT_EQ(ReadTestFile(project), before);
}

// A run that stops on a conflict after renaming some photos leaves the project following the
// renamed ones and pointing at the others where they still are.
TEST_F(HeadlessRunTest, AStoppedRunEndsWithCodeOneAndTheProjectFollowsWhatMoved)
{
    const QString project = Project();
    // The second photo's new name is occupied in advance, so the first photo can be renamed and
    // the third is never reached.
    WriteTestFile(NewName(photos[1]), "already there");
    const RunResult r = Run({QStringLiteral("--generate"), project, QStringLiteral("--policy"), QStringLiteral("stop")});
    EXPECT_EQ(r.code, 1);
    // The error appears on standard output with the level "error" before the tab, because it is a
    // line of the run's log. Nothing follows it, which shows that the policy "stop" ended the run
    // there.
    EXPECT_EQ(r.out, (QStringList{QStringLiteral("info\t%1 -> %2").arg(photos[0], NewName(photos[0])),
                                  QStringLiteral("error\texists: ") + NewName(photos[1])}));
    const QString saved = QString::fromUtf8(ReadTestFile(project));
    // The saved project mixes both states: the new path for a.jpg, the old paths for b.jpg and
    // c.jpg.
    EXPECT_TRUE(saved.contains(QStringLiteral("File=\"%1\"").arg(NewName(photos[0]))));
    EXPECT_TRUE(saved.contains(QStringLiteral("File=\"%1\"").arg(photos[1])));
    EXPECT_TRUE(saved.contains(QStringLiteral("File=\"%1\"").arg(photos[2])));
    // The occupying file must keep its bytes, and the photo that could not be renamed must still
    // be in its place.
    EXPECT_EQ(ReadTestFile(NewName(photos[1])), "already there");
    EXPECT_TRUE(QFileInfo::exists(photos[1]));
}

// Under the stop policy the real plug-in's run checks its plan first: photos taken at the same
// second aimed at one name stop it before any file, the clashes said as errors, whatever the
// action; the project is left as it was.
TEST_F(HeadlessRunTest, UnderTheStopPolicyAClashStopsTheRunBeforeAnyFile)
{
    for (const QString& photo : photos)
        WritePhoto(photo, MakeJpeg(QuadrantImage(32, 24)), {{{"Exif.Photo.DateTimeOriginal", "2024:07:12 10:00:00"}}});
    photoMask = QStringLiteral(" TypeFormula=\"F\" Formula=\"Date de prise de vue\"");
    for (const char* action : {"copy", "move", "rename"}) {
        SCOPED_TRACE(action);
        const QString project = Project();
        const QByteArray saved = ReadTestFile(project);
        const QStringList before = Listing();
        QStringList arguments{QStringLiteral("--generate"), project, QStringLiteral("--action"), QLatin1String(action),
                              QStringLiteral("--policy"), QStringLiteral("stop")};
        if (QLatin1String(action) != QLatin1String("rename"))
            arguments << QStringLiteral("--target") << target;
        const RunResult r = Run(arguments, nullptr);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(Listing(), before) << "no file touched";
        EXPECT_EQ(ReadTestFile(project), saved);
        const QString said = r.Err() + QLatin1Char('\n') + r.out.join(QLatin1Char('\n'));
        EXPECT_EQ(said.count(QStringLiteral("would both become the file")), 2 * (photos.size() - 1))
            << "each clash as a line and in the error: " << said.toStdString();
    }
}

// A photo gone from the disk since the project was saved: the dry run's verdict and the run
// agree. By default both stop and the run touches nothing; with --missing skip both go on
// without it and say so.
TEST_F(HeadlessRunTest, AMissingPhotoStopsTheRunAsTheDryRunSaysUnlessSkipped)
{
    const QString project = Project();
    ASSERT_TRUE(QFile::remove(photos[1]));
    const struct {
        const char* name;
        QStringList option;
        int code;
    } rows[] = {{"Default", {}, 1}, {"Stop", {"--missing", "stop"}, 1}, {"Skip", {"--missing", "skip"}, 0}};  // skip last: it renames
    for (const auto& row : rows) {
        const QStringList before = Listing();
        const QStringList arguments = QStringList{QStringLiteral("--generate"), project, QStringLiteral("--action"),
                                                  QStringLiteral("rename")} + row.option;
        const RunResult plan = Run(arguments + QStringList{QStringLiteral("--dry-run")});
        EXPECT_EQ(plan.code, row.code) << row.name << ": " << plan.Err().toStdString();
        const QString missingLine = plan.out.filter(QStringLiteral("problem: Photo missing: ")).join(QLatin1Char('|'));
        EXPECT_TRUE(missingLine.contains(photos[1])) << row.name << ": " << plan.out.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Listing(), before) << row.name;

        const RunResult run = Run(arguments);
        EXPECT_EQ(run.code, row.code) << row.name << ": " << run.Err().toStdString();
        EXPECT_TRUE(run.Err().contains(photos[1])) << row.name << ": the missing photo is named";
        const bool skips = row.code == 0;
        EXPECT_EQ(QFileInfo::exists(NewName(photos[0])), skips) << row.name;
        EXPECT_EQ(QFileInfo::exists(NewName(photos[2])), skips) << row.name;
        if (!skips) {
            EXPECT_TRUE(run.out.isEmpty()) << row.name << ": " << run.out.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(Listing(), before) << row.name << ": nothing touched, the project not saved";
        }
    }
}

// One copy run: where the target folder comes from, the answer given in advance, and whether the
// project must then name the copies.
struct CopyCase {
    const char* name;
    bool storedTarget;   // the target comes from the settings rather than --target
    const char* answer;  // --update-project
    bool follows;
};
void PrintTo(const CopyCase& row, std::ostream* os) { *os << row.name; }

class HeadlessCopyTest : public HeadlessRunTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(HeadlessCopyTest, ACopyRunAsksWhetherTheProjectFollowsTheCopies)
{
    const CopyCase& c = GetParam();
    const QString project = Project();
    const QByteArray before = ReadTestFile(project);
    QStringList arguments{QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                          QStringLiteral("--update-project"), QLatin1String(c.answer)};
    // Both branches lead to the same folder: the settings hold its full path, while "cible" is
    // resolved from the working directory.
    if (c.storedTarget)
        StoreTarget(target);
    else
        arguments << QStringLiteral("--target") << QStringLiteral("cible");  // relative to where it runs
    const RunResult r = Run(arguments);
    EXPECT_EQ(r.code, 0) << r.Err().toStdString();
    // The question and its answer are looked for as one complete line of standard error, not as a
    // part of a longer one.
    EXPECT_TRUE(r.err.contains(QStringLiteral("question: follow the copies? -> ") + QLatin1String(c.answer)))
        << r.Err().toStdString();
    for (const QString& photo : photos) {
        // Reading the original as well shows that the bytes were copied and the source was left in
        // place.
        EXPECT_EQ(ReadTestFile(NewName(photo, target)), ReadTestFile(photo));
    }
    // When the answer is no, the project must be identical byte for byte, not merely free of the
    // new paths.
    if (c.follows)
        EXPECT_TRUE(QString::fromUtf8(ReadTestFile(project)).contains(NewName(photos[0], target)));
    else
        EXPECT_EQ(ReadTestFile(project), before);
}

// The stored target is paired with "no" only, since where the folder comes from and what the
// project follows are separate matters.
INSTANTIATE_TEST_SUITE_P(Answers, HeadlessCopyTest,
                         ::testing::Values(CopyCase{"Yes", false, "yes", true}, CopyCase{"No", false, "no", false},
                                           CopyCase{"StoredTarget", true, "no", false}),
                         RowName{});

// One policy, with or without an occupied target, and the exit code the dry run must give.
struct DryRunCase {
    const char* name;
    const char* policy;
    bool conflict;  // a target exists already
    int code;
};
void PrintTo(const DryRunCase& row, std::ostream* os) { *os << row.name; }

class HeadlessDryRunTest : public HeadlessRunTest, public ::testing::WithParamInterface<DryRunCase> {};

TEST_P(HeadlessDryRunTest, ADryRunPrintsThePlanAndItsProblemsAndTouchesNothing)
{
    const DryRunCase& c = GetParam();
    const QString project = Project();
    if (c.conflict)
        WriteTestFile(NewName(photos[2], target), "already there");
    const QStringList before = Listing();
    const RunResult r = Run({QStringLiteral("--generate"), project, QStringLiteral("--dry-run"), QStringLiteral("--action"),
                             QStringLiteral("move"), QStringLiteral("--target"), target, QStringLiteral("--policy"),
                             QLatin1String(c.policy)});
    EXPECT_EQ(r.code, c.code) << r.Err().toStdString();
    QStringList expected;
    for (const QString& photo : photos)
        expected << photo + QStringLiteral(" \u2192 ") + NewName(photo, target);
    if (c.conflict)
        expected << QStringLiteral("problem: Name taken: target exists: ") + NewName(photos[2], target)
                        + (c.code ? QStringLiteral(" (stops the generation)") : QString());
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(Listing(), before);

    // The same plan as JSON.
    const RunResult json = Run({QStringLiteral("--generate"), project, QStringLiteral("--dry-run"), QStringLiteral("--json"),
                                QStringLiteral("--action"), QStringLiteral("move"), QStringLiteral("--target"), target,
                                QStringLiteral("--policy"), QLatin1String(c.policy)});
    EXPECT_EQ(json.code, c.code);
    QJsonParseError error;
    const QJsonObject plan = QJsonDocument::fromJson(json.out.join(QLatin1Char('\n')).toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.join(QLatin1Char('\n')).toStdString();
    const QJsonArray entries = plan.value(QStringLiteral("plan")).toArray();
    ASSERT_EQ(entries.size(), photos.size());
    EXPECT_EQ(entries[1].toObject().value(QStringLiteral("source")).toString(), photos[1]);
    EXPECT_EQ(entries[1].toObject().value(QStringLiteral("target")).toString(), NewName(photos[1], target));
    // These photos hold no date of their own: each is dated by its file, and says so.
    for (const QJsonValue& entry : entries) {
        EXPECT_EQ(entry.toObject().value(QStringLiteral("dateSource")).toString(), QStringLiteral("filetime"));
        const QDateTime date = QDateTime::fromString(entry.toObject().value(QStringLiteral("date")).toString(), Qt::ISODateWithMs);
        const QFileInfo file(entry.toObject().value(QStringLiteral("source")).toString());
        EXPECT_EQ(date, file.birthTime().isValid() ? file.birthTime() : file.lastModified());
    }
    const QJsonArray problems = plan.value(QStringLiteral("problems")).toArray();
    ASSERT_EQ(problems.size(), c.conflict ? 1 : 0);
    if (c.conflict) {
        EXPECT_EQ(problems[0].toObject().value(QStringLiteral("code")).toString(), QStringLiteral("exists"));
        EXPECT_EQ(problems[0].toObject().value(QStringLiteral("stops")).toBool(), c.code == 1);
    }
    EXPECT_EQ(Listing(), before);
}

// The last two rows have the same conflict and differ only in the policy, so the difference in
// exit code comes from the policy alone.
INSTANTIATE_TEST_SUITE_P(Plans, HeadlessDryRunTest,
                         ::testing::Values(DryRunCase{"Clear", "stop", false, 0},
                                           DryRunCase{"ConflictThatStops", "stop", true, 1},
                                           DryRunCase{"ConflictIgnored", "ignore", true, 0}),
                         RowName{});

// A plug-in without the run-control extension runs with the project's own settings and
// refuses what it cannot do.
TEST_F(HeadlessRunTest, APluginWithoutRunControlRunsButTakesNoRunOptions)
{
    const QString project = Project();
    // The folder "rename" holds the test plug-in without the extension. A dry run needs the
    // extension and is refused with code 2, the code of bad usage.
    const RunResult dry = Run({QStringLiteral("--generate"), project, QStringLiteral("--dry-run")}, "rename");
    EXPECT_EQ(dry.code, 2);
    EXPECT_TRUE(dry.Err().contains(QLatin1String("neither run options nor a dry run"))) << dry.Err().toStdString();

    // Not saving is accepted even here, so it does not count among the run options that such a
    // plug-in lacks.
    const RunResult run = Run({QStringLiteral("--generate"), project, QStringLiteral("--no-save")}, "rename");
    EXPECT_EQ(run.code, 0) << run.Err().toStdString();
    // Taking the first line of an empty list is not allowed, so the test must end here if nothing
    // was printed.
    ASSERT_FALSE(run.out.isEmpty());
    // The plug-in's first log line repeats the first line of the project, which shows that the
    // document reached it.
    EXPECT_EQ(run.out.first(), QStringLiteral("info\t0 ** <?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
}

// The demo's photos and project through the real rename plug-in: the plan names every photo
// by its shot date, and the copy run writes exactly those files.
TEST_F(HeadlessRunTest, TheDemoProjectCopiesThePhotosByShotDateWithTheRealPlugin)
{
    const QString project = DemoProject(3);
    ASSERT_FALSE(project.isEmpty());
    const QStringList arguments{QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                                QStringLiteral("--target"), target};
    const QStringList before = Listing();
    const RunResult plan = Run(arguments + QStringList{QStringLiteral("--dry-run")}, nullptr);
    if (plan.code == 2 && plan.Err().contains(QLatin1String("neither run options nor a dry run")))
        GTEST_SKIP() << "the rename plug-in offers no run control yet";
    ASSERT_EQ(plan.code, 0) << plan.Err().toStdString();
    EXPECT_EQ(Listing(), before);
    const QStringList expected{QStringLiteral("20240601_090000.jpg"), QStringLiteral("20240601_100700.jpg"),
                               QStringLiteral("20240601_111400.jpg")};
    for (int i = 0; i < 3; ++i) {
        const QString line = work + QStringLiteral("/photos/IMG_000%1.jpg \u2192 %2/").arg(i + 1).arg(target) + expected[i];
        EXPECT_TRUE(plan.out.contains(line)) << line.toStdString() << "\n" << plan.out.join(QLatin1Char('\n')).toStdString();
    }

    const RunResult run = Run(arguments + QStringList{QStringLiteral("--update-project"), QStringLiteral("no")}, nullptr);
    EXPECT_EQ(run.code, 0) << run.Err().toStdString();
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name), expected);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadTestFile(target + QLatin1Char('/') + expected[i]),
                  ReadTestFile(work + QStringLiteral("/photos/IMG_000%1.jpg").arg(i + 1)));
}

// --folder-formula puts each photo into a date tree in one run with the real plug-in: the dry run
// lists the folders it makes and the names, the run writes just those, undo takes it all back;
// a mask that is not there or a formula that does not parse end with code 2 before any file.
TEST_F(HeadlessRunTest, AFolderFormulaMakesADateTreeInOneRunAndUndoTakesItBack)
{
    photos.clear();
    const std::pair<const char*, const char*> shots[] = {
        {"a.jpg", "2024:07:12 10:00:00"}, {"b.jpg", "2024:07:13 11:00:00"}, {"c.jpg", "2024:08:01 12:00:00"}};
    for (const auto& [name, taken] : shots) {
        photos << work + QStringLiteral("/photos/") + QLatin1String(name);
        PhotoMetadata metadata;
        metadata.exif = {{"Exif.Photo.DateTimeOriginal", taken}};
        WritePhoto(photos.last(), MakeJpeg(QuadrantImage(8, 8)), metadata);
    }
    const QString project = Project();
    const QStringList arguments{QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                                QStringLiteral("--target"), target, QStringLiteral("--folder-formula"),
                                QStringLiteral("FormatDate(\"yyyy/mm/dd\";DATETAKEN)"), QStringLiteral("--update-project"),
                                QStringLiteral("no")};
    const QStringList before = Listing();
    const RunResult plan = Run(arguments + QStringList{QStringLiteral("--dry-run")}, nullptr);
    ASSERT_EQ(plan.code, 0) << plan.Err().toStdString();
    EXPECT_EQ(Listing(), before);
    const QStringList files{QStringLiteral("2024/07/12/a.jpg"), QStringLiteral("2024/07/13/b.jpg"), QStringLiteral("2024/08/01/c.jpg")};
    for (int i = 0; i < 3; ++i) {
        const QString line = photos[i] + QStringLiteral(" \u2192 ") + target + QLatin1Char('/') + files[i];
        EXPECT_TRUE(plan.out.contains(line)) << line.toStdString() << "\n" << plan.out.join(QLatin1Char('\n')).toStdString();
    }
    QStringList listed = plan.out.filter(QRegularExpression(QStringLiteral("^\\+ ")));
    QStringList folders{QStringLiteral("2024"), QStringLiteral("2024/07"), QStringLiteral("2024/07/12"), QStringLiteral("2024/07/13"),
                        QStringLiteral("2024/08"), QStringLiteral("2024/08/01")};
    QStringList expectedListed;
    for (const QString& folder : folders)
        expectedListed << QStringLiteral("+ ") + target + QLatin1Char('/') + folder + QLatin1Char('/');
    listed.sort();
    EXPECT_EQ(listed, expectedListed);
    // The templates' date tree gives the same plan by name.
    QStringList byMask = arguments;
    byMask.replace(byMask.indexOf(QStringLiteral("--folder-formula")), QStringLiteral("--folder-mask"));
    byMask.replace(byMask.indexOf(QStringLiteral("--folder-mask")) + 1, QStringLiteral("Arborescence par date"));
    const RunResult masked = Run(byMask + QStringList{QStringLiteral("--dry-run")}, nullptr);
    EXPECT_EQ(masked.code, 0) << masked.Err().toStdString();
    EXPECT_EQ(masked.out, plan.out);
    const RunResult json = Run(arguments + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--json")}, nullptr);
    ASSERT_EQ(json.code, 0) << json.Err().toStdString();
    const QJsonArray entries = QJsonDocument::fromJson(json.out.join(QLatin1Char('\n')).toUtf8()).object().value(QStringLiteral("plan")).toArray();
    int made = 0;
    for (const QJsonValue& entry : entries)
        made += entry.toObject().value(QStringLiteral("made")).toBool() ? 1 : 0;
    EXPECT_EQ(made, folders.size());

    const RunResult run = Run(arguments, nullptr);
    EXPECT_EQ(run.code, 0) << run.Err().toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadTestFile(target + QLatin1Char('/') + files[i]), ReadTestFile(photos[i])) << files[i].toStdString();
        const QString line = QStringLiteral("info\t%1 copied to %2").arg(photos[i], files[i]);
        EXPECT_TRUE(run.out.contains(line)) << line.toStdString() << "\n" << run.out.join(QLatin1Char('\n')).toStdString();
    }

    const RunResult undo = Run({QStringLiteral("--undo")}, nullptr);
    EXPECT_EQ(undo.code, 0) << undo.Err().toStdString() << undo.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(target)) << "the tree the run made is gone";

    const QStringList refused[] = {
        {QStringLiteral("--folder-mask"), QStringLiteral("Pas de tel masque")},
        {QStringLiteral("--folder-formula"), QStringLiteral("FormatDate(\"yyyy\";")},
        {QStringLiteral("--folder-formula"), QStringLiteral("\"x\""), QStringLiteral("--action"), QStringLiteral("rename")},
    };
    for (const QStringList& options : refused) {
        const RunResult r = Run(arguments.mid(0, 6) + options, nullptr);
        EXPECT_EQ(r.code, 2) << options.join(QLatin1Char(' ')).toStdString() << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains(QLatin1String("sub-folder"), Qt::CaseInsensitive)) << r.Err().toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

// A mask the user saved under a shipped mask's name, in the user's data folder, names the
// photos of a headless run and of its dry run in place of the shipped one.
TEST_F(HeadlessRunTest, TheUsersMaskOfAShippedMasksNameNamesTheRunAndTheDryRun)
{
    const QString project = DemoProject(2);
    ASSERT_FALSE(project.isEmpty());
    TMaskTemplate mine;
    mine.Name = QStringLiteral("Date de prise de vue");
    mine.Formula = QStringLiteral("\"mien_\"+FormatDate(\"yyyymmdd\";DATETAKEN)+\"_\"+F");
    mine.Vars = MaskTemplates::EmptyVars();
    MaskTemplates::WriteMask(home + QStringLiteral("/data/MarrowbyTools/MarrowbyTools/Plugins/REN/Templates"), mine);
    const QStringList arguments{QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                                QStringLiteral("--target"), target};
    const RunResult plan = Run(arguments + QStringList{QStringLiteral("--dry-run")}, nullptr);
    if (plan.code == 2 && plan.Err().contains(QLatin1String("neither run options nor a dry run")))
        GTEST_SKIP() << "the rename plug-in offers no run control yet";
    ASSERT_EQ(plan.code, 0) << plan.Err().toStdString();
    const QStringList expected{QStringLiteral("mien_20240601_IMG_0001.jpg"), QStringLiteral("mien_20240601_IMG_0002.jpg")};
    for (int i = 0; i < 2; ++i) {
        const QString line = work + QStringLiteral("/photos/IMG_000%1.jpg \u2192 %2/").arg(i + 1).arg(target) + expected[i];
        EXPECT_TRUE(plan.out.contains(line)) << line.toStdString() << "\n" << plan.out.join(QLatin1Char('\n')).toStdString();
    }
    const RunResult run = Run(arguments + QStringList{QStringLiteral("--update-project"), QStringLiteral("no")}, nullptr);
    EXPECT_EQ(run.code, 0) << run.Err().toStdString();
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name), expected);
}

// --clock puts a camera's clock right for one run: the plan names the photos by the corrected
// date and says so, the run copies under those names, and the saved project keeps none of it.
TEST_F(HeadlessRunTest, AClockOptionCorrectsOneRunOnly)
{
    const QString project = DemoProject(2);
    ASSERT_FALSE(project.isEmpty());
    const QByteArray saved = ReadTestFile(project);
    struct Case {
        QStringList clock;
        QStringList names;
    };
    const Case cases[] = {
        {{QStringLiteral("Demo=+3600")}, {QStringLiteral("20240601_100000.jpg"), QStringLiteral("20240601_110700.jpg")}},
        {{QStringLiteral("marrowby demo=-60")}, {QStringLiteral("20240601_085900.jpg"), QStringLiteral("20240601_100600.jpg")}},
        {{QStringLiteral("Other=5")}, {QStringLiteral("20240601_090000.jpg"), QStringLiteral("20240601_100700.jpg")}},
        // The later of two for one camera wins.
        {{QStringLiteral("Demo=1"), QStringLiteral("Demo=-3600")},
         {QStringLiteral("20240601_080000.jpg"), QStringLiteral("20240601_090700.jpg")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock.join(QLatin1Char(' ')).toStdString());
        QStringList arguments{QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                              QStringLiteral("--target"), target, QStringLiteral("--dry-run")};
        for (const QString& clock : c.clock)
            arguments << QStringLiteral("--clock") << clock;
        const RunResult plan = Run(arguments, nullptr);
        ASSERT_EQ(plan.code, 0) << plan.Err().toStdString();
        for (int i = 0; i < 2; ++i) {
            const QString line = work + QStringLiteral("/photos/IMG_000%1.jpg \u2192 %2/").arg(i + 1).arg(target) + c.names[i];
            EXPECT_TRUE(plan.out.contains(line)) << line.toStdString() << "\n" << plan.out.join(QLatin1Char('\n')).toStdString();
        }
        const bool corrected = c.clock.first() != QLatin1String("Other=5");
        EXPECT_EQ(plan.out.filter(QStringLiteral("problem: Clock corrected: Clock of ")).size() == 1, corrected)
            << plan.out.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ReadTestFile(project), saved);
    }

    const RunResult run = Run({QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                               QStringLiteral("--target"), target, QStringLiteral("--update-project"), QStringLiteral("yes"),
                               QStringLiteral("--clock"), QStringLiteral("Demo=+3600")},
                              nullptr);
    EXPECT_EQ(run.code, 0) << run.Err().toStdString();
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name), cases[0].names);
    EXPECT_TRUE(run.out.contains(QStringLiteral("info\tClock of Demo corrected by +3600 s: IMG_0001.jpg, IMG_0002.jpg")))
        << run.out.join(QLatin1Char('\n')).toStdString();
    const QByteArray after = ReadTestFile(project);
    EXPECT_NE(after, saved);  // the project follows the copies
    EXPECT_FALSE(after.contains("ClockCorrections"));
}

// A read-only target: the dry run finds it before anything is touched, and the run stops on it
// with code 1, touching nothing and asking nothing about copies that were never made.
TEST_F(HeadlessRunTest, AReadOnlyTargetIsFoundByTheDryRunAndStopsTheRun)
{
    QProcess demo;
    demo.start(QStringLiteral(MBT_DEMO_PHOTOS), {work, QStringLiteral("3")});
    ASSERT_TRUE(demo.waitForFinished(60000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    QDir().mkpath(target);
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                    QStringLiteral("size=64k,ro"), QStringLiteral("tmpfs"), target}) != 0)
        GTEST_SKIP() << "no read-only mount here";
    const auto unmount = qScopeGuard([this] { QProcess::execute(QStringLiteral("umount"), {target}); });
    const QString project = work + QStringLiteral("/demo.mrn");
    const QStringList arguments{QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                                QStringLiteral("--target"), target + QStringLiteral("/classées"), QStringLiteral("--policy"),
                                QStringLiteral("ignore")};
    const QStringList before = Listing();
    const RunResult plan = Run(arguments + QStringList{QStringLiteral("--dry-run")}, nullptr);
    EXPECT_EQ(plan.code, 1) << plan.Err().toStdString();
    EXPECT_FALSE(plan.out.filter(QStringLiteral("problem: Target is read-only: ")).isEmpty()) << plan.out.join(QLatin1Char('\n')).toStdString();

    const RunResult run = Run(arguments, nullptr);
    EXPECT_EQ(run.code, 1) << run.Err().toStdString();
    EXPECT_TRUE(run.out.filter(QStringLiteral("info\t")).isEmpty()) << run.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.err.filter(QStringLiteral("question:")).isEmpty()) << run.Err().toStdString();
    EXPECT_EQ(Listing(), before) << "nothing touched, the project not saved";
}

// A termination request during the run cancels it: the run ends with code 1 and the project
// follows the photo renamed before it.
TEST_F(HeadlessRunTest, AnInterruptedRunCancelsAndTheProjectFollowsWhatMoved)
{
    photos[1] = work + QStringLiteral("/photos/slow.jpg");
    WriteTestFile(photos[1], "jpeg slow");
    const QString project = Project();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    process.setProcessEnvironment(env);
    process.start(ProgramWith("control"), {QStringLiteral("--generate"), project});
    QByteArray out;
    while (!out.contains("waiting on") && process.waitForReadyRead(60000))
        out += process.readAllStandardOutput();
    ASSERT_TRUE(out.contains("waiting on")) << out.toStdString();
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("error: Operation stopped"));
    const QString saved = QString::fromUtf8(ReadTestFile(project));
    EXPECT_TRUE(saved.contains(QStringLiteral("File=\"%1\"").arg(NewName(photos[0]))));
    EXPECT_TRUE(saved.contains(QStringLiteral("File=\"%1\"").arg(photos[1])));
    EXPECT_TRUE(QFileInfo::exists(NewName(photos[0])));
    EXPECT_TRUE(QFileInfo::exists(photos[1]));
}

} // namespace

// A move killed part-way (the third operation journaled, not yet done), then taken back from
// its journal: the tree is exactly the one before the run, names, bytes and times. The dry
// run of the undo before it changes nothing. The first photo and its sidecar were written long
// before the run and the others just before, so the journal knows files both ways (by
// identity and by content).
TEST_F(HeadlessRunTest, KilledMoveIsTakenBackExactly)
{
    for (const char* name : {"d.jpg", "e.jpg"}) {
        photos << work + QStringLiteral("/photos/") + QLatin1String(name);
        WriteTestFile(photos.last(), QByteArray("jpeg ") + name);
    }
    WriteTestFile(work + QStringLiteral("/photos/a.xmp"), "sidecar of a");
    for (const QString& old : {photos[0], work + QStringLiteral("/photos/a.xmp")}) {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2004, 7, 1), QTime(12, 0, 0, 123)), QFileDevice::FileModificationTime));
    }
    const QString project = Project();
    QMap<QString, QByteArray> bytes;
    QDirIterator files(work, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        bytes.insert(file, ReadTestFile(file));
    }
    const QStringList before = Listing();

    QProcess run;
    ASSERT_TRUE(StartHeldMove(run, project, 3)) << run.readAllStandardError().toStdString();
    run.kill();  // SIGKILL: nothing of the run's own ending happens
    ASSERT_TRUE(run.waitForFinished(120000));
    ASSERT_NE(Listing(), before) << "the run had moved files";

    const QStringList killed = Listing();
    const RunResult dry = Run({QStringLiteral("--undo"), QStringLiteral("--dry-run")}, nullptr);
    EXPECT_EQ(dry.code, 0) << dry.Err().toStdString();
    EXPECT_TRUE(dry.out.join(QLatin1Char('\n')).contains(target + QStringLiteral("/a.xmp"))) << dry.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Listing(), killed) << "a dry run changes nothing";

    const RunResult undo = Run({QStringLiteral("--undo")}, nullptr);
    EXPECT_EQ(undo.code, 0) << undo.Err().toStdString() << undo.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Listing(), before);
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
        EXPECT_EQ(ReadTestFile(it.key()), it.value()) << it.key().toStdString();

    const RunResult again = Run({QStringLiteral("--undo")}, nullptr);
    EXPECT_NE(again.code, 0) << "nothing left to take back";
}

namespace {

// A run killed at one point of its work: before an operation, once one is done, as a folder is
// made, as a turned photo's temporary file is named or once it is written beside the target.
struct KillRow {
    std::string name;
    const char* action;
    bool turns;        // the photos are turned as they go
    const char* hold;  // MBT_RUN_HOLD's point
};
// A rename gives each photo its date as its name, which the photos then carry in their EXIF.

class KilledRunTest : public HeadlessRunTest, public ::testing::WithParamInterface<KillRow> {};

const KillRow KillRows[] = {
    {"CopyBeforeItsSecondCopy", "copy", false, "2"},
    {"CopyOnceItsSecondCopyIsDone", "copy", false, "done:2"},
    {"MoveAsItsFolderIsMade", "move", false, "mkdir:1"},
    {"TurnedCopyAsItsTemporaryFileIsNamed", "copy", true, "temp:1"},
    {"TurnedCopyWithItsTemporaryFileWritten", "copy", true, "written:2"},
    {"TurnedMoveWithItsTemporaryFileWritten", "move", true, "written:1"},
    {"TurnedMoveOnceItsSecondPhotoIsDone", "move", true, "done:2"},
    {"RenameOnceItsSecondPhotoIsDone", "rename", false, "done:2"},
    {"TurnedRenameWithItsTemporaryFileWritten", "rename", true, "written:2"},
};

} // namespace

// Whatever point a kill stops a run at, --undo leaves the disk exactly as before the run:
// names, bytes and times, and no temporary file anywhere.
TEST_P(KilledRunTest, UndoLeavesTheDiskAsBeforeTheRun)
{
    const KillRow& row = GetParam();
    const bool renames = QLatin1String(row.action) == QLatin1String("rename");
    if (row.turns)
        rotate = QStringLiteral("3");
    if (row.turns || renames)
        for (qsizetype i = 0; i < photos.size(); ++i)
            WritePhoto(photos[i], MakeJpeg(QuadrantImage(32, 24)),
                       {{{"Exif.Photo.DateTimeOriginal", "2021:05:06 12:34:5" + std::to_string(i)}}});
    if (renames)
        photoMask = QStringLiteral(" TypeFormula=\"F\" Formula=\"Date de prise de vue\"");
    const QString project = Project();
    const QStringList before = Listing();
    QMap<QString, QByteArray> bytes;
    for (const QString& photo : photos)
        bytes.insert(photo, ReadTestFile(photo));

    const QString go = home + QStringLiteral("/go");
    QProcess run;
    QStringList arguments{QStringLiteral("--generate"), project, QStringLiteral("--action"), QLatin1String(row.action)};
    if (!renames)
        arguments << QStringLiteral("--target") << target;
    StartHeld(run, arguments, QLatin1String(row.hold), go);
    run.kill();  // SIGKILL: nothing of the run's own ending happens
    ASSERT_TRUE(run.waitForFinished(120000));
    if (renames)
        ASSERT_TRUE(QFileInfo::exists(work + QStringLiteral("/photos/20210506_123450.jpg"))) << "the run had renamed a photo";

    const RunResult undo = Run({QStringLiteral("--undo")}, nullptr);
    EXPECT_EQ(undo.code, 0) << undo.Err().toStdString() << undo.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Listing(), before);
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
        EXPECT_EQ(ReadTestFile(it.key()), it.value()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Points, KilledRunTest, ::testing::ValuesIn(KillRows), RowName());

// The temporary file a killed run left beside its target is removed by the next run there.
TEST_F(HeadlessRunTest, TheNextRunRemovesWhatAKilledRunLeft)
{
    rotate = QStringLiteral("3");
    for (const QString& photo : photos)
        WriteTestFile(photo, MakeJpeg(QuadrantImage(32, 24)));
    const QString project = Project();
    const QString go = home + QStringLiteral("/go");
    QProcess run;
    StartHeld(run, {QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                    QStringLiteral("--target"), target},
              QStringLiteral("written:1"), go);
    run.kill();
    ASSERT_TRUE(run.waitForFinished(120000));
    const auto temporaries = [this] { return QDir(target).entryList({QStringLiteral(".mbt-*")}, QDir::Files | QDir::Hidden); };
    ASSERT_EQ(temporaries().size(), 1) << "the turned photo waited under its temporary name";

    const RunResult again = Run({QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                                 QStringLiteral("--target"), target, QStringLiteral("--policy"), QStringLiteral("ignore")},
                                nullptr);
    EXPECT_TRUE(temporaries().isEmpty()) << again.Err().toStdString();
}

// While a run holds its project and its target, a second run on either stops with nothing
// touched and names the run in the way; undoing the first later leaves the second's files alone.
TEST_F(HeadlessRunTest, TwoRunsNeverMeet)
{
    const QString project = Project();
    QDir().mkpath(target);  // a folder of the user's, which no undo removes
    const QString go = home + QStringLiteral("/go");
    QProcess first;
    StartHeld(first, {QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                      QStringLiteral("--target"), target},
              QStringLiteral("2"), go);
    const QStringList held = Listing();
    const QStringList journals = Journals();
    const QString other = TempPath(QStringLiteral("other"));

    const QString pid = QString::number(first.processId());
    const QStringList second[] = {
        {QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"), QStringLiteral("--target"), other},
        {QStringLiteral("--generate"), Project(QStringLiteral("autre.mrn")), QStringLiteral("--action"), QStringLiteral("copy"),
         QStringLiteral("--target"), target},
    };
    const QStringList heldWithOther = Listing();
    for (const QStringList& arguments : second) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const RunResult r = Run(arguments, nullptr);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE((r.Err() + r.out.join(QLatin1Char('\n'))).contains(pid)) << r.Err().toStdString() << r.out.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Listing(), heldWithOther) << "nothing touched";
        EXPECT_FALSE(QFileInfo::exists(other));
        EXPECT_EQ(Journals(), journals) << "no journal";
    }
    EXPECT_NE(held, QStringList()) << "the first run is under way";
    WriteTestFile(go, "");
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    const QString firstJournal = Journals().value(0);

    // Another run into the same target once the first has ended, then the first taken back.
    photos = {work + QStringLiteral("/more/d.jpg")};
    WriteTestFile(photos[0], "jpeg d");
    const RunResult later = Run({QStringLiteral("--generate"), Project(QStringLiteral("plus.mrn")), QStringLiteral("--action"),
                                 QStringLiteral("copy"), QStringLiteral("--target"), target},
                                nullptr);
    ASSERT_EQ(later.code, 0) << later.Err().toStdString();
    const RunResult undo = Run({QStringLiteral("--undo"), firstJournal}, nullptr);
    EXPECT_EQ(undo.code, 0) << undo.Err().toStdString();
    // The later run's copy and its manifest stay; the first run's manifest went with its copies.
    const QStringList left = QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(left.size(), 2) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(left.last(), QStringLiteral("d.jpg"));
    EXPECT_TRUE(ReadTestFile(target + QLatin1Char('/') + left.first()).endsWith("  d.jpg\n")) << left.first().toStdString();
}

// A journal changed since its run: --undo --dry-run lists the line it refuses, and --undo
// refuses the same way with nothing touched.
TEST_F(HeadlessRunTest, UndoRefusesADamagedJournalWithNothingTouched)
{
    const QString project = Project();
    const RunResult run = Run({QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("move"),
                               QStringLiteral("--target"), target, QStringLiteral("--no-save")},
                              nullptr);
    ASSERT_EQ(run.code, 0) << run.Err().toStdString();
    const QString journal = Journals().value(0);
    QByteArray text = ReadTestFile(journal);
    const qsizetype at = text.indexOf("/photos/b.jpg") + 9;
    text[at] = 'x';
    WriteTestFile(journal, text);
    const int line = int(text.left(at).count('\n')) + 1;
    const QStringList moved = Listing();

    for (const bool dry : {true, false}) {
        SCOPED_TRACE(dry ? "dry run" : "undo");
        QStringList arguments{QStringLiteral("--undo")};
        if (dry)
            arguments << QStringLiteral("--dry-run");
        const RunResult undo = Run(arguments, nullptr);
        EXPECT_EQ(undo.code, 1);
        ASSERT_FALSE(undo.out.isEmpty());
        EXPECT_TRUE(undo.out[0].startsWith(QStringLiteral("warning\tLine %1:").arg(line)))
            << undo.out.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(undo.out.last().contains(QStringLiteral("nothing was undone"))) << undo.out.last().toStdString();
        EXPECT_EQ(Listing(), moved) << "nothing touched";
    }
}

// The plan lists a photo's companions under it, in text and in JSON.
TEST_F(HeadlessRunTest, DryRunListsCompanionsUnderTheirPhoto)
{
    // This sidecar keeps the photo's whole name, b.jpg.xmp, unlike a.xmp in the test above. The
    // project does not name it, so the program has to find it by itself.
    const QString sidecar = work + QStringLiteral("/photos/b.jpg.xmp");
    WriteTestFile(sidecar, "sidecar");
    const QString project = Project();
    const QStringList arguments{QStringLiteral("--generate"), project, QStringLiteral("--dry-run"), QStringLiteral("--action"),
                                QStringLiteral("move"), QStringLiteral("--target"), target};
    const RunResult text = Run(arguments, nullptr);
    EXPECT_EQ(text.code, 0) << text.Err().toStdString();
    // The search wants the complete line and gives -1 when it is absent. The assertion is needed,
    // because with -1 the next check would look at the first line of the output.
    const qsizetype photo = text.out.indexOf(photos[1] + QStringLiteral(" \u2192 ") + target + QStringLiteral("/b.jpg"));
    ASSERT_GE(photo, 0) << text.out.join(QLatin1Char('\n')).toStdString();
    // The companion must stand directly below its photo, indented and marked with a plus. Value()
    // gives an empty text past the end, so a missing line fails the comparison without a crash.
    EXPECT_EQ(text.out.value(photo + 1), QStringLiteral("    + ") + sidecar + QStringLiteral(" \u2192 ") + target + QStringLiteral("/b.jpg.xmp"));

    const RunResult json = Run(arguments + QStringList{QStringLiteral("--json")}, nullptr);
    const QJsonArray plan = QJsonDocument::fromJson(json.out.join(QLatin1Char('\n')).toUtf8()).object().value(QStringLiteral("plan")).toArray();
    QJsonArray companions;
    // The photo's entry is found by its source, so this half of the test does not depend on the
    // order of the plan.
    for (const QJsonValue& entry : plan)
        if (entry.toObject().value(QStringLiteral("source")).toString() == photos[1])
            companions = entry.toObject().value(QStringLiteral("companions")).toArray();
    // Exactly one companion is expected. The assertion also covers an entry that was not found or
    // output that was not JSON, since the array is then empty.
    ASSERT_EQ(companions.size(), 1);
    EXPECT_EQ(companions[0].toObject().value(QStringLiteral("target")).toString(), target + QStringLiteral("/b.jpg.xmp"));
}

// A move and its undo from the command line: the project file the run saved comes back as it
// was before the run, so the next dry run finds every photo; a project file changed since the
// run is left as it is, and the undo says why.
struct UndoProjectCase {
    const char* name;
    bool editedSince;  // another program wrote the project file after the run
};
void PrintTo(const UndoProjectCase& row, std::ostream* os) { *os << row.name; }

class HeadlessUndoProjectTest : public HeadlessRunTest, public ::testing::WithParamInterface<UndoProjectCase> {};

TEST_P(HeadlessUndoProjectTest, UndoGivesTheSavedProjectBackOnlyWhileItIsTheRunsOwn)
{
    const QString project = Project();
    const RunResult run = Run({QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("move"),
                               QStringLiteral("--target"), target},
                              nullptr);
    ASSERT_EQ(run.code, 0) << run.Err().toStdString();
    const QString moved = QString::fromUtf8(ReadTestFile(project));
    ASSERT_TRUE(moved.contains(target + QStringLiteral("/a.jpg"))) << "the saved project follows the run";
    if (GetParam().editedSince)
        WriteTestFile(project, moved.toUtf8() + "\r\n");

    const QByteArray afterRun = ReadTestFile(project);
    const RunResult dry = Run({QStringLiteral("--undo"), QStringLiteral("--dry-run")}, nullptr);
    EXPECT_EQ(ReadTestFile(project), afterRun) << "a dry run changes nothing";
    const RunResult undo = Run({QStringLiteral("--undo")}, nullptr);
    EXPECT_EQ(undo.code, 0) << undo.Err().toStdString();
    for (const QString& photo : photos)
        EXPECT_TRUE(QFileInfo::exists(photo)) << photo.toStdString();
    const QString line = undo.out.filter(project).join(QLatin1Char('\n'));
    if (GetParam().editedSince) {
        EXPECT_EQ(ReadTestFile(project), afterRun);
        EXPECT_EQ(line, QStringLiteral("warning\tThe project file %1 changed since the run: left as it is").arg(project));
        EXPECT_TRUE(dry.out.contains(line)) << dry.out.join(QLatin1Char('\n')).toStdString();
        return;
    }
    EXPECT_EQ(line, QStringLiteral("info\tProject file %1 put back as it was before the run").arg(project));
    EXPECT_TRUE(dry.out.contains(QStringLiteral("info\tTo do: Project file %1 put back as it was before the run").arg(project)))
        << dry.out.join(QLatin1Char('\n')).toStdString();
    const QString restored = QString::fromUtf8(ReadTestFile(project));
    EXPECT_FALSE(restored.contains(target)) << restored.toStdString();
    for (const QString& photo : photos)
        EXPECT_TRUE(restored.contains(QStringLiteral("File=\"%1\"").arg(photo))) << restored.toStdString();
    const RunResult plan = Run({QStringLiteral("--generate"), project, QStringLiteral("--dry-run"), QStringLiteral("--action"),
                                QStringLiteral("move"), QStringLiteral("--target"), target},
                               nullptr);
    EXPECT_EQ(plan.code, 0) << plan.Err().toStdString();
    EXPECT_TRUE(plan.out.filter(QStringLiteral("problem:")).isEmpty()) << plan.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(plan.out.contains(photos[0] + QStringLiteral(" \u2192 ") + target + QStringLiteral("/a.jpg")))
        << plan.out.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Projects, HeadlessUndoProjectTest,
                         ::testing::Values(UndoProjectCase{"SavedByTheRun", false}, UndoProjectCase{"EditedSince", true}),
                         RowName{});

// A project file another program writes while the run goes is never written over: the run's
// result goes beside it under a new name, and the log and standard error say so.
TEST_F(HeadlessRunTest, AProjectFileChangedDuringTheRunIsNotWrittenOver)
{
    const QString project = Project();
    QProcess run;
    ASSERT_TRUE(StartHeldMove(run, project, 2)) << run.readAllStandardError().toStdString();
    const QByteArray theirs = ReadTestFile(project) + "<!-- edited elsewhere -->\r\n";
    WriteTestFile(project, theirs);
    WriteTestFile(Go(), "");
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0);
    const QString out = QString::fromUtf8(run.readAllStandardOutput()), err = QString::fromUtf8(run.readAllStandardError());

    EXPECT_EQ(ReadTestFile(project), theirs);
    const QString beside = work + QStringLiteral("/projet (2).mrn");
    const QString message = QStringLiteral("The project file %1 was changed by another program since it was read: "
                                           "it is left as it is and the project is saved as %2")
                                .arg(project, beside);
    EXPECT_TRUE(out.contains(QStringLiteral("warning\t") + message)) << out.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("warning: ") + message)) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("project saved: ") + beside)) << err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(ReadTestFile(beside)).contains(target + QStringLiteral("/a.jpg")));
}

// ---- organise: a project built from folders, then the same run as --generate ----------------

class OrganiseRunTest : public HeadlessRunTest {
protected:
    QString inbox;

    void SetUp() override
    {
        HeadlessRunTest::SetUp();
        inbox = work + QStringLiteral("/inbox");
    }
    // A photo of Inbox taken at Date ("yyyy:MM:dd hh:mm:ss").
    QString Photo(const QString& name, const std::string& date) const
    {
        const QString path = inbox + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).path());
        PhotoMetadata metadata;
        metadata.exif = {{"Exif.Photo.DateTimeOriginal", date}};
        WritePhoto(path, MakeJpeg(QuadrantImage(32, 24)), metadata);
        return path;
    }
    static QJsonObject Json(const RunResult& r)
    {
        return QJsonDocument::fromJson(r.out.join(QLatin1Char('\n')).toUtf8()).object();
    }
    // Each planned photo's target by its source.
    static QMap<QString, QString> Targets(const QJsonObject& plan)
    {
        QMap<QString, QString> targets;
        for (const QJsonValue& entry : plan.value(QStringLiteral("plan")).toArray())
            if (!entry[QStringLiteral("folder")].toBool())
                targets.insert(entry[QStringLiteral("source")].toString(), entry[QStringLiteral("target")].toString());
        return targets;
    }
    // The files under Folder, by their path below it, with their bytes.
    static QMap<QString, QByteArray> Files(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), ReadTestFile(path));
        }
        return files;
    }
};

// The plan and the run of organise are those of --generate over the project it saves: the same
// names and folders, the same log, the same files; its run has a journal that undo takes back.
TEST_F(OrganiseRunTest, OrganiseRunsAsGenerateRunsTheProjectItSaves)
{
    const QStringList sources{Photo(QStringLiteral("a.jpg"), "2024:07:12 10:00:00"),
                              Photo(QStringLiteral("day2/b.jpg"), "2024:07:13 09:00:00")};
    WriteTestFile(inbox + QStringLiteral("/notes.txt"), "not a photo");
    const QString saved = work + QStringLiteral("/built.mrn");
    const QStringList how{QStringLiteral("--mask"), QStringLiteral("Date de prise de vue"), QStringLiteral("--action"),
                          QStringLiteral("copy")};
    const QStringList organise = QStringList{QStringLiteral("organise"), QStringLiteral("inbox")} + how;

    const QStringList before = Listing();
    const RunResult plan = Run(organise + QStringList{QStringLiteral("--target"), target, QStringLiteral("--dry-run"),
                                                      QStringLiteral("--json"), QStringLiteral("--save-project"), saved},
                               nullptr);
    ASSERT_EQ(plan.code, 0) << plan.Err().toStdString();
    QStringList after = Listing();
    after.removeIf([&](const QString& line) { return line.startsWith(saved + QLatin1Char(' ')); });
    EXPECT_EQ(after, before);  // the dry run wrote the project alone
    const QJsonObject json = Json(plan);
    EXPECT_EQ(json.value(QStringLiteral("version")).toInt(), 1);
    const QMap<QString, QString> targets = Targets(json);
    EXPECT_EQ(targets.keys(), sources);
    EXPECT_EQ(targets.value(sources[0]), target + QStringLiteral("/inbox/20240712_100000.jpg"));
    EXPECT_EQ(targets.value(sources[1]), target + QStringLiteral("/inbox/day2/20240713_090000.jpg"));

    // The saved project opens again and plans the same.
    const RunResult again = Run({QStringLiteral("--generate"), saved, QStringLiteral("--action"), QStringLiteral("copy"),
                                 QStringLiteral("--target"), target, QStringLiteral("--dry-run"), QStringLiteral("--json")},
                                nullptr);
    ASSERT_EQ(again.code, 0) << again.Err().toStdString();
    EXPECT_EQ(Json(again), json);

    const QString other = work + QStringLiteral("/cible2");
    const RunResult organised = Run(organise + QStringList{QStringLiteral("--target"), target}, nullptr);
    ASSERT_EQ(organised.code, 0) << organised.Err().toStdString();
    const RunResult generated = Run({QStringLiteral("--generate"), saved, QStringLiteral("--action"), QStringLiteral("copy"),
                                     QStringLiteral("--target"), other, QStringLiteral("--update-project"),
                                     QStringLiteral("no")},
                                    nullptr);
    ASSERT_EQ(generated.code, 0) << generated.Err().toStdString();
    EXPECT_EQ(WithoutManifestNames(organised.out).join(QLatin1Char('\n')).replace(target, other),
              WithoutManifestNames(generated.out).join(QLatin1Char('\n')));
    EXPECT_EQ(Files(target).keys(), (QStringList{QStringLiteral("inbox/20240712_100000.jpg"),
                                                 QStringLiteral("inbox/day2/20240713_090000.jpg")}));
    EXPECT_EQ(Files(target), Files(other));
    for (const QString& source : sources)
        EXPECT_TRUE(QFileInfo::exists(source));

    // Undo takes the last run (the --generate one) back, then organise's from its own journal.
    const QStringList journals = Journals();
    ASSERT_EQ(journals.size(), 2);
    for (const QString& journal : journals)
        EXPECT_EQ(Run({QStringLiteral("--undo"), journal}, nullptr).code, 0);
    EXPECT_TRUE(Files(target).isEmpty());
    EXPECT_TRUE(Files(other).isEmpty());
}

// With a sub-folder formula the formula alone gives each photo its folders under the target: the
// source folders do not stand in between.
TEST_F(OrganiseRunTest, ASubFolderFormulaMakesTheDateTreeUnderTheTarget)
{
    const QStringList sources{Photo(QStringLiteral("a.jpg"), "2024:07:12 10:00:00"),
                              Photo(QStringLiteral("day2/b.jpg"), "2024:08:13 09:00:00")};
    const RunResult plan = Run({QStringLiteral("organise"), QStringLiteral("inbox"), QStringLiteral("--target"), target,
                                QStringLiteral("--folder-formula"), QStringLiteral("FormatDate(\"yyyy/mm\";DATETAKEN)"),
                                QStringLiteral("--dry-run"), QStringLiteral("--json")},
                               nullptr);
    ASSERT_EQ(plan.code, 0) << plan.Err().toStdString();
    const QMap<QString, QString> targets = Targets(Json(plan));
    EXPECT_EQ(targets.value(sources[0]), target + QStringLiteral("/2024/07/a.jpg"));
    EXPECT_EQ(targets.value(sources[1]), target + QStringLiteral("/2024/08/b.jpg"));
}

// A mask name the plug-in does not know is refused before anything is touched or planned.
TEST_F(OrganiseRunTest, AnUnknownMaskIsRefused)
{
    Photo(QStringLiteral("a.jpg"), "2024:07:12 10:00:00");
    const QStringList before = Listing();
    const RunResult r = Run({QStringLiteral("organise"), QStringLiteral("inbox"), QStringLiteral("--target"), target,
                             QStringLiteral("--mask"), QStringLiteral("Date de prise de vu"), QStringLiteral("--action"),
                             QStringLiteral("copy")},
                            nullptr);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.Err().contains(QLatin1String("No mask is named \"Date de prise de vu\""))) << r.Err().toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(Listing(), before);
}

// --classify gathers the photos of every source folder into date folders under the target first;
// with gap:2 a new folder starts two hours after the first photo of the current one. A formula
// typed on the command line names them.
TEST_F(OrganiseRunTest, ClassifyByGapGroupsThePhotosFirst)
{
    const QStringList sources{Photo(QStringLiteral("morning/a.jpg"), "2024:07:12 08:00:00"),
                              Photo(QStringLiteral("morning/b.jpg"), "2024:07:12 09:30:00"),
                              Photo(QStringLiteral("c.jpg"), "2024:07:12 13:00:00"),
                              Photo(QStringLiteral("later/d.jpg"), "2024:07:12 14:00:00")};
    const RunResult plan = Run({QStringLiteral("organise"), QStringLiteral("inbox"), QStringLiteral("--target"), target,
                                QStringLiteral("--classify"), QStringLiteral("gap:2"), QStringLiteral("--formula"),
                                QStringLiteral("F+\"_\"+FormatDate(\"hhnn\";DATETAKEN)"), QStringLiteral("--dry-run"),
                                QStringLiteral("--json")},
                               nullptr);
    ASSERT_EQ(plan.code, 0) << plan.Err().toStdString();
    const QMap<QString, QString> targets = Targets(Json(plan));
    ASSERT_EQ(targets.size(), sources.size());
    QStringList folders;
    for (const QString& source : sources) {
        const QFileInfo planned(targets.value(source));
        const QString hour = QStringList{QStringLiteral("0800"), QStringLiteral("0930"), QStringLiteral("1300"),
                                         QStringLiteral("1400")}[folders.size()];
        EXPECT_EQ(planned.fileName(), QFileInfo(source).completeBaseName() + QLatin1Char('_') + hour + QStringLiteral(".jpg"));
        EXPECT_EQ(QFileInfo(planned.path()).path(), target) << planned.filePath().toStdString();
        folders << planned.path();
    }
    EXPECT_EQ(folders[0], folders[1]);
    EXPECT_EQ(folders[2], folders[3]);
    EXPECT_NE(folders[0], folders[2]);
    // No folder is made but the date folders: the emptied source folders are left out.
    QStringList made;
    for (const QJsonValue& entry : Json(plan).value(QStringLiteral("plan")).toArray())
        if (entry[QStringLiteral("folder")].toBool() && !entry[QStringLiteral("source")].toString().isEmpty())
            made << entry[QStringLiteral("target")].toString();
    made.sort();
    EXPECT_EQ(made, (QStringList{folders[0], folders[2]}));
}

// ---- the progress line ------------------------------------------------------------------------

// What a run writes on a terminal standing for its standard error, and its standard output.
struct TerminalRun {
    int code = -1;
    QByteArray terminal;
    QStringList out;
};

class ProgressLineTest : public HeadlessRunTest {
protected:
    TerminalRun RunOnTerminal(const QStringList& arguments) const
    {
        TerminalRun result;
        int master = -1, slave = -1;
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return result;
        }
        const auto drain = [&] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
                result.terminal.append(buffer, n);
        };
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.setWorkingDirectory(work);
        process.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
        process.start(QStringLiteral(MBT_PROGRAM), arguments);
        ::close(slave);
        const QDeadlineTimer deadline(120000);
        // The terminal is read as the run goes, so that its buffer never fills.
        while (!process.waitForFinished(20) && process.state() != QProcess::NotRunning && !deadline.hasExpired())
            drain();
        drain();
        ::close(master);
        EXPECT_FALSE(deadline.hasExpired()) << "the program did not end";
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return result;
    }
};

// On a terminal the run draws one line in place (photos done of the total, rate, bytes, time
// left) and erases it at the end; the log lines on a pipe stay as they were. Nothing of it
// reaches a file or a pipe, and --quiet draws nothing and logs only errors.
TEST_F(ProgressLineTest, TheProgressLineIsDrawnOnATerminalOnly)
{
    for (const QString& photo : std::as_const(photos))
        QFile::remove(photo);
    const QString project = DemoProject(40);
    ASSERT_FALSE(project.isEmpty());
    const QStringList copy{QStringLiteral("organise"), QStringLiteral("photos"), QStringLiteral("--action"),
                           QStringLiteral("copy"), QStringLiteral("--target")};
    const QByteArray erase("\r\x1b[K");

    const TerminalRun shown = RunOnTerminal(copy + QStringList{target + QStringLiteral("/1")});
    EXPECT_EQ(shown.code, 0) << shown.terminal.toStdString();
    EXPECT_TRUE(shown.terminal.startsWith(erase)) << shown.terminal.toStdString();
    EXPECT_TRUE(shown.terminal.contains("/40 photos, ")) << shown.terminal.toStdString();
    EXPECT_TRUE(shown.terminal.contains(" photos/s, ")) << shown.terminal.toStdString();
    EXPECT_TRUE(shown.terminal.endsWith(erase)) << shown.terminal.toStdString();
    EXPECT_GT(shown.out.filter(QStringLiteral("info\t")).size(), 40) << shown.out.join(QLatin1Char('\n')).toStdString();

    const RunResult piped = Run(copy + QStringList{target + QStringLiteral("/2")}, nullptr);
    EXPECT_EQ(piped.code, 0);
    EXPECT_FALSE(piped.Err().contains(QLatin1String("photos/s"))) << piped.Err().toStdString();
    EXPECT_FALSE(piped.Err().contains(QLatin1Char('\r')));
    EXPECT_EQ(WithoutManifestNames(piped.out),
              WithoutManifestNames(shown.out).replaceInStrings(target + QStringLiteral("/1"), target + QStringLiteral("/2")));

    const TerminalRun quiet = RunOnTerminal(copy + QStringList{target + QStringLiteral("/3"), QStringLiteral("--quiet")});
    EXPECT_EQ(quiet.code, 0);
    EXPECT_TRUE(quiet.terminal.isEmpty()) << quiet.terminal.toStdString();
    EXPECT_TRUE(quiet.out.isEmpty()) << quiet.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QDir(target + QStringLiteral("/3/photos")).entryList(QDir::Files).size(), 40);
}

// ---- organise --watch ------------------------------------------------------------------------

// A watched inbox takes a photo once its file stopped changing: one written in two halves is
// taken complete, once, each batch with its own journal; a termination request stops the watch
// (exit 0).
TEST_F(OrganiseRunTest, AWatchTakesASlowlyWrittenPhotoOnceComplete)
{
    QDir().mkpath(inbox);
    QProcess watch;
    watch.setProcessEnvironment(Environment());
    watch.setWorkingDirectory(work);
    watch.start(QStringLiteral(MBT_PROGRAM), {QStringLiteral("organise"), QStringLiteral("inbox"), QStringLiteral("--watch"),
                                              QStringLiteral("--settle"), QStringLiteral("6"), QStringLiteral("--target"),
                                              target, QStringLiteral("--action"), QStringLiteral("copy")});
    ASSERT_TRUE(watch.waitForStarted(60000));
    const auto guard = qScopeGuard([&] {
        watch.kill();
        watch.waitForFinished(60000);
    });
    QByteArray out, err;
    // Waits until Condition holds on what the watch wrote so far.
    const auto waitFor = [&](const std::function<bool()>& condition) {
        const QDeadlineTimer deadline(120000);
        while (!condition() && watch.state() == QProcess::Running && !deadline.hasExpired()) {
            watch.waitForReadyRead(50);
            out += watch.readAllStandardOutput();
            err += watch.readAllStandardError();
        }
        return condition();
    };
    ASSERT_TRUE(waitFor([&] { return err.contains("information: watching inbox"); })) << err.toStdString();

    const QString staged = work + QStringLiteral("/staged.jpg");
    PhotoMetadata metadata;
    metadata.exif = {{"Exif.Photo.DateTimeOriginal", "2024:07:12 10:00:00"}};
    WritePhoto(staged, MakeJpeg(QuadrantImage(64, 48)), metadata);
    const QByteArray photo = ReadTestFile(staged);
    const QString path = inbox + QStringLiteral("/a.jpg");
    const QByteArray changing = (path + QStringLiteral(" is changing")).toUtf8();
    WriteTestFile(path, photo.left(photo.size() / 2));
    ASSERT_TRUE(waitFor([&] { return err.count(changing) == 1; })) << err.toStdString();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(photo.mid(photo.size() / 2));
    }
    ASSERT_TRUE(waitFor([&] { return err.count(changing) == 2; })) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/a.jpg")));  // the half was never taken

    ASSERT_TRUE(waitFor([&] { return out.contains("a.jpg copied to"); })) << out.toStdString() << err.toStdString();
    EXPECT_EQ(ReadTestFile(target + QStringLiteral("/a.jpg")), photo);
    // A later photo is taken by a later batch; the first is not taken again meanwhile. (Its
    // bytes differ: a copy of the first would be found in the target's manifest and skipped.)
    WritePhoto(staged, MakeJpeg(QuadrantImage(48, 64)), metadata);
    WriteTestFile(inbox + QStringLiteral("/b.jpg"), ReadTestFile(staged));
    ASSERT_TRUE(waitFor([&] { return out.contains("b.jpg copied to"); })) << out.toStdString() << err.toStdString();
    EXPECT_EQ(out.count("a.jpg copied to"), 1) << out.toStdString();
    EXPECT_EQ(Journals().size(), 2);

    watch.terminate();
    ASSERT_TRUE(watch.waitForFinished(60000));
    EXPECT_EQ(watch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watch.exitCode(), 0) << watch.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
}

// --windows-names keeps one run's names to a Windows disk's rules on any target: the plan says
// which names change and which two photos are one name, and the run copies under those names.
TEST_F(HeadlessRunTest, WindowsNamesForOneRun)
{
    photos.clear();
    for (const char* name : {"12:30.jpg", "A.jpg", "a.jpg"}) {
        photos << work + QStringLiteral("/photos/") + QLatin1String(name);
        WriteTestFile(photos.last(), QByteArray("jpeg ") + name);
    }
    const QString project = Project();
    const QStringList arguments{QStringLiteral("--generate"), project, QStringLiteral("--action"), QStringLiteral("copy"),
                                QStringLiteral("--target"), target, QStringLiteral("--policy"), QStringLiteral("ignore"),
                                QStringLiteral("--update-project"), QStringLiteral("no")};
    const struct {
        bool windowsNames;
        QStringList targets;
        int changed, clashes;
    } cases[] = {
        {false, {QStringLiteral("12:30.jpg"), QStringLiteral("A.jpg"), QStringLiteral("a.jpg")}, 0, 0},
        {true, {QStringLiteral("12_30.jpg"), QStringLiteral("A.jpg")}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowsNames ? "--windows-names" : "the project's names");
        QDir(target).removeRecursively();
        const QStringList options = c.windowsNames ? arguments + QStringList{QStringLiteral("--windows-names")} : arguments;
        const RunResult plan = Run(options + QStringList{QStringLiteral("--dry-run")}, nullptr);
        ASSERT_EQ(plan.code, 0) << plan.Err().toStdString();
        const QString out = plan.out.join(QLatin1Char('\n'));
        EXPECT_EQ(plan.out.filter(QStringLiteral("problem: Name corrected: ")).size(), c.changed) << out.toStdString();
        EXPECT_EQ(plan.out.filter(QStringLiteral("problem: Same name for several files: ")).size(), c.clashes) << out.toStdString();
        const RunResult run = Run(options, nullptr);
        EXPECT_EQ(run.code, 0) << run.Err().toStdString();
        QStringList written = QDir(target).entryList(QDir::Files);
        written.sort();
        EXPECT_EQ(written, c.targets);
    }
    EXPECT_TRUE(Run({QStringLiteral("--help")}).out.join(QLatin1Char('\n')).contains(QLatin1String("--windows-names")));
}
