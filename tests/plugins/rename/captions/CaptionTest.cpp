// The live preview in the project tree: "name -> new" from the mask each node's choices
// reach, and the project root's caption.
#include "plugins/rename/captions/Captions.h"
#include "plugins/rename/messages/RenameMessages.h"
#include "app/project/PhotoTree.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

#include <QMap>

namespace {

// Builds small photo trees in memory and compares the captions computed for their nodes with the
// expected text. Each node carries its choices as Key=Value lines, and a choice left to inherit is
// looked up through its parents, so where a node hangs matters as much as its own values. The map
// of masks stands in for the template store: NodeCaption gets a function that turns a mask name
// into its formula. The root caption is tested apart, from run settings and message texts alone.
class CaptionTest : public ::testing::Test {
protected:
    TPhotoTree tree;
    QMap<QString, QString> masks;
    void AddMask(const QString& name, const QString& formula) { masks.insert(name, formula); }
    // Children are appended, so the order of the calls fixes their index. A null parent is used
    // for the root.
    TPhotoNode* Add(TPhotoNode* parent, const QString& file, bool folder, const QString& values)
    {
        TPhotoNode* node = tree.Insert(parent, TAttachMode::AddChildLast);
        node->Data.FileName = file;
        node->Data.IsFolder = folder;
        node->Data.Values = values;
        return node;
    }
    QString Caption(const TPhotoNode* node) { return Caption(node->Data.Values, node); }
    // Takes the values apart from the node, so a test can pass choices that differ from those
    // stored in the tree.
    QString Caption(const QString& values, const TPhotoNode* node)
    {
        // An unknown name yields an empty formula, since QMap::value returns a default string; the
        // photo naming "Gone" therefore shows just its file name.
        return NodeCaption(values, *node, [this](const QString& name) { return masks.value(name); }, RegionalSettings::French());
    }
};

} // namespace

TEST_F(CaptionTest, NamesFromTheMasksEachNodeReaches)
{
    AddMask(QStringLiteral("Photo"), QStringLiteral("\"n_\"+F"));
    AddMask(QStringLiteral("Dir"), QStringLiteral("\"D_\"+VAR1"));
    AddMask(QStringLiteral("Broken"), QStringLiteral("Nope(F)"));
    TPhotoNode* root = Add(nullptr, {}, true, QStringLiteral("TypeFormula=F\r\nFormula=Photo"));
    // The two kinds of choice are independent: photos below still inherit "Photo" from the root,
    // while folders use "Dir". For a folder, VAR1 in the formula is filled from VARDIR1, giving
    // "D_x".
    TPhotoNode* trip = Add(root, QStringLiteral("/p/trip"), true,
                           QStringLiteral("TypeFormula=D\r\nTypeFormulaDir=F\r\nFormulaDir=Dir\r\nVARDIR1=x"));
    // Only the mask is inherited, not its variable: "Dir" comes from trip, but this folder's own
    // VARDIR1 gives "D_y". It has no TypeFormula, which lets photos inside it inherit through it.
    TPhotoNode* sub = Add(trip, QStringLiteral("/p/trip/sub"), true, QStringLiteral("TypeFormulaDir=D\r\nVARDIR1=y"));
    // Rows are evaluated in order, and some add nodes as they go. As sub is already trip's first
    // child, e.jpg becomes Child(1), which the last check relies on; a photo added to trip before
    // it would shift that index.
    const struct {
        const char* name;
        TPhotoNode* node;
        QString caption;
    } rows[] = {
        {"folder with its own folder mask", trip, QStringLiteral("trip -> D_x")},
        {"folder inheriting the folder mask", sub, QStringLiteral("sub -> D_y")},
        {"photo inheriting through two levels",
         Add(sub, QStringLiteral("/p/trip/sub/a.jpg"), false, QStringLiteral("TypeFormula=D")), QStringLiteral("a.jpg -> n_a.jpg")},
        {"photo without a choice inherits too", Add(trip, QStringLiteral("/p/trip/e.jpg"), false, {}),
         QStringLiteral("e.jpg -> n_e.jpg")},
        {"photo with no mask", Add(root, QStringLiteral("/p/c.jpg"), false, QStringLiteral("TypeFormula=N")), QStringLiteral("c.jpg")},
        {"photo whose mask does not parse",
         Add(trip, QStringLiteral("/p/trip/b.jpg"), false, QStringLiteral("TypeFormula=F\r\nFormula=Broken")),
         QStringLiteral("b.jpg -> Unknown function NOPE")},
        {"photo naming a mask that is gone",
         Add(trip, QStringLiteral("/p/trip/g.jpg"), false, QStringLiteral("TypeFormula=F\r\nFormula=Gone")), QStringLiteral("g.jpg")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Caption(row.node), row.caption) << row.name;
    // The values the host passes are the node's current ones.
    EXPECT_EQ(Caption(QStringLiteral("TypeFormula=N"), trip->Child(1)), QStringLiteral("e.jpg"));
}

// The root names what the run does, with the run's own target.
TEST(RootCaptionTest, NamesTheActionAndItsTarget)
{
    const TMessageTexts messages = RenameMessageTexts();
    // The target is set for all three actions, yet the rename caption leaves it out.
    const struct {
        TRenameAction action;
        const char* caption;
    } rows[] = {{TRenameAction::Copy, "Copie vers /out"}, {TRenameAction::Move, "Deplace vers /out"}, {TRenameAction::Rename, "Renomme"}};
    for (const auto& row : rows) {
        TRunSettings settings;
        settings.Action = row.action;
        settings.TargetDir = QStringLiteral("/out");
        EXPECT_EQ(RootCaption(settings, messages), QString::fromLatin1(row.caption));
    }
}

// With a sub-folder formula a photo's caption shows the folders it goes into before its new
// name, a level refused says why, and folders keep their own captions.
TEST_F(CaptionTest, PhotosShowTheirSubFoldersBeforeTheirNewName)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("a.jpg"));
    PhotoMetadata metadata;
    // The capture date is read from the file itself, so this photo has to exist on disk. Formatted
    // with "yyyy/mm/dd" it becomes 2024/07/12, where each slash starts a new folder level.
    metadata.exif = {{"Exif.Photo.DateTimeOriginal", "2024:07:12 10:00:00"}};
    WritePhoto(photo, MakeJpeg(QuadrantImage(8, 8)), metadata);
    AddMask(QStringLiteral("New"), QStringLiteral("\"new\""));
    TPhotoNode* root = Add(nullptr, {}, true, QStringLiteral("TypeFormula=F\r\nFormula=New"));
    // The variable serves the refused row: "a/"+VAR1 gives "a/..", and the reason for refusing
    // ".." replaces the whole destination.
    TPhotoNode* node = Add(root, photo, false, QStringLiteral("TypeFormula=D\r\nVAR1=.."));
    // Never written to disk, as its formula is plain text and reads no metadata. Having no mask
    // keeps the name but not the place: the sub-folder is still shown.
    TPhotoNode* plain = Add(root, dir.filePath(QStringLiteral("b.jpg")), false, QStringLiteral("TypeFormula=N"));
    TPhotoNode* folder = Add(root, dir.filePath(QStringLiteral("trip")), true, {});
    const TMessageTexts messages = RenameMessageTexts();
    const auto caption = [&](const TPhotoNode* n, const QString& formula) {
        return NodeCaption(n->Data.Values, *n, [this](const QString& name) { return masks.value(name); },
                           RegionalSettings::French(), {}, formula, [&] { return messages; });
    };
    const struct {
        const char* name;
        const TPhotoNode* node;
        QString formula, caption;
    } rows[] = {
        {"date tree", node, QStringLiteral("FormatDate(\"yyyy/mm/dd\";DATETAKEN)"), QStringLiteral("a.jpg -> 2024/07/12/new.jpg")},
        {"no formula", node, {}, QStringLiteral("a.jpg -> new.jpg")},
        {"photo keeping its name", plain, QStringLiteral("\"2024/x\""), QStringLiteral("b.jpg -> 2024/x/b.jpg")},
        {"level refused", node, QStringLiteral("\"a/\"+VAR1"), QStringLiteral("a.jpg -> \"..\" : nom réservé")},
        {"folder", folder, QStringLiteral("\"2024/x\""), QStringLiteral("trip")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(caption(row.node, row.formula), row.caption) << row.name;
}
