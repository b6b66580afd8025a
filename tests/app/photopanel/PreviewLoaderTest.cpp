// Preview pictures: decoded at the shown size, turned by the node's rotation code, refused
// beyond the picture limits; only the latest request is delivered.

#include "app/photopanel/PreviewLoader.h"
#include "pluginapi/PhotoNode.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/support/TestSupport.h"

#include <QImageReader>
#include <QSignalSpy>
#include <QTest>
#include <array>

namespace {

// The colours at the four corners (top-left, top-right, bottom-right, bottom-left), snapped
// to the nearest pure colour.
std::array<QRgb, 4> Corners(const QImage& image)
{
    auto snap = [](QRgb c) {
        return qRgb(qRed(c) > 127 ? 255 : 0, qGreen(c) > 127 ? 255 : 0, qBlue(c) > 127 ? 255 : 0);
    };
    const int r = image.width() - 3, b = image.height() - 3;
    return {snap(image.pixel(2, 2)), snap(image.pixel(r, 2)), snap(image.pixel(r, b)), snap(image.pixel(2, b))};
}

const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255), White = qRgb(255, 255, 255);

class PreviewLoaderTest : public TempDirTest {
protected:
    QString Jpeg(const QString& name, int width, int height)
    {
        const QString path = TempPath(name);
        WriteTestFile(path, MakeJpeg(QuadrantImage(width, height)));
        return path;
    }
};

TEST_F(PreviewLoaderTest, DecodesAtTheShownSizeTheSamePictureAsTheFullDecode)
{
    const QString path = Jpeg(QStringLiteral("big.jpg"), 1600, 1200);
    QSize full;
    const QImage preview = LoadPreviewPicture(path, 0, QSize(200, 200), &full);
    EXPECT_EQ(preview.size(), QSize(200, 150));
    EXPECT_EQ(full, QSize(1600, 1200));
    // The full decode brought down to the same size shows the same pixels.
    const QImage reference = QImage(path).scaled(preview.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
    const QImage shown = preview.convertToFormat(QImage::Format_RGB32);
    qint64 difference = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
            difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(double(difference) / (3.0 * shown.width() * shown.height()), 4.0);
    EXPECT_EQ(Corners(shown), (std::array<QRgb, 4>{Red, Green, Blue, White}));
}

struct TurnRow {
    std::string name;
    quint8 code;
    const char* orientation;  // the EXIF Orientation written, or none
    QSize size;
    std::array<QRgb, 4> corners;
};

class PreviewTurnTest : public PreviewLoaderTest, public ::testing::WithParamInterface<TurnRow> {};

TEST_P(PreviewTurnTest, TurnsByTheRotationCodeAndFitsTheTurnedPicture)
{
    const QString path = TempPath(QStringLiteral("turn.jpg"));
    PhotoMetadata metadata;
    if (GetParam().orientation)
        metadata.exif = {{"Exif.Image.Orientation", GetParam().orientation}};
    WritePhoto(path, MakeJpeg(QuadrantImage(640, 320)), metadata);
    QSize full;
    const QImage preview = LoadPreviewPicture(path, GetParam().code, QSize(100, 100), &full);
    EXPECT_EQ(preview.size(), GetParam().size);
    EXPECT_EQ(full, GetParam().size * 6.4);
    EXPECT_EQ(Corners(preview), GetParam().corners);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PreviewTurnTest,
    ::testing::Values(TurnRow{"Upright", RotateNone, "6", {100, 50}, {Red, Green, Blue, White}},
                      TurnRow{"QuarterLeft", RotateLeft, nullptr, {50, 100}, {Green, Blue, White, Red}},
                      TurnRow{"QuarterRight", RotateRight, nullptr, {50, 100}, {White, Red, Green, Blue}},
                      TurnRow{"Half", RotateUpsideDown, nullptr, {100, 50}, {Blue, White, Red, Green}},
                      TurnRow{"AutoFollowsTheExifOrientation", RotateAuto, "8", {50, 100}, {Green, Blue, White, Red}},
                      TurnRow{"AutoWithoutExifStaysUpright", RotateAuto, nullptr, {100, 50}, {Red, Green, Blue, White}}),
    RowName());

TEST_F(PreviewLoaderTest, SmallPicturesAreNotEnlargedAndBadOnesGiveNothing)
{
    EXPECT_EQ(LoadPreviewPicture(Jpeg(QStringLiteral("small.jpg"), 40, 20), 0, QSize(300, 300)).size(), QSize(40, 20));
    EXPECT_TRUE(LoadPreviewPicture(TempPath(QStringLiteral("missing.jpg")), 0, QSize(300, 300)).isNull());
    const QString notJpeg = TempPath(QStringLiteral("text.jpg"));
    WriteTestFile(notJpeg, "not a picture");
    EXPECT_TRUE(LoadPreviewPicture(notJpeg, 3, QSize(300, 300)).isNull());
    // A header claiming more than the picture limits is refused before anything is allocated.
    const QString huge = TempPath(QStringLiteral("huge.jpg"));
    WriteTestFile(huge, JpegClaimingSize(40000, 40000));
    EXPECT_TRUE(LoadPreviewPicture(huge, 0, QSize(300, 300)).isNull());
}

// Phones' and cameras' files are previewed as their file says: their rotation commands are
// disabled, and a code they carry anyway turns nothing.
TEST_F(PreviewLoaderTest, ShowsEveryKindAsItsFileSays)
{
    PhotoMetadata upright;
    upright.exif = {{"Exif.Image.Orientation", "6"}};
    const struct {
        const char* file;
        std::array<QRgb, 4> corners;  // none checked for a clip's test pattern
        QSize size;
    } rows[] = {{"IMG_0001.HEIC", {Red, Green, Blue, White}, {100, 50}},
                {"photo.avif", {Red, Green, Blue, White}, {100, 50}},
                {"IMG_0002.DNG", {White, Red, Green, Blue}, {50, 100}},
                {"clip.mp4", {}, {100, 50}},
                {"IMG_0003.MOV", {}, {100, 50}}};
    for (const auto& row : rows) {
        const QString path = TempPath(QLatin1String(row.file));
        if (path.endsWith(QLatin1String(".DNG")))
            WriteDng(path, upright, {200, 100});
        else if (path.endsWith(QLatin1String(".mp4")) || path.endsWith(QLatin1String(".MOV")))
            WriteVideo(path, QDateTime(), {200, 100});
        else
            WriteHeif(path, {}, {200, 100});
        for (const quint8 code : {quint8(RotateNone), quint8(RotateAuto), quint8(RotateRight)}) {
            QSize full;
            const QImage preview = LoadPreviewPicture(path, code, QSize(100, 100), &full);
            EXPECT_EQ(preview.size(), row.size) << row.file << " " << int(code);
            EXPECT_EQ(full, row.size * 2) << row.file << " " << int(code);
            if (row.corners[0] != 0 && !preview.isNull())
                EXPECT_EQ(Corners(preview), row.corners) << row.file << " " << int(code);
        }
    }
}

TEST_F(PreviewLoaderTest, OnlyTheLatestRequestIsDelivered)
{
    const QString first = Jpeg(QStringLiteral("first.jpg"), 1600, 800);
    const QString second = Jpeg(QStringLiteral("second.jpg"), 300, 600);
    TPreviewLoader loader;
    QSignalSpy loaded(&loader, &TPreviewLoader::Loaded);
    loader.Request(first, 0, QSize(100, 100));
    loader.Request(second, 0, QSize(100, 100));
    ASSERT_TRUE(loaded.wait(30000));
    // The worker runs one request at a time in order: an undropped first picture would come first.
    EXPECT_EQ(loaded.at(0).at(0).value<QImage>().size(), QSize(50, 100));
    EXPECT_EQ(loaded.at(0).at(1).toSize(), QSize(300, 600));
    // A cancelled request is not delivered either: the next one's picture is the only one after it.
    loader.Request(first, 0, QSize(100, 100));
    loader.Cancel();
    loader.Request(second, 0, QSize(60, 60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() > 1; }, 30000));
    EXPECT_EQ(loaded.at(1).at(0).value<QImage>().size(), QSize(30, 60));
}

} // namespace
