// Each photo put into the sub-folders a formula gives under the target: the levels as names,
// a date tree made by one copy or move (photos, a HEIC and a clip of three days) and taken back,
// the plan listing the folders and names the run writes, counters and clashes per final folder,
// levels refused, and the project setting that stays out of projects without it.
#include "tests/plugins/rename/engine/RenameRunSupport.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/platform/exif/PhotoFixtures.h"

#include "plugins/rename/engine/SubFolders.h"

#include <QDir>
#include <QDirIterator>

namespace {

const QString DateTree = QStringLiteral("FormatDate(\"yyyy/mm/dd\";DATETAKEN)");

class SubFoldersTest : public RenameRunFixture {
protected:
    // A JPEG taken at Taken ("2024:07:12 10:00:00").
    QString Shot(const QString& relative, const std::string& taken)
    {
        const QString path = Src + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        PhotoMetadata metadata;
        metadata.exif = {{"Exif.Image.Model", "Marrowby One"}, {"Exif.Photo.DateTimeOriginal", taken}};
        WritePhoto(path, MakeJpeg(QuadrantImage(8, 8)), metadata);
        return path;
    }
    // Every folder under Root, relative to it.
    static QStringList Folders(const QString& root)
    {
        QStringList found;
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(root).relativeFilePath(it.next());
        found.sort();
        return found;
    }
    QStringList PlanFolders(const TGenerationPlan& plan) const
    {
        QStringList made;
        for (const TPlanEntry& e : plan.Entries)
            if (e.Made) {
                EXPECT_TRUE(e.IsFolder && e.Source.isEmpty()) << e.Target.toStdString();
                made << QDir(Dst).relativeFilePath(e.Target);
            }
        made.sort();
        return made;
    }
    // The photos' targets the plan gives, relative to Dst.
    QStringList PlanFiles(const TGenerationPlan& plan) const
    {
        QStringList files;
        for (const TPlanEntry& e : plan.Entries)
            if (!e.IsFolder)
                files << QDir(Dst).relativeFilePath(e.Target);
        files.sort();
        return files;
    }
    QStringList Written() const
    {
        const QMap<QString, QByteArray> files = Snapshot(Dst);
        QStringList names = files.keys();
        names.sort();
        return names;
    }
};

} // namespace

TEST(SubFolderLevelsTest, LevelsAreCleanedAsNamesAndRefusedWhenNoName)
{
    struct Row {
        const char* value;
        QStringList levels;
        TProblem why;
    };
    const Row rows[] = {
        {"2024/07/12", {"2024", "07", "12"}, TProblem::None},
        {"", {}, TProblem::None},
        // A missing value leaves an empty level: it is dropped, not refused.
        {"/2024//07/", {"2024", "07"}, TProblem::None},
        {"  Canon EOS  /2024", {"Canon EOS", "2024"}, TProblem::None},
        // What no name may hold is dropped as from a file's name; "\" is no separator.
        {"a:b?c/d\\e", {"abc", "de"}, TProblem::None},
        {".", {}, TProblem::DotName},
        {"2024/../etc", {}, TProblem::DotName},
        {"a/   /b", {}, TProblem::EmptyName},
        {"a/::/b", {}, TProblem::EmptyName},
        {"a/.cache", {}, TProblem::Hidden},
        {"a/b\tc", {}, TProblem::Control},
        {"a/0123456789", {}, TProblem::TooLong},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const TSubFolderPath path = SubFolderLevels(QString::fromUtf8(row.value), TNameRules{9});
        EXPECT_EQ(path.Levels, row.levels);
        EXPECT_EQ(int(path.Why), int(row.why));
        EXPECT_EQ(path.Ok(), row.why == TProblem::None);
    }
}

class DateTreeTest : public SubFoldersTest, public ::testing::WithParamInterface<const char*> {};

// Photos of three days (a JPEG pair, a phone's HEIC, a clip) copied or moved into a date tree:
// the plan lists the very folders and names the run writes, the photos of a folder node go
// under that folder's own target, and undo leaves nothing of the tree.
TEST_P(DateTreeTest, OneRunMakesTheTreeThePlanListsItAndUndoTakesItBack)
{
    const QString a = Shot(QStringLiteral("a.jpg"), "2024:07:12 10:00:00");
    const QString b = Shot(QStringLiteral("b.jpg"), "2024:07:12 18:30:00");
    MakePhoto(QStringLiteral("b.xmp"), "sidecar of b");  // goes where its photo goes
    const QString heic = Src + QStringLiteral("/IMG_0003.HEIC");
    PhotoMetadata taken;
    taken.exif = {{"Exif.Photo.DateTimeOriginal", "2024:07:13 09:15:00"}};
    WriteHeif(heic, taken);
    const QString clip = Src + QStringLiteral("/trip/clip.mp4");
    QDir().mkpath(Src + QStringLiteral("/trip"));
    WriteVideo(clip, QDateTime(QDate(2024, 7, 14), QTime(12, 0), Qt::UTC));
    const QMap<QString, QByteArray> before = Files();
    AddMask(QStringLiteral("Date tree"), DateTree);
    Choose(QLatin1String(GetParam()), QStringLiteral("stop"), Dst);
    settings.SubFolderMask = QStringLiteral("Date tree");
    const QString xml = ProjectXml({}, {Photo(a), Photo(b), Photo(heic), Folder(Src + QStringLiteral("/trip"), {}, {Photo(clip)})});

    const TGenerationPlan plan = Plan(xml);
    for (const TPlanProblem& p : plan.Problems)
        ADD_FAILURE() << p.Code.toStdString() << ": " << p.Text.toStdString();
    const QStringList photos{"2024/07/12/a.jpg", "2024/07/12/b.jpg", "2024/07/13/IMG_0003.HEIC", "trip/2024/07/14/clip.mp4"};
    EXPECT_EQ(PlanFiles(plan), photos);
    QStringList files = QStringList(photos) << QStringLiteral("2024/07/12/b.xmp");
    files.sort();
    EXPECT_EQ(PlanFolders(plan), (QStringList{"2024", "2024/07", "2024/07/12", "2024/07/13", "trip/2024", "trip/2024/07",
                                              "trip/2024/07/14"}));
    EXPECT_FALSE(QFileInfo::exists(Dst)) << "a plan writes nothing";

    ASSERT_TRUE(Run(xml)) << runError.toStdString();
    EXPECT_EQ(Written(), files);
    QStringList made = PlanFolders(plan) << QStringLiteral("trip");
    made.sort();
    EXPECT_EQ(Folders(Dst), made) << "the plan lists every folder the sub-folders make";
    EXPECT_EQ(ReadTestFile(Dst + QStringLiteral("/2024/07/13/IMG_0003.HEIC")), before.value(QStringLiteral("src/IMG_0003.HEIC")));
    EXPECT_TRUE(GeneratedPhotos().contains(Dst + QStringLiteral("/trip/2024/07/14/clip.mp4")));

    const TUndoReport report = UndoLastRun();
    EXPECT_EQ(report.Count(true), 0);
    EXPECT_EQ(Files(), before) << "the photos are back and nothing of the tree is left";
    EXPECT_FALSE(QFileInfo::exists(Dst + QStringLiteral("/2024"))) << "the folders the run made are gone";
}

INSTANTIATE_TEST_SUITE_P(Actions, DateTreeTest, ::testing::Values("copy", "move"));

// The counters count the photos of the folder each ends up in, and two photos clash only when
// they end up in the same folder.
TEST_F(SubFoldersTest, CountersAndClashesFollowThePhotosFinalFolder)
{
    const QString a = Shot(QStringLiteral("a.jpg"), "2024:07:12 10:00:00");
    const QString b = Shot(QStringLiteral("b.jpg"), "2024:07:13 10:00:00");
    const QString c = Shot(QStringLiteral("c.jpg"), "2024:07:12 11:00:00");
    Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
    settings.SubFolderFormula = DateTree;
    AddMask(QStringLiteral("Counted"), QStringLiteral("\"n\"+CP_DIR"));
    AddMask(QStringLiteral("Same"), QStringLiteral("\"x\""));

    const QString counted = ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Counted\""), {Photo(a), Photo(b), Photo(c)});
    const TGenerationPlan plan = Plan(counted);
    const QStringList numbered{"2024/07/12/n1.jpg", "2024/07/12/n2.jpg", "2024/07/13/n1.jpg"};
    EXPECT_EQ(PlanFiles(plan), numbered);
    for (const TPlanProblem& p : plan.Problems)
        ADD_FAILURE() << p.Code.toStdString() << ": " << p.Text.toStdString();
    ASSERT_TRUE(Run(counted)) << runError.toStdString();
    EXPECT_EQ(Written(), numbered);

    QDir(Dst).removeRecursively();
    const TGenerationPlan clash = Plan(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Same\""), {Photo(a), Photo(b), Photo(c)}));
    ASSERT_EQ(clash.Problems.size(), 1u);
    EXPECT_EQ(clash.Problems[0].Code, QStringLiteral("clash"));
    EXPECT_EQ(clash.Problems[0].Paths, (QStringList{a, c}));
}

// The sub-folders see the date a camera's clock correction gives, as the names do: a photo taken
// late by a clock an hour slow goes into the next day.
TEST_F(SubFoldersTest, SubFoldersFollowTheClockCorrections)
{
    const QString late = Shot(QStringLiteral("late.jpg"), "2024:07:12 23:30:00");
    Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
    settings.SubFolderFormula = DateTree;
    AddMask(QStringLiteral("Time"), QStringLiteral("FormatDate(\"hhnn\";DATETAKEN)"));
    QString xml = ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Time\""), {Photo(late)});
    xml.replace(QStringLiteral("<Items>"),
                QStringLiteral("<ClockCorrections><Camera Name=\"Marrowby One\" Offset=\"3600\"/></ClockCorrections><Items>"));
    EXPECT_EQ(PlanFiles(Plan(xml)), QStringList{QStringLiteral("2024/07/13/0030.jpg")});
    ASSERT_TRUE(Run(xml)) << runError.toStdString();
    EXPECT_EQ(Written(), QStringList{QStringLiteral("2024/07/13/0030.jpg")});
}

// A level that is no name refuses the photo's folder: the stop policy stops before any file,
// the others leave that photo where it is and go on with the rest. Nothing lands outside the
// target.
TEST_F(SubFoldersTest, ALevelThatIsNoNameIsRefusedPerPhoto)
{
    struct Row {
        const char* name;
        const char* value;
        const char* refused;  // the level the message names
    };
    const Row rows[] = {{"dot", ".", "\".\""}, {"dot dot", "..", "\"..\""}, {"climbs out", "../../escaped", "\"..\""},
                        {"blanks", "a/   /b", "\"   \""}, {"hidden", "a/.b", "\".b\""}};
    AddMask(QStringLiteral("Own"), QStringLiteral("VAR1"));
    const QString bad = Shot(QStringLiteral("bad.jpg"), "2024:07:12 10:00:00");
    const QString good = Shot(QStringLiteral("good.jpg"), "2024:07:12 10:00:00");
    const QMap<QString, QByteArray> before = Files();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString xml = ProjectXml({}, {Photo(bad, QStringLiteral("VAR1=\"%1\"").arg(QLatin1String(row.value))),
                                            Photo(good, QStringLiteral("VAR1=\"ok/x\""))});
        settings.SubFolderMask = QStringLiteral("Own");
        for (const char* policy : {"stop", "ignore"}) {
            SCOPED_TRACE(policy);
            const bool stops = QLatin1String(policy) == QLatin1String("stop");
            Choose(QStringLiteral("copy"), QLatin1String(policy), Dst);  // the sub-folders stay chosen
            const TGenerationPlan plan = Plan(xml);
            ASSERT_EQ(plan.Problems.size(), 1u);
            EXPECT_EQ(plan.Problems[0].Code, QStringLiteral("folder-name"));
            EXPECT_EQ(plan.Problems[0].Paths, QStringList{bad});
            EXPECT_EQ(plan.Problems[0].Stops, stops);
            EXPECT_TRUE(plan.Problems[0].Text.contains(QLatin1String(row.refused))) << plan.Problems[0].Text.toStdString();

            output.Clear();
            EXPECT_EQ(Run(xml), !stops) << runError.toStdString();
            EXPECT_EQ(Written(), stops ? QStringList() : QStringList{QStringLiteral("ok/x/good.jpg")});
            EXPECT_EQ(Lines(stops ? TSeverity::Error : TSeverity::Warning).size(), 1) << Lines(1).join('\n').toStdString();
            QDir(Dst).removeRecursively();
            QDir(journalFolder).removeRecursively();
            EXPECT_EQ(Files(), before) << "nothing was written outside the target";
        }
    }
}

// Sub-folders named by a mask that is gone, or a formula that does not parse: nothing is
// copied flat into the target instead.
TEST_F(SubFoldersTest, AMissingMaskOrABadFormulaStopsBeforeAnyFile)
{
    const QString a = Shot(QStringLiteral("a.jpg"), "2024:07:12 10:00:00");
    const QString xml = ProjectXml({}, {Photo(a)});
    struct Row {
        const char* name;
        QString mask, formula;
    };
    const Row rows[] = {{"mask gone", QStringLiteral("Gone"), {}}, {"bad formula", {}, QStringLiteral("FormatDate(\"yyyy\";")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Choose(QStringLiteral("copy"), QStringLiteral("ignore"), Dst);
        settings.SubFolderMask = row.mask;
        settings.SubFolderFormula = row.formula;
        const TGenerationPlan plan = Plan(xml);
        EXPECT_TRUE(plan.WouldStop());
        ASSERT_FALSE(plan.Problems.empty());
        EXPECT_EQ(plan.Problems[0].Code, QStringLiteral("formula"));
        EXPECT_FALSE(Run(xml));
        EXPECT_FALSE(QFileInfo::exists(Dst + QStringLiteral("/a.jpg")));
    }
}

// Renamed photos stay in their folders: the sub-folders are for copies and moves.
TEST_F(SubFoldersTest, ARenameKeepsThePhotosInTheirFolders)
{
    const QString a = Shot(QStringLiteral("a.jpg"), "2024:07:12 10:00:00");
    AddMask(QStringLiteral("New"), QStringLiteral("\"n_\"+F"));
    Choose(QStringLiteral("rename"), QStringLiteral("stop"), {});
    settings.SubFolderFormula = DateTree;
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"New\""), {Photo(a)}))) << runError.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Src + QStringLiteral("/n_a.jpg")));
    EXPECT_EQ(Folders(Src), QStringList());
}

// The setting is a line of the project only when a mask is chosen: a project without it reads
// and writes the very lines it had; one with it keeps it, and the next project's lines decide.
TEST(SubFolderSettingTest, ProjectLinesStayAsTheyWereWithoutTheSetting)
{
    const QStringList old{"Copy=False", "Rename=False", "Move=True", "Stop=False", "ApplyNewFormula=True",
                          "IgnoreAndContinue=False", "Replace=False", "CmbFormula=(Aucun)", "Companions=True"};
    TRunSettings settings;
    settings.ReadProjectValues(old);
    EXPECT_EQ(settings.ProjectValues(), old);

    settings.SubFolderMask = QStringLiteral("Date tree");
    const QStringList withTree = settings.ProjectValues();
    EXPECT_EQ(withTree, QStringList(old) << QStringLiteral("SubFolderMask=Date tree"));
    TRunSettings read;
    read.ReadProjectValues(withTree);
    EXPECT_EQ(read, settings);
    read.ReadProjectValues(old);
    EXPECT_TRUE(read.SubFolderMask.isEmpty()) << "a project without the line has no sub-folders";
    EXPECT_EQ(read.ProjectValues(), old);
}

// For one run: a mask or a formula over the project's choice; the formula wins.
TEST(SubFolderSettingTest, RunOverridesChooseTheSubFolders)
{
    TRunSettings project;
    project.SubFolderMask = QStringLiteral("Project tree");
    TRunOverrides overrides;
    overrides.FolderMask = QStringLiteral("Other tree");
    TRunSettings run = TSettingsOverride::FromContract(overrides, {}).AppliedTo(project);
    EXPECT_EQ(run.SubFolderMask, QStringLiteral("Other tree"));
    EXPECT_TRUE(run.SubFolderFormula.isEmpty());
    overrides.FolderFormula = DateTree;
    run = TSettingsOverride::FromContract(overrides, {}).AppliedTo(project);
    EXPECT_EQ(run.SubFolderFormula, DateTree);
    EXPECT_EQ(TSettingsOverride::FromContract({}, {}).AppliedTo(project), project);
}
