// Drops on the project tree: the place table, real folder trees, links that loop, moves of the
// tree's own nodes, drops from other programs and a cancelled large drop.

#include "tests/app/treeview/TreeViewTestSupport.h"
#include "app/mainwindow/PhotoTreeModel.h"
#include "app/treeview/TreeDrop.h"

#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <unistd.h>

namespace {

// ---- where a drop goes ---------------------------------------------------------------------

enum class TNode { None, Root, Folder, Photo };

// One row of the drop table. The nodes are given as kinds and not as pointers, because the table
// is built before any test has made its tree; the test body turns each kind into a node of its own
// tree.
struct PlaceRow {
    std::string name;
    TDropMode mode;
    TNode target;   // the node under the pointer
    // Only the Nowhere rows set this; in the rows with a node under the pointer it is None, so
    // their result cannot come from the focus.
    TNode focused;  // the tree's focused node
    TNode expectedTarget;
    TAttachMode expectedMode;
};

class DropPlaceTest : public TreeTest, public ::testing::WithParamInterface<PlaceRow> {};

// Builds a small tree, the root holding folder F and F holding one photo, and asks DropAttachMode
// for the place directly. No model, mime data or real file takes part, so a failing row points at
// the rules themselves.
TEST_P(DropPlaceTest, FollowsTheRules)
{
    const PlaceRow& row = GetParam();
    TPhotoNode* folder = Folder(QStringLiteral("F"), Root());
    TPhotoNode* photo = Photo(QStringLiteral("/p/a.jpg"), folder);
    // Turns a kind into this test's node. None becomes a null pointer, which is how the rows say
    // that nothing is under the pointer or that nothing is focused.
    auto node = [&](TNode kind) -> TPhotoNode* {
        switch (kind) {
        case TNode::Root:
            return Root();
        case TNode::Folder:
            return folder;
        case TNode::Photo:
            return photo;
        default:
            return nullptr;
        }
    };
    const TDropPlace place = DropAttachMode(row.mode, node(row.target), node(row.focused), project.Tree());
    EXPECT_EQ(place.Target, node(row.expectedTarget));
    EXPECT_EQ(place.Mode, row.expectedMode);
}

using enum TDropMode;
using M = TAttachMode;
// The rows fall into three groups. Above and below a photo or a folder mean its sibling places,
// while onto means after a photo but inside a folder. The project root takes no siblings, so all
// three modes there end as AddChildLast. With nothing under the pointer, the focused node is
// treated as if it had been dropped onto: a photo gives InsertAfter, a folder AddChildLast, and no
// focus gives the root.
INSTANTIATE_TEST_SUITE_P(
    Table, DropPlaceTest,
    ::testing::Values(
        PlaceRow{"AbovePhoto", Above, TNode::Photo, TNode::None, TNode::Photo, M::InsertBefore},
        PlaceRow{"BelowPhoto", Below, TNode::Photo, TNode::None, TNode::Photo, M::InsertAfter},
        PlaceRow{"OntoPhoto", OnNode, TNode::Photo, TNode::None, TNode::Photo, M::InsertAfter},
        PlaceRow{"AboveFolder", Above, TNode::Folder, TNode::None, TNode::Folder, M::InsertBefore},
        PlaceRow{"BelowFolder", Below, TNode::Folder, TNode::None, TNode::Folder, M::InsertAfter},
        PlaceRow{"OntoFolder", OnNode, TNode::Folder, TNode::None, TNode::Folder, M::AddChildLast},
        PlaceRow{"AboveProjectRoot", Above, TNode::Root, TNode::None, TNode::Root, M::AddChildLast},
        PlaceRow{"BelowProjectRoot", Below, TNode::Root, TNode::None, TNode::Root, M::AddChildLast},
        PlaceRow{"OntoProjectRoot", OnNode, TNode::Root, TNode::None, TNode::Root, M::AddChildLast},
        PlaceRow{"NowhereFocusedPhoto", Nowhere, TNode::None, TNode::Photo, TNode::Photo, M::InsertAfter},
        PlaceRow{"NowhereFocusedFolder", Nowhere, TNode::None, TNode::Folder, TNode::Folder, M::AddChildLast},
        PlaceRow{"NowhereNothingFocusedIsTheHiddenRoot", Nowhere, TNode::None, TNode::None, TNode::Root,
                 M::AddChildLast}),
    RowName());

// ---- adding real folders -------------------------------------------------------------------

TEST_F(TreeTest, AFolderDropAddsItsTreeWithPicturesOnly)
{
    // The folder mixes what must be taken, such as an upper-case suffix, a hidden picture and an
    // empty folder, with a text file that must be left out.
    const QString top = Dir(QStringLiteral("top"));
    File(QStringLiteral("top/a.jpg"));
    File(QStringLiteral("top/notes.txt"), "text");
    File(QStringLiteral("top/sub/b.JPG"));
    Dir(QStringLiteral("top/empty"));
    File(QStringLiteral("top/.hidden.png"));
    // This file loses all its permissions below and is still expected as a node, so adding a photo
    // must not depend on reading its content.
    const QString locked = File(QStringLiteral("top/locked.jpg"));
    File(QStringLiteral("top/closed/c.jpg"));
    // Permissions are taken away only after c.jpg exists, since a file cannot be made in a folder
    // closed to its owner.
    QFile::setPermissions(locked, {});
    QFile::setPermissions(TempPath(QStringLiteral("top/closed")), {});
    // Permissions do not hold the superuser back: the closed folder is then listed.
    const bool closedListable = ::access(QFile::encodeName(TempPath(QStringLiteral("top/closed"))), R_OK | X_OK) == 0;

    // The job is driven by hand here: Step is called until it returns true. With a zero budget the
    // work is cut into as many slices as possible, which shows that the job keeps its position
    // correctly from one call to the next.
    TAddPathsJob job(project, {top}, Root(), TAttachMode::AddChildLast);
    while (!job.Step(std::chrono::nanoseconds(0))) {  // the smallest slices: one entry each
    }
    // The folder is opened again before the first ASSERT, because a failing ASSERT leaves the test
    // at once and would skip this line, leaving a folder that cleanup cannot list.
    QFile::setPermissions(TempPath(QStringLiteral("top/closed")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_EQ(Root()->ChildCount(), 1);
    const TPhotoNode* folder = Root()->Child(0);
    EXPECT_TRUE(folder->Data.IsFolder);
    EXPECT_EQ(folder->Data.FileName, top);  // the full path, unchanged
    // The expected names are sorted with folders and files mixed, so this checks what was added
    // and not in which order; the order has its own test below. notes.txt is absent.
    EXPECT_EQ(ChildNames(folder), (QStringList{".hidden.png", "a.jpg", "closed", "empty", "locked.jpg", "sub"}));
    EXPECT_EQ(ChildNames(ChildNamed(folder, "sub")), QStringList{"b.JPG"});
    EXPECT_EQ(ChildNamed(folder, "empty")->ChildCount(), 0);
    EXPECT_TRUE(ChildNamed(folder, "empty")->Data.IsFolder);
    // A folder that cannot be listed still gets its node, just without children. When the test
    // runs as the superuser the folder is listed after all, and c.jpg is expected.
    EXPECT_EQ(ChildNames(ChildNamed(folder, "closed")), closedListable ? QStringList{"c.jpg"} : QStringList{});
    const TPhotoNode* photo = ChildNamed(folder, "a.jpg");
    EXPECT_FALSE(photo->Data.IsFolder);
    EXPECT_EQ(photo->Data.FileName, top + "/a.jpg");
    EXPECT_EQ(photo->Data.Values, plugin.DefaultPhotoValues);
    EXPECT_EQ(photo->Data.Rotate, RotateAuto);
    EXPECT_EQ(folder->Data.Values, plugin.DefaultFolderValues);
}

// A folder's content comes in the order a file manager shows it: its folders first, then its
// files, each by name with numbers as numbers and letter case ignored.
TEST_F(TreeTest, AFolderIsAddedInTheOrderAFileManagerListsIt)
{
    // The names are chosen so that simpler orders fail. Plain text order would put "photo 10"
    // before "photo 9" and img10 before IMG2, and a case-sensitive one would put Z before a.
    const QString top = Dir(QStringLiteral("top"));
    for (const char* name : {"img10.jpg", "IMG2.jpg", "b.jpg", "img1.jpg", "Z/z.jpg", "a/x.jpg", "photo 9/y.jpg",
                             "photo 10/w.jpg"})
        File(QStringLiteral("top/") + QLatin1String(name));
    AddPaths(project, {top}, TAttachMode::AddChildLast, Root());
    const TPhotoNode* folder = Root()->Child(0);
    // The children are read by index, since ChildNames would not show the order in the tree.
    QStringList order;
    for (int i = 0; i < folder->ChildCount(); ++i)
        order << FileNamePart(folder->Child(i)->Data.FileName);
    EXPECT_EQ(order, (QStringList{"a", "photo 9", "photo 10", "Z", "b.jpg", "img1.jpg", "IMG2.jpg", "img10.jpg"}));
}

TEST_F(TreeTest, PathsDroppedBesideANodeKeepTheirOrder)
{
    TPhotoNode* first = Photo(QStringLiteral("/p/first.jpg"), Root());
    Photo(QStringLiteral("/p/last.jpg"), Root());
    AddPaths(project, {"/d/1.jpg", "/d/2.jpg", "/d/notes.txt", "/d/3.jpg"}, TAttachMode::InsertAfter, first);
    QStringList order;
    for (int i = 0; i < Root()->ChildCount(); ++i)
        order << FileNamePart(Root()->Child(i)->Data.FileName);
    EXPECT_EQ(order, (QStringList{"first.jpg", "1.jpg", "2.jpg", "3.jpg", "last.jpg"}));
}

// Two links are laid: top/sub/up leads back to top and would never end if followed each time, and
// top/again is a second way into top/sub. A real folder may be entered once, by whichever path
// reaches it first.
TEST_F(TreeTest, LinksThatLoopAreFollowedOnce)
{
    const QString top = Dir(QStringLiteral("top"));
    File(QStringLiteral("top/a.jpg"));
    File(QStringLiteral("top/sub/b.jpg"));
    ASSERT_TRUE(QFile::link(top, TempPath(QStringLiteral("top/sub/up"))));  // a folder linking to its parent
    ASSERT_TRUE(QFile::link(TempPath(QStringLiteral("top/sub")), TempPath(QStringLiteral("top/again"))));

    AddDirectoryTree(project, top, TAttachMode::AddChildLast, Root());

    ASSERT_EQ(Root()->ChildCount(), 1);
    const TPhotoNode* folder = Root()->Child(0);
    EXPECT_EQ(ChildNames(folder).size(), 2);  // a.jpg and one of sub / again, never both
    int subFolders = 0;
    // Counts the folder nodes besides the root and top. Exactly one may remain, either sub or
    // again; a node for up, or for both ways into sub, would raise the number.
    project.Tree().ForEach([&](TPhotoNode* n) {
        subFolders += n->Data.IsFolder && n != Root() && n != folder ? 1 : 0;
        return true;
    });
    EXPECT_EQ(subFolders, 1);
    // These are a.jpg and b.jpg, each once, although b.jpg can be reached by two paths.
    EXPECT_EQ(PhotoNodes(), 2);
}

// ---- a camera's card and a phone's folder ----------------------------------------------

// The card is made once: its files are only read.
class CardDropTest : public TreeTest {
protected:
    // Static, because GoogleTest calls SetUpTestSuite before any fixture object exists. A suite
    // derived from this one, such as CardPickTest, runs the set-up again and gets a card of its
    // own.
    static inline std::unique_ptr<QTemporaryDir> cardDir;
    static inline QString card;
    static void SetUpTestSuite()
    {
        cardDir = std::make_unique<QTemporaryDir>();
        card = WriteCard(cardDir->filePath(QStringLiteral("DCIM")));
    }
    // Destroying the QTemporaryDir removes the card from disk, so paths built from card are of no
    // use after this.
    static void TearDownTestSuite() { cardDir.reset(); }
    static QString OnCard(const char* name) { return card + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(CardDropTest, ACardGivesEveryPhotoOnceAndLeavesCompanionsToTheirPhoto)
{
    AddDirectoryTree(project, cardDir->filePath(QStringLiteral("DCIM")), TAttachMode::AddChildLast, Root());
    // AddDirectoryTree is called directly here, without the tree's drop object, so the test asks
    // for the count itself before it reads the gauge.
    project.RecountProject();

    ASSERT_EQ(Root()->ChildCount(), 1);
    const TPhotoNode* folder = ChildNamed(Root()->Child(0), QStringLiteral("100CANON"));
    ASSERT_NE(folder, nullptr);
    // The JPEG stands for its RAW, the HEIC for its clip; the raw file and the clip that came
    // alone are photos of their own; the sidecar is none.
    EXPECT_EQ(ChildNames(folder), (QStringList{"IMG_0001.JPG", "IMG_0002.CR2", "IMG_0003.HEIC", "MVI_0004.MP4"}));
    for (int i = 0; i < folder->ChildCount(); ++i) {
        EXPECT_FALSE(folder->Child(i)->Data.IsFolder);
        EXPECT_EQ(folder->Child(i)->Data.Rotate, RotateAuto);
        EXPECT_EQ(folder->Child(i)->Data.Values, plugin.DefaultPhotoValues);
    }
    EXPECT_EQ(project.Gauge().Photos, 4);
}

// One group of card files dropped together, and the photo nodes it must give.
struct CardPick {
    std::string name;
    QStringList dropped;  // names on the card, dropped together
    QStringList nodes;    // the photo nodes they give, in order
};

class CardPickTest : public CardDropTest, public ::testing::WithParamInterface<CardPick> {};

TEST_P(CardPickTest, FilesDroppedTogetherPairUpAmongThemselves)
{
    const CardPick& row = GetParam();
    QStringList paths;
    for (const QString& name : row.dropped)
        paths << card + QLatin1Char('/') + name;
    AddPaths(project, paths, TAttachMode::AddChildLast, Root());
    QStringList nodes;
    for (int i = 0; i < Root()->ChildCount(); ++i)
        nodes << FileNamePart(Root()->Child(i)->Data.FileName);
    EXPECT_EQ(nodes, row.nodes);
}

// The pair is listed raw first in one row and JPEG first in the last one, so the result must not
// depend on the order. In the last row five names go in; the sidecar and IMG_0001.CR2 fall out,
// and the other three keep their dropped order.
INSTANTIATE_TEST_SUITE_P(
    Card, CardPickTest,
    ::testing::Values(CardPick{"PairKeepsItsJpeg", {"IMG_0001.CR2", "IMG_0001.JPG"}, {"IMG_0001.JPG"}},
                      CardPick{"ARawPickedAloneIsAPhoto", {"IMG_0001.CR2"}, {"IMG_0001.CR2"}},
                      CardPick{"HeicKeepsItsClip", {"IMG_0003.MOV", "IMG_0003.HEIC"}, {"IMG_0003.HEIC"}},
                      CardPick{"AMotionClipPickedAloneIsAnItem", {"IMG_0003.MOV"}, {"IMG_0003.MOV"}},
                      CardPick{"ASidecarIsNoPhoto", {"IMG_0002.xmp"}, {}},
                      CardPick{"OthersKeepTheirOrder",
                               {"MVI_0004.MP4", "IMG_0002.xmp", "IMG_0002.CR2", "IMG_0001.JPG", "IMG_0001.CR2"},
                               {"MVI_0004.MP4", "IMG_0002.CR2", "IMG_0001.JPG"}}),
    RowName());

// ItemsAmong gives one flag per file, in the order of its input. Only the third file is false: its
// JPEG is the first entry, in the same folder a. The raw in folder b has the same base name but no
// partner there. The files need not exist, so names and folders alone decide.
TEST(ItemsAmong, FilesOfTwoFoldersAreJudgedApart)
{
    // A JPEG in one folder leaves a raw of its name in another folder alone.
    const std::vector<bool> items = ItemsAmong({QFileInfo(QStringLiteral("/nowhere/a/IMG_1.JPG")),
                                                QFileInfo(QStringLiteral("/nowhere/b/IMG_1.CR2")),
                                                QFileInfo(QStringLiteral("/nowhere/a/IMG_1.CR2"))});
    EXPECT_EQ(items, (std::vector<bool>{true, true, false}));
}

// ---- drops through the tree's model ------------------------------------------------------

class ModelDropTest : public TreeTest {
protected:
    // Stands in for the main window: it is handed to the drop object, and the cancel test looks
    // for the progress dialog among its children.
    QWidget window;
    std::unique_ptr<TPhotoTreeModel> model;
    std::unique_ptr<TTreeDrop> drop;
    TPhotoNode* focused = nullptr;
    // Every target reported through the host, in order, so a test can see how often the drop
    // announced a change as well as where.
    QList<TPhotoNode*> changed;

    void SetUp() override
    {
        TreeTest::SetUp();
        model = std::make_unique<TPhotoTreeModel>(project);
        TTreeDrop::THost host;
        // The lambda reads the member when it is called, so a test may set focused after the
        // set-up.
        host.Focused = [this] { return focused; };
        host.Changed = [this](TPhotoNode* target) { changed << target; };
        drop = std::make_unique<TTreeDrop>(project, messages, &window, host);
        // The unique_ptr is to be the only owner; a Qt parent would delete its children as well.
        drop->setParent(nullptr);
        model->SetDrop(drop.get());
    }
    // The drop object goes first, while the window and the project it was made with still exist.
    void TearDown() override
    {
        drop.reset();
        model.reset();
    }
    QModelIndex IndexOf(TPhotoNode* node) const { return model->IndexOf(node); }
    // Packs paths as local file URLs, the form in which file managers hand over dragged files. The
    // caller owns the result.
    static std::unique_ptr<QMimeData> Files(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }
    // Drops onto the node itself: row -1 in Qt's convention means the parent index and not a place
    // between its children. Real row numbers are tested in ARowUnderAParentIsAboveOrBelowItsNode.
    bool DropOn(const QMimeData* data, TPhotoNode* node)
    {
        return model->dropMimeData(data, Qt::CopyAction, -1, 0, IndexOf(node));
    }
};

TEST_F(ModelDropTest, FilesFromAnotherProgramGoOntoTheFolderAndAreCountedOnce)
{
    const QString top = Dir(QStringLiteral("top"));
    File(QStringLiteral("top/a.jpg"));
    File(QStringLiteral("top/sub/b.jpg"));
    File(QStringLiteral("top/sub/deeper/c.jpg"));
    const QString loose = File(QStringLiteral("d.jpg"));
    TPhotoNode* folder = Folder(QStringLiteral("F"), Root());
    // Counts the project once and then clears the recorded calls, so that the measurements checked
    // at the end all belong to the drop.
    project.RecountProject();
    plugin.Calls.clear();

    // The mime data is a temporary that dies at the end of this statement, while the drop may go
    // on in later turns of the event loop. Whatever it needs must be taken from the data during
    // the call.
    ASSERT_TRUE(DropOn(Files({top, loose}).get(), folder));
    // qWaitFor keeps the event loop running, which a drop done in slices needs to get on; 30
    // seconds is only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !drop->Busy(); }, 30000));

    EXPECT_EQ(ChildNames(folder), (QStringList{"d.jpg", "top"}));
    // One report for the whole drop, naming the target folder and not the folders made below it.
    EXPECT_EQ(changed, QList<TPhotoNode*>{folder});
    EXPECT_EQ(project.Gauge().Photos, 4);
    // One recount for the drop: every node measured once, not once per folder made.
    QStringList measured = plugin.Calls.filter(QStringLiteral("GetNodeSize"));
    // Sorted because the order of measuring does not matter here. The nine entries are four
    // photos, the three new folders, F and the root; a node measured twice would show up as a
    // tenth.
    measured.sort();
    // The target and the folders above it are measured again (the root's name is empty).
    EXPECT_EQ(measured, (QStringList{"GetNodeSize ", "GetNodeSize F", "GetNodeSize a.jpg", "GetNodeSize b.jpg", "GetNodeSize c.jpg",
                                      "GetNodeSize d.jpg", "GetNodeSize deeper", "GetNodeSize sub",
                                      "GetNodeSize top"}));
}

// A photo its folder already holds is refused, said once in the status bar and counted once;
// the same photo in another folder of the project is another node.
TEST_F(ModelDropTest, APhotoItsFolderHoldsIsRefusedWithAHint)
{
    QStringList status;
    // Replaces the fixture's drop object with one whose host sets only Status. The model still
    // refers to the old object, so SetDrop has to follow before anything is dropped.
    drop.reset();
    TTreeDrop::THost host;
    host.Status = [&status](const QString& text) { status << text; };
    drop = std::make_unique<TTreeDrop>(project, messages, &window, host);
    drop->setParent(nullptr);
    model->SetDrop(drop.get());
    const QString a = File(QStringLiteral("a.jpg")), b = File(QStringLiteral("b.jpg"));
    TPhotoNode* folder = Folder(QStringLiteral("F"), Root());
    TPhotoNode* other = Folder(QStringLiteral("G"), Root());

    ASSERT_TRUE(DropOn(Files({a}).get(), folder));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !drop->Busy(); }, 30000));
    EXPECT_TRUE(status.isEmpty());
    // F already holds a, and this drop names it twice around the new b. Both mentions are refused,
    // b is added, and a single message carries the path of a and the number 2.
    ASSERT_TRUE(DropOn(Files({a, b, a}).get(), folder));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !drop->Busy(); }, 30000));
    EXPECT_EQ(ChildNames(folder), (QStringList{"a.jpg", "b.jpg"}));
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].contains(a));
    EXPECT_TRUE(status[0].contains(QStringLiteral("(2 photo(s))")));
    ASSERT_TRUE(DropOn(Files({a}).get(), other));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !drop->Busy(); }, 30000));
    EXPECT_EQ(ChildNames(other), QStringList{"a.jpg"});
    // Three nodes for two files: a and b in F, and a once more in G.
    EXPECT_EQ(project.Gauge().Photos, 3);
}

TEST_F(ModelDropTest, NothingIsDroppedWithoutAProject)
{
    project.AttachPlugin(nullptr);
    // The file is real, so the refusal can only come from the missing project.
    const auto data = Files({File(QStringLiteral("a.jpg"))});
    EXPECT_FALSE(model->canDropMimeData(data.get(), Qt::CopyAction, -1, 0, {}));
    // Dropping is tried as well as asking, because dropMimeData can be called without
    // canDropMimeData and must refuse by itself.
    EXPECT_FALSE(model->dropMimeData(data.get(), Qt::CopyAction, -1, 0, {}));
    EXPECT_TRUE(project.Tree().IsEmpty());
}

TEST_F(ModelDropTest, ARowUnderAParentIsAboveOrBelowItsNode)
{
    TPhotoNode* a = Photo(QStringLiteral("/p/a.jpg"), Root());
    TPhotoNode* b = Photo(QStringLiteral("/p/b.jpg"), Root());
    const QString one = File(QStringLiteral("1.jpg")), two = File(QStringLiteral("2.jpg"));
    // A row counts the children as they are now: row 1 lies between a and b. This drop adds a
    // child, so the root then has three, and row 3 below is one past the last and has no node to
    // be above.
    ASSERT_TRUE(model->dropMimeData(Files({one}).get(), Qt::CopyAction, 1, 0, IndexOf(Root())));  // above b
    ASSERT_TRUE(model->dropMimeData(Files({two}).get(), Qt::CopyAction, 3, 0, IndexOf(Root())));  // below the last
    // Nothing waits here, so the test relies on a drop of a single file being finished when
    // dropMimeData returns.
    QStringList order;
    for (int i = 0; i < Root()->ChildCount(); ++i)
        order << FileNamePart(Root()->Child(i)->Data.FileName);
    EXPECT_EQ(order, (QStringList{"a.jpg", "1.jpg", "b.jpg", "2.jpg"}));
    EXPECT_EQ(a->Index(), 0);
    EXPECT_EQ(b->Index(), 2);
}

TEST_F(ModelDropTest, MovingNodesKeepsTheirValuesAndRotation)
{
    TPhotoNode* from = Folder(QStringLiteral("From"), Root());
    TPhotoNode* to = Folder(QStringLiteral("To"), Root());
    TPhotoNode* p1 = Photo(QStringLiteral("/p/1.jpg"), from);
    TPhotoNode* p2 = Photo(QStringLiteral("/p/2.jpg"), from);
    // Values and rotation differ from the defaults a newly added photo would get, so a node made
    // afresh from its path would be noticed.
    p1->Data.Values = QStringLiteral("Mask=Mine\r\nCounter=7");
    p1->Data.Rotate = RotateRight;
    p2->Data.Rotate = RotateUpsideDown;

    // The indexes are passed in reverse, p2 before p1, to show that the move follows the order of
    // the tree and not that of the selection. mimeData hands ownership to its caller, hence the
    // unique_ptr.
    std::unique_ptr<QMimeData> dragged(model->mimeData({IndexOf(p2), IndexOf(p1)}));
    ASSERT_TRUE(DropOn(dragged.get(), to));

    ASSERT_EQ(to->ChildCount(), 2);
    // Comparing pointers shows that the very same node objects now hang under the new folder,
    // although DropOn passes Qt::CopyAction.
    EXPECT_EQ(to->Child(0), p1);  // moved, never copied, in tree order
    EXPECT_EQ(to->Child(1), p2);
    EXPECT_EQ(from->ChildCount(), 0);
    EXPECT_EQ(p1->Data.Values, QStringLiteral("Mask=Mine\r\nCounter=7"));
    EXPECT_EQ(p1->Data.Rotate, RotateRight);
    EXPECT_EQ(p2->Data.Rotate, RotateUpsideDown);
    EXPECT_EQ(project.Gauge().Photos, 2);
}

TEST_F(ModelDropTest, MovesThatCannotBeAreRefused)
{
    TPhotoNode* outer = Folder(QStringLiteral("Outer"), Root());
    TPhotoNode* inner = Folder(QStringLiteral("Inner"), outer);
    // Into its own subtree: nothing moves.
    std::unique_ptr<QMimeData> dragged(model->mimeData({IndexOf(outer)}));
    // The return value is left unchecked on purpose of the test's scope: what counts is that both
    // parents stay as they were. Hanging outer below inner would cut the two off from the root in
    // a ring.
    DropOn(dragged.get(), inner);
    EXPECT_EQ(outer->Parent(), Root());
    EXPECT_EQ(inner->Parent(), outer);
    // The project root does not drag, and another window's nodes are not taken.
    EXPECT_FALSE(model->flags(IndexOf(Root())).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_TRUE(model->flags(IndexOf(inner)).testFlag(Qt::ItemIsDragEnabled));
    // Uses the tree's own mime type, but with data that this model's mimeData did not produce.
    QMimeData foreign;
    foreign.setData(TTreeDrop::NodesMimeType(), "1:2:3");
    EXPECT_FALSE(DropOn(&foreign, Root()));
}

TEST_F(ModelDropTest, ACancelledLargeDropKeepsWhatItAddedCounted)
{
    const QString top = Dir(QStringLiteral("top"));
    // Four folders of ten photos make 40, enough for the drop to be cancelled well before its end.
    for (int f = 0; f < 4; ++f)
        for (int p = 0; p < 10; ++p)
            File(QStringLiteral("top/f%1/p%2.jpg").arg(f).arg(p));
    drop->SliceBudget = std::chrono::milliseconds(0);  // one entry per slice: the drop outlives its first turn
    ASSERT_TRUE(DropOn(Files({top}).get(), Root()));
    // Busy directly after the call shows that the drop has handed control back with work left,
    // which the rest of the test depends on.
    ASSERT_TRUE(drop->Busy());
    auto* progress = window.findChild<QProgressDialog*>(QStringLiteral("FrmDropProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowModality(), Qt::WindowModal);

    // Waits for a few photos, so that the cancel falls in the middle: something has been added and
    // something is still to come.
    ASSERT_TRUE(QTest::qWaitFor([this] { return PhotoNodes() >= 5; }, 30000));
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    // The expected caption is French, where QProgressDialog by itself would say Cancel.
    EXPECT_EQ(cancel->text(), QStringLiteral("Annuler"));
    cancel->click();
    // Cancelling takes effect inside the click; no turn of the event loop is needed before the
    // drop counts as finished.
    EXPECT_FALSE(drop->Busy());
    const int kept = PhotoNodes();
    EXPECT_LT(kept, 40);
    // The gauge must match the nodes kept, without a recount by the test. If 7 photos were in, it
    // must show 7 photos and seven times BytesPerPhoto.
    EXPECT_EQ(project.Gauge().Photos, kept);
    EXPECT_EQ(project.Gauge().TotalBytes, kept * plugin.BytesPerPhoto);
    // The dialog may outlive the cancel by some turns of the event loop, so its disappearance is
    // waited for and not checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.findChild<QProgressDialog*>() == nullptr; }, 30000));
}

} // namespace
