// Where a file opened in the explorer joins the project.

#include "app/explorer/ActivatedFile.h"
#include "tests/app/project/ProjectTestSupport.h"

namespace {

// Checks where AddActivatedFile puts a picture depending on the focused node, and that it returns
// null and adds nothing for a text file or once the project has no plug-in. The placement rows
// share one project and run in order, so the tree grows from row to row.
class ActivatedFileTest : public ProjectTest {};

TEST_F(ActivatedFileTest, GoesBesideOrUnderTheFocusedNode)
{
    TPhotoNode* root = project.ProjectRoot();
    TPhotoNode* folder = project.AddFolderNode(QStringLiteral("Menu"), root, TAttachMode::AddChildLast);
    // Inserted first, so the photo has index 0 and the folder moves to 1; "right after" the photo
    // is therefore index 1.
    TPhotoNode* photo = project.AddPhotoNode(Photo("first.jpg"), root, TAttachMode::AddChildFirst);
    const struct {
        const char* name;
        TPhotoNode* focused;
        TPhotoNode* parent;
        // -1 means last, worked out after the insertion as ChildCount() - 1.
        int index;  // among the parent's children
    } rows[] = {
        {"no_focus_last_under_root", nullptr, root, -1},
        {"focused_folder_last_child", folder, folder, -1},
        {"focused_photo_right_after", photo, root, 1},
    };
    for (const auto& row : rows) {
        TPhotoNode* added = AddActivatedFile(project, row.focused, Photo(QStringLiteral("%1.jpg").arg(row.name)));
        ASSERT_TRUE(added) << row.name;
        // A null Parent() is accepted as meaning the root.
        EXPECT_EQ(added->Parent() ? added->Parent() : root, row.parent) << row.name;
        EXPECT_EQ(added->Index(), row.index < 0 ? row.parent->ChildCount() - 1 : row.index) << row.name;
        EXPECT_FALSE(added->Data.IsFolder) << row.name;
    }
    // first.jpg plus one picture for each of the three rows; the folder is not counted.
    EXPECT_EQ(project.Gauge().Photos, 4);  // counted again each time
}

// A photo opened again where its folder holds it already is refused and said so; beside
// another folder's node of it, it joins.
TEST_F(ActivatedFileTest, APhotoItsFolderHoldsIsRefused)
{
    TPhotoNode* root = project.ProjectRoot();
    TPhotoNode* folder = project.AddFolderNode(QStringLiteral("Menu"), root, TAttachMode::AddChildLast);
    const QString path = Photo("again.jpg");
    TPhotoNode* first = AddActivatedFile(project, nullptr, path);
    ASSERT_TRUE(first);
    for (TPhotoNode* focused : {static_cast<TPhotoNode*>(nullptr), first}) {
        bool alreadyThere = false;
        EXPECT_EQ(AddActivatedFile(project, focused, path, &alreadyThere), nullptr);
        EXPECT_TRUE(alreadyThere);
    }
    bool alreadyThere = false;
    EXPECT_TRUE(AddActivatedFile(project, folder, path, &alreadyThere));
    EXPECT_FALSE(alreadyThere);
    EXPECT_EQ(project.Gauge().Photos, 2);
}

// A file opened alone is an item of its own, even a raw file or a clip; a sidecar never is.
TEST_F(ActivatedFileTest, RawFilesAndClipsJoinSidecarsDoNot)
{
    for (const auto& [name, joins] : {std::pair{"IMG_0001.CR2", true}, {"IMG_0002.HEIC", true}, {"IMG_0003.MOV", true},
                                      {"IMG_0001.xmp", false}, {"MVI_0004.THM", false}}) {
        WriteTestFile(TempPath(QLatin1String(name)), "x");
        EXPECT_EQ(AddActivatedFile(project, nullptr, TempPath(QLatin1String(name))) != nullptr, joins) << name;
    }
    EXPECT_EQ(project.ProjectRoot()->ChildCount(), 3);
}

TEST_F(ActivatedFileTest, NonPicturesAndClosedProjectsAddNothing)
{
    WriteTestFile(TempPath("notes.txt"), "text");
    EXPECT_EQ(AddActivatedFile(project, nullptr, TempPath("notes.txt")), nullptr);
    EXPECT_EQ(project.ProjectRoot()->ChildCount(), 0);
    project.AttachPlugin(nullptr);
    EXPECT_EQ(AddActivatedFile(project, nullptr, Photo("a.jpg")), nullptr);
}

} // namespace
