// The rename plug-in as the host drives it, without its forms: settings held as a value, runs
// and plans as jobs off the UI thread (the host's event loop turning, cancel between two
// files), the copy question, captions that follow the masks.
#include "plugins/rename/masks/MaskTemplate.h"
#include "platform/files/Manifest.h"
#include "tests/pluginbase/PluginTestSupport.h"
#include "tests/plugins/rename/RenameTestPlugin.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace {

class PluginRenameOrganizeTest : public TempDirTest {
protected:
    TRecordingHost host;
    TScriptedDialogs dialogs;
    std::unique_ptr<TTestRenamePlugin> plugin;
    QString Src, Dst;

    void SetUp() override
    {
        QSettings().remove(QStringLiteral("Ren"));
        Src = TempPath(QStringLiteral("src"));
        Dst = TempPath(QStringLiteral("dst"));
        plugin = std::make_unique<TTestRenamePlugin>(TempPath(QStringLiteral("data")));
        plugin->Initialize(nullptr, &host, QStringLiteral("CustomPlugin"));
        plugin->SetJournalFolder(TempPath(QStringLiteral("journals")));
    }
    void TearDown() override { plugin.reset(); }
    void AddMask(const QString& name, const QString& formula)
    {
        TMaskTemplate mask;
        mask.Name = name;
        mask.Formula = formula;
        mask.Vars = MaskTemplates::EmptyVars();
        MaskTemplates::WriteMask(MaskTemplates::TemplatesFolder(TempPath(QStringLiteral("data"))), mask);
        plugin->ReloadMasks();
    }
    // Count photos of a few bytes under Src, and the project naming them. With Rotation each
    // photo is offered to the host's rotating copy first: a place to act during a run.
    QString Photos(int count, const QString& rotation = QStringLiteral("0"), const QString& values = {})
    {
        QString items;
        for (int i = 0; i < count; ++i) {
            const QString photo = Src + QStringLiteral("/p%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            WriteTestFile(photo, QByteArray::number(i));
            items += QStringLiteral("<Values File=\"%1\" Menu=\"0\" Rotate=\"%2\" %3/>").arg(photo, rotation, values);
        }
        return QStringLiteral("<MarrowbyTools FileType=\"MarrowbyTools-Rename\"><Items><Values File=\"\" Menu=\"-1\"><Items>") +
               items + QStringLiteral("</Items></Values></Items></MarrowbyTools>");
    }
    // The host's rotating copy, which writes nothing: Act is told each photo's number, on the
    // run's thread.
    void OnEachPhoto(std::function<void(int photo)> act)
    {
        // A plan asks with no destination whether a photo can be turned: only the run's calls count.
        plugin->SetCopyCallback([act, calls = 0](const QString&, const QString& destination, int) mutable {
            if (!destination.isEmpty())
                act(++calls);
            return false;
        });
    }
    // Waits, without a fixed time, until Done holds (a minute at most).
    static bool WaitFor(const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 60000)
            QThread::yieldCurrentThread();
        return done();
    }
    int FileLines() const
    {
        int lines = 0;
        for (const TInformationGenerate& report : host.Reports)
            lines += report.Text.contains(QLatin1String(".jpg"));
        return lines;
    }
};

} // namespace

// Everything a run without a window asks of the plug-in, answered without making a form.
TEST_F(PluginRenameOrganizeTest, ARunNeedsNoForm)
{
    const QString xml = Photos(2);
    TWidgetCounter widgets;
    plugin->SetProjectValues({}, {QStringLiteral("Move=True"), QStringLiteral("Replace=True")});
    EXPECT_EQ(plugin->GetDefaultNodeValues(false, Src + QStringLiteral("/p00000.jpg")),
              QStringLiteral("TypeFormula=D\r\nTypeFormulaDir=D\r\nFormula=\r\nFormulaDir="));
    qint64 fixed = -1, warning = -1, maximum = -1;
    plugin->GetSpaceLimits(fixed, warning, maximum);
    EXPECT_EQ(maximum, 0) << "no target yet";
    plugin->SetRunOverrides({Dst, {}, {}, {}, {}, {}});
    EXPECT_EQ(plugin->GetRootCaption(), QStringLiteral("Deplace vers ") + Dst);
    EXPECT_EQ(plugin->RunTargetFolder(), Dst);
    plugin->GetSpaceLimits(fixed, warning, maximum);
    EXPECT_GT(maximum, 0) << "the run's own target counts";
    EXPECT_EQ(warning, maximum);
    EXPECT_EQ(plugin->PlanGeneration(xml).Entries.size(), 3u);
    plugin->Generate(xml);
    EXPECT_EQ(QDir(Dst).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(plugin->GetGeneratedItems().isEmpty());
    EXPECT_EQ(plugin->GetProjectValues(),
              (QStringList{"Copy=False", "Rename=False", "Move=True", "Stop=False", "ApplyNewFormula=False",
                           "IgnoreAndContinue=False", "Replace=True", "CmbFormula=", "Companions=True"}))
        << "the project's choices; the run's overrides are not the project's";
    EXPECT_EQ(widgets.Count(), 0);
}

TEST_F(PluginRenameOrganizeTest, UnknownOverridesAreRefused)
{
    EXPECT_THROW(plugin->SetRunOverrides({{}, QStringLiteral("delete"), {}, {}}), EMarrowbyError);
    EXPECT_THROW(plugin->SetRunOverrides({{}, {}, QStringLiteral("overwrite"), {}}), EMarrowbyError);
    EXPECT_THROW(plugin->SetRunOverrides({{}, {}, {}, QStringLiteral("maybe")}), EMarrowbyError);
    for (QString TRunOverrides::*word : {&TRunOverrides::Verify, &TRunOverrides::SkipIdentical, &TRunOverrides::WindowsNames}) {
        TRunOverrides overrides;
        overrides.*word = QStringLiteral("always");
        EXPECT_THROW(plugin->SetRunOverrides(overrides), EMarrowbyError);
    }
    EXPECT_EQ(static_cast<IPlugInObject*>(plugin.get())->QueryGenerationControl(), static_cast<IGenerationControl*>(plugin.get()));
}

// A copy asks whether the project should follow the copies, unless the run was told; rename and
// move do not ask.
TEST_F(PluginRenameOrganizeTest, GeneratedItemsQuestion)
{
    const QString xml = Photos(1);
    const struct {
        const char* action;
        const char* answerGiven;  // the run's override
        TModalResult answer;      // the user's answer, when asked
        bool asked, follows;
    } rows[] = {{"copy", "", mrNo, true, false}, {"copy", "", mrYes, true, true}, {"copy", "yes", mrNo, false, true},
                {"copy", "no", mrYes, false, false}};
    for (const auto& row : rows) {
        QDir(Dst).removeRecursively();
        plugin->SetRunOverrides({Dst, QLatin1String(row.action), {}, QLatin1String(row.answerGiven), {}, {}});
        plugin->Generate(xml);
        dialogs.Asked.clear();
        dialogs.Answers = {row.answer};
        const QString items = plugin->GetGeneratedItems();
        EXPECT_EQ(!dialogs.Asked.isEmpty(), row.asked) << row.action << row.answerGiven;
        EXPECT_EQ(items.contains(Dst + QStringLiteral("/p00000.jpg")), row.follows) << row.action << row.answerGiven;
        EXPECT_FALSE(items.contains(QStringLiteral("ID=")));
    }
    EXPECT_EQ(dialogs.Asked, QStringList());
    dialogs.Answers.clear();
    plugin->SetRunOverrides({Dst + QStringLiteral("/moved"), QStringLiteral("move"), {}, {}, {}, {}});
    plugin->Generate(xml);
    EXPECT_TRUE(plugin->GetGeneratedItems().contains(Dst + QStringLiteral("/moved/p00000.jpg")));
    EXPECT_TRUE(dialogs.Asked.isEmpty());
}

TEST_F(PluginRenameOrganizeTest, ChangedMasksAskForNewCaptions)
{
    const int before = host.Count(WM_PLUGINCAPTIONSCHANGED);
    AddMask(QStringLiteral("Photo"), QStringLiteral("\"n_\"+F"));
    EXPECT_EQ(host.Count(WM_PLUGINCAPTIONSCHANGED), before + 1) << "a new mask";
    plugin->ReloadMasks();
    EXPECT_EQ(host.Count(WM_PLUGINCAPTIONSCHANGED), before + 1) << "nothing changed";
    AddMask(QStringLiteral("Photo"), QStringLiteral("\"m_\"+F"));
    EXPECT_EQ(host.Count(WM_PLUGINCAPTIONSCHANGED), before + 2) << "a changed formula";
}

// The run happens off the UI thread: the UI thread's timers fire while a few thousand photos are
// copied (the run waits at its middle photo until one has), and the longest the UI thread waited
// between two of its turns is reported.
TEST_F(PluginRenameOrganizeTest, TheUiThreadStaysLiveDuringARun)
{
    constexpr int Count = 3000;
    const QString xml = Photos(Count, QStringLiteral("1"));
    plugin->SetRunOverrides({Dst, QStringLiteral("copy"), {}, QStringLiteral("no"), {}, {}});
    std::atomic<int> ticksDuringTheRun = 0;
    bool sawTick = false;
    OnEachPhoto([&](int photo) {
        if (photo == Count / 2)
            sawTick = WaitFor([&] { return ticksDuringTheRun > 0; });
    });
    qint64 longestStall = 0;
    QElapsedTimer sinceLastTick;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const int done = FileLines();
        if (done > 0 && done < Count) {
            ++ticksDuringTheRun;
            longestStall = std::max(longestStall, sinceLastTick.elapsed());
        }
        sinceLastTick.restart();
    });
    sinceLastTick.start();
    timer.start(0);
    plugin->Generate(xml);
    timer.stop();
    EXPECT_EQ(FileLines(), Count);
    EXPECT_TRUE(sawTick) << "the UI thread's timer fired while the run was in progress";
    RecordProperty("longest_ui_stall_ms", int(longestStall));
    std::printf("longest UI stall during a run of %d photos: %lld ms\n", Count, static_cast<long long>(longestStall));
}

// "Abandon" stops the run between two files: the file under way is finished, the next one is
// never started; every photo is whole where it is, and the project follows those that moved.
TEST_F(PluginRenameOrganizeTest, CancelStopsTheRunBetweenTwoFiles)
{
    constexpr int Count = 200, CancelAt = 10;
    const QString xml = Photos(Count, QStringLiteral("1"));
    plugin->SetRunOverrides({Dst, QStringLiteral("move"), {}, {}, {}, {}});
    std::atomic<bool> cancelled = false;
    // The run is held at its tenth photo until the user has cancelled.
    OnEachPhoto([&](int photo) {
        if (photo == CancelAt)
            WaitFor([&] { return cancelled.load(); });
    });
    QTimer button;
    QObject::connect(&button, &QTimer::timeout, [&] {
        if (FileLines() >= CancelAt - 1 && !cancelled) {
            plugin->CancelGeneration();
            cancelled = true;
        }
    });
    button.start(0);
    EXPECT_THROW(plugin->Generate(xml), EAbort);
    button.stop();
    QStringList moved = QDir(Dst).entryList(QDir::Files | QDir::Hidden);
    const QStringList left = QDir(Src).entryList(QDir::Files | QDir::Hidden);
    // The manifest lists what the run moved before it was stopped.
    const auto manifest = std::find_if(moved.begin(), moved.end(), Manifest::IsManifestName);
    ASSERT_NE(manifest, moved.end());
    EXPECT_EQ(ReadTestFile(Dst + QLatin1Char('/') + *manifest).count('\n'), CancelAt);
    moved.erase(manifest);
    EXPECT_EQ(moved.size(), CancelAt) << "the photo under way was finished, the next one never started";
    EXPECT_EQ(moved.size() + left.size(), Count) << "no photo lost, no temporary file left";
    EXPECT_EQ(FileLines(), CancelAt) << "each file done was reported";
    const QString items = plugin->GetGeneratedItems();
    for (const QString& name : moved)
        EXPECT_TRUE(items.contains(Dst + QLatin1Char('/') + name)) << name.toStdString();
    for (const QString& name : left)
        EXPECT_TRUE(items.contains(Src + QLatin1Char('/') + name)) << name.toStdString();
}

// Under the stop policy a run whose plan would stop touches no file: five photos aimed at one
// name (clashing among themselves, or onto a file already there) stop it before the first
// copy, with every problem in the log and in one error box; under another policy the same
// project runs.
TEST_F(PluginRenameOrganizeTest, AStopRunWhosePlanStopsTouchesNoFile)
{
    AddMask(QStringLiteral("Same"), QStringLiteral("\"20240712.jpg\""));
    const QString xml = Photos(5, QStringLiteral("0"), QStringLiteral("TypeFormula=\"F\" Formula=\"Same\""));
    const QString taken = Dst + QStringLiteral("/20240712.jpg");
    const struct {
        const char* action;
        const char* policy;
        bool targetTaken;  // a file already stands at the name
        const char* code;  // what the plan calls the problems; none: the run goes on
        int problems;
    } rows[] = {{"copy", "stop", false, "clash", 4}, {"move", "stop", false, "clash", 4},
                {"rename", "stop", false, "clash", 4}, {"copy", "stop", true, "exists", 5},
                {"move", "stop", true, "exists", 5}, {"copy", "new-mask", false, nullptr, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " " + row.policy + (row.targetTaken ? " taken" : ""));
        QDir(Dst).removeRecursively();
        QStringList before;
        if (row.targetTaken) {
            WriteTestFile(taken, "taken");
            before << QStringLiteral("20240712.jpg");
        }
        host.Reports.clear();
        dialogs.Asked.clear();
        plugin->SetRunOverrides({Dst, QLatin1String(row.action), QLatin1String(row.policy), QStringLiteral("no")});
        const TGenerationPlan plan = plugin->PlanGeneration(xml);
        EXPECT_EQ(plan.WouldStop(), row.code != nullptr);
        if (!row.code) {
            plugin->Generate(xml);
            EXPECT_GT(QDir(Dst).entryList(QDir::Files).size(), 1);
            continue;
        }
        EXPECT_THROW(plugin->Generate(xml), EAbort);
        EXPECT_EQ(QDir(Dst).entryList(QDir::Files | QDir::Hidden), before) << "no file written";
        EXPECT_EQ(QDir(Src).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("p0000")).size(), 5)
            << "no photo moved or renamed";
        EXPECT_TRUE(plugin->GetGeneratedItems().isEmpty());
        EXPECT_TRUE(plugin->LastJournal().isEmpty()) << "nothing to undo";
        QStringList errors;
        for (const TInformationGenerate& report : host.Reports)
            if (report.Kind == 2)
                errors << report.Text;
        QStringList planned;
        int found = 0;
        for (const TPlanProblem& problem : plan.Problems) {
            if (problem.Stops)
                planned << problem.Text;
            found += problem.Code == QLatin1String(row.code);
        }
        EXPECT_EQ(found, row.problems);
        EXPECT_EQ(errors, planned) << "the run's log names what the plan found";
        ASSERT_EQ(dialogs.Asked.size(), 1) << "one error box";
        EXPECT_TRUE(dialogs.Asked.first().contains(planned.last()));
    }
}

// The tree's plan, made as a job on another thread: each photo's name with the counter the run
// gives it, and the clashes marked on every photo they concern with the plan's words (a photo
// the run would not take keeps the plug-in's own caption); a cancelled job answers nothing.
TEST_F(PluginRenameOrganizeTest, TheTreesPlanNamesEachNodeAsTheRunWill)
{
    AddMask(QStringLiteral("Counter"), QStringLiteral("\"n\"+CP_ALL"));
    AddMask(QStringLiteral("Same"), QStringLiteral("\"same\""));
    INodePlanControl* control = static_cast<IPlugInObject*>(plugin.get())->QueryNodePlanControl();
    ASSERT_EQ(control, static_cast<INodePlanControl*>(plugin.get()));
    plugin->SetRunOverrides({Dst, QStringLiteral("copy"), QStringLiteral("stop"), {}});
    const auto onAnotherThread = [](const TNodePlanJob& job, const std::function<bool()>& cancelled = {}) {
        std::vector<TNodeOutcome> outcomes;
        std::unique_ptr<QThread> thread(QThread::create([&] { outcomes = job(cancelled); }));
        thread->start();
        thread->wait();
        return outcomes;
    };

    const QString counted = Photos(3, QStringLiteral("0"), QStringLiteral("TypeFormula=\"F\" Formula=\"Counter\""));
    std::vector<TNodeOutcome> outcomes = onAnotherThread(control->NodePlanJob(counted));
    QStringList captions;
    for (const TNodeOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.Mark, TNodeMark::None);
        captions << QString::number(outcome.Item) + QLatin1Char(':') + outcome.Caption;
    }
    EXPECT_EQ(captions, QStringList({"2:p00000.jpg -> n2.jpg", "3:p00001.jpg -> n3.jpg", "4:p00002.jpg -> n4.jpg"}))
        << "item 1 is the project root";
    const TGenerationPlan plan = plugin->PlanGeneration(counted);
    plugin->SetRunOverrides({Dst, QStringLiteral("copy"), QStringLiteral("stop"), QStringLiteral("no")});
    plugin->Generate(counted);
    EXPECT_EQ(QDir(Dst).entryList(QDir::Files), QStringList({"n2.jpg", "n3.jpg", "n4.jpg"})) << "the run agrees";

    QDir(Dst).removeRecursively();
    const QString clashing = Photos(3, QStringLiteral("0"), QStringLiteral("TypeFormula=\"F\" Formula=\"Same\""));
    outcomes = onAnotherThread(control->NodePlanJob(clashing));
    ASSERT_EQ(outcomes.size(), 3u);
    for (const TNodeOutcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.Item);
        EXPECT_EQ(outcome.Mark, TNodeMark::Refused) << "the stop policy stops on a clash";
        EXPECT_EQ(outcome.Caption.isEmpty(), outcome.Item != 2) << "only the first would be copied";
        EXPECT_TRUE(outcome.Hint.contains(QLatin1String("same.jpg")));
    }
    EXPECT_EQ(outcomes[0].Hint.count(QLatin1Char('\n')), 1) << "the first photo clashes with both others";
    EXPECT_EQ(outcomes[2].Hint.count(QLatin1Char('\n')), 0);
    plugin->SetRunOverrides({Dst, QStringLiteral("copy"), QStringLiteral("ignore"), {}});
    for (const TNodeOutcome& outcome : onAnotherThread(control->NodePlanJob(clashing)))
        EXPECT_EQ(outcome.Mark, TNodeMark::Warning) << "the ignore policy goes on: " << outcome.Item;
    EXPECT_TRUE(onAnotherThread(control->NodePlanJob(clashing), [] { return true; }).empty());

    // Photos put in sub-folders under the target show them before their names.
    TRunOverrides inFolders{Dst, QStringLiteral("copy"), QStringLiteral("stop"), {}};
    inFolders.FolderFormula = QStringLiteral("\"2024/07\"");
    plugin->SetRunOverrides(inFolders);
    outcomes = onAnotherThread(control->NodePlanJob(counted));
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes[0].Caption, QStringLiteral("p00000.jpg -> 2024/07/n2.jpg"));

    // A copy with no target folder is the whole run's problem: the project's root shows it.
    plugin->SetRunOverrides({QStringLiteral(" "), QStringLiteral("copy"), QStringLiteral("stop"), {}});
    outcomes = onAnotherThread(control->NodePlanJob(counted));
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes[0].Item, 1);
    EXPECT_EQ(outcomes[0].Mark, TNodeMark::Refused);
    EXPECT_FALSE(outcomes[0].Hint.isEmpty());
}
