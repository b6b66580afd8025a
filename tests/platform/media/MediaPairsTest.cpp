// How a folder's files go together: what a drop makes items of and what travels with them.
#include "platform/media/MediaPairs.h"
#include "platform/media/MediaKinds.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

// A camera's card and a phone's folder in one: pairs, lone raw files and clips, sidecars of
// both forms, and names that only look alike.
const QStringList Card{
    QStringLiteral("IMG_0001.JPG"),     QStringLiteral("IMG_0001.CR2"),     QStringLiteral("IMG_0001.xmp"),
    QStringLiteral("IMG_0001.JPG.xmp"), QStringLiteral("IMG_0001.CR2.xmp"), QStringLiteral("IMG_0002.CR2"),
    QStringLiteral("IMG_0002.CR2.xmp"), QStringLiteral("IMG_0003.HEIC"),    QStringLiteral("IMG_0003.MOV"),
    QStringLiteral("IMG_0004.MOV"),     QStringLiteral("MVI_0005.MP4"),     QStringLiteral("MVI_0005.THM"),
    QStringLiteral("IMG_0006.jpg"),     QStringLiteral("IMG_0006.Cr2"),     QStringLiteral("img_0006.cr2"),
    QStringLiteral("IMG_0007.HIF"),     QStringLiteral("IMG_0007.CR3"),     QStringLiteral("IMG_0008.png"),
    QStringLiteral("IMG_0008.mov"),     QStringLiteral("IMG_0008.dng"),     QStringLiteral("IMG_0009.jpg.cr2"),
    QStringLiteral("IMG_0009.jpg"),     QStringLiteral("IMG_00091.xmp"),    QStringLiteral("notes.txt"),
    QStringLiteral("orphan.xmp"),       QStringLiteral(".xmp"),
};

struct PairRow {
    std::string name;
    const char* file;
    bool item;
    QStringList companions;
};

class FolderPairsTest : public ::testing::TestWithParam<PairRow> {};

TEST_P(FolderPairsTest, ItemsAndWhatTravelsWithThem)
{
    const PairRow& row = GetParam();
    QStringList shuffled = Card;  // the listing's order never matters
    std::reverse(shuffled.begin(), shuffled.end());
    for (const QStringList& names : {Card, shuffled}) {
        const TFolderPairs pairs(names);
        const QString file = QString::fromLatin1(row.file);
        EXPECT_EQ(pairs.IsItem(file), row.item);
        EXPECT_EQ(pairs.CompanionsOf(file), row.companions);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Card, FolderPairsTest,
    ::testing::Values(
        // The JPEG leads: its raw, the sidecar of its base name, then the whole names' sidecars.
        PairRow{"RawAndJpegAreOnePhoto", "IMG_0001.JPG", true,
                {"IMG_0001.CR2", "IMG_0001.xmp", "IMG_0001.JPG.xmp", "IMG_0001.CR2.xmp"}},
        PairRow{"TheRawOfAPairIsNoItem", "IMG_0001.CR2", false, {"IMG_0001.xmp", "IMG_0001.CR2.xmp"}},
        PairRow{"ARawAloneIsAPhoto", "IMG_0002.CR2", true, {"IMG_0002.CR2.xmp"}},
        PairRow{"TheClipGoesWithItsHeic", "IMG_0003.HEIC", true, {"IMG_0003.MOV"}},
        PairRow{"TheMotionClipIsNoItem", "IMG_0003.MOV", false, {}},
        PairRow{"AClipAloneIsAnItem", "IMG_0004.MOV", true, {}},
        PairRow{"AVideoKeepsItsThumbnail", "MVI_0005.MP4", true, {"MVI_0005.THM"}},
        PairRow{"ExtensionsInAnyCase", "IMG_0006.jpg", true, {"IMG_0006.Cr2"}},
        PairRow{"ARawOfAnotherCaseIsAPhotoOfItsOwn", "img_0006.cr2", true, {}},
        PairRow{"AHeifLeadsItsRaw", "IMG_0007.HIF", true, {"IMG_0007.CR3"}},
        PairRow{"TheRawOfAHeifIsNoItem", "IMG_0007.CR3", false, {}},
        // Only a camera's or a phone's own picture leads: beside a PNG everything stands alone.
        PairRow{"APngLeadsNothing", "IMG_0008.png", true, {}},
        PairRow{"AClipBesideAPngIsAnItem", "IMG_0008.mov", true, {}},
        PairRow{"ARawLeadsNoClip", "IMG_0008.dng", true, {}},
        // A raw named after a JPEG's whole name is no sidecar of it.
        PairRow{"ARawOfAWholeNameIsNoCompanion", "IMG_0009.jpg", true, {}},
        PairRow{"SidecarsAreNoItems", "IMG_0001.xmp", false, {}},
        PairRow{"AStraySidecarIsNoItem", "orphan.xmp", false, {}},
        PairRow{"OtherFilesAreNoItems", "notes.txt", false, {}},
        PairRow{"ANameMadeOfAnExtension", ".xmp", false, {}}),
    [](const ::testing::TestParamInfo<PairRow>& info) { return info.param.name; });

// What a drop leaves out is what the run carries: every photo of the folder is an item or goes
// with exactly one item, no item goes with another, and no sidecar goes twice.
TEST(FolderPairs, EveryPhotoIsAnItemOrTravelsWithOne)
{
    const TFolderPairs pairs(Card);
    QHash<QString, int> carried;
    for (const QString& name : Card)
        if (pairs.IsItem(name))
            for (const QString& companion : pairs.CompanionsOf(name))
                ++carried[companion];
    for (const QString& name : Card) {
        if (pairs.IsItem(name))
            EXPECT_EQ(carried.value(name), 0) << name.toStdString();
        else if (IsPhotoFile(name))
            EXPECT_EQ(carried.value(name), 1) << name.toStdString();
        else
            EXPECT_LE(carried.value(name), 1) << name.toStdString();
    }
}

TEST(FolderPairs, AFileOfAnotherFolderIsJudgedAlone)
{
    // The rule knows only the names it was given: a raw whose JPEG is elsewhere is an item.
    const TFolderPairs pairs({QStringLiteral("IMG_0001.CR2")});
    EXPECT_TRUE(pairs.IsItem(u"IMG_0001.CR2"));
    EXPECT_TRUE(pairs.IsItem(u"IMG_0002.jpg"));
    EXPECT_EQ(pairs.CompanionsOf(QStringLiteral("IMG_0001.JPG")), QStringList{QStringLiteral("IMG_0001.CR2")});
    EXPECT_TRUE(TFolderPairs({}).CompanionsOf(QStringLiteral("IMG_0001.JPG")).isEmpty());
}

} // namespace
