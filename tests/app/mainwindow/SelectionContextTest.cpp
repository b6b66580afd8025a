// The selection context without a window: a selection model over the tree's model, as the
// view would drive it.

#include "app/mainwindow/PhotoTreeModel.h"
#include "app/mainwindow/SelectionContext.h"
#include "tests/app/project/FakePlugin.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

namespace {

// Builds project, model, selection model and context in that order, each on top of the one before.
// The node pointers are borrowed from the project's tree, so a test must not read through them
// once it has deleted the node.
class SelectionContextTest : public ::testing::Test {
protected:
    TMainMessages messages;
    FakePlugin plugin;
    TProject project{messages, RegionalSettings::French()};
    std::unique_ptr<TPhotoTreeModel> model;
    std::unique_ptr<QItemSelectionModel> selection;
    std::unique_ptr<TSelectionContext> context;
    TPhotoNode *folder = nullptr, *a = nullptr, *b = nullptr;

    void SetUp() override
    {
        project.AttachPlugin(&plugin);
        TPhotoNode* root = project.AddRootPhotoNode();
        // The resulting tree order is root, folder, a, b, with a inside the folder and b beside
        // it.
        folder = project.CreateFolderNode(QStringLiteral("Voyage"), root, TAttachMode::AddChildLast);
        a = project.AddPhotoNode(QStringLiteral("/p/a.jpg"), folder, TAttachMode::AddChildLast);
        b = project.AddPhotoNode(QStringLiteral("/p/b.jpg"), root, TAttachMode::AddChildLast);
        model = std::make_unique<TPhotoTreeModel>(project);
        selection = std::make_unique<QItemSelectionModel>(model.get());
        context = std::make_unique<TSelectionContext>(project.Tree(), selection.get());
    }
    // Taken down in reverse, so that nothing outlives the object it was built on.
    void TearDown() override
    {
        context.reset();
        selection.reset();
        model.reset();
    }
    // A model index needs its parent's index, so this climbs to the top first. For a it goes
    // through folder and root until Parent() gives null, whose invalid index stands for the top
    // level.
    QModelIndex IndexOf(TPhotoNode* node) const
    {
        return node ? model->index(node->Index(), 0, IndexOf(node->Parent())) : QModelIndex();
    }
    // The Select flag adds to what is selected and leaves the current index alone, which is why
    // Focused() stays null in the first test until setCurrentIndex.
    void Select(TPhotoNode* node) { selection->select(IndexOf(node), QItemSelectionModel::Select); }
};

TEST_F(SelectionContextTest, GivesTheFocusAndTheSelectionInTreeOrder)
{
    QSignalSpy changed(context.get(), &TSelectionContext::Changed);
    // Selected in the reverse of tree order, so the expected list can only come from sorting by
    // position.
    Select(b);
    Select(a);
    Select(folder);
    EXPECT_EQ(context->Selected(), (QList<TPhotoNode*>{folder, a, b}));
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(context->Focused(), nullptr);
    // NoUpdate moves the focus without touching the selection; it still counts as the fourth
    // change.
    selection->setCurrentIndex(IndexOf(a), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(context->Focused(), a);
    EXPECT_EQ(changed.size(), 4);
}

// Nodes leaving the tree leave the selection, also when the tree is rebuilt at once (the
// selection model then clears itself without a signal).
TEST_F(SelectionContextTest, FollowsNodesRemovedAndTheTreeRebuilt)
{
    Select(a);
    Select(b);
    selection->setCurrentIndex(IndexOf(a), QItemSelectionModel::NoUpdate);
    ASSERT_EQ(context->Selected().size(), 2);
    QSignalSpy changed(context.get(), &TSelectionContext::Changed);
    project.Tree().Delete(b);
    EXPECT_EQ(context->Selected(), QList<TPhotoNode*>{a});
    EXPECT_GE(changed.size(), 1);

    // Reset so that the final count covers the rebuild alone.
    changed.clear();
    const auto& held = context->Selected();  // as a command holds it while it works
    {
        // The guard's scope is the rebuild. Inside it the list still holds a, compared as a
        // pointer and not read; after it ends the context is empty and has signalled once.
        const TTreeUpdate update(project.Tree());
        project.Tree().Clear();
        project.AddRootPhotoNode();
        EXPECT_EQ(held, QList<TPhotoNode*>{a}) << "a rebuild under a command leaves its list alone";
    }
    EXPECT_TRUE(context->Selected().isEmpty());
    EXPECT_EQ(context->Focused(), nullptr);
    EXPECT_EQ(changed.size(), 1);
}

} // namespace
