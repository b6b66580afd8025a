/*
 * Checks how sorting and classifying rearrange a project's folders, from the order among equal
 * dates to the names of the group folders. The fixture's Build writes small JPEG files to disk and
 * adds matching nodes under a folder T; SortProject or ClassifyProject then changes that tree in
 * place, and Render turns the result into one line to compare. Two value-parameterised tables hold
 * the plain cases. Separate tests cover what one line of text can't show: how often dates are
 * read, overlapping selections, observer notices and corrected camera clocks.
 */
#include "app/organise/Organise.h"
#include "tests/app/organise/OrganiseTestSupport.h"

namespace {

// ---- sort ----------------------------------------------------------------------------------

struct SortRow {
    std::string name;
    // Nodes are added in this order, so it is also the starting order that ties must fall back on.
    QList<TEntry> entries;
    TSortOptions options;
    // In Render's form: photos by bare file name, folders as Name[children], so an empty folder
    // reads "Z[]".
    QString expected;
};

class SortTable : public OrganiseTest, public ::testing::WithParamInterface<SortRow> {};

// The defaults give an ascending sort that leaves folders in their order among themselves.
// Recursive is not set here; a test that needs it sets it on the returned options.
TSortOptions By(TSortCriteria criteria, bool descending = false, bool folders = false)
{
    TSortOptions options;
    options.Criteria = criteria;
    options.Descending = descending;
    options.SortDirectories = folders;
    return options;
}

// Two pairs of equal dates, interleaved, so that an unstable sort shows. Ascending gives b d a c.
// Descending must give a c b d, not the ascending result read backwards (c a d b): the direction
// turns the dates round but not the order inside a tie.
const QList<TEntry> Burst = {{"a.jpg", "2004:05:06 10:00:00"}, {"b.jpg", "2004:05:06 09:00:00"},
                             {"c.jpg", "2004:05:06 10:00:00"}, {"d.jpg", "2004:05:06 09:00:00"}};
// Five shots in one second, told apart by their fractions only: "5" is half a second, "05" a
// twentieth.
const QList<TEntry> OneSecond = {{"a.jpg", "2004:05:06 10:00:00", "5"},   {"b.jpg", "2004:05:06 10:00:00", "05"},
                                 {"c.jpg", "2004:05:06 10:00:00", "25"},  {"d.jpg", "2004:05:06 10:00:00", "125"},
                                 {"e.jpg", "2004:05:06 10:00:00", "9"}};
// Folders Z and A between photos; a folder's own key is whatever its bare name gives.
const QList<TEntry> Mixed = {{"Z/", ""}, {"m.jpg", ""}, {"A/", ""}, {"b.jpg", ""}};

// The folder itself is the selection, so its children are what gets ordered.
TEST_P(SortTable, OrdersTheFolder)
{
    const SortRow& row = GetParam();
    TPhotoNode* target = Build(row.entries);
    SortProject(project, {target}, row.options);
    EXPECT_EQ(Render(target), row.expected);
}

// The fractions sort as decimals: .05, .125, .25, .5, .9 gives b d c a e, whereas as whole numbers
// 125 would come last and "5" would tie with "05". Names compare by code unit: IMG_10 precedes
// IMG_9 because '1' is below '9', capitals precede small letters, and the accented name comes
// last. A name without an extension sorts before those that have one. A missing file sorts ahead
// of existing ones by date and by size. Folders end up before the photos even when their own order
// is left alone.
INSTANTIATE_TEST_SUITE_P(
    Sort, SortTable,
    ::testing::Values(
        SortRow{"EqualDatesKeepOrderAscending", Burst, By(TSortCriteria::Date), "b.jpg d.jpg a.jpg c.jpg"},
        SortRow{"EqualDatesKeepOrderDescending", Burst, By(TSortCriteria::Date, true), "a.jpg c.jpg b.jpg d.jpg"},
        SortRow{"BurstInShotOrder", OneSecond, By(TSortCriteria::Date), "b.jpg d.jpg c.jpg a.jpg e.jpg"},
        SortRow{"BurstInShotOrderDescending", OneSecond, By(TSortCriteria::Date, true), "e.jpg a.jpg c.jpg d.jpg b.jpg"},
        SortRow{"MissingFilesFirst",
                {{"b.jpg", "2004:05:06 10:00:00"}, {"gone.jpg", "missing"}, {"a.jpg", "2003:01:01 00:00:00"}},
                By(TSortCriteria::Date), "gone.jpg a.jpg b.jpg"},
        SortRow{"MissingFilesFirstBySize", {{"b.jpg", ""}, {"gone.jpg", "missing"}}, By(TSortCriteria::Size),
                "gone.jpg b.jpg"},
        SortRow{"NamesByCodeUnits",
                {{"apple.jpg", ""}, {"IMG_9.jpg", ""}, {"Zebra.jpg", ""}, {"IMG_10.jpg", ""}, {"\u00e9t\u00e9.jpg", ""}},
                By(TSortCriteria::Name), "IMG_10.jpg IMG_9.jpg Zebra.jpg apple.jpg \u00e9t\u00e9.jpg"},
        SortRow{"NamesDescending", {{"a.jpg", ""}, {"c.jpg", ""}, {"b.jpg", ""}}, By(TSortCriteria::Name, true),
                "c.jpg b.jpg a.jpg"},
        SortRow{"ExtensionsUpperCaseFirst", {{"x.jpg", ""}, {"y.JPG", ""}, {"z", ""}}, By(TSortCriteria::Extension),
                "z y.JPG x.jpg"},
        SortRow{"FoldersStayInPlaceAmongThemselves", Mixed, By(TSortCriteria::Name), "Z[] A[] b.jpg m.jpg"},
        SortRow{"FoldersOrderedWhenAsked", Mixed, By(TSortCriteria::Name, false, true), "A[] Z[] b.jpg m.jpg"}),
    RowName());

// The selection is p5.jpg alone, yet all nine photos must come out in order: a selected photo
// stands for the folder that holds it.
TEST_F(OrganiseTest, SortReadsEachPhotoOnceAndSortsTheFolderOfASelectedPhoto)
{
    QList<TEntry> entries;
    // Runs downwards so the folder starts in exactly reversed date order. The fixed zero in the
    // day makes two digits only while i has one digit, so the count can't go past 9 as written.
    for (int i = 9; i >= 1; --i)
        entries << TEntry{QStringLiteral("p%1.jpg").arg(i), QStringLiteral("2004:05:0%1 10:00:00").arg(i)};
    TPhotoNode* target = Build(entries);
    int reads = 0;
    TPhotoFactReader reader;
    // Counts the calls and passes them on to GetPhotoDate, so the order still comes from the
    // files' dates.
    reader.Date = [&reads](const QString& path) { ++reads; return GetPhotoDate(path); };

    EXPECT_TRUE(SortProject(project, {target->Child(4)}, By(TSortCriteria::Date), reader));
    EXPECT_EQ(Render(target), "p1.jpg p2.jpg p3.jpg p4.jpg p5.jpg p6.jpg p7.jpg p8.jpg p9.jpg");
    // One read per photo: reading inside the comparisons would count more. This must be checked
    // before the second sort, which uses the same counting reader.
    EXPECT_EQ(reads, 9);
    // Sorted already: nothing changes.
    EXPECT_FALSE(SortProject(project, {target}, By(TSortCriteria::Date), reader));
}

// S holds d, c and U. The first sort only lifts S above b.jpg and leaves S's contents as built;
// the recursive one orders S and U too, with U moving ahead of S's photos.
TEST_F(OrganiseTest, RecursiveSortReachesEveryFolderBelow)
{
    TPhotoNode* target = Build({{"b.jpg", ""}, {"S/d.jpg", ""}, {"S/c.jpg", ""}, {"S/U/f.jpg", ""}, {"S/U/e.jpg", ""}});
    TSortOptions options = By(TSortCriteria::Name);
    SortProject(project, {target}, options);
    EXPECT_EQ(Render(target), "S[d.jpg c.jpg U[f.jpg e.jpg]] b.jpg");
    options.Recursive = true;
    SortProject(project, {target}, options);
    EXPECT_EQ(Render(target), "S[U[e.jpg f.jpg] c.jpg d.jpg] b.jpg");
}

// ---- classify ------------------------------------------------------------------------------

struct ClassifyRow {
    std::string name;
    QList<TEntry> entries;
    TClassifyOptions options;
    QString expected;
};

class ClassifyTable : public OrganiseTest, public ::testing::WithParamInterface<ClassifyRow> {};

// The hours differ from 24 only in the ElapsedTime cases; the Day and All cases that pull photos
// out of subfolders spell 24 out just to reach the last argument.
TClassifyOptions Mode(TClassifyMode mode, int hours = 24, bool pull = false)
{
    TClassifyOptions options;
    options.Mode = mode;
    options.ElapsedHours = hours;
    options.BreakExistingDirectory = pull;
    return options;
}

TEST_P(ClassifyTable, GroupsThePhotos)
{
    const ClassifyRow& row = GetParam();
    TPhotoNode* target = Build(row.entries);
    ClassifyProject(project, {target}, row.options);
    EXPECT_EQ(Render(target), row.expected);
}

// S holds photos of two days, one of them the day of a.jpg, so pulling must both merge and split.
// E has no children and is itself filed like an undated item, under 18991230, while S, which has
// children, stays a folder of its own unless pulled.
const QList<TEntry> Nested = {{"a.jpg", "2004:05:06 10:00:00"},
                              {"S/b.jpg", "2004:05:06 12:00:00"},
                              {"S/c.jpg", "2004:05:07 08:00:00"},
                              {"E/", ""}};

// Week groups go by calendar year plus ISO week number. 31 December 2004 and 1 January 2005 share
// ISO week 53 but are split by the year; 1 January and 29 December 2003 both have week number 1
// and so share a folder, named after its earliest photo. Elapsed time counts from a group's first
// photo and the limit is exclusive: with 24 hours, 23:59 later still belongs, 24:00 later doesn't.
// A photo 10 hours after the previous one but 30 after the first opens a new group. With 0 hours
// even equal dates separate, giving two folders of the same name.
INSTANTIATE_TEST_SUITE_P(
    Classify, ClassifyTable,
    ::testing::Values(
        ClassifyRow{"DayAcrossMidnightAfterExistingChildren",
                    {{"Old/x.jpg", "2001:01:01 00:00:00"}, {"c.jpg", "2004:05:07 00:01:00"},
                     {"a.jpg", "2004:05:06 10:00:00"}, {"b.jpg", "2004:05:06 23:59:00"}},
                    Mode(TClassifyMode::Day), "Old[x.jpg] 20040506[a.jpg b.jpg] 20040507[c.jpg]"},
        ClassifyRow{"HourBoundary", {{"b.jpg", "2004:05:06 11:00:00"}, {"a.jpg", "2004:05:06 10:59:59"}},
                    Mode(TClassifyMode::Hour), "2004050610[a.jpg] 2004050611[b.jpg]"},
        ClassifyRow{"IsoWeekSplitsAtNewYear", {{"a.jpg", "2004:12:31 10:00:00"}, {"b.jpg", "2005:01:01 10:00:00"}},
                    Mode(TClassifyMode::Week), "20041231[a.jpg] 20050101[b.jpg]"},
        ClassifyRow{"IsoWeekOneAtBothEndsOfAYear",
                    {{"a.jpg", "2003:01:01 10:00:00"}, {"b.jpg", "2003:12:29 10:00:00"}},
                    Mode(TClassifyMode::Week), "20030101[a.jpg b.jpg]"},
        ClassifyRow{"IsoWeekStartsOnMonday", {{"a.jpg", "2004:05:09 23:00:00"}, {"b.jpg", "2004:05:10 01:00:00"}},
                    Mode(TClassifyMode::Week), "20040509[a.jpg] 20040510[b.jpg]"},
        ClassifyRow{"Month", {{"a.jpg", "2004:05:01 00:00:00"}, {"b.jpg", "2004:05:31 23:00:00"}, {"c.jpg", "2004:06:01 00:00:00"}},
                    Mode(TClassifyMode::Month), "200405[a.jpg b.jpg] 200406[c.jpg]"},
        ClassifyRow{"Year", {{"a.jpg", "2004:12:31 23:59:59"}, {"b.jpg", "2005:01:01 00:00:00"}},
                    Mode(TClassifyMode::Year), "2004[a.jpg] 2005[b.jpg]"},
        ClassifyRow{"AllUnderTheEarliestYear", {{"a.jpg", "2005:03:01 10:00:00"}, {"b.jpg", "2004:05:06 10:00:00"}},
                    Mode(TClassifyMode::All), "2004[b.jpg a.jpg]"},
        ClassifyRow{"ElapsedFromTheGroupsFirstPhoto",
                    {{"a.jpg", "2004:05:06 00:00:00"}, {"b.jpg", "2004:05:06 23:59:00"}, {"c.jpg", "2004:05:07 00:00:00"}},
                    Mode(TClassifyMode::ElapsedTime, 24), "2004050600[a.jpg b.jpg] 2004050700[c.jpg]"},
        ClassifyRow{"ElapsedDoesNotChain",
                    {{"a.jpg", "2004:05:06 00:00:00"}, {"b.jpg", "2004:05:06 20:00:00"}, {"c.jpg", "2004:05:07 06:00:00"}},
                    Mode(TClassifyMode::ElapsedTime, 24), "2004050600[a.jpg b.jpg] 2004050706[c.jpg]"},
        ClassifyRow{"ElapsedZeroGivesEachPhotoItsFolder",
                    {{"a.jpg", "2004:05:06 10:00:00"}, {"b.jpg", "2004:05:06 10:00:00"}},
                    Mode(TClassifyMode::ElapsedTime, 0), "2004050610[a.jpg] 2004050610[b.jpg]"},
        // Only a missing file is left without a date: every other one has at least its file's time.
        ClassifyRow{"UndatedPhotosFirstInOneGroup",
                    {{"a.jpg", "2004:05:06 10:00:00"}, {"n.jpg", "missing"}, {"o.jpg", "missing"}},
                    Mode(TClassifyMode::Day), "18991230[n.jpg o.jpg] 20040506[a.jpg]"},
        ClassifyRow{"UndatedPhotosAloneUnderAll",
                    {{"a.jpg", "2004:05:06 10:00:00"}, {"n.jpg", "missing"}, {"o.jpg", "missing"}},
                    Mode(TClassifyMode::All), "1899[n.jpg] 1899[o.jpg] 2004[a.jpg]"},
        ClassifyRow{"PhoneNameDatesAPhotoWithoutEXIFDate",
                    {{"IMG_20040507_080000.jpg", ""}, {"a.jpg", "2004:05:06 10:00:00"}},
                    Mode(TClassifyMode::Day), "20040506[a.jpg] 20040507[IMG_20040507_080000.jpg]"},
        ClassifyRow{"EqualDatesKeepTheirOrder",
                    {{"c.jpg", "2004:05:06 10:00:00"}, {"a.jpg", "2004:05:06 10:00:00"}, {"b.jpg", "2004:05:06 10:00:00"}},
                    Mode(TClassifyMode::Day), "20040506[c.jpg a.jpg b.jpg]"},
        ClassifyRow{"SubfoldersStayWithoutPull", Nested, Mode(TClassifyMode::Day),
                    "S[b.jpg c.jpg] 18991230[E[]] 20040506[a.jpg]"},
        ClassifyRow{"PullEmptiesSubfolders", Nested, Mode(TClassifyMode::Day, 24, true),
                    "18991230[E[]] 20040506[a.jpg b.jpg] 20040507[c.jpg]"},
        // A pulled photo lands at the end of the folder being walked and is reached again: it
        // is listed once, so no empty group folder is left behind.
        ClassifyRow{"PulledUndatedPhotoListedOnce", {{"S/n.jpg", "missing"}}, Mode(TClassifyMode::All, 24, true), "1899[n.jpg]"}),
    RowName());

// Two selected photos of one folder must not make it be classified twice. In the second run T
// holds only group folders with photos in them, and those stay as they are.
TEST_F(OrganiseTest, ClassifyingASelectedPhotoTakesItsWholeFolderOnceAndAgainChangesNothing)
{
    TPhotoNode* target = Build({{"a.jpg", "2004:05:06 10:00:00"}, {"b.jpg", "2004:05:07 10:00:00"}});
    ClassifyProject(project, {target->Child(0), target->Child(1)}, Mode(TClassifyMode::Day));
    EXPECT_EQ(Render(target), "20040506[a.jpg] 20040507[b.jpg]");
    // Rendered from the project root rather than from T, so a folder wrongly added beside T would
    // show as well.
    const QString saved = Render(project.ProjectRoot());
    ClassifyProject(project, {target}, Mode(TClassifyMode::Day));
    EXPECT_EQ(Render(project.ProjectRoot()), saved);
    // The photos were moved, not copied or lost, so the project's count still matches the two that
    // were built.
    EXPECT_EQ(project.Gauge().Photos, 2);
}

// T, S and U are all selected although each contains the next, so the call is handed nodes that
// its own pulling empties, and U no longer exists at the end. Don't use a pointer to U after the
// call.
TEST_F(OrganiseTest, PullingUpASelectedSubfolderTogetherWithItsParentIsSafe)
{
    TPhotoNode* target = Build({{"S/a.jpg", "2004:05:06 10:00:00"}, {"S/U/b.jpg", "2004:05:06 11:00:00"}});
    TPhotoNode* sub = target->Child(0);
    ClassifyProject(project, {target, sub, sub->Child(1)}, Mode(TClassifyMode::Day, 24, true));
    // U goes once its last photo leaves; S, whose last child was a folder, stays empty.
    EXPECT_EQ(Render(target), "S[] 20040506[a.jpg b.jpg]");
}

TEST_F(OrganiseTest, GroupFoldersGetTheFolderDefaultsAndTheTreeRepaintsOncePerPhase)
{
    // Counts only the notice that opens a reset, so one whole reset adds one.
    struct Observer : ITreeObserver {
        int resets = 0, inserts = 0, removals = 0;
        void NodesAboutToBeInserted(TPhotoNode*, int, int) override { ++inserts; }
        void NodesInserted() override {}
        void NodesAboutToBeRemoved(TPhotoNode*, int, int) override { ++removals; }
        void NodesRemoved() override {}
        void AboutToReset() override { ++resets; }
        void ResetDone() override {}
        void NodesChanged(const std::vector<TPhotoNode*>&) override {}
        void ExpandRequested(TPhotoNode*) override {}
    } observer;
    TPhotoNode* target = Build({{"a.jpg", "2004:05:06 10:00:00"}, {"b.jpg", "2004:05:07 10:00:00"}});
    // Attached after Build, so that the nodes added while building are not counted.
    project.Tree().SetObserver(&observer);
    ClassifyProject(project, {target}, Mode(TClassifyMode::Day));
    // The observer is local to this test while the project belongs to the fixture and outlives it;
    // detaching here keeps the tree from calling a destroyed object during teardown.
    project.Tree().SetObserver(nullptr);
    EXPECT_EQ(observer.resets, 2);
    // The counters only grow, so a zero sum means neither kind of notice was sent: the moves are
    // announced by the two resets alone.
    EXPECT_EQ(observer.inserts + observer.removals, 0);
    EXPECT_EQ(target->Child(0)->Data.Values, plugin.DefaultFolderValues);
    EXPECT_TRUE(target->Child(0)->Data.IsFolder);
}

}  // namespace

// Two cameras at one party, the second's clock an hour behind: only the corrected dates make
// one event of it, for classify as for sort.
TEST_F(OrganiseTest, ClassifyAndSortSeeTheCamerasCorrectedClocks)
{
    const auto shot = [](const char* path, const char* date, const char* model) {
        return TEntry{.Path = QLatin1String(path), .Date = QLatin1String(date), .Model = QLatin1String(model)};
    };
    // With an hour added, b1 and b2 fall at 10:10 and 10:30, between the EOS shots, and all five
    // lie within 40 minutes. Uncorrected, the first group starts at 09:10 with b1, still takes a1
    // at 50 minutes, and closes before a2 at 70.
    const QList<TEntry> party = {shot("a1.jpg", "2004:05:06 10:00:00", "EOS"), shot("a2.jpg", "2004:05:06 10:20:00", "EOS"),
                                 shot("a3.jpg", "2004:05:06 10:40:00", "EOS"), shot("b1.jpg", "2004:05:06 09:10:00", "D750"),
                                 shot("b2.jpg", "2004:05:06 09:30:00", "D750")};
    struct Case {
        const char* what;
        QList<TClockCorrection> corrections;
        QString classified;
        QString sorted;
    };
    // The make is the "Test" that Build writes into each photo it creates. The last part is empty
    // here; the final case sets it to 42, and that correction must then leave these photos alone.
    const TCameraId d750{QStringLiteral("Test"), QStringLiteral("D750"), {}};
    // 3600 is the missing hour in seconds. A correction can name a full camera or just a model,
    // and the model matches whatever its letter case: "d750" reaches photos marked "D750".
    const Case cases[] = {
        {"as the files say", {}, "2004050609[b1.jpg b2.jpg a1.jpg] 2004050610[a2.jpg a3.jpg]", "b1.jpg b2.jpg a1.jpg a2.jpg a3.jpg"},
        {"the camera corrected", {{d750, {}, 3600, {}}}, "2004050610[a1.jpg b1.jpg a2.jpg b2.jpg a3.jpg]",
         "a1.jpg b1.jpg a2.jpg b2.jpg a3.jpg"},
        {"named by its model", {{{}, QStringLiteral("d750"), 3600, {}}}, "2004050610[a1.jpg b1.jpg a2.jpg b2.jpg a3.jpg]",
         "a1.jpg b1.jpg a2.jpg b2.jpg a3.jpg"},
        {"another body of the model", {{{d750.Make, d750.Model, QStringLiteral("42")}, {}, 3600, {}}},
         "2004050609[b1.jpg b2.jpg a1.jpg] 2004050610[a2.jpg a3.jpg]", "b1.jpg b2.jpg a1.jpg a2.jpg a3.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts empty for each case and replaces the project's set, so the last case, which
        // expects uncorrected dates, isn't affected by the ones before it.
        TClockCorrections corrections;
        for (const TClockCorrection& correction : c.corrections)
            corrections.Add(correction);
        project.SetClockCorrections(corrections);
        // Each round adds another folder T under the same root; only the new one is sorted,
        // classified and rendered.
        TPhotoNode* target = Build(party);
        TSortOptions byDate;
        byDate.Criteria = TSortCriteria::Date;
        SortProject(project, {target}, byDate);
        // Checked before classifying, which moves the photos into group folders and so ends the
        // flat list.
        EXPECT_EQ(Render(target), c.sorted);
        ClassifyProject(project, {target}, Mode(TClassifyMode::ElapsedTime, 1));
        EXPECT_EQ(Render(target), c.classified);
    }
}
