// The look of nodes: images, colours (with kept missing-file answers) and hints.

#include "tests/app/treeview/TreeViewTestSupport.h"
#include "app/treeview/NodeLook.h"
#include "app/tools/PhotoFacts.h"
#include "platform/regional/Pictures.h"
#include "tests/platform/exif/PhotoFixtures.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds small project trees and checks what the node look answers for them: image index, icon,
// font colour, hint and status hint. The look is handed the project and the file states, so a
// node's answer can depend on its kind, its file on disk and the message catalogue at once. Tests
// that need a file present write it first, and the others use paths that need not exist. Palette
// and message changes are made between two questions to the same look, which shows that later
// answers follow them.
class LookTest : public TreeTest {
protected:
    TFileStates states;
    // Members are built in declaration order, so states has to stand above look, which takes it in
    // its constructor.
    TNodeLook look{project, states};
};

TEST_F(LookTest, ImagesTellTheRootFoldersAndPhotosApart)
{
    TPhotoNode* folder = Folder(QStringLiteral("F"), Root());
    // No such file is written, so the photo image below is given from the node alone.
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
        // Each file is really written and holds the same bytes, so a difference between rows comes
        // from the name, and a red row is not red for a missing file.
        TPhotoNode* node = Photo(File(QString::fromLatin1(row.name)), Root());
        EXPECT_EQ(look.ImageIndex(node), row.image) << row.name;
        EXPECT_FALSE(look.Icon(node).isNull()) << row.name;
        // An invalid colour means the node has no colour of its own. The .xmp and .txt rows keep
        // the photo image, so the colour alone sets them apart.
        EXPECT_EQ(look.FontColour(node).isValid(), row.red) << row.name;
    }
}

// The kind icons are drawn in the palette's own text colour: readable on a light base and on
// a dark one.
TEST_F(LookTest, KindIconsTakeTheirInkFromThePalette)
{
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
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
            // The icon is asked for again under each palette. One kept from the black pass would
            // fail in the second, where its lightness of 0 is 235 away from the text's.
            const QImage icon = look.Icon(node).pixmap(QSize(32, 32)).toImage();
            int ink = 0, opaque = 0;
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x) {
                    const QColor pixel = icon.pixelColor(x, y);
                    // Edge pixels blended with transparency are left out of both counts, since
                    // their colour says little about the ink.
                    if (pixel.alpha() < 250)
                        continue;
                    ++opaque;
                    // Lightness runs from 0 to 255, so black text accepts 0 to 39 and the light
                    // text 196 to 255. The dark base, at 30, is far outside the second range.
                    ink += qAbs(pixel.lightness() - text.lightness()) < 40 ? 1 : 0;
                }
            EXPECT_GT(opaque, 100) << node->Data.FileName.toStdString();
            // More than half must be ink: of 300 opaque pixels, 151 pass and 150 do not. The rest
            // may have other colours.
            EXPECT_GT(ink * 2, opaque) << node->Data.FileName.toStdString() << " on base " << base.name().toStdString();
        }
    }
    // A failed EXPECT does not leave the function, so this line is still reached. An ASSERT above
    // it could skip the restoring.
    QGuiApplication::setPalette(before);
}

TEST_F(LookTest, ColoursFollowTheKindAndTheFile)
{
    TPhotoNode* folder = Folder(QStringLiteral("F"), Root());
    TPhotoNode* present = Photo(File(QStringLiteral("a.jpg")), folder);
    // TempPath gives a path without a file being written there, which makes this photo the missing
    // one.
    TPhotoNode* missing = Photo(TempPath(QStringLiteral("gone.jpg")), folder);
    // This file exists, so its red comes from its type and not from absence.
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
    // The first question is asked while the file exists, so there is a kept answer for the later
    // steps to overturn.
    EXPECT_FALSE(states.IsMissing(photo));
    QSignalSpy changed(&states, &TFileStates::Changed);
    states.Watch({TempPath(QStringLiteral("shots"))});
    // The file goes only after its folder is watched, or the change could pass unnoticed. The wait
    // that follows runs the event loop, through which the notice arrives, and ends at the first
    // true answer.
    ASSERT_TRUE(QFile::remove(path));
    // The folder's change notice looks the file up again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.IsMissing(photo); }, 30000));
    EXPECT_FALSE(changed.isEmpty());
    // Outside the watched folders the kept answer stands until the answers go stale.
    const QString other = File(QStringLiteral("elsewhere/b.jpg"));
    TPhotoNode* unwatched = Photo(other, Root());
    EXPECT_FALSE(states.IsMissing(unwatched));
    ASSERT_TRUE(QFile::remove(other));
    // The file is already gone, so this answer can only be the kept one.
    EXPECT_FALSE(states.IsMissing(unwatched));
    states.Stale();
    EXPECT_TRUE(states.IsMissing(unwatched));
    // A node given another path is looked up for that path.
    WriteTestFile(other, "jpeg");
    // The last answer for this node was missing, under its old path. Keeping it by node without
    // comparing the path would fail the next check.
    photo->Data.FileName = other;
    EXPECT_FALSE(states.IsMissing(photo));
}

// Folders come first in the fields but last in the text: Many, with 2 folders and 3 photos,
// expects 3 fichiers, 2 répertoires.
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
    // For a folder both hints are the same text, while a photo's two hints differ in their
    // separator.
    EXPECT_EQ(look.StatusHint(folder), look.Hint(folder));
}

// Zero takes the singular, and the file count is left out when there are only folders, as in
// OneSubFolder.
INSTANTIATE_TEST_SUITE_P(Table, FolderHintTest,
                         ::testing::Values(HintRow{"Empty", 0, 0, QStringLiteral("(0 fichier)")},
                                           HintRow{"OneSubFolder", 1, 0, QStringLiteral("(1 répertoire)")},
                                           HintRow{"OnePhoto", 0, 1, QStringLiteral("(1 fichier)")},
                                           HintRow{"TwoPhotos", 0, 2, QStringLiteral("(2 fichiers)")},
                                           HintRow{"FolderAndPhoto", 1, 1, QStringLiteral("(1 fichier, 1 répertoire)")},
                                           HintRow{"Many", 2, 3, QStringLiteral("(3 fichiers, 2 répertoires)")}),
                         RowName());

TEST_F(LookTest, TheRootHintIsABlankThenItsCount)
{
    Photo(QStringLiteral("/p/a.jpg"), Root());
    EXPECT_EQ(look.Hint(Root()), QStringLiteral(" (1 fichier)"));
    messages.OneFile = QStringLiteral("(%d file)");  // the catalogue's text, as a language sets it
    EXPECT_EQ(look.Hint(Root()), QStringLiteral(" (1 file)"));
    Folder(QStringLiteral("F"), Root());
    messages.FolderOneFolder = QStringLiteral("%d folder");
    // The file part is French again although OneFile was changed: the combined hint takes its
    // parts from other messages than the single count.
    EXPECT_EQ(look.Hint(Root()), QStringLiteral(" (1 fichier, 1 folder)"));
}

// The date and its source, in the program's language: the keys of the language file reach the
// source's own text.
TEST_F(LookTest, APhotoHintGivesTheDateTakenAndItsSource)
{
    const QString original = TempPath(QStringLiteral("dated.jpg"));
    PhotoMetadata metadata;
    metadata.exif = {{"Exif.Photo.DateTimeOriginal", "2005:12:25 18:30:05"}};
    WritePhoto(original, MakeJpeg(QuadrantImage(16, 16)), metadata);
    const QString named = TempPath(QStringLiteral("IMG_20051225_143000.jpg"));
    WritePhoto(named, MakeJpeg(QuadrantImage(16, 16)));
    const QString plain = TempPath(QStringLiteral("plain.jpg"));
    WritePhoto(plain, MakeJpeg(QuadrantImage(16, 16)));
    // This file's date is its own time on disk, unknown beforehand, so the expected text is
    // computed with the same functions.
    const QString plainDate = FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), GetPhotoDate(plain), project.Regional());
    struct Row {
        QString path;
        const char* french;
        const char* english;
    };
    const Row rows[] = {
        {original, "Date : 25/12/2005 18:30:05 (DateTimeOriginal)", "Date: 25/12/2005 18:30:05 (DateTimeOriginal)"},
        {named, "Date : 25/12/2005 14:30:00 (nom du fichier)", "Date: 25/12/2005 14:30:00 (file name)"},
        {plain, "Date : %1 (date du fichier)", "Date: %1 (file date)"},
    };
    const std::pair<const char*, const char*> english[] = {
        {"DateHint", "Date: %s (%s)"}, {"DateSourceFileName", "file name"}, {"DateSourceFileTime", "file date"}};
    // French has to come first, because the English pass overwrites the catalogue and nothing sets
    // it back within the test.
    for (bool inEnglish : {false, true}) {
        if (inEnglish)  // as the language file sets them, by their keys
            for (const auto& [key, message] : messages.Entries())
                for (const auto& [englishKey, text] : english)
                    if (key == QLatin1String(englishKey))
                        *message = QString::fromUtf8(text);
        for (const Row& row : rows) {
            // Only the plain row holds %1; the other two lines pass through unchanged.
            const QString line = QString::fromUtf8(inEnglish ? row.english : row.french).replace(QStringLiteral("%1"), plainDate);
            TPhotoNode* photo = Photo(row.path, Root());
            EXPECT_EQ(look.Hint(photo), row.path + QLatin1Char('\n') + line);
            EXPECT_EQ(look.StatusHint(photo), row.path + QStringLiteral("  ") + line);
        }
    }
    const QString gone = TempPath(QStringLiteral("gone.jpg"));
    // With no file there is no date line, and the hint is the bare path without a separator.
    EXPECT_EQ(look.Hint(Photo(gone, Root())), gone);
    EXPECT_EQ(look.StatusHint(Photo(gone, Root())), gone);
}

} // namespace
