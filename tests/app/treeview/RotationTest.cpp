// The rotation commands: codes given to photos below folders, and the checked and enabled
// states of each command over a selection.

#include "tests/app/treeview/TreeViewTestSupport.h"
#include "app/treeview/RotationCommands.h"
#include "app/i18n/MainMessages.h"

namespace {

class RefusingPlugin : public FakePlugin {
public:
    QString Refused;
    QStringList Asked;
    bool IsSupportedFile(const QString& path) override
    {
        Asked << FileNamePart(path);
        return path != Refused;
    }
};

class RotationTest : public TreeTest {
protected:
    RefusingPlugin refusing;
    TPhotoNode *outer, *inner, *p1, *p2, *p3;

    void SetUp() override
    {
        project.AttachPlugin(&refusing);
        project.AddRootPhotoNode();
        outer = Folder(QStringLiteral("Outer"), Root());
        p1 = Photo(QStringLiteral("/p/1.jpg"), outer);
        inner = Folder(QStringLiteral("Inner"), outer);
        p2 = Photo(QStringLiteral("/p/2.jpg"), inner);
        p3 = Photo(QStringLiteral("/p/3.jpg"), Root());
    }
    TRotationCommandState State(quint8 code, const QList<TPhotoNode*>& selected, const TPhotoNode* focused = nullptr)
    {
        return RotationState(code, selected, focused, &refusing);
    }
};

TEST_F(RotationTest, AFolderGivesTheCodeToEveryPhotoBelowIt)
{
    SetRotation(project.Tree(), {outer}, RotateLeft);
    EXPECT_EQ(p1->Data.Rotate, RotateLeft);
    EXPECT_EQ(p2->Data.Rotate, RotateLeft);
    EXPECT_EQ(p3->Data.Rotate, RotateAuto);  // outside the selection
    EXPECT_EQ(outer->Data.Rotate, RotateNone);  // folders carry no code
    EXPECT_TRUE(State(RotateLeft, {outer}).Checked);
    EXPECT_FALSE(State(RotateAuto, {outer}).Checked);
}

TEST_F(RotationTest, MixedCodesCheckNoCommand)
{
    p1->Data.Rotate = RotateAuto;
    p3->Data.Rotate = RotateNone;
    for (quint8 code : RotationCommandCodes) {
        EXPECT_FALSE(State(code, {p1, p3}).Checked) << int(code);
        EXPECT_TRUE(State(code, {p1, p3}).Enabled) << int(code);
    }
    EXPECT_TRUE(State(RotateAuto, {p1}).Checked);
    EXPECT_TRUE(State(RotateNone, {p3}).Checked);
    // A folder with one photo of another code below does not match either.
    p2->Data.Rotate = RotateRight;
    EXPECT_FALSE(State(RotateAuto, {outer}).Checked);
}

TEST_F(RotationTest, NoSelectionOrNoPluginChecksNothing)
{
    EXPECT_FALSE(State(RotateAuto, {}).Checked);
    EXPECT_TRUE(State(RotateAuto, {}).Enabled);
    const TRotationCommandState unbound = RotationState(RotateAuto, {p1}, nullptr, nullptr);
    EXPECT_FALSE(unbound.Enabled);
    EXPECT_FALSE(unbound.Checked);
}

TEST_F(RotationTest, AnEmptyFolderMatchesUnlessFocused)
{
    TPhotoNode* empty = Folder(QStringLiteral("Empty"), Root());
    EXPECT_TRUE(State(RotateLeft, {empty}).Checked);
    EXPECT_FALSE(State(RotateLeft, {empty}, empty).Checked);
}

TEST_F(RotationTest, AnUnsupportedPhotoReachedDisablesTheCommand)
{
    refusing.Refused = p2->Data.FileName;
    // Auto: every photo matches, the walk reaches 2.jpg.
    EXPECT_FALSE(State(RotateAuto, {outer}).Enabled);
    // Left: 1.jpg does not match, the walk stops before 2.jpg is asked.
    refusing.Asked.clear();
    const auto states = RotationStates({outer}, nullptr, &refusing);
    EXPECT_TRUE(states[2].Enabled);
    EXPECT_FALSE(states[0].Enabled);
    EXPECT_EQ(refusing.Asked, (QStringList{"1.jpg", "2.jpg"}));  // each photo asked once for all five
    QString refused = QStringLiteral("stale");
    RotationStates({outer}, nullptr, &refusing, &refused);
    EXPECT_EQ(refused, p2->Data.FileName);  // the photo that disabled the commands, for their hint
    RotationStates({p1}, nullptr, &refusing, &refused);
    EXPECT_TRUE(refused.isEmpty());
}

TEST(RotationRefusedHint, SaysWhyForEachKind)
{
    TMainMessages messages;
    const struct {
        const char* path;
        const char* hint;
    } rows[] = {
        {"/card/IMG_0002.CR2", "Rotation impossible pour IMG_0002.CR2 : les fichiers RAW ne sont jamais réécrits"},
        {"/card/IMG_0003.HEIC", "Rotation impossible pour IMG_0003.HEIC : les fichiers HEIF ne sont jamais réécrits"},
        {"/card/a.avif", "Rotation impossible pour a.avif : les fichiers HEIF ne sont jamais réécrits"},
        {"/card/MVI_0004.MP4", "Rotation impossible pour MVI_0004.MP4 : les fichiers vidéo ne sont jamais réécrits"},
        {"/card/a.png", "Rotation impossible pour a.png : ce type de projet ne tourne pas ce type de fichier"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RotationRefusedHint(QString::fromLatin1(row.path), messages), QString::fromUtf8(row.hint)) << row.path;
    // The kind's word is the catalogue's, as a language sets it.
    messages.RotationNeverRewritten = QStringLiteral("No rotation for %s: %s files are never rewritten");
    messages.KindVideo = QStringLiteral("video");
    EXPECT_EQ(RotationRefusedHint(QStringLiteral("/c/a.mov"), messages), QStringLiteral("No rotation for a.mov: video files are never rewritten"));
}

} // namespace
