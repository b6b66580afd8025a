/*
 * Checks how a project counts photos and bytes, shows them in a gauge, remembers sizes and
 * captions, and arranges its nodes. The first gauge tests use a bare TProject; the later tests use
 * the ProjectTest fixture and steer the fake plug-in through its fields. Its call log shows which
 * answers were remembered and which were asked for again, so tests clear the log just before the
 * step they measure.
 */
#include "tests/app/project/ProjectTestSupport.h"

TEST(ProjectGauge, ReadsNoPhotoBeforeAnyPluginIsBound)
{
    TMainMessages messages;
    TProject project(messages, RegionalSettings::French());
    const TGaugeState& g = project.RecountProject();
    EXPECT_EQ(g.Caption, QStringLiteral("0 Photo - 0,00 Mo"));
    EXPECT_EQ(g.Position, 0);
}

// One Mo is 1048576 bytes, so 3670016 bytes read as 3.50. The plural starts at 2, thousands are
// not grouped, and the regional settings change only the decimal sign, not the words.
TEST(ProjectGauge, CaptionFollowsCountAndRegionalSettings)
{
    TMainMessages messages;
    TProject fr(messages, RegionalSettings::French());
    TProject en(messages, RegionalSettings::English());
    struct Row { qint64 photos; qint64 bytes; const char* french; const char* english; };
    const Row rows[] = {
        {0, 0, "0 Photo - 0,00 Mo", "0 Photo - 0.00 Mo"},
        {1, 1048576, "1 Photo - 1,00 Mo", "1 Photo - 1.00 Mo"},
        {2, 0, "2 Photos - 0,00 Mo", "2 Photos - 0.00 Mo"},
        {12, 3670016, "12 Photos - 3,50 Mo", "12 Photos - 3.50 Mo"},
        {3000, 5LL * 1024 * 1024 * 1024, "3000 Photos - 5120,00 Mo", "3000 Photos - 5120.00 Mo"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(fr.GaugeCaption(r.photos, r.bytes), QString::fromUtf8(r.french));
        EXPECT_EQ(en.GaugeCaption(r.photos, r.bytes), QString::fromUtf8(r.english));
    }
}

TEST(ProjectGauge, ColourThresholdsAndPosition)
{
    TMainMessages messages;
    TProject project(messages, RegionalSettings::French());
    // Both limits are inclusive: 600 is already yellow and 1000 already orange. The position is
    // the percentage of the maximum, rounded down and not capped, so 599 gives 59 and 9000 gives
    // 900.
    project.WarningSize = 600;
    project.MaximumSize = 1000;
    const QColor green(0, 255, 0), yellow(255, 255, 0), orange(255, 128, 0);
    struct Row { const char* name; qint64 total; QColor start; qint64 position; };
    const Row rows[] = {
        {"below warning", 599, green, 59},
        {"at warning is yellow", 600, yellow, 60},
        {"below maximum", 999, yellow, 99},
        {"at maximum is red", 1000, orange, 100},
        {"far above", 9000, orange, 900},
    };
    for (const Row& r : rows) {
        TGaugeState g;
        project.ApplyLimits(g, r.total);
        EXPECT_EQ(g.StartColor, r.start) << r.name;
        EXPECT_EQ(g.Position, r.position) << r.name;
    }
    // With a maximum of 0 there is nothing to divide by: the position is 0 and the colour set
    // beforehand must survive.
    project.MaximumSize = 0;
    TGaugeState g;
    g.StartColor = green;
    project.ApplyLimits(g, 123456);
    EXPECT_EQ(g.Position, 0);
    EXPECT_EQ(g.StartColor, green);  // colours stay as they were
}

TEST_F(ProjectTest, RecountSumsBeyondTwoGigabytes)
{
    // The LL suffix makes the product 64-bit; 3221225472 does not fit in a 32-bit int.
    plugin.BytesPerPhoto = 3LL * 1024 * 1024 * 1024;  // 3 GiB a photo
    plugin.Fixed = 1;
    plugin.Maximum = 10LL * 1024 * 1024 * 1024;
    plugin.Warning = plugin.Maximum;
    // The fixture bound the plug-in before these figures were set, so the project has to fetch the
    // limits again.
    project.RefreshSpaceLimits();
    TPhotoNode* folder = project.AddFolderNode("Menu", project.ProjectRoot(), TAttachMode::AddChildLast);
    project.AddPhotoNode(Photo("a.jpg"), folder, TAttachMode::AddChildLast);
    project.AddPhotoNode(Photo("b.jpg"), folder, TAttachMode::AddChildLast);
    const TGaugeState& g = project.RecountProject();
    EXPECT_EQ(g.Photos, 2);
    // Two photos of 3 GiB plus the fixed byte, which is added once and not per photo. That byte is
    // lost in the rounding of the position and the caption below.
    EXPECT_EQ(g.TotalBytes, 6LL * 1024 * 1024 * 1024 + 1);
    EXPECT_EQ(g.Position, 60);
    EXPECT_EQ(g.Caption, QStringLiteral("2 Photos - 6144,00 Mo"));
}

TEST_F(ProjectTest, RecountAsksOnlyForUnknownSizes)
{
    TPhotoNode* folder = project.AddFolderNode("Menu", project.ProjectRoot(), TAttachMode::AddChildLast);
    TPhotoNode* a = project.AddPhotoNode(Photo("a.jpg"), folder, TAttachMode::AddChildLast);
    project.AddPhotoNode(Photo("b.jpg"), folder, TAttachMode::AddChildLast);
    // This first pass fills the remembered sizes, so the second one has nothing to ask.
    project.RecountProject();
    plugin.Calls.clear();
    project.RecountProject();
    EXPECT_TRUE(plugin.Calls.isEmpty());

    // A photo's change reaches its folder, not the grandparent.
    TProject::InvalidateNodeSize(a);
    // A size of -1 means unknown, and the next recount asks for it again. The root keeps its size,
    // and so does b.jpg, which is why neither is in the calls below.
    EXPECT_EQ(folder->Data.CachedBytes, -1);
    EXPECT_NE(project.ProjectRoot()->Data.CachedBytes, -1);
    project.RecountProject();
    EXPECT_EQ(plugin.Calls, (QStringList{"GetNodeSize Menu", "GetNodeSize a.jpg"}));
}

// A recount extension that logs its bracket into the plug-in's call log.
class FakeRecountControl : public IRecountControl {
public:
    explicit FakeRecountControl(FakePlugin& plugin) : m_plugin(plugin) {}
    bool NeedsXml = false;
    bool SizeNeedsChildrenXml() override { return NeedsXml; }
    void BeginRecount() override { m_plugin.Calls << "BeginRecount"; }
    void AnnounceFiles(const QStringList& paths) override
    {
        // Only file names are logged, since the folder of the test photos is a temporary one.
        QStringList names;
        for (const QString& path : paths)
            names << FileNamePart(path);
        m_plugin.Calls << "AnnounceFiles " + names.join(',');
    }
    void EndRecount() override { m_plugin.Calls << "EndRecount"; }

private:
    FakePlugin& m_plugin;
};

TEST_F(ProjectTest, SizesGetTheChildrenXmlOnlyWhenThePluginReadsIt)
{
    FakeRecountControl recount(plugin);
    const struct {
        const char* name;
        bool extension;
        bool needsXml;
    } rows[] = {{"no extension", false, false}, {"extension without XML", true, false}, {"XML asked", true, true}};
    for (const auto& r : rows) {
        recount.NeedsXml = r.needsXml;
        // Each row attaches again and builds a new tree; the count of 2 would not hold if nodes of
        // the previous row remained.
        project.AttachPlugin(&plugin, r.extension ? &recount : nullptr);
        project.AddRootPhotoNode();
        TPhotoNode* folder = project.AddFolderNode("Menu", project.ProjectRoot(), TAttachMode::AddChildLast);
        project.AddPhotoNode(Photo("a.jpg"), folder, TAttachMode::AddChildLast);
        project.AddPhotoNode(Photo("b.jpg"), project.ProjectRoot(), TAttachMode::AddChildLast);
        // Makes all four nodes unknown, so the root, with its empty name, is asked for as well.
        project.InvalidateAllSizes();
        plugin.Calls.clear();
        plugin.ReceivedChildrenXml.clear();
        EXPECT_EQ(project.RecountProject().Photos, 2) << r.name;

        // The photos are announced in the order they are then asked for.
        QStringList calls{"GetNodeSize ", "GetNodeSize Menu", "GetNodeSize a.jpg", "GetNodeSize b.jpg"};
        if (r.extension)
            calls = QStringList{"BeginRecount", "AnnounceFiles a.jpg,b.jpg"} + calls + QStringList{"EndRecount"};
        EXPECT_EQ(plugin.Calls, calls) << r.name;
        // A missing entry reads as a null string, which equals an empty one, so the rows without
        // XML pass whether the plug-in got empty text or no entry was logged.
        EXPECT_EQ(plugin.ReceivedChildrenXml.value("Menu"),
                  r.needsXml ? BuildItemsXml(folder, TItemsMode::Subtree) : QString())
            << r.name;
        EXPECT_EQ(plugin.ReceivedChildrenXml.value("a.jpg"), QString()) << r.name << ": a photo has no children";
    }
    // The recount control is local to the test while the project belongs to the fixture and lives
    // longer, so it is detached before it goes away.
    project.AttachPlugin(nullptr);
}

TEST_F(ProjectTest, AFailedSizeClosesTheRecountAndIsAskedAgain)
{
    FakeRecountControl recount(plugin);
    project.AttachPlugin(&plugin, &recount);
    project.AddRootPhotoNode();
    TPhotoNode* a = project.AddPhotoNode(Photo("a.jpg"), project.ProjectRoot(), TAttachMode::AddChildLast);
    TPhotoNode* b = project.AddPhotoNode(Photo("b.jpg"), project.ProjectRoot(), TAttachMode::AddChildLast);
    plugin.FailingSize = "b.jpg";
    plugin.Calls.clear();
    EXPECT_THROW(project.RecountProject(), EMarrowbyError);
    // The bracket is closed even when a size request throws. The size of a.jpg, answered before
    // the failure, is kept, and b.jpg stays unknown.
    EXPECT_EQ(plugin.Calls.last(), "EndRecount");
    EXPECT_EQ(a->Data.CachedBytes, plugin.BytesPerPhoto);
    EXPECT_EQ(b->Data.CachedBytes, -1);

    plugin.FailingSize.clear();
    plugin.Calls.clear();
    EXPECT_EQ(project.RecountProject().Photos, 2);
    // Only b.jpg is announced and asked for; the root and a.jpg were sized in the failed pass.
    EXPECT_EQ(plugin.Calls, (QStringList{"BeginRecount", "AnnounceFiles b.jpg", "GetNodeSize b.jpg", "EndRecount"}));
    project.AttachPlugin(nullptr);
}

TEST_F(ProjectTest, NodeCaptionCachesEvenEmptyAnswers)
{
    TPhotoNode* photo = project.AddPhotoNode("/photos/dsc001.jpg", project.ProjectRoot(), TAttachMode::AddChildLast);
    plugin.Calls.clear();
    EXPECT_EQ(project.NodeCaption(photo), QStringLiteral("dsc001.jpg"));  // empty answer: the file name
    EXPECT_EQ(project.NodeCaption(photo), QStringLiteral("dsc001.jpg"));
    // Two captions but one call: the empty answer is remembered too, instead of being taken for
    // one not yet asked.
    EXPECT_EQ(plugin.Calls, QStringList{"GetNodeCaption"});

    // The fake finds captions by the node's Values. The new one shows only after ClearCaptions,
    // which starts at the root and reaches the photo below it.
    plugin.Captions.insert(photo->Data.Values, "nouveau.jpg");
    TProject::ClearCaptions(project.ProjectRoot());
    EXPECT_EQ(project.NodeCaption(photo), QStringLiteral("nouveau.jpg"));

    // The root's caption is asked at every call.
    plugin.Calls.clear();
    project.NodeCaption(project.ProjectRoot());
    project.NodeCaption(project.ProjectRoot());
    EXPECT_EQ(plugin.Calls, (QStringList{"GetRootCaption", "GetRootCaption"}));
}

TEST_F(ProjectTest, NodesTakeDefaultsAndKeepLongPathsWhole)
{
    // The path is 312 characters long and must come back uncut.
    const QString longPath = "/photos/" + QString(300, QLatin1Char('x')) + ".jpg";
    TPhotoNode* photo = project.AddPhotoNode(longPath, project.ProjectRoot(), TAttachMode::AddChildLast);
    EXPECT_EQ(photo->Data.FileName, longPath);
    EXPECT_EQ(photo->Data.Rotate, RotateAuto);
    EXPECT_EQ(photo->Data.Values, plugin.DefaultPhotoValues);
    EXPECT_FALSE(photo->Data.IsFolder);
    // InsertBefore makes the folder a sibling of the photo, not its child: it takes index 0 and
    // pushes the photo to 1.
    TPhotoNode* folder = project.AddFolderNode("Menu", photo, TAttachMode::InsertBefore);
    EXPECT_EQ(folder->Index(), 0);
    EXPECT_EQ(photo->Index(), 1);
    EXPECT_EQ(folder->Parent(), project.ProjectRoot());
    EXPECT_TRUE(folder->Data.IsFolder);
}

TEST_F(ProjectTest, TreeMovesAndRefusesMovingIntoItself)
{
    TPhotoTree& tree = project.Tree();
    TPhotoNode* f1 = project.AddFolderNode("f1", project.ProjectRoot(), TAttachMode::AddChildLast);
    TPhotoNode* f2 = project.AddFolderNode("f2", project.ProjectRoot(), TAttachMode::AddChildLast);
    TPhotoNode* p = project.AddPhotoNode("/p.jpg", f1, TAttachMode::AddChildLast);
    EXPECT_TRUE(tree.Move(p, f2, TAttachMode::AddChildFirst));
    EXPECT_EQ(p->Parent(), f2);
    EXPECT_EQ(f1->ChildCount(), 0);
    // By now p lies inside f2, so placing f2 after p would make it its own child. Move returns
    // false and the order below shows the tree unchanged.
    EXPECT_FALSE(tree.Move(f2, p, TAttachMode::InsertAfter));
    QStringList order;
    tree.ForEach([&](TPhotoNode* n) { order << n->Data.FileName; return true; });
    // The walk goes from parent to children and starts with the root, whose name is empty.
    EXPECT_EQ(order, (QStringList{"", "f1", "f2", "/p.jpg"}));
}
