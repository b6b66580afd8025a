// A camera's and a phone's card copied, moved and renamed by the run: every photo with its companions,
// byte for byte, the project following the photos, and nothing of what is never rewritten
// offered to the host's turned copy.
#include "tests/plugins/rename/engine/RenameRunSupport.h"
#include "plugins/rename/engine/Naming.h"
#include "tests/platform/exif/DeviceFixtures.h"

namespace {

class CardRunTest : public RenameRunFixture {
protected:
    // The card is made once (the encoders take a while); each test works on its own copy.
    static inline std::unique_ptr<QTemporaryDir> made;
    static inline QString madeCard;
    static void SetUpTestSuite()
    {
        made = std::make_unique<QTemporaryDir>();
        madeCard = WriteCard(made->filePath(QStringLiteral("DCIM")));
        // A second raw file and a second clip of their own: each kind is met twice.
        QFile::copy(madeCard + QStringLiteral("/IMG_0002.CR2"), madeCard + QStringLiteral("/IMG_0005.CR2"));
        QFile::copy(madeCard + QStringLiteral("/MVI_0004.MP4"), madeCard + QStringLiteral("/MVI_0006.MP4"));
    }
    static void TearDownTestSuite() { made.reset(); }

    QString card;
    QStringList asked;  // the sources offered to the host's turned copy

    void SetUp() override
    {
        RenameRunFixture::SetUp();
        card = Src + QStringLiteral("/DCIM/100CANON");
        AddMask(QStringLiteral("Prefix"), QStringLiteral("\"x_\"+F"));
        // The host turns nothing here: code 1 on a JPEG without an orientation is no turn.
        copyCallback = [this](const QString& source, const QString&, int) {
            asked << RunPath::Name(source);
            return false;
        };
    }
    // A fresh copy of the card in Src, nothing in Dst.
    void PutCard()
    {
        QDir(Src).removeRecursively();
        QDir(Dst).removeRecursively();
        QDir().mkpath(card);
        for (const QString& name : QDir(madeCard).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(madeCard + QLatin1Char('/') + name, card + QLatin1Char('/') + name));
    }
    // The card's items as a drop gives them, each at the code a drop gives (automatic).
    QString CardXml() const
    {
        std::vector<TItem> photos;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.CR2", "IMG_0003.HEIC", "MVI_0004.MP4", "IMG_0005.CR2", "MVI_0006.MP4"})
            photos.push_back(Photo(card + QLatin1Char('/') + QLatin1String(name), QStringLiteral("Rotate=\"1\"")));
        return ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Prefix\""),
                          {Folder(Src + QStringLiteral("/DCIM"), {}, {Folder(card, {}, std::move(photos))})});
    }
};

TEST_F(CardRunTest, CopyMoveAndRenameCarryEveryPhotoWithItsCompanions)
{
    PutCard();
    const QMap<QString, QByteArray> before = Files();
    const struct {
        const char* action;
        bool sourcesStay;
        const char* to;  // where the photos end, under the test's folder
    } rows[] = {{"copy", true, "dst/DCIM/100CANON"}, {"move", false, "dst/DCIM/100CANON"}, {"rename", false, "src/DCIM/100CANON"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        PutCard();
        asked.clear();
        Choose(QString::fromLatin1(row.action), QStringLiteral("stop"), Dst);
        ASSERT_TRUE(Run(CardXml()));

        const QString to = QLatin1String(row.to) + QStringLiteral("/x_");
        QMap<QString, QByteArray> expected = row.sourcesStay ? before : QMap<QString, QByteArray>{};
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            expected.insert(to + RunPath::Name(it.key()), it.value());
        EXPECT_EQ(Files(), expected);
        // The project follows its photos; the companions are no items of it.
        QStringList followed;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.CR2", "IMG_0003.HEIC", "MVI_0004.MP4", "IMG_0005.CR2", "MVI_0006.MP4"})
            followed << tempDir.filePath(to + QLatin1String(name));
        EXPECT_EQ(GeneratedPhotos(), followed);
        EXPECT_EQ(asked, QStringList{QStringLiteral("IMG_0001.JPG")}) << "raw files, HEIF and clips are never turned";
        // Said once for each kind, naming its first file.
        EXPECT_EQ(Lines(TSeverity::Information).filter(QStringLiteral("jamais réécrits")),
                  (QStringList{"Les fichiers RAW ne sont jamais réécrits : " + card + "/IMG_0002.CR2 et ceux qui suivent ne sont pas tournés",
                               "Les fichiers HEIF ne sont jamais réécrits : " + card + "/IMG_0003.HEIC et ceux qui suivent ne sont pas tournés",
                               "Les fichiers vidéo ne sont jamais réécrits : " + card + "/MVI_0004.MP4 et ceux qui suivent ne sont pas tournés"}));
        output.Clear();
    }
}

} // namespace
