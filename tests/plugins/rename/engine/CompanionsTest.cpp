// A photo's companion files travel with it: same new base name, same folder, same action; a
// clash of any member is a clash of the group; the plan lists them under their photo.
#include "tests/plugins/rename/engine/RenameRunSupport.h"
#include "plugins/rename/engine/Companions.h"

#include "platform/xml/Xml.h"


namespace {

// All tests here share a mask that gives the constant name NEW, so a photo's new name is known
// beforehand and differs from another's by its extension alone. The project text lists just the
// photos passed to Xml; the files written beside them are in no item and can move only as
// companions.
class CompanionsTest : public RenameRunFixture {
protected:
    void SetUp() override
    {
        RenameRunFixture::SetUp();
        AddMask(QStringLiteral("New"), QStringLiteral("\"NEW\""));
    }
    QString Xml(const QStringList& photos) const
    {
        std::vector<TItem> items;
        for (const QString& p : photos)
            items.push_back(Photo(p));
        return ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"New\""), std::move(items));
    }
};

} // namespace

TEST(CompanionIndexTest, FindsTheKindsOfTheTableWhateverTheirCase)
{
    // The index works on a list of names, so no file has to exist. The list is out of order on
    // purpose, and holds near misses: a longer number, another case of the base name, a .txt.
    const TFolderPairs index({QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0001.CR2"), QStringLiteral("IMG_0001.xmp"),
                                 QStringLiteral("IMG_0001.jpg.xmp"), QStringLiteral("IMG_0001.jpg.cr2"), QStringLiteral("IMG_0001.Mov"),
                                 QStringLiteral("IMG_0001.txt"), QStringLiteral("IMG_00011.xmp"), QStringLiteral("img_0001.xmp"),
                                 QStringLiteral("IMG_0002.nef")});
    // The RAW of a whole name is no sidecar; other names, other kinds and other cases are not
    // companions. The order is the names', whatever the folder's listing order.
    EXPECT_EQ(index.CompanionsOf(QStringLiteral("IMG_0001.jpg")),
              QStringList({QStringLiteral("IMG_0001.CR2"), QStringLiteral("IMG_0001.Mov"), QStringLiteral("IMG_0001.xmp"),
                           QStringLiteral("IMG_0001.jpg.xmp")}));
    // The companion's name begins with the photo's whole name, extension included, so that whole
    // part is exchanged: IMG_0001.jpg becomes NEW.jpg and .xmp stays behind it.
    EXPECT_EQ(Companions::NewName(QStringLiteral("IMG_0001.jpg.xmp"), QStringLiteral("IMG_0001.jpg"), QStringLiteral("NEW.jpg")),
              QStringLiteral("NEW.jpg.xmp"));
    // Here just the base name is shared: IMG_0001 becomes NEW and the companion keeps its own .CR2
    // rather than taking the photo's .jpg.
    EXPECT_EQ(Companions::NewName(QStringLiteral("IMG_0001.CR2"), QStringLiteral("IMG_0001.jpg"), QStringLiteral("NEW.jpg")),
              QStringLiteral("NEW.CR2"));
    // The sidecar of the RAW that goes with a JPEG keeps the RAW's ending.
    EXPECT_EQ(Companions::NewName(QStringLiteral("IMG_0001.CR2.xmp"), QStringLiteral("IMG_0001.jpg"), QStringLiteral("NEW.jpg")),
              QStringLiteral("NEW.CR2.xmp"));
}

TEST_F(CompanionsTest, GroupIsRenamedTogetherWithItsOwnExtensions)
{
    const QString jpg = MakePhoto(QStringLiteral("IMG_0001.jpg"), "J");
    MakePhoto(QStringLiteral("IMG_0001.CR2"), "R");
    MakePhoto(QStringLiteral("IMG_0001.xmp"), "X");
    MakePhoto(QStringLiteral("IMG_0001.jpg.xmp"), "JX");
    // A sidecar with another base name lies in the same folder and has to stay as it is.
    MakePhoto(QStringLiteral("IMG_0002.xmp"), "other");
    Choose(QStringLiteral("rename"), QStringLiteral("stop"), {});

    ASSERT_TRUE(Run(Xml({jpg})));

    const QMap<QString, QByteArray> expected{{QStringLiteral("src/NEW.jpg"), "J"},
                                             {QStringLiteral("src/NEW.CR2"), "R"},
                                             {QStringLiteral("src/NEW.xmp"), "X"},
                                             {QStringLiteral("src/NEW.jpg.xmp"), "JX"},
                                             {QStringLiteral("src/IMG_0002.xmp"), "other"}};
    // The whole tree is compared with its bytes, so a companion left behind, a stray extra file or
    // two contents exchanged would all fail here.
    EXPECT_EQ(Files(), expected);
}

TEST_F(CompanionsTest, ClashOfOneCompanionStopsTheWholeGroup)
{
    const QString jpg = MakePhoto(QStringLiteral("IMG_0001.jpg"), "J");
    MakePhoto(QStringLiteral("IMG_0001.cr2"), "R");
    MakePhoto(QStringLiteral("IMG_0001.xmp"), "X");
    // Only the sidecar's future name is taken. NEW.jpg and NEW.cr2 are free, so nothing but the
    // companion can cause the clash.
    WriteTestFile(Dst + QStringLiteral("/NEW.xmp"), "OLD");
    Choose(QStringLiteral("move"), QStringLiteral("stop"), Dst);

    EXPECT_FALSE(Run(Xml({jpg})));

    // The JPEG and the raw file must still be in the source: the clash has to be known before any
    // member of the group is moved.
    const QMap<QString, QByteArray> expected{{QStringLiteral("src/IMG_0001.jpg"), "J"},
                                             {QStringLiteral("src/IMG_0001.cr2"), "R"},
                                             {QStringLiteral("src/IMG_0001.xmp"), "X"},
                                             {QStringLiteral("dst/NEW.xmp"), "OLD"}};
    EXPECT_EQ(Files(), expected);
    ASSERT_FALSE(Lines(2).isEmpty());
    EXPECT_TRUE(Lines(2).first().contains(QStringLiteral("NEW.xmp"))) << Lines(2).first().toStdString();
}

// The new-mask policy's line names the file in the way, here the companion, and the name it gets.
TEST_F(CompanionsTest, NewMaskLineNamesTheCompanionInTheWay)
{
    // The second mask is the way out for the new-mask policy; it is handed over by name as the
    // last argument of Choose.
    AddMask(QStringLiteral("Other"), QStringLiteral("\"OTHER\""));
    const QString jpg = MakePhoto(QStringLiteral("IMG_0001.jpg"), "J");
    MakePhoto(QStringLiteral("IMG_0001.CR2"), "R");
    WriteTestFile(Dst + QStringLiteral("/NEW.CR2"), "OLD");
    Choose(QStringLiteral("move"), QStringLiteral("new-mask"), Dst, QStringLiteral("Other"));

    ASSERT_TRUE(Run(Xml({jpg})));

    // The whole group takes the other name, although NEW.jpg was free: with NEW.jpg beside
    // OTHER.CR2 the two would no longer share a base name.
    const QMap<QString, QByteArray> expected{{QStringLiteral("dst/OTHER.jpg"), "J"},
                                             {QStringLiteral("dst/OTHER.CR2"), "R"},
                                             {QStringLiteral("dst/NEW.CR2"), "OLD"}};
    EXPECT_EQ(Files(), expected);
    // One line stands for the group, not one for each member that was renamed.
    ASSERT_EQ(Lines(1).size(), 1);
    const QString line = Lines(1).first();
    EXPECT_TRUE(line.contains(QStringLiteral("NEW.CR2")) && line.contains(QStringLiteral("OTHER.CR2"))) << line.toStdString();
    // NEW.jpg was not in the way, so naming it would send the user to the wrong file.
    EXPECT_FALSE(line.contains(QStringLiteral("NEW.jpg"))) << line.toStdString();
}

TEST_F(CompanionsTest, ProjectPhotosAreNeverCompanionsAndTheSettingTurnsThemOff)
{
    const QString jpg = MakePhoto(QStringLiteral("a/IMG_1.jpg"), "J");
    const QString raw = MakePhoto(QStringLiteral("a/IMG_1.dng"), "D");  // a photo of the project itself
    MakePhoto(QStringLiteral("a/IMG_1.xmp"), "X");
    const QString other = MakePhoto(QStringLiteral("b/IMG_2.jpg"), "J2");
    MakePhoto(QStringLiteral("b/IMG_2.xmp"), "X2");
    Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
    // Both photos have the base name IMG_1, so by name alone the DNG would be a companion of the
    // JPEG; being an item of the project is what excludes it.
    TGenerationPlan plan = Plan(Xml({jpg, raw}));
    ASSERT_EQ(plan.Entries.size(), 3u);  // the root folder, then the two photos
    ASSERT_EQ(plan.Entries[1].Companions.size(), 1u) << "the DNG is a photo of its own";
    EXPECT_EQ(plan.Entries[1].Companions[0].Source, Src + QStringLiteral("/a/IMG_1.xmp"));
    // The project puts its photos straight under the root, so the source's folder "a" has no level
    // in the target.
    EXPECT_EQ(plan.Entries[1].Companions[0].Target, Dst + QStringLiteral("/NEW.xmp"));
    // The sidecar fits the DNG's base name as well, but it already goes with the JPEG, and one
    // file cannot be given to two photos.
    EXPECT_TRUE(plan.Entries[2].Companions.empty());

    settings.Companions = false;
    // This photo has a sidecar beside it and shares no name with the first two, so the setting
    // alone can explain the empty list.
    plan = Plan(Xml({other}));
    ASSERT_EQ(plan.Entries.size(), 2u);
    EXPECT_TRUE(plan.Entries[1].Companions.empty()) << "the project's setting is off";
}

TEST_F(CompanionsTest, OnlyACamerasPictureTakesItsRawAndClipAndTheRawKeepsItsSidecar)
{
    const QString jpg = MakePhoto(QStringLiteral("IMG_0001.jpg"), "J");
    MakePhoto(QStringLiteral("IMG_0001.CR2"), "R");
    MakePhoto(QStringLiteral("IMG_0001.CR2.xmp"), "RX");  // the raw's own sidecar, as some editors name it
    const QString png = MakePhoto(QStringLiteral("IMG_0002.png"), "P");
    MakePhoto(QStringLiteral("IMG_0002.mov"), "M");       // beside a PNG a clip is no motion clip
    MakePhoto(QStringLiteral("IMG_0002.dng"), "D");
    Choose(QStringLiteral("rename"), QStringLiteral("stop"), {});

    // Both photos get the name NEW in one run; they do not clash because their extensions differ.
    ASSERT_TRUE(Run(Xml({jpg, png})));

    // The clip and the DNG beside the PNG keep their names. IMG_0001.CR2.xmp is carried by the
    // JPEG's group and still matches the renamed raw file.
    const QMap<QString, QByteArray> expected{{QStringLiteral("src/NEW.jpg"), "J"},      {QStringLiteral("src/NEW.CR2"), "R"},
                                             {QStringLiteral("src/NEW.CR2.xmp"), "RX"}, {QStringLiteral("src/NEW.png"), "P"},
                                             {QStringLiteral("src/IMG_0002.mov"), "M"}, {QStringLiteral("src/IMG_0002.dng"), "D"}};
    EXPECT_EQ(Files(), expected);
}
