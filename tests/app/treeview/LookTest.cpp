// The look of nodes: images, colours (with kept missing-file answers) and hints.

#include "tests/app/treeview/TreeViewTestSupport.h"
#include "app/treeview/NodeLook.h"
#include "tests/platform/exif/PhotoFixtures.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

namespace {

class LookTest : public TreeTest {
protected:
    TFileStates states;
    TNodeLook look{project, states};
};

TEST_F(LookTest, ImagesTellTheRootFoldersAndPhotosApart)
{
    TPhotoNode* folder = Folder(QStringLiteral("F"), Root());
    TPhotoNode* photo = Photo(QStringLiteral("/p/a.jpg"), folder);
    EXPECT_EQ(look.ImageIndex(Root()), TNodeLook::ImageProjectRoot);
    EXPECT_EQ(look.ImageIndex(folder), TNodeLook::ImageFolder);
    EXPECT_EQ(look.ImageIndex(photo), TNodeLook::ImagePhoto);
}

TEST_F(LookTest, RawFilesAndVideosHaveTheirOwnImages)
{
    const struct {
        const char* name;
        TNodeLook::TImage image;
        bool red;  // no photo of the project
    } rows[] = {{"IMG_0001.JPG", TNodeLook::ImagePhoto, false}, {"IMG_0003.HEIC", TNodeLook::ImagePhoto, false},
                {"a.webp", TNodeLook::ImagePhoto, false},       {"IMG_0002.CR2", TNodeLook::ImageRaw, false},
                {"a.Dng", TNodeLook::ImageRaw, false},          {"IMG_0003.MOV", TNodeLook::ImageVideo, false},
                {"MVI_0004.mp4", TNodeLook::ImageVideo, false}, {"IMG_0002.xmp", TNodeLook::ImagePhoto, true},
                {"notes.txt", TNodeLook::ImagePhoto, true}};
    for (const auto& row : rows) {
        TPhotoNode* node = Photo(File(QString::fromLatin1(row.name)), Root());
        EXPECT_EQ(look.ImageIndex(node), row.image) << row.name;
        EXPECT_FALSE(look.Icon(node).isNull()) << row.name;
        EXPECT_EQ(look.FontColour(node).isValid(), row.red) << row.name;
    }
}

// The kind icons are drawn in the palette's own text colour: readable on a light base and on
// a dark one.
TEST_F(LookTest, KindIconsTakeTheirInkFromThePalette)
{
    const QPalette before = QGuiApplication::palette();
    TPhotoNode* raw = Photo(QStringLiteral("/p/IMG_0002.CR2"), Root());
    TPhotoNode* video = Photo(QStringLiteral("/p/MVI_0004.MP4"), Root());
    for (const auto& [text, base] : {std::pair{QColor(Qt::black), QColor(Qt::white)},
                                     std::pair{QColor(235, 235, 235), QColor(30, 30, 30)}}) {
        QPalette palette;
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Base, base);
        QGuiApplication::setPalette(palette);
        for (TPhotoNode* node : {raw, video}) {
            const QImage icon = look.Icon(node).pixmap(QSize(32, 32)).toImage();
            int ink = 0, opaque = 0;
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x) {
                    const QColor pixel = icon.pixelColor(x, y);
                    if (pixel.alpha() < 250)
                        continue;
                    ++opaque;
                    ink += qAbs(pixel.lightness() - text.lightness()) < 40 ? 1 : 0;
                }
            EXPECT_GT(opaque, 100) << node->Data.FileName.toStdString();
            EXPECT_GT(ink * 2, opaque) << node->Data.FileName.toStdString() << " on base " << base.name().toStdString();
        }
    }
    QGuiApplication::setPalette(before);
}

TEST_F(LookTest, ColoursFollowTheKindAndTheFile)
{
    TPhotoNode* folder = Folder(QStringLiteral("F"), Root());
    TPhotoNode* present = Photo(File(QStringLiteral("a.jpg")), folder);
    TPhotoNode* missing = Photo(TempPath(QStringLiteral("gone.jpg")), folder);
    TPhotoNode* notPicture = Photo(File(QStringLiteral("notes.txt"), "text"), folder);
    EXPECT_EQ(look.FontColour(Root()), TNodeLook::Navy());
    EXPECT_EQ(look.FontColour(folder), TNodeLook::Navy());
    EXPECT_FALSE(look.FontColour(present).isValid());
    EXPECT_EQ(look.FontColour(missing), TNodeLook::Red());
    EXPECT_EQ(look.FontColour(notPicture), TNodeLook::Red());
}

TEST_F(LookTest, AnswersAreKeptUntilTheFolderChangesOrTheyGoStale)
{
    const QString path = File(QStringLiteral("shots/a.jpg"));
    TPhotoNode* photo = Photo(path, Root());
    EXPECT_FALSE(states.IsMissing(photo));
    QSignalSpy changed(&states, &TFileStates::Changed);
    states.Watch({TempPath(QStringLiteral("shots"))});
    ASSERT_TRUE(QFile::remove(path));
    // The folder's change notice looks the file up again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.IsMissing(photo); }, 30000));
    EXPECT_FALSE(changed.isEmpty());
    // Outside the watched folders the kept answer stands until the answers go stale.
    const QString other = File(QStringLiteral("elsewhere/b.jpg"));
    TPhotoNode* unwatched = Photo(other, Root());
    EXPECT_FALSE(states.IsMissing(unwatched));
    ASSERT_TRUE(QFile::remove(other));
    EXPECT_FALSE(states.IsMissing(unwatched));
    states.Stale();
    EXPECT_TRUE(states.IsMissing(unwatched));
    // A node given another path is looked up for that path.
    WriteTestFile(other, "jpeg");
    photo->Data.FileName = other;
    EXPECT_FALSE(states.IsMissing(photo));
}

struct HintRow {
    std::string name;
    int folders;  // direct children of the folder: folders, then photos
    int photos;
    QString expected;  // after the folder's path and a blank
};

class FolderHintTest : public LookTest, public ::testing::WithParamInterface<HintRow> {};

TEST_P(FolderHintTest, CountsDirectChildren)
{
    const HintRow& row = GetParam();
    TPhotoNode* folder = Folder(QStringLiteral("/disk/F"), Root());
    for (int i = 0; i < row.folders; ++i)
        Photo(QStringLiteral("/p/x.jpg"), Folder(QStringLiteral("Sub"), folder));  // grandchildren are not counted
    for (int i = 0; i < row.photos; ++i)
        Photo(QStringLiteral("/p/%1.jpg").arg(i), folder);
    EXPECT_EQ(look.Hint(folder), QStringLiteral("/disk/F ") + row.expected);
    EXPECT_EQ(look.StatusHint(folder), look.Hint(folder));
}

INSTANTIATE_TEST_SUITE_P(Table, FolderHintTest,
                         ::testing::Values(HintRow{"Empty", 0, 0, QStringLiteral("(0 fichier)")},
                                           HintRow{"OneSubFolder", 1, 0, QStringLiteral("(1 fichier)")},
                                           HintRow{"OnePhoto", 0, 1, QStringLiteral("(1 fichier)")},
                                           HintRow{"FolderAndPhoto", 1, 1, QStringLiteral("(2 fichiers)")},
                                           HintRow{"Many", 2, 3, QStringLiteral("(5 fichiers)")}),
                         RowName());

TEST_F(LookTest, TheRootHintIsABlankThenItsCount)
{
    Folder(QStringLiteral("F"), Root());
    EXPECT_EQ(look.Hint(Root()), QStringLiteral(" (1 fichier)"));
    messages.OneFile = QStringLiteral("(%d file)");  // the catalogue's text, as a language sets it
    EXPECT_EQ(look.Hint(Root()), QStringLiteral(" (1 file)"));
}

TEST_F(LookTest, APhotoHintGivesTheDateTaken)
{
    const QString path = TempPath(QStringLiteral("dated.jpg"));
    PhotoMetadata metadata;
    metadata.exif = {{"Exif.Photo.DateTimeOriginal", "2005:12:25 18:30:05"}};
    WritePhoto(path, MakeJpeg(QuadrantImage(16, 16)), metadata);
    TPhotoNode* photo = Photo(path, Root());
    EXPECT_EQ(look.Hint(photo), path + QStringLiteral("\nDate:25/12/2005 18:30:05"));
    EXPECT_EQ(look.StatusHint(photo), path);  // the status bar reads no file
    EXPECT_EQ(look.Hint(Photo(TempPath(QStringLiteral("gone.jpg")), Root())), TempPath("gone.jpg") + "\nDate:");
}

} // namespace
