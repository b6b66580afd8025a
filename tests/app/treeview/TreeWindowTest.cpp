// The tree's commands and views in the real main window, offscreen.

#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "app/mainwindow/PhotoTreeModel.h"
#include "app/treeview/FileListViews.h"
#include "app/treeview/NodeLook.h"
#include "app/treeview/TreeDrop.h"
#include "tests/platform/exif/DeviceFixtures.h"

#include <QListView>
#include <QMimeData>
#include <QUrl>

namespace {

class TreeWindowTest : public MainWindowTest {
protected:
    // Drops disk paths onto Node as a file manager would, and waits for the drop to end.
    void DropFiles(const QStringList& paths, TPhotoNode* node)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        ASSERT_TRUE(Tree()->model()->dropMimeData(&data, Qt::CopyAction, -1, 0, IndexOf(node)));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->TreeDrop().Busy(); }, 30000));
    }
    void Select(const QList<TPhotoNode*>& nodes)
    {
        QItemSelection selection;
        for (TPhotoNode* node : nodes)
            selection.select(IndexOf(node), IndexOf(node));
        Tree()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        Tree()->selectionModel()->setCurrentIndex(IndexOf(nodes.last()), QItemSelectionModel::NoUpdate);
    }
    QVariant Colour(TPhotoNode* node) const { return Tree()->model()->data(IndexOf(node), Qt::ForegroundRole); }
};

TEST_F(TreeWindowTest, DeleteIsDisabledOnTheProjectRoot)
{
    StartWithNewProject();
    Focus(Root());
    EXPECT_FALSE(Act().ActDeleteItem->isEnabled());
    Trigger(Act().ActAddDirectory);
    ASSERT_EQ(Root()->ChildCount(), 1);
    TPhotoNode* menu = Root()->Child(0);
    EXPECT_EQ(menu->Data.FileName, QStringLiteral("Menu"));
    Focus(menu);
    EXPECT_TRUE(Act().ActDeleteItem->isEnabled());
    // With the root selected beside the focused folder, the root stays.
    Select({Root(), menu});
    Trigger(Act().ActDeleteItem);
    EXPECT_EQ(window->Project().Tree().TopLevelCount(), 1);
    EXPECT_EQ(Root()->ChildCount(), 0);
}

TEST_F(TreeWindowTest, APhotoDeletedAfterAddingTurnsRed)
{
    StartWithNewProject();
    const QString path = Photo(QStringLiteral("shots/a.jpg"));
    DropFiles({path}, Root());
    ASSERT_EQ(Root()->ChildCount(), 1);
    TPhotoNode* photo = Root()->Child(0);
    EXPECT_FALSE(Colour(photo).isValid());
    // The folder of the photo on screen is watched once the view has settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->FileStates().Watched().contains(TempPath("shots")); }, 30000));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Colour(photo) == QVariant(TNodeLook::Red()); }, 30000));
}

TEST_F(TreeWindowTest, RotationCommandsSetEveryPhotoBelowAFolder)
{
    StartWithNewProject();
    const QString top = TempPath(QStringLiteral("top"));
    Photo(QStringLiteral("top/a.jpg"));
    Photo(QStringLiteral("top/sub/b.jpg"));
    DropFiles({top}, Root());
    TPhotoNode* folder = Root()->Child(0);
    Select({folder});
    EXPECT_TRUE(Act().ActRotateAuto->isChecked());  // photos come from disk with the automatic code
    ASSERT_TRUE(Act().ActRotateLeft->isEnabled());
    Trigger(Act().ActRotateLeft);
    window->Project().Tree().ForEach([](TPhotoNode* n) {
        if (!n->Data.IsFolder) {
            EXPECT_EQ(n->Data.Rotate, RotateLeft) << n->Data.FileName.toStdString();
        }
        return true;
    });
    EXPECT_TRUE(Act().ActRotateLeft->isChecked());
    EXPECT_FALSE(Act().ActRotateAuto->isChecked());

    // Two photos of different codes: neither command shows checked.
    TPhotoNode* a = nullptr;
    TPhotoNode* b = nullptr;
    window->Project().Tree().ForEach([&](TPhotoNode* n) {
        (n->Data.FileName.endsWith("a.jpg") ? a : n->Data.FileName.endsWith("b.jpg") ? b : n) = n;
        return true;
    });
    a->Data.Rotate = RotateAuto;
    b->Data.Rotate = RotateNone;
    Select({a, b});
    EXPECT_FALSE(Act().ActRotateAuto->isChecked());
    EXPECT_FALSE(Act().ActRotateTop->isChecked());
}

// On a card, the commands turn the JPEG; anything holding a raw file, a HEIC or a clip disables
// them with the reason.
TEST_F(TreeWindowTest, RotationCommandsSayWhyTheyAreDisabledOnFilesNeverRewritten)
{
    StartWithNewProject();
    const QString card = WriteCard(TempPath(QStringLiteral("DCIM")));
    DropFiles({card}, Root());
    ASSERT_EQ(Root()->ChildCount(), 1);
    TPhotoNode* folder = Root()->Child(0);
    const auto child = [folder](const char* name) {
        for (int i = 0; i < folder->ChildCount(); ++i)
            if (folder->Child(i)->Data.FileName.endsWith(QLatin1String(name)))
                return folder->Child(i);
        return static_cast<TPhotoNode*>(nullptr);
    };
    const struct {
        const char* name;
        const char* hint;  // empty: enabled
    } rows[] = {
        {"IMG_0001.JPG", ""},
        {"IMG_0002.CR2", "Rotation impossible pour IMG_0002.CR2 : les fichiers RAW ne sont jamais réécrits"},
        {"IMG_0003.HEIC", "Rotation impossible pour IMG_0003.HEIC : les fichiers HEIF ne sont jamais réécrits"},
        {"MVI_0004.MP4", "Rotation impossible pour MVI_0004.MP4 : les fichiers vidéo ne sont jamais réécrits"},
    };
    for (const auto& row : rows) {
        TPhotoNode* node = child(row.name);
        ASSERT_NE(node, nullptr) << row.name;
        Select({node});
        const bool enabled = !*row.hint;
        for (QAction* action : Act().Rotations()) {
            EXPECT_EQ(action->isEnabled(), enabled) << row.name << " " << action->objectName().toStdString();
            EXPECT_EQ(action->toolTip(), enabled ? action->text() : QString::fromUtf8(row.hint)) << row.name;
            EXPECT_EQ(action->statusTip(), QString::fromUtf8(enabled ? "" : row.hint)) << row.name;
        }
    }
    // With the JPEG, the walk goes on to the raw file and names it.
    Select({child("IMG_0001.JPG"), child("IMG_0002.CR2")});
    EXPECT_FALSE(Act().ActRotateAuto->isEnabled());
    EXPECT_EQ(Act().ActRotateAuto->statusTip(), QString::fromUtf8("Rotation impossible pour IMG_0002.CR2 : les fichiers RAW ne sont jamais réécrits"));
}

TEST_F(TreeWindowTest, TheFileListViewSurvivesARestart)
{
    modal.Then([](QDialog&) { return int(QDialog::Rejected); });
    Start();
    auto* list = window->findChild<QListView*>(QStringLiteral("LstFichier"));
    EXPECT_TRUE(window->FileListViews().Item(TFileListView::Thumbnails80)->isChecked());  // the first choice
    window->FileListViews().Item(TFileListView::Thumbnails120)->trigger();
    EXPECT_EQ(list->iconSize(), QSize(120, 120));
    EXPECT_EQ(list->viewMode(), QListView::IconMode);
    ASSERT_TRUE(window->close());
    window.reset();

    modal.Then([](QDialog&) { return int(QDialog::Rejected); });
    Start();
    list = window->findChild<QListView*>(QStringLiteral("LstFichier"));
    EXPECT_EQ(window->FileListViews().Current(), TFileListView::Thumbnails120);
    EXPECT_TRUE(window->FileListViews().Item(TFileListView::Thumbnails120)->isChecked());
    EXPECT_EQ(list->iconSize(), QSize(120, 120));
    window->FileListViews().Item(TFileListView::List)->trigger();
    EXPECT_EQ(list->viewMode(), QListView::ListMode);
    EXPECT_FALSE(window->FileListViews().Item(TFileListView::Thumbnails120)->isChecked());
}

} // namespace
