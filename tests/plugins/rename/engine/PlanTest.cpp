// The dry run: the same names as the run, every problem the run would meet, nothing written.
#include "tests/plugins/rename/engine/RenameRunSupport.h"
#include "platform/xml/Xml.h"
#include "pluginapi/PluginErrors.h"

#include <QDir>

namespace {

// Adds only a lookup over the shared fixture; the masks, settings and photos of each test come
// from RenameRunFixture and start afresh with every test.
class PlanTest : public RenameRunFixture {
protected:
    // Gives the first problem with that code, or nullptr when the plan has none. The pointer leads
    // into plan.Problems, so the plan has to stay alive, and its list unchanged, for as long as
    // the result is used.
    const TPlanProblem* Find(const TGenerationPlan& plan, const QString& code)
    {
        for (const TPlanProblem& p : plan.Problems)
            if (p.Code == code)
                return &p;
        return nullptr;
    }
};

} // namespace

TEST_F(PlanTest, AgreesWithTheRunAndWritesNothing)
{
    // The counter runs across the folder border: a gets 2, while b and c inside f get 4 and 5. A
    // plan that counted differently from the run would show here as different names.
    AddMask(QStringLiteral("Counters"), QStringLiteral("\"n\"+CP_ALL"));
    AddMask(QStringLiteral("Dir"), QStringLiteral("\"D_\"+F"));
    AddMask(QStringLiteral("Other"), QStringLiteral("\"o_\"+F"));
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("f/b.jpg"), "B");
    const QString c = MakePhoto(QStringLiteral("f/c.jpg"), "C");
    WriteTestFile(Dst + QStringLiteral("/n2.jpg"), "OLD");  // a's name is taken
    // Under new-mask a taken name is made again with the conflict mask: n2.jpg is there already,
    // so a.jpg becomes "o_" plus its own name, o_a.jpg.
    Choose(QStringLiteral("move"), QStringLiteral("new-mask"), Dst, QStringLiteral("Other"));
    const QString xml = ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Counters\""),
                                   {Photo(a), Folder(Src + QStringLiteral("/f"), QStringLiteral("TypeFormulaDir=\"F\" FormulaDir=\"Dir\""),
                                                     {Photo(b), Photo(c)})});
    // Listing records folders, sizes and modification times as well, so even an empty folder made
    // by the plan, or a file rewritten with the same bytes, would be noticed.
    const QStringList before = Listing(tempDir.path());
    const TGenerationPlan plan = Plan(xml);
    EXPECT_EQ(Listing(tempDir.path()), before) << "the plan touches nothing";
    QStringList planned;
    // Folder entries are left out because GeneratedPhotos, compared with this list further down,
    // gives photos only.
    for (const TPlanEntry& e : plan.Entries)
        if (!e.IsFolder)
            planned << e.Target;
    EXPECT_EQ(planned, QStringList({Dst + QStringLiteral("/o_a.jpg"), Dst + QStringLiteral("/D_f/n4.jpg"),
                                    Dst + QStringLiteral("/D_f/n5.jpg")}));
    // The taken name is still reported although the conflict mask gets round it. The fatal check
    // on the count protects the index that follows.
    ASSERT_EQ(plan.Problems.size(), 1u);
    EXPECT_EQ(plan.Problems[0].Code, "exists");
    EXPECT_FALSE(plan.WouldStop());

    // The run comes after the plan because it moves the photos: afterwards the sources the plan
    // has to look at are gone.
    ASSERT_TRUE(Run(xml));
    EXPECT_EQ(GeneratedPhotos(), planned);
}

// Each problem by its code, and whether the chosen policy would stop on it.
TEST_F(PlanTest, ProblemsTheRunWouldMeet)
{
    // A constant formula, so two photos using it ask for one and the same target name: that is the
    // clash row.
    AddMask(QStringLiteral("Same"), QStringLiteral("\"same\""));
    AddMask(QStringLiteral("Var"), QStringLiteral("VAR1"));
    AddMask(QStringLiteral("Broken"), QStringLiteral("NoSuchFunction(F)"));
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
    WriteTestFile(Dst + QStringLiteral("/a.jpg"), "OLD");
    const QString same = QStringLiteral("TypeFormula=\"F\" Formula=\"Same\"");
    // The attribute on the item feeds the Var mask, so a row can put any value through a formula:
    // "..", or 300 letters, longer than the 255 bytes common file systems allow for a name.
    const QString var = QStringLiteral("TypeFormula=\"F\" Formula=\"Var\" VAR1=\"%1\"");
    const struct {
        const char* code;
        QString target;
        std::vector<TItem> photos;
        // Order counts in the comparison: for "exists" the source comes first and then the file in
        // its way, for "clash" the two sources in project order.
        QStringList paths;
        // False where the ignore policy can go on past the photo, true where it has to stop as
        // well, as with a formula that cannot be worked out.
        bool stopsUnderIgnore;
    } rows[] = {
        {"exists", Dst, {Photo(a)}, {a, Dst + QStringLiteral("/a.jpg")}, false},
        {"clash", Dst, {Photo(a, same), Photo(b, same)}, {a, b}, false},
        {"dot-name", Dst, {Photo(b, var.arg(QStringLiteral("..")))}, {b}, false},
        {"too-long", Dst, {Photo(b, var.arg(QString(300, QLatin1Char('x'))))}, {b}, false},
        {"missing-source", Dst, {Photo(Src + QStringLiteral("/gone.jpg"))}, {Src + QStringLiteral("/gone.jpg")}, true},
        {"formula", Dst, {Photo(b, QStringLiteral("TypeFormula=\"F\" Formula=\"Broken\""))}, {b}, true},
        {"no-target", QString(), {Photo(b)}, {}, true},
    };
    for (const auto& row : rows) {
        for (const char* policy : {"stop", "ignore"}) {
            // Only plans are made in this loop, so Dst stays as it was set up and both policies
            // look at the same disk.
            Choose(QStringLiteral("copy"), QString::fromLatin1(policy), row.target);
            const TGenerationPlan plan = Plan(ProjectXml({}, row.photos));
            const TPlanProblem* problem = Find(plan, QString::fromLatin1(row.code));
            ASSERT_NE(problem, nullptr) << row.code << " " << policy;
            EXPECT_EQ(problem->Paths, row.paths) << row.code;
            EXPECT_FALSE(problem->Text.isEmpty());
            // The stop policy stops on every row; under ignore the row decides. So "exists" gives
            // true then false, and "formula" gives true both times.
            const bool stops = QLatin1String(policy) == QLatin1String("stop") || row.stopsUnderIgnore;
            EXPECT_EQ(problem->Stops, stops) << row.code << " " << policy;
            // WouldStop speaks for the whole plan, so under ignore this also fails if a second,
            // stopping problem turns up beside the expected one.
            EXPECT_EQ(plan.WouldStop(), stops) << row.code << " " << policy;
            // Only the no-target row has an empty target. It must not bring a second complaint
            // that the same target cannot be written to.
            if (row.target.isEmpty()) {
                EXPECT_EQ(Find(plan, QStringLiteral("not-writable")), nullptr) << "a missing target is said once";
            }
        }
    }
}

// A mask giving nothing leaves the photo its own name: the plan says so, and no policy stops on it.
TEST_F(PlanTest, NameThatCleansToNothingIsReportedWithoutStopping)
{
    AddMask(QStringLiteral("Var"), QStringLiteral("VAR1"));
    const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
    // Nothing at all and nothing but blanks have to end alike: the photo keeps b.jpg.
    for (const QString& value : {QString(), QStringLiteral("   ")}) {
        // The stop policy is the strict one: if even this goes on, the problem is a mere notice.
        Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
        const TGenerationPlan plan =
            Plan(ProjectXml({}, {Photo(b, QStringLiteral("TypeFormula=\"F\" Formula=\"Var\" VAR1=\"%1\"").arg(value))}));
        const TPlanProblem* problem = Find(plan, QStringLiteral("empty-name"));
        ASSERT_NE(problem, nullptr) << "value '" << value.toStdString() << "'";
        EXPECT_EQ(problem->Paths, QStringList{b});
        EXPECT_FALSE(problem->Stops);
        EXPECT_FALSE(plan.WouldStop());
        QStringList targets;
        for (const TPlanEntry& e : plan.Entries)
            if (!e.IsFolder)
                targets << e.Target;
        EXPECT_EQ(targets, QStringList{Dst + QStringLiteral("/b.jpg")});
    }
}

// What the target and the pictures will refuse, found before anything is touched, each by its
// code; the run then meets exactly that: it stops where the plan says it would, on the same
// text, and goes on where the plan says it goes on.
TEST_F(PlanTest, FindsWhatTheTargetAndThePicturesWillRefuse)
{
    const QString readOnly = tempDir.filePath(QStringLiteral("ro")), small = tempDir.filePath(QStringLiteral("small"));
    // The file system itself is read-only, because permission bits would not hold back root, and
    // mounting usually needs root.
    TScratchMount readOnlyMount(readOnly, QStringLiteral("size=256k,ro"));
    TScratchMount smallMount(small, QStringLiteral("size=256k"));
    // Two photos take 200 KB and fit into the 256 KB mount, a third would make 300 KB. That is why
    // the no-space row names c alone.
    const QByteArray big(100 * 1024, 'x');
    const QString a = MakePhoto(QStringLiteral("a.jpg"), big);
    const QString b = MakePhoto(QStringLiteral("b.jpg"), big);
    const QString c = MakePhoto(QStringLiteral("c.jpg"), big);
    const QString broken = MakePhoto(QStringLiteral("broken.jpg"), "BROKEN");
    // The host turns what it can read; an empty destination only asks.
    copyCallback = [](const QString& source, const QString&, int) -> bool {
        if (ReadTestFile(source) == "BROKEN")
            throw EMarrowbyError(QStringLiteral("Impossible de lire l'image"));
        // With this answer a and b are still copied, as the listing after the loop expects.
        return false;
    };
    const QString turned = QStringLiteral("Rotate=\"1\"");
    const struct {
        const char* code;
        const TScratchMount* mount;  // the target's file system, when it needs one
        QString target;
        std::vector<TItem> photos;
        QStringList paths;
        bool stopsUnderIgnore;
    } rows[] = {
        {"not-writable", &readOnlyMount, readOnly + QStringLiteral("/sub"), {Photo(a)}, {readOnly + QStringLiteral("/sub")}, true},
        {"no-space", &smallMount, small, {Photo(a), Photo(b), Photo(c)}, {c}, true},
        {"cannot-turn", nullptr, Dst, {Photo(a, turned), Photo(broken, turned), Photo(b, turned)}, {broken}, false},
    };
    for (const auto& row : rows) {
        // Without its mount the row would work on an ordinary folder that is neither read-only nor
        // small, and its expectations would mean nothing. The failure is recorded and the other
        // rows still run.
        if (row.mount && !row.mount->Mounted()) {
            ADD_FAILURE() << row.code << ": mounting a small file system is refused here";
            continue;
        }
        // The order matters: the ignore pass comes last, so what it copied to Dst in the final row
        // is what the listing after the loop sees.
        for (const char* policy : {"stop", "ignore"}) {
            // Files left by the pass before would bring "exists" problems and use up the small
            // mount. On a mount point the folder itself stays, but its contents go.
            QDir(row.target).removeRecursively();
            // Reports and boxes pile up in the one output object; the checks below are meant for
            // this pass alone.
            output.Clear();
            Choose(QStringLiteral("copy"), QString::fromLatin1(policy), row.target);
            const QString xml = ProjectXml({}, row.photos);
            const QMap<QString, QByteArray> before = Files();
            const TGenerationPlan plan = Plan(xml);
            EXPECT_EQ(Files(), before) << row.code << ": the plan touches nothing";
            const TPlanProblem* problem = Find(plan, QString::fromLatin1(row.code));
            ASSERT_NE(problem, nullptr) << row.code << " " << policy;
            EXPECT_EQ(problem->Paths, row.paths) << row.code;
            const bool stops = QLatin1String(policy) == QLatin1String("stop") || row.stopsUnderIgnore;
            EXPECT_EQ(problem->Stops, stops) << row.code << " " << policy;
            EXPECT_EQ(plan.WouldStop(), stops) << row.code << " " << policy;

            EXPECT_EQ(Run(xml), !stops) << row.code << " " << policy;
            // A problem that stops the run is looked for at severity 2, one that is passed over at
            // severity 1, in both cases with the very text of the plan.
            EXPECT_TRUE(Lines(stops ? 2 : 1).contains(problem->Text))
                << row.code << " " << policy << ": the run meets what the plan said: " << problem->Text.toStdString();
            EXPECT_EQ(output.Boxes.size(), stops ? 1 : 0) << row.code << " " << policy;
        }
    }
    // Nothing of the photo that could not be turned was written; the others were copied.
    EXPECT_EQ(QDir(Dst).entryList(QDir::Files), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
}

// Names the cleaning of a mask's value changes, and names that would hide the file: the plan
// says what became of each; the run gives the name the plan shows.
TEST_F(PlanTest, NamesTheMaskChangesAreReported)
{
    AddMask(QStringLiteral("Var"), QStringLiteral("VAR1"));
    const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
    // The extension comes from the photo: "a/b" loses its slash and becomes ab.jpg. In "trail."
    // the final dot leaves no room for it, so the name stays "trail.". Where the name would hide
    // the file, the photo keeps b.jpg under ignore.
    const struct {
        const char* value;
        const char* code;
        const char* name;         // the name the run gives under the ignore policy
        bool stopsUnderStop;      // a name the run cannot give: the stop policy stops on it
    } rows[] = {
        {"a/b", "changed-name", "ab.jpg", false},
        {"back\\slash", "changed-name", "backslash.jpg", false},
        {"trail.", "lost-extension", "trail.", false},
        {"../x", "hidden-name", "b.jpg", true},
        {".hidden", "hidden-name", "b.jpg", true},
    };
    for (const auto& row : rows) {
        for (const char* policy : {"stop", "ignore"}) {
            // The target is emptied so that the name given in the pass before is not found taken
            // in this one.
            QDir(Dst).removeRecursively();
            output.Clear();
            Choose(QStringLiteral("copy"), QString::fromLatin1(policy), Dst);
            const QString xml = ProjectXml(
                {}, {Photo(b, QStringLiteral("TypeFormula=\"F\" Formula=\"Var\" VAR1=\"%1\"").arg(QLatin1String(row.value)))});
            const TGenerationPlan plan = Plan(xml);
            const TPlanProblem* problem = Find(plan, QString::fromLatin1(row.code));
            ASSERT_NE(problem, nullptr) << row.value << " " << policy;
            EXPECT_EQ(problem->Paths, QStringList{b}) << row.value;
            // Both are needed to stop: ".hidden" stops under stop but not under ignore, "a/b"
            // under neither.
            const bool stops = row.stopsUnderStop && QLatin1String(policy) == QLatin1String("stop");
            EXPECT_EQ(plan.WouldStop(), stops) << row.value << " " << policy;
            EXPECT_EQ(Run(xml), !stops) << row.value << " " << policy;
            // A stopped run gives no name to compare with the plan.
            if (stops)
                continue;
            QStringList targets;
            for (const TPlanEntry& e : plan.Entries)
                if (!e.IsFolder)
                    targets << e.Target;
            const QString name = Dst + QLatin1Char('/') + QLatin1String(row.name);
            EXPECT_EQ(targets, QStringList{name}) << row.value << " " << policy;
            // The photo's own bytes at the planned path prove that the run wrote there.
            EXPECT_EQ(ReadTestFile(name), "B") << row.value << " " << policy << ": the run gives the planned name";
        }
    }
}
