// The dry run: the same names as the run, every problem the run would meet, nothing written.
#include "tests/plugins/rename/engine/RenameRunSupport.h"
#include "platform/xml/Xml.h"

#include <QDir>

namespace {

class PlanTest : public RenameRunFixture {
protected:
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
    AddMask(QStringLiteral("Counters"), QStringLiteral("\"n\"+CP_ALL"));
    AddMask(QStringLiteral("Dir"), QStringLiteral("\"D_\"+F"));
    AddMask(QStringLiteral("Other"), QStringLiteral("\"o_\"+F"));
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("f/b.jpg"), "B");
    const QString c = MakePhoto(QStringLiteral("f/c.jpg"), "C");
    WriteTestFile(Dst + QStringLiteral("/n2.jpg"), "OLD");  // a's name is taken
    Choose(QStringLiteral("move"), QStringLiteral("new-mask"), Dst, QStringLiteral("Other"));
    const QString xml = ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Counters\""),
                                   {Photo(a), Folder(Src + QStringLiteral("/f"), QStringLiteral("TypeFormulaDir=\"F\" FormulaDir=\"Dir\""),
                                                     {Photo(b), Photo(c)})});
    const QStringList before = Listing(tempDir.path());
    const TGenerationPlan plan = Plan(xml);
    EXPECT_EQ(Listing(tempDir.path()), before) << "the plan touches nothing";
    QStringList planned;
    for (const TPlanEntry& e : plan.Entries)
        if (!e.IsFolder)
            planned << e.Target;
    EXPECT_EQ(planned, QStringList({Dst + QStringLiteral("/o_a.jpg"), Dst + QStringLiteral("/D_f/n4.jpg"),
                                    Dst + QStringLiteral("/D_f/n5.jpg")}));
    ASSERT_EQ(plan.Problems.size(), 1u);
    EXPECT_EQ(plan.Problems[0].Code, "exists");
    EXPECT_FALSE(plan.WouldStop());

    ASSERT_TRUE(Run(xml));
    EXPECT_EQ(GeneratedPhotos(), planned);
}

// Each problem by its code, and whether the chosen policy would stop on it.
TEST_F(PlanTest, ProblemsTheRunWouldMeet)
{
    AddMask(QStringLiteral("Same"), QStringLiteral("\"same\""));
    AddMask(QStringLiteral("Var"), QStringLiteral("VAR1"));
    AddMask(QStringLiteral("Broken"), QStringLiteral("NoSuchFunction(F)"));
    const QString a = MakePhoto(QStringLiteral("a.jpg"), "A");
    const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
    WriteTestFile(Dst + QStringLiteral("/a.jpg"), "OLD");
    const QString same = QStringLiteral("TypeFormula=\"F\" Formula=\"Same\"");
    const QString var = QStringLiteral("TypeFormula=\"F\" Formula=\"Var\" VAR1=\"%1\"");
    const struct {
        const char* code;
        QString target;
        std::vector<TItem> photos;
        QStringList paths;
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
            Choose(QStringLiteral("copy"), QString::fromLatin1(policy), row.target);
            const TGenerationPlan plan = Plan(ProjectXml({}, row.photos));
            const TPlanProblem* problem = Find(plan, QString::fromLatin1(row.code));
            ASSERT_NE(problem, nullptr) << row.code << " " << policy;
            EXPECT_EQ(problem->Paths, row.paths) << row.code;
            EXPECT_FALSE(problem->Text.isEmpty());
            const bool stops = QLatin1String(policy) == QLatin1String("stop") || row.stopsUnderIgnore;
            EXPECT_EQ(problem->Stops, stops) << row.code << " " << policy;
            EXPECT_EQ(plan.WouldStop(), stops) << row.code << " " << policy;
        }
    }
}

// A mask giving nothing leaves the photo its own name: the plan says so, and no policy stops on it.
TEST_F(PlanTest, NameThatCleansToNothingIsReportedWithoutStopping)
{
    AddMask(QStringLiteral("Var"), QStringLiteral("VAR1"));
    const QString b = MakePhoto(QStringLiteral("b.jpg"), "B");
    for (const QString& value : {QString(), QStringLiteral("   ")}) {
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
