// The tree's commands and views in the real main window, offscreen.

#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "app/mainwindow/PhotoTreeModel.h"
#include "app/treeview/FileListViews.h"
#include "app/treeview/NodeLook.h"
#include "app/treeview/TreeDrop.h"
#include "tests/platform/exif/DeviceFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QUrl>

namespace {

// DropFiles fills the tree from disk, Select sets what the commands act on, and Colour reads a
// node's text colour through the model, as the view does.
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
        // Row -1 names no position between children, so the drop is made on the node itself.
        ASSERT_TRUE(Tree()->model()->dropMimeData(&data, Qt::CopyAction, -1, 0, IndexOf(node)));
        // The drop may still be working when dropMimeData returns, so the new nodes are only
        // looked at once Busy() is false.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->TreeDrop().Busy(); }, 30000));
    }
    void Select(const QList<TPhotoNode*>& nodes)
    {
        QItemSelection selection;
        for (TPhotoNode* node : nodes)
            selection.select(IndexOf(node), IndexOf(node));
        Tree()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // The last node of the list becomes the focused one, so the list must not be empty.
        // NoUpdate moves the focus without touching the selection made just before.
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
    // The menu folder is last in the list and therefore focused. The root is selected too, yet one
    // top-level node remains and only its child is gone.
    Trigger(Act().ActDeleteItem);
    EXPECT_EQ(window->Project().Tree().TopLevelCount(), 1);
    EXPECT_EQ(Root()->ChildCount(), 0);
}

// "Ajouter Répertoire" chooses the new folder and opens its caption for a name at once.
TEST_F(TreeWindowTest, ANewFolderIsChosenAndNamedInPlace)
{
    StartWithNewProject();
    Focus(Root());
    Trigger(Act().ActAddDirectory);
    ASSERT_EQ(Root()->ChildCount(), 1);
    TPhotoNode* folder = Root()->Child(0);
    EXPECT_EQ(Tree()->currentIndex(), IndexOf(folder));
    EXPECT_TRUE(Tree()->selectionModel()->isSelected(IndexOf(folder)));
    auto* editor = Tree()->findChild<QLineEdit*>(QStringLiteral("EdtCaption"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Menu"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Vacances"));
    QTest::keyClick(editor, Qt::Key_Delete);  // the edit box's own key: no node goes
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return folder->Data.FileName == QLatin1String("Vacances"); }, 30000));
    EXPECT_EQ(Root()->ChildCount(), 1);
}

// The Delete key in the tree deletes the selected nodes as "Supprimer" does; New and Quit have
// the platform's keys.
TEST_F(TreeWindowTest, KeysOfTheTreeAndTheFileMenu)
{
    StartWithNewProject();
    DropFiles({Photo(QStringLiteral("a.jpg")), Photo(QStringLiteral("b.jpg")), Photo(QStringLiteral("c.jpg"))}, Root());
    ASSERT_EQ(Root()->ChildCount(), 3);
    QApplication::setActiveWindow(window.get());  // keys reach a shortcut in the active window only
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Select({Root()->Child(0), Root()->Child(2)});
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_Delete);
    ASSERT_EQ(Root()->ChildCount(), 1);
    EXPECT_TRUE(Root()->Child(0)->Data.FileName.endsWith(QLatin1String("b.jpg")));
    Select({Root()});
    QTest::keyClick(Tree(), Qt::Key_Delete);
    EXPECT_EQ(window->Project().Tree().TopLevelCount(), 1) << "the project root stays";
    EXPECT_EQ(Act().ActFileNew->shortcut(), QKeySequence(QKeySequence::New));
    EXPECT_EQ(Act().ActFileQuit->shortcut(), QKeySequence(QKeySequence::Quit));
}

TEST_F(TreeWindowTest, APhotoDeletedAfterAddingTurnsRed)
{
    StartWithNewProject();
    const QString path = Photo(QStringLiteral("shots/a.jpg"));
    DropFiles({path}, Root());
    ASSERT_EQ(Root()->ChildCount(), 1);
    TPhotoNode* photo = Root()->Child(0);
    // An invalid value means no special colour; this reading is taken while the file still exists.
    EXPECT_FALSE(Colour(photo).isValid());
    // The folder of the photo on screen is watched once the view has settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->FileStates().Watched().contains(TempPath("shots")); }, 30000));
    // The removal comes after the wait above, since a change made before the folder is watched
    // would send no notice.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Colour(photo) == QVariant(TNodeLook::Red()); }, 30000));
}

// A photo that goes while the program runs is marked and counted out without a click: when its
// folder on screen tells, or when the window comes back to the front (the folder not watched).
TEST_F(TreeWindowTest, APhotoThatGoesIsRecountedWithoutAClick)
{
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "folder watched" : "window activated");
        StartWithNewProject();
        const QString path = TempPath(QStringLiteral("shots%1/a.jpg").arg(int(watched)));
        QDir().mkpath(QFileInfo(path).path());
        WriteTestFile(path, QByteArray(10000, 'j'));
        DropFiles({path}, Root());
        TPhotoNode* photo = Root()->Child(0);
        EXPECT_FALSE(Colour(photo).isValid());
        const qint64 before = window->Project().Gauge().TotalBytes;
        EXPECT_GT(before, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->FileStates().Watched().contains(QFileInfo(path).path()); }, 30000));
        if (!watched)
            window->FileStates().Watch({});
        ASSERT_TRUE(QFile::remove(path));
        if (!watched) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(window.get(), &activate);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->Project().Gauge().TotalBytes < before; }, 30000));
        EXPECT_EQ(Colour(photo), QVariant(TNodeLook::Red()));
        window.reset();
    }
}

TEST_F(TreeWindowTest, RotationCommandsSetEveryPhotoBelowAFolder)
{
    StartWithNewProject();
    const QString top = TempPath(QStringLiteral("top"));
    Photo(QStringLiteral("top/a.jpg"));
    // This photo lies one folder deeper than the first, so the command has to go through the whole
    // subtree to reach it.
    Photo(QStringLiteral("top/sub/b.jpg"));
    DropFiles({top}, Root());
    TPhotoNode* folder = Root()->Child(0);
    Select({folder});
    // The selected node is a folder, so the checked state comes from the codes of the photos below
    // it.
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
    // The nested conditional chooses which variable receives the node: a for a path ending in
    // a.jpg, b for one ending in b.jpg. For other nodes the target is the lambda's own parameter,
    // so the assignment has no effect.
    window->Project().Tree().ForEach([&](TPhotoNode* n) {
        (n->Data.FileName.endsWith("a.jpg") ? a : n->Data.FileName.endsWith("b.jpg") ? b : n) = n;
        return true;
    });
    a->Data.Rotate = RotateAuto;
    b->Data.Rotate = RotateNone;
    // The codes are written straight into the nodes, so the selection is changed afterwards to
    // have the commands' states worked out from them.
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
    // The answer is queued before Start(), because a modal dialog holds up the call until it is
    // answered. The second start below queues its own.
    modal.Then([](QDialog&) { return int(QDialog::Rejected); });
    Start();
    auto* list = window->findChild<QListView*>(QStringLiteral("LstFichier"));
    EXPECT_TRUE(window->FileListViews().Item(TFileListView::Thumbnails80)->isChecked());  // the first choice
    window->FileListViews().Item(TFileListView::Thumbnails120)->trigger();
    EXPECT_EQ(list->iconSize(), QSize(120, 120));
    EXPECT_EQ(list->viewMode(), QListView::IconMode);
    // The window is closed and then destroyed, so the view found after the restart can only come
    // from what was stored outside it.
    ASSERT_TRUE(window->close());
    window.reset();

    modal.Then([](QDialog&) { return int(QDialog::Rejected); });
    Start();
    // The earlier pointer belonged to the destroyed window, so the list is looked up again in the
    // new one.
    list = window->findChild<QListView*>(QStringLiteral("LstFichier"));
    EXPECT_EQ(window->FileListViews().Current(), TFileListView::Thumbnails120);
    EXPECT_TRUE(window->FileListViews().Item(TFileListView::Thumbnails120)->isChecked());
    EXPECT_EQ(list->iconSize(), QSize(120, 120));
    window->FileListViews().Item(TFileListView::List)->trigger();
    EXPECT_EQ(list->viewMode(), QListView::ListMode);
    // Choosing the list view also unchecks the thumbnail item, so the items exclude each other.
    EXPECT_FALSE(window->FileListViews().Item(TFileListView::Thumbnails120)->isChecked());
}

} // namespace
