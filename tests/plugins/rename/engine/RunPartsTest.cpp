// The parts of the run on their own: the settings value and its words, the mask choice, what
// the policy makes of a taken target, the report, the file mover and the target folders.
#include "plugins/rename/engine/ConflictResolver.h"
#include "plugins/rename/engine/FileMover.h"
#include "plugins/rename/engine/MaskChoice.h"
#include "plugins/rename/engine/RunJournal.h"
#include "plugins/rename/engine/RunReport.h"
#include "plugins/rename/engine/RunSettings.h"
#include "plugins/rename/engine/TargetFolders.h"
#include "plugins/rename/messages/RenameMessages.h"
#include "pluginapi/GenerationControl.h"
#include "platform/errors/Errors.h"
#include "platform/xml/XmlElement.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

// Checks the building blocks of a rename run one at a time, without a whole run around them.
// Settings are filled in by hand, turned into project lines, stored keys or command-line words,
// and read back for comparison. The mask and conflict tests feed tables of cases to free
// functions, so a new rule there is usually a new row. The report test collects strings in memory,
// while the mover and folder tests work on real files in temporary folders and look at the disk
// afterwards. The stored-settings test uses the application's shared QSettings, so it has to clear
// its own group before and after.
TEST(RunSettingsTest, ProjectValuesRoundTripInTheirFixedOrder)
{
    TRunSettings settings;
    settings.Action = TRenameAction::Move;
    settings.Policy = TConflictPolicy::Ignore;
    settings.ConflictMask = QStringLiteral("Date");
    settings.Companions = false;
    settings.WindowsNames = true;
    settings.Verify = false;
    settings.SkipIdentical = true;
    // Set to show that it stays out of the project: none of the lines expected below carries a
    // target folder.
    settings.TargetDir = QStringLiteral("/not/in/the/project");
    const QStringList lines = settings.ProjectValues();
    // The comparison covers order as well as content. The action is spread over three True/False
    // lines and the policy over four, with one True in each group: here Move and
    // IgnoreAndContinue.
    EXPECT_EQ(lines, (QStringList{"Copy=False", "Rename=False", "Move=True", "Stop=False", "ApplyNewFormula=False",
                                  "IgnoreAndContinue=True", "Replace=False", "CmbFormula=Date", "Companions=False",
                                  "WindowsNames=True", "VerifyCopies=False", "SkipIdentical=True"}));
    TRunSettings read;
    read.ReadProjectValues(lines);
    // The lines could not give the reader a target folder, so it is emptied here before the two
    // values are compared whole.
    settings.TargetDir.clear();
    EXPECT_EQ(read, settings);
}

// Project files are read as the form's controls would read them.
TEST(RunSettingsTest, ProjectValuesReadLikeTheFormsControls)
{
    // Rows may end early: the members with initialisers keep their defaults, so a row names
    // windowsNames, verify and skipIdentical only when it tests them or one after them. In
    // TheLastTrueWins, Copy=True is overtaken by Move=true, and the three spellings of true show
    // that case does not matter.
    const struct {
        const char* name;
        QStringList lines;
        TRenameAction action;
        TConflictPolicy policy;
        const char* mask;
        bool companions;
        bool windowsNames = false;
        bool verify = true, skipIdentical = false;  // a project saved before these lines keeps the defaults
    } rows[] = {
        {"NothingKeepsTheChoicesButNamesNoMask", {}, TRenameAction::Rename, TConflictPolicy::Replace, "", true},
        {"FalseChangesNothing", {"Rename=False", "Replace=False"}, TRenameAction::Rename, TConflictPolicy::Replace, "", true},
        {"TheLastTrueWins", {"Copy=True", "Move=true", "Stop=TRUE"}, TRenameAction::Move, TConflictPolicy::Stop, "", true},
        {"UnreadableLeavesAsItWas", {"Copy=yes", "Companions=1", "CmbFormula= Date "}, TRenameAction::Rename,
         TConflictPolicy::Replace, "Date", true},
        {"CompanionsOff", {"Companions=False"}, TRenameAction::Rename, TConflictPolicy::Replace, "", false},
        {"WindowsNamesOn", {"WindowsNames=True"}, TRenameAction::Rename, TConflictPolicy::Replace, "", true, true},
        {"WindowsNamesUnreadable", {"WindowsNames=oui"}, TRenameAction::Rename, TConflictPolicy::Replace, "", true, false},
        {"IngestChoices", {"VerifyCopies=False", "SkipIdentical=True"}, TRenameAction::Rename, TConflictPolicy::Replace, "",
         true, false, false, true},
        {"IngestChoicesUnreadable", {"VerifyCopies=no", "SkipIdentical=1"}, TRenameAction::Rename, TConflictPolicy::Replace,
         "", true},
    };
    for (const auto& row : rows) {
        TRunSettings settings;
        // Rename and Replace are set beforehand so that a row can show a choice surviving. With
        // "Rename=False" and "Replace=False" both stay as they are, because a False line does not
        // clear a choice; another line's True is what moves it.
        settings.Action = TRenameAction::Rename;
        settings.Policy = TConflictPolicy::Replace;
        // No row expects "Before" back. Unlike the action and the policy, the mask does not
        // survive a reading without its line: it becomes empty, and " Date " arrives trimmed as
        // "Date".
        settings.ConflictMask = QStringLiteral("Before");
        settings.ReadProjectValues(row.lines);
        EXPECT_EQ(settings.Action, row.action) << row.name;
        EXPECT_EQ(settings.Policy, row.policy) << row.name;
        EXPECT_EQ(settings.ConflictMask, QLatin1String(row.mask)) << row.name;
        EXPECT_EQ(settings.Companions, row.companions) << row.name;
        EXPECT_EQ(settings.WindowsNames, row.windowsNames) << row.name;
        // An unreadable word leaves the value that was there, so "VerifyCopies=no" still gives
        // true and "SkipIdentical=1" still gives false.
        EXPECT_EQ(settings.Verify, row.verify) << row.name;
        EXPECT_EQ(settings.SkipIdentical, row.skipIdentical) << row.name;
    }
}

// ReadStored takes the value to fall back on for what is not stored. A word that is stored but
// unknown is another case: it reads as Copy for the action and Stop for the policy.
TEST(RunSettingsTest, StoredSettingsRoundTripAndUnknownWordsReadAsTheFirst)
{
    // Settings outlive the process, so keys left by an earlier run would break the "nothing stored
    // yet" check.
    QSettings().remove(QStringLiteral("Ren"));
    TRunSettings defaults;
    // A mask that is not empty shows that the caller's defaults come back, not blank settings.
    defaults.ConflictMask = QStringLiteral("(Aucun)");
    EXPECT_EQ(TRunSettings::ReadStored(defaults), defaults) << "nothing stored yet";
    TRunSettings settings;
    settings.Action = TRenameAction::Move;
    settings.Policy = TConflictPolicy::ApplyNewFormula;
    settings.TargetDir = QStringLiteral("/photos/out");
    settings.ConflictMask = QStringLiteral("Compteur");
    settings.WindowsNames = true;
    settings.Replacement = QStringLiteral("-");
    settings.Verify = false;
    settings.SkipIdentical = true;
    settings.SecondTargetDir = QStringLiteral("/backup");
    settings.WriteStored();
    // The raw keys are read as well as the round trip, because the words are a stored format:
    // renaming one on both the writing and the reading side would still round-trip, yet leave
    // settings already saved unreadable.
    EXPECT_EQ(QSettings().value(QStringLiteral("Ren/Action")).toString(), "Move");
    EXPECT_EQ(QSettings().value(QStringLiteral("Ren/ConflictFile")).toString(), "ApplyNewFormula");
    // The defaults passed in still hold the mask "(Aucun)", so getting "Compteur" back shows that
    // a stored value goes before a default.
    EXPECT_EQ(TRunSettings::ReadStored(defaults), settings);
    QSettings().setValue(QStringLiteral("Ren/Action"), QStringLiteral("move"));  // words are compared exactly
    QSettings().setValue(QStringLiteral("Ren/ConflictFile"), QStringLiteral("Gone"));
    const TRunSettings unknown = TRunSettings::ReadStored(defaults);
    EXPECT_EQ(unknown.Action, TRenameAction::Copy);
    EXPECT_EQ(unknown.Policy, TConflictPolicy::Stop);
    // Leaves nothing behind for other tests that read the same settings.
    QSettings().remove(QStringLiteral("Ren"));
}

// An override is made in two steps: FromContract turns the words into values and throws on an
// unknown one, then AppliedTo lays them over a project's settings and gives the result. Case does
// not matter in the words, as "MOVE" and "YES" show.
TEST(RunSettingsTest, OverridesTakeTheCommandLineWordsAndRefuseOthers)
{
    const TMessageTexts messages = RenameMessageTexts();
    const TSettingsOverride override =
        TSettingsOverride::FromContract([] {
            // The braces fill the first four members by position: target folder, action, policy
            // and whether to update the project. Inserting a member among them would shift these
            // words, which is why the later ones are set by name.
            TRunOverrides o{QStringLiteral("/out"), QStringLiteral("MOVE"), QStringLiteral("new-mask"), QStringLiteral("no")};
            o.Verify = QStringLiteral("no");
            o.SkipIdentical = QStringLiteral("YES");
            o.SecondTarget = QStringLiteral("/backup");
            return o;
        }(), messages);
    TRunSettings project;
    project.ConflictMask = QStringLiteral("Date");
    const TRunSettings run = override.AppliedTo(project);
    EXPECT_EQ(run.TargetDir, "/out");
    EXPECT_EQ(run.Action, TRenameAction::Move);
    EXPECT_EQ(run.Policy, TConflictPolicy::ApplyNewFormula);
    EXPECT_EQ(run.UpdateProject, TUpdateProject::No);
    // The run chose the new-mask policy but named no mask, so the project's own "Date" stays.
    EXPECT_EQ(run.ConflictMask, "Date");
    EXPECT_FALSE(run.Verify);
    EXPECT_TRUE(run.SkipIdentical);
    EXPECT_EQ(run.SecondTargetDir, "/backup");
    EXPECT_EQ(TSettingsOverride::FromContract({}, messages).AppliedTo(project), project) << "no override changes nothing";
    // The project is given the opposite value each time, so the result can come only from the
    // override. The "No" pass matters most: an override must be able to switch a setting off, not
    // just on.
    for (const bool on : {true, false}) {
        TRunOverrides names;
        names.WindowsNames = on ? QStringLiteral("yes") : QStringLiteral("No");
        project.WindowsNames = !on;
        EXPECT_EQ(TSettingsOverride::FromContract(names, messages).AppliedTo(project).WindowsNames, on);
    }
    project.WindowsNames = false;
    // Builds overrides with one member set by name, for the rows whose member lies beyond the
    // first four positions.
    const auto with = [](auto set) {
        TRunOverrides o;
        set(o);
        return o;
    };
    // Each message quotes the refused word and lists the accepted ones. "true" is refused too: the
    // command line takes yes or no, although project lines are written with True and False.
    const struct {
        TRunOverrides overrides;
        const char* message;
    } refused[] = {{{{}, QStringLiteral("delete"), {}, {}}, "Action inconnue : delete (copy, rename ou move)"},
                   {{{}, {}, QStringLiteral("overwrite"), {}}, "Règle inconnue : overwrite (stop, new-mask, ignore ou replace)"},
                   {{{}, {}, {}, QStringLiteral("maybe")}, "Réponse inconnue : maybe (yes ou no)"},
                   {with([](TRunOverrides& o) { o.WindowsNames = QStringLiteral("perhaps"); }), "Réponse inconnue : perhaps (yes ou no)"},
                   {with([](TRunOverrides& o) { o.Verify = QStringLiteral("sometimes"); }), "Réponse inconnue : sometimes (yes ou no)"},
                   {with([](TRunOverrides& o) { o.SkipIdentical = QStringLiteral("true"); }), "Réponse inconnue : true (yes ou no)"}};
    for (const auto& row : refused) {
        // The refusal has to come from FromContract itself, before any settings are touched.
        // Reaching the line after the call means that the word was accepted, which is the failure.
        try {
            TSettingsOverride::FromContract(row.overrides, messages);
            ADD_FAILURE() << row.message;
        } catch (const EMarrowbyError& e) {
            // The expected texts hold accented letters, so they are decoded as UTF-8; a Latin-1
            // reading would spoil "Règle" and "Réponse".
            EXPECT_EQ(e.Message(), QString::fromUtf8(row.message));
        }
    }
}

// Comparing Value with the value asked for catches an entry that sits in another's place, and the
// way back through the command-line word catches two values sharing one. The lists are written by
// hand, so a new action or policy has to be added here to be covered.
TEST(RunSettingsTest, EveryValueHasItsWords)
{
    for (TRenameAction action : {TRenameAction::Copy, TRenameAction::Rename, TRenameAction::Move}) {
        EXPECT_EQ(Words(action).Value, action);
        EXPECT_EQ(ActionOfWord(QLatin1String(Words(action).CommandLine)), action);
    }
    for (TConflictPolicy policy :
         {TConflictPolicy::Stop, TConflictPolicy::ApplyNewFormula, TConflictPolicy::Ignore, TConflictPolicy::Replace}) {
        EXPECT_EQ(Words(policy).Value, policy);
        EXPECT_EQ(PolicyOfWord(QLatin1String(Words(policy).CommandLine)), policy);
    }
    EXPECT_EQ(Words(TRenameAction::Move).JournalOp, TJournalOp::Move);
    EXPECT_EQ(UpdateOfWord(QStringLiteral("yes")), TUpdateProject::Yes);
    // No answer is kept apart from "no", so that an override left empty does not overrule the
    // project.
    EXPECT_EQ(UpdateOfWord(QString()), std::nullopt) << "an empty word chooses nothing";
}

// Each row is checked three ways: how its code is parsed, what the element itself gets from
// MaskOf, and what a folder with the same values hands down through PassedOn.
TEST(MaskChoiceTest, CodesAndTheMaskTheyGive)
{
    // Around: the enclosing folders' mask "Inherited" with VAR1 "Vacances" and VAR2 "Plage".
    TMaskInForce around;
    around.Formula = QStringLiteral("Inherited");
    around.Values[0] = QStringLiteral("Vacances");
    around.Values[1] = QStringLiteral("Plage");
    // Stands in for the list of masks: it knows "Own" and gives an empty formula for any other
    // name.
    const TMaskFormula masks = [](const QString& name) { return name == QLatin1String("Own") ? QStringLiteral("own formula") : QString(); };
    // Choosing a mask cuts off the inherited values: with F, VAR1 is the element's "Mer" and VAR2
    // is empty, not "Plage". N drops even the element's own values. X gives the element no mask,
    // yet a folder with that code still passes "Inherited" on, which is the one row where formula
    // and passedOn differ.
    const struct {
        const char* code;
        TMaskChoice choice;
        const char* var1;      // the element's own VAR1 ("" sets none)
        const char* formula;   // the element's own mask is "Own"
        const char* passedOn;  // what a folder with these values passes on
        const char* values;    // VAR1 and VAR2 the element reads
    } rows[] = {
        {"", TMaskChoice::Inherited, "", "Inherited", "Inherited", "Vacances|Plage"},
        {" d ", TMaskChoice::Inherited, "Mer", "Inherited", "Inherited", "Mer|Plage"},
        {"F", TMaskChoice::Own, "Mer", "own formula", "own formula", "Mer|"},
        {"f", TMaskChoice::Own, "", "own formula", "own formula", "|"},
        {"N", TMaskChoice::None, "Mer", "", "", "|"},
        {"X", TMaskChoice::Unknown, "", "", "Inherited", "|"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ParseMaskChoice(QLatin1String(row.code)), row.choice) << row.code;
        TXmlElement element(QStringLiteral("Values"));
        element.SetAttribute(QStringLiteral("TypeFormula"), QLatin1String(row.code));
        element.SetAttribute(QStringLiteral("Formula"), QStringLiteral("Own"));
        // For an inherited mask an empty value counts as not set, so the first row still reads
        // "Vacances" from around.
        element.SetAttribute(QStringLiteral("VAR1"), QLatin1String(row.var1));
        // Belongs to the folder's own name, so a reading with FileMask must pass it over;
        // otherwise it would turn up as VAR2 in the values below.
        element.SetAttribute(QStringLiteral("VARDIR2"), QStringLiteral("a folder's own name's value"));
        const TMaskInForce mask = MaskOf(around, element, FileMask, masks);
        EXPECT_EQ(mask.Formula, QLatin1String(row.formula)) << row.code;
        EXPECT_EQ(mask.Values[0] + QLatin1Char('|') + mask.Values[1], QLatin1String(row.values)) << row.code;
        EXPECT_EQ(PassedOn(around, element, FileMask, masks).Formula, QLatin1String(row.passedOn)) << row.code;
    }
}

TEST(MaskChoiceTest, APhotoTakesTheValuesOfTheFolderWhoseMaskItTakes)
{
    // Root (mask "Own", VAR1 "Vacances", VAR2 "Plage") > sub-folder (default, VAR2 "Mer") >
    // photo (default): the nearest value set wins, up to the folder that chose the mask.
    const auto element = [](const QStringList& attributes) {
        auto e = std::make_unique<TXmlElement>(QStringLiteral("Values"));
        // Splits at the first "=" only, so a value may hold further ones, and "VAR3=" gives an
        // attribute that is there but empty.
        for (const QString& a : attributes)
            e->SetAttribute(a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1));
        return e;
    };
    // The root carries two separate sets: the plain names serve the files, and those with DIR
    // serve the folders' own names. VAR1 differs between them, "Vacances" against "Dossier", so
    // that a mix-up shows.
    const auto root = element({QStringLiteral("TypeFormula=F"), QStringLiteral("Formula=Own"), QStringLiteral("VAR1=Vacances"),
                               QStringLiteral("VAR2=Plage"), QStringLiteral("TypeFormulaDir=F"), QStringLiteral("FormulaDir=Own"),
                               QStringLiteral("VARDIR1=Dossier")});
    const auto sub = element({QStringLiteral("TypeFormula=D"), QStringLiteral("VAR2=Mer"), QStringLiteral("VAR3=")});
    const auto photo = element({QStringLiteral("TypeFormula=D")});
    const TMaskFormula masks = [](const QString& name) { return name == QLatin1String("Own") ? QStringLiteral("own formula") : QString(); };
    // The folders go from the outermost inwards. The root's F starts the values with Vacances and
    // Plage, then the sub-folder's D keeps the mask and replaces VAR2 with "Mer"; in the other
    // order the root's choice would wipe that out.
    const TMaskInForce files = WithinFolders({ValuesOf(*root), ValuesOf(*sub)}, FileMask, masks);
    const QStringList lines = MaskOf(files, *photo, FileMask, masks).VariableLines();
    // The photo sets nothing, so it reads the merged values. Variables without a value still get a
    // line, as VAR3 and VAR4 do.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QStringLiteral("VAR1=Vacances"), QStringLiteral("VAR2=Mer"), QStringLiteral("VAR3="),
                                            QStringLiteral("VAR4=")}));
    EXPECT_EQ(lines.size(), TMaskInForce::VariableCount);
    // A folder's own name reads its VARDIRn as VAR1..: the sub-folder takes the root's.
    const TMaskInForce folders = MaskOf(WithinFolders({ValuesOf(*root)}, FolderMask, masks), *sub, FolderMask, masks);
    // The sub-folder has no TypeFormulaDir, which reads as the default choice, so the root's
    // folder mask applies to it. Its TypeFormula=D plays no part here.
    EXPECT_EQ(folders.Formula, QStringLiteral("own formula"));
    EXPECT_EQ(folders.VariableLines().first(), QStringLiteral("VAR1=Dossier"));
}

// What each policy makes of a taken target: of a file on the disk, of one this run wrote, of the
// photo itself, and of the conflict mask's name taken too.
TEST(ConflictResolverTest, EachPolicyDecides)
{
    using O = TConflictOutcome;
    // The conflict's first flag marks a name this run already gave, the third the photo itself,
    // and the fourth that the conflict mask was already tried. The second alone separates the two
    // IgnoreCopy rows without a clash: with it the run follows the file already there, without it,
    // as for a companion, it does not. The fourth flag ends the retrying: ApplyNewFormula then
    // stops instead of asking for another name, and the problem is Exists although the first flag
    // is set.
    const struct {
        const char* name;
        TConflictPolicy policy;
        TRenameAction action;
        TConflict conflict;
        O outcome;
        const char* key;
        TProblem problem;
        bool follows;
    } rows[] = {
        {"StopOnExisting", TConflictPolicy::Stop, TRenameAction::Copy, {false, true, false, false}, O::Stop, "ErrorFilesExistsStop", TProblem::Exists, false},
        {"StopOnClash", TConflictPolicy::Stop, TRenameAction::Move, {true, true, false, false}, O::Stop, "ErrorFilesExistsStop", TProblem::Clash, false},
        {"NewMaskRetries", TConflictPolicy::ApplyNewFormula, TRenameAction::Move, {false, true, false, false}, O::Retry, "WarningFilesExistsNewFormula", TProblem::Exists, false},
        {"NewMaskTakenTooStops", TConflictPolicy::ApplyNewFormula, TRenameAction::Move, {true, true, false, true}, O::Stop, "ErrorFilesExistsStop", TProblem::Exists, false},
        {"IgnoreCopyFollowsTheFileThere", TConflictPolicy::Ignore, TRenameAction::Copy, {false, true, false, false}, O::Skip, "WarningFilesExistsIgnored", TProblem::Exists, true},
        {"IgnoreCopyOfACompanion", TConflictPolicy::Ignore, TRenameAction::Copy, {false, false, false, false}, O::Skip, "WarningFilesExistsIgnored", TProblem::Exists, false},
        {"IgnoreCopyOnClash", TConflictPolicy::Ignore, TRenameAction::Copy, {true, true, false, false}, O::Skip, "WarningFilesExistsIgnored", TProblem::Clash, false},
        {"IgnoreMoveStays", TConflictPolicy::Ignore, TRenameAction::Move, {false, true, false, false}, O::Skip, "WarningFilesExistsIgnored", TProblem::Exists, false},
        {"ReplaceExisting", TConflictPolicy::Replace, TRenameAction::Copy, {false, true, false, false}, O::Proceed, "WarningFilesExistsReplace", TProblem::Exists, false},
        {"ReplaceNeverThisRunsFile", TConflictPolicy::Replace, TRenameAction::Move, {true, true, false, false}, O::Skip, "WarningNotReplaced", TProblem::Clash, false},
        {"ReplaceNeverThePhotoItself", TConflictPolicy::Replace, TRenameAction::Copy, {false, true, true, false}, O::Skip, "WarningSameFileNotReplaced", TProblem::Exists, false},
    };
    for (const auto& row : rows) {
        const TConflictDecision d = ResolveConflict(row.policy, row.action, row.conflict);
        EXPECT_EQ(d.Outcome, row.outcome) << row.name;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(d.MessageKey, row.key) << row.name;
        EXPECT_EQ(d.Problem, row.problem) << row.name;
        EXPECT_EQ(d.FollowExisting, row.follows) << row.name;
        // Stop is the one outcome reported as an error. Even Proceed carries a warning, since a
        // file is about to be replaced.
        EXPECT_EQ(d.Severity, row.outcome == O::Stop ? TSeverity::Error : TSeverity::Warning) << row.name;
    }
}

namespace {

// The lines and error boxes a run hands to the host.
class TLinesOutput : public IRunOutput {
public:
    QStringList Lines, Boxes;
    // The severity goes in front as its number, so one string checks both: "0a.jpg…" is
    // information and "2taken" an error.
    void Report(const QString& text, TSeverity severity) override { Lines << QString::number(int(severity)) + text; }
    void ErrorBox(const QString& text) override { Boxes << text; }
};

} // namespace

// A run's notes go to the log (with a box when they stop it); a plan's to its problems, with
// their codes; lines the plan does not keep are dropped there.
TEST(RunReportTest, TheRunLogsAndThePlanCollects)
{
    TLinesOutput output;
    // Without a plan the report writes to the output; the one further down is given a plan and
    // collects there instead.
    TRunReport run(RenameMessageTexts(), &output, nullptr);
    run.Note(TProblem::None, TSeverity::Information, run.Text("FileCopyOk", {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    // The closing true says that the problem stops the run, and that is what adds the box; the
    // note before it leaves it out and gives a line alone.
    run.Note(TProblem::Exists, TSeverity::Error, QStringLiteral("taken"), {QStringLiteral("/a")}, true);
    EXPECT_EQ(output.Lines, (QStringList{"0a.jpg copié vers b.jpg", "2taken"}));
    EXPECT_EQ(output.Boxes, QStringList{"taken"});

    TGenerationPlan plan;
    // Is handed the same output on purpose, so that the count of two lines at the end shows that
    // it wrote nothing there.
    TRunReport planning(RenameMessageTexts(), &output, &plan);
    planning.Note(TProblem::None, TSeverity::Information, QStringLiteral("done"));
    planning.Note(TProblem::TooLong, TSeverity::Warning, QStringLiteral("long"), {QStringLiteral("/b")});
    // Two notes went in and one stays: "done" has no problem code, so the plan drops it.
    ASSERT_EQ(plan.Problems.size(), 1u);
    EXPECT_EQ(plan.Problems[0].Code, "too-long");
    EXPECT_EQ(plan.Problems[0].Paths, QStringList{"/b"});
    EXPECT_FALSE(plan.Problems[0].Stops);
    EXPECT_EQ(output.Lines.size(), 2) << "a plan writes no line";
}

class FileMoverTest : public TempDirTest {
protected:
    // Shared by the movers of a test, which take it when they are built.
    TRunJournal journal{nullptr, TRenameAction::Move, {}};
    QString Source() const { return TempPath(QStringLiteral("src/a.jpg")); }
    // Built afresh at each call from the temporary folder's paths, so the tests can use it both to
    // run the move and to find its target.
    TMove Move() const { return {Source(), TempPath(QStringLiteral("dst/b.jpg")), TempPath(QStringLiteral("dst")), false, false}; }
    // Hidden files are listed too, so that a temporary file with a leading dot cannot go
    // unnoticed.
    QStringList Entries(const QString& folder) const { return QDir(TempPath(folder)).entryList(QDir::Files | QDir::Hidden); }
    void SetUp() override
    {
        WriteTestFile(Source(), "A");
        QDir().mkpath(TempPath(QStringLiteral("dst")));
    }
};

// A turn is written beside the target and takes its name whole; the source goes only then. A
// host that writes nothing leaves the move to the mover, one that fails leaves no trace, one
// that refuses the turn leaves the move to the mover and its reason to the run.
TEST_F(FileMoverTest, ATurnIsWrittenBesideTheTargetAndTakesItsNameWhole)
{
    // The turn function has four ways to answer. True means it wrote the file; false means it
    // wrote nothing, so the plain "A" is moved. EMarrowbyError fails the whole move and leaves the
    // source in place, while ETurnRefused still moves the file unturned and hands its text over as
    // the reason.
    const struct {
        const char* name;
        std::function<bool(const QString&, const QString&, int)> turn;
        const char* target;  // what the target holds afterwards ("" for no file)
        bool sourceStays, fails;
        const char* refused = "";
    } rows[] = {
        {"Turned",
         [](const QString& s, const QString& d, int) {
             if (!d.isEmpty())  // an empty destination only asks
                 WriteTestFile(d, "TURNED " + ReadTestFile(s));
             // True also answers the mere question, saying that the turn could be done.
             return true;
         },
         "TURNED A", false, false},
        {"HostWritesNothing", [](const QString&, const QString&, int) { return false; }, "A", false, false},
        {"HostFails", [](const QString&, const QString&, int) -> bool { throw EMarrowbyError(QStringLiteral("Impossible de lire l'image")); }, "", true, true},
        {"HostRefuses", [](const QString&, const QString&, int) -> bool { throw ETurnRefused(QStringLiteral("pas tournée")); },
         "A", false, false, "pas tournée"},
    };
    for (const auto& row : rows) {
        // The rows share one source and one target: the last row's b.jpg has to go, and the source
        // has to be written again because a successful move took it away.
        QDir(TempPath(QStringLiteral("dst"))).removeRecursively();
        QDir().mkpath(TempPath(QStringLiteral("dst")));
        WriteTestFile(Source(), "A");
        const TFileMover mover(TRenameAction::Move, row.turn, journal);
        ASSERT_TRUE(mover.Turns(3));
        EXPECT_FALSE(mover.Turns(0)) << "no rotation, nothing to turn";
        QString leftBehind, refused;
        bool turnFailed = false;
        // An empty string means success. A refusal is no error, so its reason comes back through
        // its own argument and the result stays empty.
        const QString error = mover.Perform(Move(), 3, {}, &leftBehind, &turnFailed, &refused);
        EXPECT_EQ(!error.isEmpty(), row.fails) << row.name << " " << error.toStdString();
        EXPECT_EQ(turnFailed, row.fails) << row.name << ": the host's own failure is told apart";
        EXPECT_EQ(refused, QString::fromUtf8(row.refused)) << row.name;
        QString checkRefused;
        // In the rows that succeeded the source has already been moved away by now. The check
        // still answers, because the functions above do not read the source when the destination
        // is empty.
        EXPECT_EQ(mover.CheckTurn(Source(), 3, &checkRefused), row.fails ? error : QString())
            << row.name << ": the check answers as the turn";
        EXPECT_EQ(checkRefused, refused) << row.name;
        // After a failure there is no target to read, and the expected text is empty as well; the
        // listing below is what tells a missing file from an empty one.
        EXPECT_EQ(ReadTestFile(Move().Target), QByteArray(row.target)) << row.name;
        EXPECT_EQ(QFileInfo::exists(Source()), row.sourceStays) << row.name;
        EXPECT_EQ(Entries(QStringLiteral("dst")), QString(row.target).isEmpty() ? QStringList() : QStringList{"b.jpg"})
            << row.name << ": no temporary file left";
        EXPECT_TRUE(leftBehind.isEmpty()) << row.name;
    }
}

// A folder the run makes is made once with every missing level, and what stands in it is known
// without looking at the disk.
TEST(TargetFoldersTest, MadeFoldersAreKnownWithoutALook)
{
    QTemporaryDir dir;
    TRunJournal journal(nullptr, TRenameAction::Copy, {});
    TTargetFolders folders(journal);
    const QString deep = dir.filePath(QStringLiteral("a/b/c"));
    // Make answers with an error text, so an empty string means that all three levels were made.
    EXPECT_EQ(folders.Make(deep), QString());
    EXPECT_TRUE(QFileInfo(deep).isDir());
    // Written behind the back of folders, which therefore has no record of it.
    WriteTestFile(deep + QStringLiteral("/other.jpg"), "another program's");
    const TFileFacts facts = FileFacts::Stat(dir.path());
    EXPECT_FALSE(folders.LookAt(dir.path(), facts, deep + QStringLiteral("/other.jpg"), false).Taken)
        << "the run's own folder holds only what the run put there";
    // The same path with the last argument true is found taken, so that argument decides whether a
    // folder the run made is still looked up on the disk.
    EXPECT_TRUE(folders.LookAt(dir.path(), facts, deep + QStringLiteral("/other.jpg"), true).Taken);
    // The folder x did not come from Make, so nothing is known about it beforehand and the file is
    // found even with the last argument false.
    WriteTestFile(dir.filePath(QStringLiteral("x/there.jpg")), "X");
    EXPECT_TRUE(folders.LookAt(dir.path(), facts, dir.filePath(QStringLiteral("x/there.jpg")), false).Taken)
        << "elsewhere the disk is asked";
}
