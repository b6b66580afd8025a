// Sizes and creation times from the headers of the files phones and cameras write, and clear
// answers for files that are broken, cut short or empty.
#include "platform/containers/HeifHeader.h"
#include "platform/containers/VideoFacts.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>

namespace {

class ContainerHeadersTest : public TempDirTest {
protected:
    // A file of the same name holding the first half of Path's bytes.
    QString Cut(const QString& path, const QString& name)
    {
        const QByteArray bytes = ReadTestFile(path);
        WriteTestFile(TempPath(name), bytes.left(bytes.size() / 2));
        return TempPath(name);
    }
};

const QDateTime Shot(QDate(2021, 5, 6), QTime(10, 34, 56), Qt::UTC);

}  // namespace

TEST_F(ContainerHeadersTest, ClipsGiveTheirCreationTimeAndFrameSize)
{
    for (const char* file : {"clip.mp4", "IMG_0003.MOV", "clip.mkv"}) {
        const QString path = TempPath(QLatin1String(file));
        WriteVideo(path, Shot, {80, 60});
        const std::optional<TVideoFacts> facts = ReadVideoFacts(path);
        ASSERT_TRUE(facts) << file;
        EXPECT_EQ(facts->created, Shot) << file;
        EXPECT_EQ(facts->created.timeSpec(), Qt::UTC) << file;
        EXPECT_EQ(facts->size, QSize(80, 60)) << file;
    }
    // A clip whose container holds no time still has its size.
    WriteVideo(TempPath(QStringLiteral("timeless.mp4")), QDateTime(), {32, 24});
    const std::optional<TVideoFacts> timeless = ReadVideoFacts(TempPath(QStringLiteral("timeless.mp4")));
    ASSERT_TRUE(timeless);
    EXPECT_FALSE(timeless->created.isValid());
    EXPECT_EQ(timeless->size, QSize(32, 24));
}

TEST_F(ContainerHeadersTest, HeifPicturesGiveTheirStoredSize)
{
    for (const char* file : {"IMG_0001.HEIC", "a.avif"}) {
        const QString path = TempPath(QLatin1String(file));
        WriteHeif(path, {}, {80, 60});
        EXPECT_EQ(ReadHeifSize(path), QSize(80, 60)) << file;
    }
}

TEST_F(ContainerHeadersTest, BrokenCutAndEmptyFilesGiveNothing)
{
    WriteVideo(TempPath(QStringLiteral("whole.mp4")), Shot);
    WriteHeif(TempPath(QStringLiteral("whole.heic")));
    WriteTestFile(TempPath(QStringLiteral("empty.mp4")), {});
    WriteTestFile(TempPath(QStringLiteral("empty.heic")), {});
    WriteTestFile(TempPath(QStringLiteral("text.heic")), QByteArray("not a picture at all\n").repeated(20));
    // A playlist named as a clip: what it lists is never opened.
    WriteTestFile(TempPath(QStringLiteral("playlist.mp4")),
                  "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + QFile::encodeName(TempPath(QStringLiteral("whole.mp4")))
                      + "\n#EXT-X-ENDLIST\n");
    for (const QString& path : {Cut(TempPath(QStringLiteral("whole.mp4")), QStringLiteral("cut.mp4")),
                                TempPath(QStringLiteral("empty.mp4")), TempPath(QStringLiteral("missing.mp4")),
                                TempPath(QStringLiteral("playlist.mp4"))}) {
        const std::optional<TVideoFacts> facts = ReadVideoFacts(path);
        EXPECT_TRUE(!facts || (!facts->created.isValid() && !facts->size.isValid())) << path.toStdString();
    }
    for (const QString& path : {Cut(TempPath(QStringLiteral("whole.heic")), QStringLiteral("cut.heic")),
                                TempPath(QStringLiteral("empty.heic")), TempPath(QStringLiteral("text.heic")),
                                TempPath(QStringLiteral("missing.heic"))})
        EXPECT_EQ(ReadHeifSize(path), std::nullopt) << path.toStdString();
}
