// The explorer panes offscreen over a real folder: navigation, the path box, the recent
// folders, opening files, the drags' data and the thumbnails reaching the file list.

#include "app/explorer/ExplorerMenu.h"
#include "app/explorer/ExplorerPanes.h"
#include "app/explorer/ThumbnailModel.h"
#include "app/i18n/MainMessages.h"
#include "platform/pixels/KindPicture.h"
#include "tests/app/explorer/ExplorerTestSupport.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/ui/palette/Themes.h"
#include "ui/palette/PaletteTints.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QUrl>

namespace {

// Takes the file URLs the desktop would be asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened << url; }
};

constexpr int Patience = 20000;  // ms; the file-system model lists folders on its own thread

class ExplorerPanesTest : public ExplorerTest {
protected:
    TMainMessages messages;
    std::unique_ptr<TExplorerPanes> panes;
    QString root;

    void SetUp() override
    {
        ExplorerTest::SetUp();
        QSettings().remove(QStringLiteral("JvMRUManager1"));
        root = QDir(tempDir.path()).canonicalPath();
        QDir().mkpath(root + "/album/inner");
        WriteTestFile(root + "/album/notes.txt", "text");
        Picture("album/a.jpg");
        Picture("album/b.jpg");
        panes = std::make_unique<TExplorerPanes>(messages);
        panes->resize(700, 300);
        panes->show();
    }
    void TearDown() override
    {
        panes.reset();
        ExplorerTest::TearDown();
    }

    // Shows Folder and waits until the file list holds its Rows entries.
    void Show(const QString& folder, int rows)
    {
        ASSERT_TRUE(panes->SetCurrentFolder(folder));
        const QModelIndex shown = panes->LstFichier->rootIndex();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panes->FileModel()->rowCount(shown) == rows; }, Patience));
    }
    QModelIndex Item(const QString& path) const
    {
        return panes->FileModel()->mapFromSource(panes->FileModel()->Files()->index(path));
    }
    void Type(const QString& text)
    {
        QLineEdit* edit = panes->VirtualExplorerCombobox1->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(ExplorerPanesTest, PathBoxGoesWhereTypedAndKeepsABadPath)
{
    Show(root, 1);
    Type(root + "/album");
    EXPECT_EQ(panes->CurrentFolder(), root + "/album");
    EXPECT_FALSE(panes->PathRejected());
    EXPECT_EQ(panes->VirtualExplorerCombobox1->currentText(), root + "/album");

    const QString bad = root + "/album/nowhere";
    Type(bad);
    EXPECT_TRUE(panes->PathRejected());
    EXPECT_EQ(panes->CurrentFolder(), root + "/album");                 // still where it was
    EXPECT_EQ(panes->VirtualExplorerCombobox1->currentText(), bad);      // the typing is kept
    EXPECT_TRUE(panes->VirtualExplorerCombobox1->toolTip().contains(bad));

    QTest::keyClick(panes->VirtualExplorerCombobox1->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(panes->PathRejected());  // the sign goes once the text is mended
}

// Each refusal names its own text, also when nothing was typed in between (recent folders
// gone since put their name in the box themselves).
TEST_F(ExplorerPanesTest, ASecondRefusalNamesTheSecondFolder)
{
    Show(root, 1);
    for (const QString& gone : {root + "/parti", root + "/disparu"}) {
        panes->OpenRecentFolder(gone);
        ASSERT_TRUE(panes->PathRejected());
        EXPECT_EQ(panes->VirtualExplorerCombobox1->toolTip(), FormatMessage(messages.ExplorerFolderNotFound, {gone}));
        EXPECT_EQ(panes->VirtualExplorerCombobox1->lineEdit()->toolTip(), panes->VirtualExplorerCombobox1->toolTip());
    }
}

// The refusal's tint is the theme's base turned red: dark under a dark theme, its text readable.
TEST_F(ExplorerPanesTest, ARefusedPathIsTintedFromTheTheme)
{
    const TThemeScope dark(DarkTheme());
    Show(root, 1);
    Type(root + "/nowhere");
    ASSERT_TRUE(panes->PathRejected());
    const QPalette shown = panes->VirtualExplorerCombobox1->lineEdit()->palette();
    const QColor base = shown.color(QPalette::Active, QPalette::Base);
    EXPECT_LT(base.lightness(), 128);
    EXPECT_GT(base.red(), base.green());
    EXPECT_GE(ContrastRatio(shown.color(QPalette::Active, QPalette::Text), base), 4.5);
    QTest::keyClick(panes->VirtualExplorerCombobox1->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(panes->VirtualExplorerCombobox1->lineEdit()->palette().color(QPalette::Base), DarkTheme().color(QPalette::Base));
}

TEST_F(ExplorerPanesTest, UpFollowsTheTreeAndStopsAtTheTop)
{
    Show(root + "/album/inner", 0);
    panes->ToolButton13->trigger();
    EXPECT_EQ(panes->CurrentFolder(), root + "/album");
    EXPECT_EQ(panes->FolderModel()->filePath(panes->LstRepertoire->currentIndex()), root + "/album");

    // Picking a folder in the tree shows it in the list.
    panes->LstRepertoire->setCurrentIndex(panes->FolderModel()->index(root + "/album/inner"));
    EXPECT_EQ(panes->CurrentFolder(), root + "/album/inner");

    ASSERT_TRUE(panes->SetCurrentFolder(QDir::rootPath()));
    EXPECT_FALSE(panes->ToolButton13->isEnabled());
    panes->GoUp();
    EXPECT_EQ(panes->CurrentFolder(), QDir::rootPath());
}

// The tree lists folders lazily: the current folder must end up selected and on screen once
// its crowded ancestors are listed, at start (the pane built hidden, then laid out), after a
// typed path and after the pane shrinks.
TEST_F(ExplorerPanesTest, TreeKeepsTheCurrentFolderInView)
{
    for (int i = 0; i < 60; ++i) {
        QDir().mkpath(root + QStringLiteral("/d%1").arg(i, 2, 10, QChar(u'0')));
        QDir().mkpath(root + QStringLiteral("/d45/s%1").arg(i, 2, 10, QChar(u'0')));
    }
    // Siblings: the rows of the folder's parent once listed (the other one is "album").
    const auto inView = [](const TExplorerPanes& p, const QString& folder, int siblings = 60) {
        const QModelIndex index = p.FolderModel()->index(folder);
        const QRect row = p.LstRepertoire->visualRect(index);
        return p.CurrentFolder() == folder && p.LstRepertoire->currentIndex() == index && row.isValid() &&
               row.top() >= 0 && row.bottom() < p.LstRepertoire->viewport()->height() &&
               p.FolderModel()->rowCount(index.parent()) == siblings;
    };
    const QString deep = root + "/d45/s50";
    ASSERT_TRUE(panes->SetCurrentFolder(deep));  // stored: the next pane starts there

    TExplorerPanes starting(messages);
    starting.resize(500, 260);
    starting.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(starting, deep); }, Patience)) << "at start";

    Type(root + "/d58");
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(*panes, root + "/d58", 61); }, Patience)) << "typed";
    panes->resize(700, 500);
    Type(deep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inView(*panes, deep); }, Patience)) << "typed again";
    panes->resize(700, 120);  // the folder was in the middle: now below the tree's bottom
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(*panes, deep); }, Patience)) << "shrunk";
}

TEST_F(ExplorerPanesTest, OpeningAFileAnnouncesItAndAFolderIsEntered)
{
    Show(root + "/album", 4);
    QSignalSpy opened(panes.get(), &TExplorerPanes::FileActivated);
    emit panes->LstFichier->activated(Item(root + "/album/a.jpg"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), root + "/album/a.jpg");
    EXPECT_EQ(panes->Recent().Latest(), root + "/album");  // where photos came from

    emit panes->LstFichier->activated(Item(root + "/album/inner"));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(panes->CurrentFolder(), root + "/album/inner");
}

TEST_F(ExplorerPanesTest, RecentFoldersButton)
{
    Show(root, 1);
    // With no recent folder the button does nothing.
    ASSERT_TRUE(panes->Recent().IsEmpty());
    panes->BtnRecentExplorerFiles->trigger();
    EXPECT_EQ(panes->CurrentFolder(), root);
    EXPECT_FALSE(panes->PathRejected());

    panes->AddRecentFolder(root + "/album/inner");
    panes->AddRecentFolder(root + "/album");
    panes->BtnRecentExplorerFiles->trigger();  // the most recent one
    EXPECT_EQ(panes->CurrentFolder(), root + "/album");

    // The drop-down lists them newest first; picking one goes there.
    QMenu* menu = panes->BtnRecentExplorerFiles->menu();
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(1)->text(), root + "/album/inner");
    menu->actions().at(1)->trigger();
    EXPECT_EQ(panes->CurrentFolder(), root + "/album/inner");

    // A recent folder removed since is kept and the box says so.
    panes->AddRecentFolder(root + "/gone");
    panes->BtnRecentExplorerFiles->trigger();
    EXPECT_EQ(panes->CurrentFolder(), root + "/album/inner");
    EXPECT_TRUE(panes->PathRejected());

    // Stored: a new pane starts with the same list.
    TExplorerPanes again(messages);
    EXPECT_EQ(again.Recent().Folders(), (QStringList{root + "/gone", root + "/album", root + "/album/inner"}));
}

TEST_F(ExplorerPanesTest, DragsCarryEveryItemAsFileUrls)
{
    Show(root + "/album", 4);
    QItemSelectionModel* selection = panes->LstFichier->selectionModel();
    for (const char* name : {"a.jpg", "b.jpg", "inner"})
        selection->select(Item(root + "/album/" + name), QItemSelectionModel::Select);
    std::unique_ptr<QMimeData> data(panes->FileModel()->mimeData(selection->selectedIndexes()));
    ASSERT_TRUE(data && data->hasFormat(QStringLiteral("text/uri-list")));
    QStringList dragged;
    for (const QUrl& url : data->urls())
        dragged << url.toLocalFile();
    dragged.sort();
    EXPECT_EQ(dragged, (QStringList{root + "/album/a.jpg", root + "/album/b.jpg", root + "/album/inner"}));
    EXPECT_FALSE(panes->FileModel()->supportedDragActions() & Qt::MoveAction);

    // The tree: a selected folder is one URL, whatever its columns.
    QModelIndex folder = panes->FolderModel()->index(root + "/album");
    panes->LstRepertoire->selectionModel()->select(
        folder, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    std::unique_ptr<QMimeData> treeData(
        panes->FolderModel()->mimeData(panes->LstRepertoire->selectionModel()->selectedIndexes()));
    ASSERT_TRUE(treeData);
    EXPECT_EQ(treeData->urls(), QList<QUrl>{QUrl::fromLocalFile(root + "/album")});
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(panes->LstFichier),
                                    static_cast<QAbstractItemView*>(panes->LstRepertoire)})
        EXPECT_TRUE(view->dragEnabled()) << view->objectName().toStdString();
}

TEST_F(ExplorerPanesTest, ThumbnailsReachTheListAndTheDiskCache)
{
    Show(root + "/album", 4);
    TThumbnailModel* model = panes->FileModel();
    for (const char* name : {"a.jpg", "b.jpg"}) {
        const QString path = root + "/album/" + name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->Thumbnail(path).isNull(); }, Patience)) << name;
        EXPECT_EQ(model->data(Item(path), Qt::DecorationRole).typeId(), QMetaType::QIcon);
        EXPECT_TRUE(QFile::exists(TThumbnailCache().EntryPath(path, TThumbnailSize::Normal))) << name;
    }
    // Text files and folders keep their type icons.
    EXPECT_TRUE(model->Thumbnail(root + "/album/notes.txt").isNull());

    // Other styles show no thumbnails; the details style has its own view.
    panes->SetView(TExplorerView::List);
    const QIcon listIcon = model->data(Item(root + "/album/a.jpg"), Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(listIcon.isNull());
    EXPECT_FALSE(listIcon.availableSizes().contains(QSize(40, 30)));  // not the picture's thumbnail
    panes->SetView(TExplorerView::Details);
    EXPECT_TRUE(panes->LstFichierDetails->isVisible());
}

// Every thumbnail stands in a square, so that the icon view gives each caption the grid's
// whole width: a portrait one is centred with room on its sides.
TEST_F(ExplorerPanesTest, PortraitAndLandscapeThumbnailsTakeTheSameRoom)
{
    Picture("shapes/portrait.jpg", 30, 60, Qt::darkRed);
    Picture("shapes/landscape.jpg", 60, 30, Qt::darkBlue);
    Show(root + "/shapes", 2);
    TThumbnailModel* model = panes->FileModel();
    const int side = model->ThumbnailSide();
    for (const char* name : {"portrait.jpg", "landscape.jpg"}) {
        const QString path = root + "/shapes/" + name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->Thumbnail(path).isNull(); }, Patience)) << name;
        const QIcon icon = model->data(Item(path), Qt::DecorationRole).value<QIcon>();
        EXPECT_EQ(icon.actualSize(QSize(side, side)), QSize(side, side)) << name;
    }
    const QImage portrait = model->data(Item(root + "/shapes/portrait.jpg"), Qt::DecorationRole).value<QIcon>().pixmap(side, side).toImage();
    EXPECT_EQ(qAlpha(portrait.pixel(1, side / 2)), 0) << "room beside a portrait picture";
    EXPECT_EQ(QColor(portrait.pixel(side / 2, side / 2)).red() > 100, true) << "the picture in the middle";
}

// A picture rewritten in place while its folder is shown gets a new thumbnail at once.
TEST_F(ExplorerPanesTest, AThumbnailFollowsItsFileWhileTheFolderIsShown)
{
    Show(root + "/album", 4);
    TThumbnailModel* model = panes->FileModel();
    const QString path = root + "/album/a.jpg";
    const auto centre = [&] {
        const QImage image = model->Thumbnail(path).toImage();
        return image.isNull() ? QColor() : QColor(image.pixel(image.width() / 2, image.height() / 2));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre().isValid() && centre().green() > 60; }, Patience));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    {
        QFile file(path);  // rewritten in place: the folder's own listing does not change
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_TRUE(red.save(&file, "JPEG"));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(30), QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return centre().isValid() && centre().red() > 200 && centre().green() < 60; }, Patience));
}

// A clip gets its frame; files of each kind that give no picture show their kind's icon.
TEST_F(ExplorerPanesTest, FilesGivingNoThumbnailShowTheirKindsIcon)
{
    WriteVideo(root + "/devices/clip.mp4", QDateTime());
    const struct {
        const char* file;
        TMediaKind kind;
    } broken[] = {{"broken.jpg", TMediaKind::Picture}, {"broken.heic", TMediaKind::Picture},
                  {"broken.dng", TMediaKind::Raw},     {"broken.mov", TMediaKind::Video}};
    for (const auto& row : broken)
        WriteTestFile(root + "/devices/" + row.file, "not what it claims");
    Show(root + "/devices", 5);
    TThumbnailModel* model = panes->FileModel();
    const QString clip = root + "/devices/clip.mp4";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->Thumbnail(clip).isNull(); }, Patience));
    const int side = model->ThumbnailSide();
    const auto shown = [&](const QString& path) {
        return model->data(Item(path), Qt::DecorationRole).value<QIcon>().pixmap(side, side).toImage();
    };
    for (const auto& row : broken) {
        const QImage icon = KindPicture(row.kind, side, QApplication::palette()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(root + "/devices/" + row.file) == icon; }, Patience)) << row.file;
    }
}

// Many small files in a short list: only the rows on screen are asked for.
TEST_F(ExplorerPanesTest, VisibleRowsAreThoseOnScreen)
{
    for (int i = 0; i < 150; ++i)
        WriteTestFile(root + QStringLiteral("/many/f%1.txt").arg(i, 3, 10, QChar(u'0')), "x");
    panes->SetView(TExplorerView::Thumbnails, 60);
    Show(root + "/many", 150);
    QListView* list = panes->LstFichier;
    list->scrollTo(panes->FileModel()->index(75, 0, list->rootIndex()), QAbstractItemView::PositionAtCenter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleRows(*list).first > 0; }, Patience));
    const auto [first, last] = VisibleRows(*list);
    ASSERT_LT(last, 149);
    const QRect area = list->viewport()->rect();
    const auto onScreen = [&](int row) {
        return list->visualRect(panes->FileModel()->index(row, 0, list->rootIndex())).intersects(area);
    };
    for (int row = first; row <= last; ++row)
        EXPECT_TRUE(onScreen(row)) << row;
    EXPECT_FALSE(onScreen(first - 1));
    EXPECT_FALSE(onScreen(last + 1));
}

// Right click acts on what it is over: an item not selected becomes the selection, a selected
// one keeps the others; empty space leaves only the refresh.
TEST_F(ExplorerPanesTest, ContextMenuActsOnTheItemsClicked)
{
    Show(root + "/album", 4);
    TExplorerMenu* menu = panes->ContextMenu();
    QListView* list = panes->LstFichier;
    const QString a = root + "/album/a.jpg", b = root + "/album/b.jpg";
    const auto rightClick = [&](QAbstractItemView* view, const QPoint& at) {
        emit view->customContextMenuRequested(at);
        menu->Menu()->hide();
        QStringList paths = menu->Paths();
        paths.sort();
        return paths;
    };
    EXPECT_EQ(rightClick(list, list->visualRect(Item(a)).center()), QStringList{a});
    list->selectionModel()->select(Item(b), QItemSelectionModel::Select);
    EXPECT_EQ(rightClick(list, list->visualRect(Item(b)).center()), (QStringList{a, b}));

    QSignalSpy added(panes.get(), &TExplorerPanes::AddRequested);
    menu->MnuExplorerAdd->trigger();
    ASSERT_EQ(added.size(), 1);
    QStringList sent = added.at(0).at(0).toStringList();
    sent.sort();
    EXPECT_EQ(sent, (QStringList{a, b}));
    menu->MnuExplorerCopyPath->trigger();
    QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    copied.sort();
    EXPECT_EQ(copied, (QStringList{a, b}));
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
    menu->MnuExplorerOpen->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(desktop.Opened.size(), 2);
    EXPECT_TRUE(desktop.Opened.contains(QUrl::fromLocalFile(a)));

    const QRect area = list->viewport()->rect();
    EXPECT_TRUE(rightClick(list, area.bottomRight() - QPoint(2, 2)).isEmpty());
    EXPECT_FALSE(menu->MnuExplorerAdd->isEnabled());
    EXPECT_TRUE(menu->MnuExplorerRefresh->isEnabled());

    // The folder tree offers its folders the same way.
    QTreeView* tree = panes->LstRepertoire;
    const QModelIndex album = panes->FolderModel()->index(root + "/album");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->viewport()->rect().contains(tree->visualRect(album).center()); }, Patience));
    EXPECT_EQ(rightClick(tree, tree->visualRect(album).center()), QStringList{root + "/album"});

    // A refresh lists the folder again: a file made meanwhile appears.
    WriteTestFile(root + "/album/new.txt", "x");
    menu->MnuExplorerRefresh->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panes->FileModel()->rowCount(list->rootIndex()) == 5; }, Patience));
}

// The details' header menu shows and hides the columns after the name, and remembers them.
TEST_F(ExplorerPanesTest, ColumnMenuHidesColumnsForGood)
{
    panes->SetView(TExplorerView::Details);
    QHeaderView* header = panes->LstFichierDetails->header();
    emit header->customContextMenuRequested(QPoint(5, 5));
    QMenu* columns = panes->ColumnMenu();
    columns->hide();
    ASSERT_EQ(columns->actions().size(), panes->FileModel()->columnCount() - 1);
    // Every column shows at first but the date taken, which reads each photo shown.
    const QList<QAction*> actions = columns->actions();
    const int dateTaken = int(actions.size());
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        EXPECT_TRUE(actions[i]->isChecked()) << actions[i]->text().toStdString();
    EXPECT_FALSE(actions.last()->isChecked());
    EXPECT_EQ(actions.last()->text(), messages.ExplorerDateTaken);
    actions.at(0)->toggle();
    actions.last()->toggle();
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_FALSE(header->isSectionHidden(0));
    EXPECT_FALSE(header->isSectionHidden(dateTaken));

    TExplorerPanes again(messages);
    EXPECT_TRUE(again.LstFichierDetails->header()->isSectionHidden(1));
    EXPECT_FALSE(again.LstFichierDetails->header()->isSectionHidden(dateTaken));
    EXPECT_FALSE(again.ColumnMenu()->actions().at(0)->isChecked());
    EXPECT_TRUE(again.ColumnMenu()->actions().at(1)->isChecked());
    EXPECT_TRUE(again.ColumnMenu()->actions().last()->isChecked());
}

} // namespace

#include "ExplorerPanesTest.moc"
