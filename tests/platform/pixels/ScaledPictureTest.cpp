// Every kind of the media table gives its picture at the size asked, turned as the file says,
// and a file that gives none answers a null image.
#include "platform/pixels/PixelSources.h"
#include "platform/pixels/ScaledPicture.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>

namespace {

// A file of the kind its name says, made as a device writes it, of Size (stored as is).
void WriteOfKind(const QString& path, QSize size, const PhotoMetadata& metadata = {})
{
    const QString suffix = path.section(u'.', -1).toLower();
    if (suffix == QLatin1String("heic") || suffix == QLatin1String("avif"))
        WriteHeif(path, metadata, size);
    else if (suffix == QLatin1String("dng"))
        WriteDng(path, metadata, size);
    else if (suffix == QLatin1String("mp4") || suffix == QLatin1String("mov"))
        WriteVideo(path, QDateTime(), size, 2.0);
    else
        WritePhoto(path, MakeJpeg(QuadrantImage(size.width(), size.height()), JpegSampling::S444, 95), metadata);
}

bool Near(QRgb pixel, QRgb wanted)
{
    return std::abs(qRed(pixel) - qRed(wanted)) < 60 && std::abs(qGreen(pixel) - qGreen(wanted)) < 60
        && std::abs(qBlue(pixel) - qBlue(wanted)) < 60;
}

// The colours at the centres of the picture's four quadrants, clockwise from the top left.
std::array<QRgb, 4> Quadrants(const QImage& image)
{
    const int w = image.width(), h = image.height();
    return {image.pixel(w / 4, h / 4), image.pixel(3 * w / 4, h / 4), image.pixel(3 * w / 4, 3 * h / 4),
            image.pixel(w / 4, 3 * h / 4)};
}

constexpr QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255), White = qRgb(255, 255, 255);

struct KindRow {
    std::string name;
    const char* file;
    bool quadrants;  // the fixture shows the four quadrants (a clip shows a test pattern)
};

const KindRow KindRows[] = {
    {"jpeg", "photo.jpg", true}, {"heic", "IMG_0001.HEIC", true}, {"avif", "photo.avif", true},
    {"dng", "IMG_0002.DNG", true}, {"mp4", "clip.mp4", false},   {"mov", "IMG_0003.MOV", false},
};

class ScaledKindTest : public TempDirTest, public ::testing::WithParamInterface<KindRow> {};

} // namespace

TEST_P(ScaledKindTest, GivesItsPictureWithinTheBounds)
{
    const QString path = TempPath(QLatin1String(GetParam().file));
    WriteOfKind(path, {128, 96});
    const TScaledPicture small = ReadScaledPicture(path, {32, 32});
    ASSERT_FALSE(small.Image.isNull());
    EXPECT_EQ(small.Image.size(), QSize(32, 24));
    EXPECT_EQ(small.FullSize, QSize(128, 96));
    if (GetParam().quadrants) {
        const auto colours = Quadrants(small.Image);
        EXPECT_TRUE(Near(colours[0], Red) && Near(colours[1], Green) && Near(colours[2], Blue) && Near(colours[3], White));
    }
    // Never enlarged; invalid bounds ask for the whole picture.
    EXPECT_EQ(ReadScaledPicture(path, {400, 400}).Image.size(), QSize(128, 96));
    EXPECT_EQ(ReadScaledPicture(path, QSize()).Image.size(), QSize(128, 96));
}

TEST_P(ScaledKindTest, BrokenFilesGiveNoPicture)
{
    const QString good = TempPath(QStringLiteral("good.") + QString::fromLatin1(GetParam().file).section(u'.', -1));
    WriteOfKind(good, {128, 96});
    const QByteArray bytes = ReadTestFile(good);
    // A picture's header alone (its first 64 bytes) has no pixels; nor has an empty file or
    // one of noise bearing the kind's name.
    const struct {
        const char* name;
        QByteArray content;
    } broken[] = {{"empty", {}}, {"header", bytes.left(64)}, {"noise", QByteArray(4096, '\x5a')}};
    for (const auto& row : broken) {
        const QString path = TempPath(QLatin1String(row.name) + u'.' + good.section(u'.', -1));
        WriteTestFile(path, row.content);
        EXPECT_TRUE(ReadScaledPicture(path, {64, 64}).Image.isNull()) << row.name;
    }
    // Cut in the middle: a picture still within the bounds, or none; never a crash.
    const QString cut = TempPath(QStringLiteral("cut.") + good.section(u'.', -1));
    WriteTestFile(cut, bytes.left(bytes.size() / 2));
    const QImage image = ReadScaledPicture(cut, {64, 64}).Image;
    EXPECT_TRUE(image.isNull() || (image.width() <= 64 && image.height() <= 64));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScaledKindTest, ::testing::ValuesIn(KindRows), RowName());

class ScaledPictureTest : public TempDirTest {};

TEST_F(ScaledPictureTest, TurnsAsTheOrientationTagSays)
{
    // A phone holds its camera upright and tags the sideways picture 6: shown turned a quarter
    // clockwise, the bottom-left quadrant (white) comes to the top left.
    PhotoMetadata upright;
    upright.exif = {{"Exif.Image.Orientation", "6"}};
    for (const char* file : {"turned.jpg", "turned.dng"}) {
        const QString path = TempPath(QLatin1String(file));
        WriteOfKind(path, {128, 96}, upright);
        const TScaledPicture shown = ReadScaledPicture(path, {32, 32});
        ASSERT_EQ(shown.Image.size(), QSize(24, 32)) << file;
        EXPECT_EQ(shown.FullSize, QSize(96, 128)) << file;
        const auto colours = Quadrants(shown.Image);
        EXPECT_TRUE(Near(colours[0], White) && Near(colours[1], Red)) << file;
    }
    // A picture Qt reads can be asked for as stored, for the rotation commands' own turn.
    const TScaledPicture stored = ReadScaledPicture(TempPath(QStringLiteral("turned.jpg")), {32, 32},
                                                    TPictureOrientation::AsStored);
    EXPECT_EQ(stored.Image.size(), QSize(32, 24));
    EXPECT_TRUE(Near(Quadrants(stored.Image)[0], Red));
}

TEST_F(ScaledPictureTest, HeifShowsItsThumbnailWhenItFillsTheBounds)
{
    // A thumbnail of another colour than the picture tells which one is shown.
    QImage yellow(400, 300, QImage::Format_RGB32);
    yellow.fill(qRgb(255, 255, 0));
    const QString path = TempPath(QStringLiteral("IMG_0001.HEIC"));
    WritePhoneHeif(path, QuadrantImage(400, 300), 1, yellow, 100);
    const struct {
        QSize bounds, shown;
        bool thumbnail;
    } rows[] = {{{64, 64}, {64, 48}, true}, {{100, 100}, {100, 75}, true}, {{200, 200}, {200, 150}, false}};
    for (const auto& row : rows) {
        const TScaledPicture shown = ReadScaledPicture(path, row.bounds);
        ASSERT_EQ(shown.Image.size(), row.shown) << row.bounds.width();
        EXPECT_EQ(shown.FullSize, QSize(400, 300)) << row.bounds.width();
        EXPECT_EQ(Near(Quadrants(shown.Image)[1], qRgb(255, 255, 0)), row.thumbnail) << row.bounds.width();
    }
}

TEST_F(ScaledPictureTest, JpegShowsItsExifThumbnailWhenItFillsTheBoundsWithTheSameProportions)
{
    // The picture is grey and its thumbnail shows the quadrants, so the colours tell which one
    // is shown; a camera's thumbnail is stored as the picture is and takes its turn.
    const auto write = [&](const char* name, QSize size, QSize thumbnail, const char* orientation) {
        QImage grey(size, QImage::Format_RGB32);
        grey.fill(qRgb(128, 128, 128));
        PhotoMetadata metadata;
        metadata.exif = {{"Exif.Image.Orientation", orientation}};
        metadata.thumbnail = MakeJpeg(QuadrantImage(thumbnail.width(), thumbnail.height()));
        const QString path = TempPath(QLatin1String(name));
        WritePhoto(path, MakeJpeg(grey), metadata);
        return path;
    };
    const QString camera = write("camera.jpg", {640, 480}, {160, 120}, "1");
    const QString padded = write("padded.jpg", {720, 480}, {160, 120}, "1");  // a 3:2 picture, a 4:3 thumbnail
    const QString upright = write("upright.jpg", {640, 480}, {160, 120}, "6");
    const struct {
        const char* what;
        QString path;
        QSize bounds, shown, full;
        bool thumbnail;
    } rows[] = {
        {"small bounds", camera, {64, 64}, {64, 48}, {640, 480}, true},
        {"the thumbnail's own size", camera, {160, 160}, {160, 120}, {640, 480}, true},
        {"larger than the thumbnail", camera, {256, 256}, {256, 192}, {640, 480}, false},
        {"other proportions", padded, {64, 64}, {64, 42}, {720, 480}, false},
        {"turned by the picture's tag", upright, {64, 64}, {48, 64}, {480, 640}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const TScaledPicture shown = ReadScaledPicture(row.path, row.bounds);
        ASSERT_EQ(shown.Image.size(), row.shown);
        EXPECT_EQ(shown.FullSize, row.full);
        const auto colours = Quadrants(shown.Image);
        EXPECT_EQ(!Near(colours[0], qRgb(128, 128, 128)), row.thumbnail);
        if (row.thumbnail)
            EXPECT_TRUE(Near(colours[0], row.full.width() < row.full.height() ? White : Red));
    }
}

TEST_F(ScaledPictureTest, HeifTurnsOnceByItsTransformBoxes)
{
    // A phone writes the turn twice, in irot and in the EXIF Orientation: shown turned once.
    const QString path = TempPath(QStringLiteral("IMG_0002.HEIC"));
    WritePhoneHeif(path, QuadrantImage(400, 300), 6, QuadrantImage(400, 300), 100);
    for (const QSize bounds : {QSize(64, 64), QSize(200, 200)}) {
        const TScaledPicture shown = ReadScaledPicture(path, bounds);
        ASSERT_EQ(shown.Image.size(), QSize(bounds.width() * 3 / 4, bounds.height())) << bounds.width();
        EXPECT_EQ(shown.FullSize, QSize(300, 400)) << bounds.width();
        const auto colours = Quadrants(shown.Image);
        EXPECT_TRUE(Near(colours[0], White) && Near(colours[1], Red) && Near(colours[2], Green)) << bounds.width();
    }
}

TEST_F(ScaledPictureTest, ClipsTurnAsTheirDisplayMatrixSays)
{
    // Clockwise from the top left, the quadrants shown (as ffmpeg itself turns the frame).
    const struct {
        const char* file;
        int rotation;
        QSize shown;
        std::array<QRgb, 4> colours;
    } rows[] = {{"upright.mov", -90, {24, 32}, {White, Red, Green, Blue}},
                {"left.mp4", 90, {24, 32}, {Green, Blue, White, Red}},
                {"half.mp4", 180, {32, 24}, {Blue, White, Red, Green}}};
    for (const auto& row : rows) {
        const QString path = TempPath(QLatin1String(row.file));
        WriteTurnedVideo(path, {128, 96}, row.rotation);
        const TScaledPicture shown = ReadScaledPicture(path, {32, 32});
        ASSERT_EQ(shown.Image.size(), row.shown) << row.file;
        EXPECT_EQ(shown.FullSize, row.shown * 4) << row.file;
        const auto colours = Quadrants(shown.Image);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(colours[size_t(i)], row.colours[size_t(i)])) << row.file << " quadrant " << i;
    }
}

TEST_F(ScaledPictureTest, AClipIsReadFromItsOwnFileOnly)
{
    // Lists FFmpeg would follow to another clip beside them, named like clips.
    WriteVideo(TempPath(QStringLiteral("real.mp4")), QDateTime());
    const struct {
        const char* file;
        QByteArray content;
    } rows[] = {{"concat.mp4", "ffconcat version 1.0\nfile 'real.mp4'\n"},
                {"playlist.mov", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nreal.mp4\n#EXT-X-ENDLIST\n"}};
    for (const auto& row : rows) {
        WriteTestFile(TempPath(QLatin1String(row.file)), row.content);
        EXPECT_TRUE(ReadScaledPicture(TempPath(QLatin1String(row.file)), {64, 64}).Image.isNull()) << row.file;
    }
}

TEST_F(ScaledPictureTest, RefusesWhatClaimsMoreThanThePictureLimits)
{
    // The picture's header claims more pixels than the limits allow: refused before decoding.
    const QString jpeg = TempPath(QStringLiteral("huge.jpg"));
    WriteTestFile(jpeg, JpegClaimingSize(60000, 60000));
    EXPECT_TRUE(ReadScaledPicture(jpeg, {64, 64}).Image.isNull());
    // A HEIC whose image spatial extent says so.
    const QString heic = TempPath(QStringLiteral("huge.heic"));
    WriteOfKind(heic, {64, 48});
    QByteArray bytes = ReadTestFile(heic);
    const qsizetype ispe = bytes.indexOf("ispe");
    ASSERT_GT(ispe, 0);
    const char claim[] = {0, 0, char(0xEA), 0x60};  // 60,000
    bytes.replace(ispe + 8, 4, claim, 4);
    bytes.replace(ispe + 12, 4, claim, 4);
    WriteTestFile(heic, bytes);
    EXPECT_TRUE(ReadScaledPicture(heic, {64, 64}).Image.isNull());
}

TEST_F(ScaledPictureTest, KindsWithoutPixelsGiveNone)
{
    const QString sidecar = TempPath(QStringLiteral("IMG_0001.xmp"));
    WriteTestFile(sidecar, "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    EXPECT_TRUE(ReadScaledPicture(sidecar, {64, 64}).Image.isNull());
    EXPECT_EQ(PictureKindOf(sidecar), std::nullopt);
    EXPECT_EQ(PictureKindOf(u"notes.txt"), std::nullopt);
    EXPECT_EQ(PictureKindOf(u"IMG_0002.CR3"), TMediaKind::Raw);
    EXPECT_EQ(PictureKindOf(u"clip.mov"), TMediaKind::Video);
}

TEST(PreviewOrderTest, FillingPreviewsFirstSmallestFirstThenTheLargestOfTheRest)
{
    const struct {
        const char* name;
        std::vector<QSize> previews;
        QSize bounds;
        std::vector<int> order;
    } rows[] = {
        // A camera's 160 x 120 thumbnail, its 1616 x 1080 and full-size 6000 x 4000 previews.
        {"thumbnail", {{160, 120}, {1616, 1080}, {6000, 4000}}, {128, 128}, {0, 1, 2}},
        {"screen", {{6000, 4000}, {160, 120}, {1616, 1080}}, {800, 800}, {2, 0, 1}},
        {"beyond all", {{160, 120}, {1616, 1080}}, {4000, 4000}, {1, 0}},
        {"unknown size last", {{}, {160, 120}, {1616, 1080}}, {2000, 2000}, {2, 1, 0}},
        {"whole picture", {{160, 120}, {1616, 1080}}, {}, {0, 1}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PreviewOrder(row.previews, row.bounds), row.order) << row.name;
}
