/*
 * Checks turning picture files by a quarter or a half turn, from the choice of turn to the bytes
 * that end up on disk. Most tests build a source in a temporary folder, pass it to RotateFile and
 * read the result back as pixels, as metadata or as raw bytes. RotateFile answers true when it
 * turned, false when the caller should simply copy, and throws when the turn fails or is refused.
 * With an empty destination RotatePicture turns the loaded picture in memory, while RotateFile
 * writes nothing and still reports a refusal. The four corner colours of the quadrant picture show
 * which way the pixels went.
 */
#include "app/i18n/windows/LanguageManager.h"
#include "app/tools/RotateImage.h"
#include "platform/exif/ExifBlock.h"
#include "platform/exif/JpegSegments.h"
#include "platform/exif/JpegTrailer.h"
#include "platform/picture/JpegTransform.h"
#include "platform/picture/PictureFormats.h"
#include "pluginapi/PhotoNode.h"
#include "pluginapi/PluginErrors.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QtEndian>
#include <QDir>
#include <QProcess>
#include <QImageReader>
#include <QSettings>
#include <QWidget>

#include <map>
#include <set>

namespace {

// Each channel is either 0 or 255, the only values that the snapping in Corners can produce, so
// the results can be compared exactly.
const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255), White = qRgb(255, 255, 255);

// The colours at the four corners (top-left, top-right, bottom-right, bottom-left) of a
// decoded quadrant picture, each snapped to the nearest pure colour.
std::array<QRgb, 4> Corners(const QImage& image)
{
    // JPEG compression shifts colours a little, so each channel is rounded to its nearer end:
    // (250, 12, 3) becomes pure red.
    auto snap = [](QRgb c) {
        return qRgb(qRed(c) > 127 ? 255 : 0, qGreen(c) > 127 ? 255 : 0, qBlue(c) > 127 ? 255 : 0);
    };
    // Samples two pixels in from each edge. For a width of 64 the right-hand column is 61, as far
    // from the last column, 63, as column 2 is from column 0. The picture must be at least three
    // pixels wide and high.
    const int r = image.width() - 3, b = image.height() - 3;
    return {snap(image.pixel(2, 2)), snap(image.pixel(r, 2)), snap(image.pixel(r, b)), snap(image.pixel(2, b))};
}

// The quadrant picture's corners (red, green, blue, white clockwise) after a turn.
std::array<QRgb, 4> TurnedCorners(quint8 code)
{
    // A right turn moves the bottom-left corner to the top-left, so the clockwise list shifts by
    // one place and starts with white. A left turn shifts it the other way and a half turn by two.
    switch (code) {
    case RotateRight: return {White, Red, Green, Blue};
    case RotateLeft: return {Green, Blue, White, Red};
    case RotateUpsideDown: return {Blue, White, Red, Green};
    default: return {Red, Green, Blue, White};
    }
}

// Gives the tests a photo with full metadata, one without any, and a listing of the temporary
// folder to prove what was or was not written.
class RotateImageTest : public TempDirTest {
protected:
    const TMainMessages messages;  // the built-in French texts

    // A 64 x 48 quadrant photo (whole 16 x 16 blocks, so nothing is trimmed) with a full set
    // of metadata: EXIF with a thumbnail, XMP, ICC and a comment.
    QString TaggedPhoto(const QString& name, const char* orientation)
    {
        // The orientation is given as text, as EXIF values are here. The sizes in the tags match
        // the real 64 x 48 picture, so a turn must swap them.
        PhotoMetadata metadata;
        metadata.exif = {
            {"Exif.Image.Orientation", orientation},
            {"Exif.Image.Make", "Marrowby"},
            {"Exif.Image.ImageWidth", "64"},
            {"Exif.Image.ImageLength", "48"},
            {"Exif.Photo.DateTimeOriginal", "2004:05:01 10:00:00"},
            {"Exif.Photo.PixelXDimension", "64"},
            {"Exif.Photo.PixelYDimension", "48"},
            {"Exif.GPSInfo.GPSLatitudeRef", "N"},
        };
        // The thumbnail is 2:1 while the photo is 4:3. A turned thumbnail must measure 16 x 32, so
        // one made anew by shrinking the main picture would be noticed.
        metadata.thumbnail = MakeJpeg(QuadrantImage(32, 16));
        metadata.xmpPacket = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/"
                             "1999/02/22-rdf-syntax-ns#\"><rdf:Description xmlns:dc=\"http://purl.org/dc/"
                             "elements/1.1/\" dc:format=\"image/jpeg\"/></rdf:RDF></x:xmpmeta>";
        metadata.iccProfile = SampleIccProfile();
        metadata.comment = "Noel 2005";
        const QString path = TempPath(name);
        WritePhoto(path, MakeJpeg(QuadrantImage(64, 48)), metadata);
        return path;
    }

    // The sampling sets the size of the blocks a lossless turn works on: 16 x 16 pixels for 4:2:0,
    // 8 x 8 for 4:4:4. A side that is no multiple of it may lose its partial blocks.
    QString PlainPhoto(const QString& name, int width = 64, int height = 48,
                       JpegSampling sampling = JpegSampling::S420)
    {
        const QString path = TempPath(name);
        WritePhoto(path, MakeJpeg(QuadrantImage(width, height), sampling));
        return path;
    }

    // Sorted by name, so two listings can be compared directly to find a file that appeared or
    // vanished.
    QStringList Files() const { return QDir(tempDir.path()).entryList(QDir::Files, QDir::Name); }
};

}  // namespace

TEST(RotationCodes, OrientationAndCodeMappings)
{
    struct Row { int orientation; quint8 code; };
    // Only the three pure rotations lead to a turn. The mirrored orientations tried here (2, 5 and
    // 7), the upright 1 and the invalid 0 give RotateNone, so automatic turning leaves such photos
    // as they are.
    const Row rows[] = {{3, RotateUpsideDown}, {6, RotateRight}, {8, RotateLeft}, {1, RotateNone},
                        {0, RotateNone},       {2, RotateNone},  {5, RotateNone}, {7, RotateNone}};
    for (const Row& row : rows)
        EXPECT_EQ(CodeOfOrientation(row.orientation), row.code) << row.orientation;
    EXPECT_EQ(TurnOfCode(RotateNone), PictureTurn::None);
    // The automatic code has no turn of its own; it must first be resolved through the photo's
    // orientation. An unknown code such as 5 also means no turn.
    EXPECT_EQ(TurnOfCode(RotateAuto), PictureTurn::None);
    EXPECT_EQ(TurnOfCode(RotateLeft), PictureTurn::Left);
    EXPECT_EQ(TurnOfCode(RotateRight), PictureTurn::Right);
    EXPECT_EQ(TurnOfCode(RotateUpsideDown), PictureTurn::Half);
    EXPECT_EQ(TurnOfCode(5), PictureTurn::None);
}

TEST_F(RotateImageTest, AutomaticTurnFollowsOrientationAndKeepsTheMetadata)
{
    // Orientation 6 asks for a right turn, which makes the 64 x 48 picture 48 x 64.
    const QString source = TaggedPhoto("photo.jpg", "6");
    const ReadBack before = ReadPhotoMetadata(source);
    const QString dest = TempPath("turned.jpg");
    ASSERT_TRUE(RotateFile(source, dest, RotateAuto, messages));

    const QImage turned(dest, "jpeg");
    ASSERT_EQ(turned.size(), QSize(48, 64));
    EXPECT_EQ(Corners(turned), TurnedCorners(RotateRight));

    const ExifBlock exif = ReadExif(dest);
    // The pixels are now upright, so the tag must say 1; a viewer that obeys a leftover 6 would
    // turn the picture a second time.
    EXPECT_EQ(exif.Orientation(), 1);
    // Both pairs of size tags change places with the pixels: 64 x 48 is recorded as 48 x 64.
    EXPECT_EQ(exif.Value("ExifImageWidth"), "48");
    EXPECT_EQ(exif.Value("ExifImageLength"), "64");
    EXPECT_EQ(exif.Value("ImageWidth"), "48");
    EXPECT_EQ(exif.Value("ImageLength"), "64");
    const QImage thumbnail = QImage::fromData(exif.JpegThumbnail(), "jpeg");
    ASSERT_EQ(thumbnail.size(), QSize(16, 32));
    EXPECT_EQ(Corners(thumbnail), TurnedCorners(RotateRight));

    // Every other tag, the XMP and ICC blocks and the comment as they were.
    const ReadBack after = ReadPhotoMetadata(dest);
    // Left out of the comparison: the values a turn rewrites, and the thumbnail and directory
    // positions, which may move when the EXIF block is laid out again.
    const std::set<std::string> changed = {
        "Exif.Image.Orientation",      "Exif.Image.ImageWidth",          "Exif.Image.ImageLength",
        "Exif.Photo.PixelXDimension",  "Exif.Photo.PixelYDimension",     "Exif.Thumbnail.JPEGInterchangeFormat",
        "Exif.Thumbnail.JPEGInterchangeFormatLength", "Exif.Image.ExifTag", "Exif.Image.GPSTag"};
    // Keeps the tags in their stored order, so the comparison also notices tags that changed
    // places.
    auto unchanged = [&](const ReadBack& r) {
        std::vector<std::pair<std::string, std::string>> kept;
        for (const auto& tag : r.exif)
            if (!changed.count(tag.first))
                kept.push_back(tag);
        return kept;
    };
    EXPECT_EQ(unchanged(after), unchanged(before));
    // Counts the excluded tags too, so one of those that was lost or added is still caught.
    EXPECT_EQ(after.exif.size(), before.exif.size());
    EXPECT_EQ(after.xmpPacket, before.xmpPacket);
    EXPECT_FALSE(after.xmpPacket.empty());
    EXPECT_EQ(after.iccProfile, SampleIccProfile());
    EXPECT_EQ(after.comment, "Noel 2005");
    EXPECT_EQ(Files(), QStringList({"photo.jpg", "turned.jpg"})) << "no temporary file left behind";
}

TEST_F(RotateImageTest, ExplicitCodesTurnRegardlessOfOrientation)
{
    // The photo says "turn right", yet the left and upside-down codes must win over it; the
    // orientation counts for the automatic code alone.
    const QString source = TaggedPhoto("photo.jpg", "6");
    for (quint8 code : {RotateLeft, RotateRight, RotateUpsideDown}) {
        const QString dest = TempPath(QStringLiteral("turned%1.jpg").arg(code));
        ASSERT_TRUE(RotateFile(source, dest, code, messages)) << int(code);
        const QImage turned(dest, "jpeg");
        // A half turn keeps 64 x 48, while a quarter turn swaps the sides.
        EXPECT_EQ(turned.size(), code == RotateUpsideDown ? QSize(64, 48) : QSize(48, 64)) << int(code);
        EXPECT_EQ(Corners(turned), TurnedCorners(code)) << int(code);
        EXPECT_EQ(ReadExif(dest).Orientation(), 1) << int(code);
        // The thumbnail must follow the code that was asked for, not the orientation stored in the
        // source.
        EXPECT_EQ(Corners(QImage::fromData(ReadExif(dest).JpegThumbnail(), "jpeg")), TurnedCorners(code));
    }
}

TEST_F(RotateImageTest, NoTurnAnswersFalseAndWritesNothing)
{
    struct Row { const char* name; QString source; quint8 code; };
    const QString png = TempPath("picture.png");
    ASSERT_TRUE(QuadrantImage(8, 8).save(png));
    const QString gif = TempPath("anim.gif");
    WriteGif(gif, {{QuadrantImage(8, 8), 10}}, 0, false);
    // Registered pictures the loader cannot read, and a damaged JPEG: nothing to turn, so
    // nothing to read either; the caller copies them.
    const QString psd = TempPath("layers.psd"), pcx = TempPath("scan.PCX"), broken = TempPath("broken.jpg");
    WriteTestFile(psd, "8BPS and no more");
    WriteTestFile(pcx, QByteArray("\x0A\x05\x01\x08", 4));
    WriteTestFile(broken, "not a jpeg");
    // False tells the caller to copy the file as it is. The decision comes before the picture is
    // read: the damaged JPEG and the missing PNG give false here, whereas with RotateRight, in a
    // later test, they raise an error. PCX gives false even for a quarter turn, since there is no
    // writer for it.
    const Row rows[] = {
        {"orientation 1, automatic", TaggedPhoto("upright.jpg", "1"), RotateAuto},
        {"orientation 2 (a mirror), automatic", TaggedPhoto("mirror.jpg", "2"), RotateAuto},
        {"no EXIF, automatic", PlainPhoto("plain.jpg"), RotateAuto},
        {"code 0", TaggedPhoto("six.jpg", "6"), RotateNone},
        {"unknown code", TaggedPhoto("six2.jpg", "6"), 9},
        {"PNG, automatic", png, RotateAuto},
        {"GIF, automatic", gif, RotateAuto},
        {"unreadable PSD, automatic", psd, RotateAuto},
        {"unreadable PSD, code 0", psd, RotateNone},
        {"PCX (no writer), quarter turn", pcx, RotateRight},
        {"damaged JPEG, code 0", broken, RotateNone},
        {"missing PNG, automatic", TempPath("missing.png"), RotateAuto},
    };
    // Taken after the table, because building the rows writes their photos. An earlier listing
    // would differ from the final one even if RotateFile wrote nothing.
    const QStringList files = Files();
    for (const Row& row : rows)
        EXPECT_FALSE(RotateFile(row.source, TempPath("dest.out"), row.code, messages)) << row.name;
    EXPECT_EQ(Files(), files);
}

TEST_F(RotateImageTest, PartialBlocksAreTrimmed)
{
    // With 16 x 16 blocks, 750 is 46 whole blocks (736) and 14 lines over. A right turn would
    // bring that partial row to the left edge, where JPEG cannot hold it, so it is dropped. The 9
    // columns over in 1001 go to the bottom edge, where a partial block is allowed. Hence 736 x
    // 1001.
    const QString source = PlainPhoto("odd.jpg", 1001, 750);
    ASSERT_TRUE(RotateFile(source, TempPath("turned.jpg"), RotateRight, messages));
    EXPECT_EQ(QImageReader(TempPath("turned.jpg")).size(), QSize(736, 1001));
}

TEST_F(RotateImageTest, JpegsUnderEveryJpegNameTurnLosslessly)
{
    // A turn and its inverse give back the very same compressed data (444: no trimming).
    for (const char* name : {"a.jpe", "b.JFIF", "c.jpeg"}) {
        // 32 is a multiple of the 8-pixel blocks of 4:4:4, so neither turn drops anything and the
        // round trip can be compared byte for byte. Decoding and compressing again would be
        // expected to change the bytes.
        const QString source = PlainPhoto(QString::fromLatin1(name), 32, 32, JpegSampling::S444);
        // The prefix goes in front, so the copies keep the extension under test.
        const QString once = TempPath(QStringLiteral("once_") + name), back = TempPath(QStringLiteral("back_") + name);
        ASSERT_TRUE(RotateFile(source, once, RotateLeft, messages)) << name;
        ASSERT_TRUE(RotateFile(once, back, RotateRight, messages)) << name;
        EXPECT_EQ(ReadTestFile(back), ReadTestFile(source)) << name;
    }
}

TEST_F(RotateImageTest, GifStaysAnAnimatedGif)
{
    const QImage first = QuadrantImage(16, 12);
    // The second frame is the mirror image of the first, so frames that were swapped or written
    // twice show up in the pixels.
    const QImage second = QuadrantImage(16, 12).mirrored(true, false);
    for (bool interlaced : {false, true}) {
        const QString source = TempPath(interlaced ? "interlaced.gif" : "anim.gif");
        // The delays 20 and 50 are in hundredths of a second, as GIF stores them; Qt reports them
        // below as 200 and 500 milliseconds.
        WriteGif(source, {{first, 20}, {second, 50}}, 0, interlaced);
        const QString dest = TempPath(interlaced ? "interlaced_turned.gif" : "anim_turned.gif");
        ASSERT_TRUE(RotateFile(source, dest, RotateUpsideDown, messages));

        QImageReader reader(dest);
        EXPECT_EQ(reader.format(), "gif");
        EXPECT_EQ(reader.imageCount(), 2);
        // Qt reports an animation that repeats without end as -1.
        EXPECT_EQ(reader.loopCount(), -1) << "loops for ever";
        const QImage frame1 = reader.read().convertToFormat(QImage::Format_RGB32);
        // Asked after each read, because the delay belongs to the frame just read.
        EXPECT_EQ(reader.nextImageDelay(), 200);
        const QImage frame2 = reader.read().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(reader.nextImageDelay(), 500);
        // Mirroring both ways equals a half turn. The pixels must match exactly, so the few pure
        // colours have to survive the GIF palette unchanged.
        EXPECT_EQ(frame1, first.mirrored(true, true));
        EXPECT_EQ(frame2, second.mirrored(true, true));
    }
}

TEST_F(RotateImageTest, LosslessFormatsComeBackPixelExact)
{
    // Seven by five, so swapped sides are noticed. Red holds the column and green the row, which
    // makes each pixel unique: a single misplaced pixel breaks the comparison.
    QImage original(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            original.setPixel(x, y, qRgb(x * 30, y * 50, (x * y) % 256));
    for (const char* format : {"png", "bmp"}) {
        const QString source = TempPath(QStringLiteral("p.") + format);
        const QString half = TempPath(QStringLiteral("half.") + format);
        const QString back = TempPath(QStringLiteral("back.") + format);
        ASSERT_TRUE(original.save(source, format));
        ASSERT_TRUE(RotateFile(source, half, RotateLeft, messages)) << format;
        EXPECT_EQ(QImageReader(half).size(), QSize(5, 7));
        // The right turn undoes the left one, so a lossless format must return the first picture.
        ASSERT_TRUE(RotateFile(half, back, RotateRight, messages)) << format;
        // The format is compared as well, since a copy saved in another format under the same
        // extension could still show the right pixels.
        EXPECT_EQ(QImageReader(back).format(), format);
        // Converted first because a reader may choose another pixel layout, and QImage compares
        // layouts as well as colours.
        EXPECT_EQ(QImage(back).convertToFormat(QImage::Format_RGB32), original) << format;
    }
}

TEST_F(RotateImageTest, FormatWithoutWriterIsLeftToTheCaller)
{
    // An uncompressed 2 x 2 TGA: Qt reads it but has no TGA writer.
    QByteArray tga(18, '\0');
    // Sets the TGA header: type 2 is uncompressed true colour, bytes 12 and 14 are the low bytes
    // of width and height, and byte 16 is the depth of 24 bits.
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 24;
    tga[17] = 0x20;  // top-left origin
    // Each pixel is stored as blue, green, red: the top row is red and green, the bottom row blue
    // and white. The length 12 is given because the text contains zero bytes, which would
    // otherwise end it.
    tga.append(QByteArray("\x00\x00\xFF" "\x00\xFF\x00" "\xFF\x00\x00" "\xFF\xFF\xFF", 12));
    tga.append(QByteArray(8, '\0')).append("TRUEVISION-XFILE.").append('\0');  // the 2.0 footer Qt wants
    const QString source = TempPath("scan.tga");
    WriteTestFile(source, tga);
    // Proves that Qt reads the file, so the false below comes from the missing writer and not from
    // an unreadable source.
    ASSERT_FALSE(QImage(source).isNull());
    EXPECT_FALSE(RotateFile(source, TempPath("turned.tga"), RotateRight, messages));
    EXPECT_FALSE(QFile::exists(TempPath("turned.tga")));

    // Without a destination (the preview) the picture still turns in memory.
    std::optional<Picture> picture = Picture::Load(source);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(RotatePicture(*picture, QString(), RotateRight, messages));
    // After a right turn the top-left pixel is the one that was at the bottom left, at (0, 1):
    // blue.
    EXPECT_EQ(picture->Image().pixel(0, 0), QImage(source).pixel(0, 1));
}

TEST_F(RotateImageTest, PreviewTurnsInMemoryOnly)
{
    // Orientation 8 stands for a left turn. The empty destination is what makes RotatePicture work
    // in memory alone, so the folder listing must stay the same.
    const QString source = TaggedPhoto("photo.jpg", "8");
    std::optional<Picture> picture = Picture::Load(source);
    ASSERT_TRUE(picture);
    const QStringList files = Files();
    ASSERT_TRUE(RotatePicture(*picture, QString(), RotateAuto, messages));
    EXPECT_EQ(picture->Image().size(), QSize(48, 64));
    EXPECT_EQ(Corners(picture->Image()), TurnedCorners(RotateLeft));
    EXPECT_EQ(Files(), files);
}

TEST_F(RotateImageTest, UnreadableSourceOrDestinationRaises)
{
    WriteTestFile(TempPath("broken.jpg"), "not a jpeg");
    // The same kind of file gave false under code 0. Once a turn is really asked for, the source
    // has to be read, and a failure to read it is an error instead of a request to copy.
    EXPECT_THROW(RotateFile(TempPath("broken.jpg"), TempPath("out.jpg"), RotateRight, messages), EMarrowbyError);
    EXPECT_THROW(RotateFile(TempPath("missing.png"), TempPath("out.png"), RotateRight, messages), EMarrowbyError);
    const QString source = PlainPhoto("plain.jpg");
    // The source is readable here, so the error must come from the folder that does not exist.
    EXPECT_THROW(RotateFile(source, TempPath("no/such/folder/out.jpg"), RotateRight, messages), EMarrowbyError);
    EXPECT_FALSE(QFile::exists(TempPath("out.jpg")));
}

TEST_F(RotateImageTest, ExistingDestinationIsReplacedWhole)
{
    const QString source = TaggedPhoto("photo.jpg", "3");
    const QString dest = TempPath("dest.jpg");
    // The old content is no JPEG and is far longer than a small photo, so decoding it at 64 x 48
    // shows that the new picture took its place. Orientation 3 is a half turn, which keeps the
    // size.
    WriteTestFile(dest, QByteArray(100000, 'x'));
    ASSERT_TRUE(RotateFile(source, dest, RotateAuto, messages));
    EXPECT_EQ(QImage(dest, "jpeg").size(), QSize(64, 48));
    // The exact listing also shows that no temporary file stayed beside the result.
    EXPECT_EQ(Files(), QStringList({"dest.jpg", "photo.jpg"}));
}

TEST_F(RotateImageTest, CameraPhotosKeepEveryByteOfTheirExifSegment)
{
    // Describes one camera-style EXIF segment: whose maker note it holds, its byte order, how and
    // where the sizes are stored, and whether a thumbnail exists and ends the segment.
    struct Row {
        const char* name;
        MakerNoteStyle makerNote;
        bool bigEndian, dimensionsAsLong, imageSizeInMainIfd, thumbnail, thumbnailLast;
        const char* makerNoteKey;  // a maker-note tag that must read back as it was
    };
    // The rows vary what makes patching in place hard: both byte orders, sizes stored as SHORT or
    // LONG, size tags in the main directory or not, and a thumbnail that is last, not last or
    // absent.
    const Row rows[] = {
        {"Canon", MakerNoteStyle::Canon, false, false, false, true, true, "Exif.Canon.LensModel"},
        {"Nikon", MakerNoteStyle::Nikon, true, false, false, true, true, "Exif.Nikon3.Lens"},
        {"Canon, big-endian, LONG sizes in IFD0 too", MakerNoteStyle::Canon, true, true, true, true, true,
         "Exif.Canon.LensModel"},
        {"Nikon, thumbnail not last", MakerNoteStyle::Nikon, false, false, false, true, false, "Exif.Nikon3.Quality"},
        {"Canon, no thumbnail", MakerNoteStyle::Canon, false, false, true, false, true, "Exif.Canon.FirmwareVersion"},
    };
    const QByteArray thumbnail = MakeJpeg(QuadrantImage(32, 16));
    // The tags a turn rewrites; every other one must read back unchanged.
    const std::set<std::string> rewritten = {"Exif.Image.Orientation", "Exif.Image.ImageWidth",
                                             "Exif.Image.ImageLength", "Exif.Photo.PixelXDimension",
                                             "Exif.Photo.PixelYDimension", "Exif.Thumbnail.JPEGInterchangeFormatLength"};
    int n = 0;
    for (const Row& row : rows) {
        CameraExifOptions options;
        options.makerNote = row.makerNote;
        options.bigEndian = row.bigEndian;
        options.dimensionsAsLong = row.dimensionsAsLong;
        options.imageSizeInMainIfd = row.imageSizeInMainIfd;
        // An empty array stands for a segment without a thumbnail.
        options.thumbnail = row.thumbnail ? thumbnail : QByteArray();
        options.thumbnailLast = row.thumbnailLast;
        const CameraExif camera = MakeCameraExif(options);
        const QString source = TempPath(QStringLiteral("camera%1.jpg").arg(n));
        // The number goes up here, after the source has used it, so a source and its turned copy
        // share the same one.
        const QString dest = TempPath(QStringLiteral("turned%1.jpg").arg(n++));
        WriteTestFile(source, WithCameraExif(MakeJpeg(QuadrantImage(64, 48)), camera.tiff));
        const ReadBack before = ReadPhotoMetadata(source);
        std::map<std::string, std::string> beforeTags(before.exif.begin(), before.exif.end());
        // A missing key reads as an empty string from the map. Stopping here keeps a fixture whose
        // maker note cannot be read from passing as "unchanged" later on.
        ASSERT_FALSE(beforeTags[row.makerNoteKey].empty()) << row.name << ": the fixture's maker note is read";
        ASSERT_EQ(beforeTags["Exif.Image.0xfe55"], "private vendor text") << row.name;

        ASSERT_TRUE(RotateFile(source, dest, RotateAuto, messages)) << row.name;
        EXPECT_EQ(QImageReader(dest).size(), QSize(48, 64)) << row.name;

        // Byte for byte: the segment outside the rewritten values and the thumbnail.
        const QByteArray turnedFile = ReadTestFile(dest);
        // A view, not a copy: it refers to the bytes of turnedFile, which therefore has to stay
        // alive while it is used.
        const QByteArrayView turned = ExifPayload(turnedFile);
        // A thumbnail that ends the segment can be replaced by one of another length without
        // moving anything else. In the other cases the segment must keep its full size, and a
        // thumbnail in the middle stays as it was.
        const bool replacesThumbnail = row.thumbnail && row.thumbnailLast;
        // The number of leading bytes that must match: up to the thumbnail when it is replaced,
        // otherwise the whole segment.
        const qsizetype kept = replacesThumbnail ? camera.thumbnailOffset : camera.tiff.size();
        ASSERT_GE(turned.size(), kept) << row.name;
        if (!replacesThumbnail) {
            EXPECT_EQ(turned.size(), camera.tiff.size()) << row.name;
        }
        // The value fields a turn may change are blanked with zeros in both copies, at the same
        // places. Whatever still differs is a byte the turn had no right to touch, such as an
        // offset inside a maker note.
        QByteArray masked = camera.tiff.left(kept), maskedTurned = turned.first(kept).toByteArray();
        for (const auto& [at, length] : camera.patchable) {
            masked.replace(at, length, QByteArray(length, '\0'));
            maskedTurned.replace(at, length, QByteArray(length, '\0'));
        }
        EXPECT_EQ(maskedTurned, masked) << row.name;

        // Exiv2 reads every tag back, maker notes included, with its old value.
        const ReadBack after = ReadPhotoMetadata(dest);
        std::map<std::string, std::string> afterTags(after.exif.begin(), after.exif.end());
        for (const auto& [key, value] : beforeTags) {
            if (!rewritten.count(key)) {
                EXPECT_EQ(afterTags[key], value) << row.name << ": " << key;
            }
        }
        // Looking up a missing key in the loop adds it to afterTags with an empty value, so such a
        // loss is reported there. This count catches the rest: tags that were added, and rewritten
        // ones that disappeared.
        EXPECT_EQ(afterTags.size(), beforeTags.size()) << row.name;
        const ExifBlock exif = ReadExif(dest);
        EXPECT_EQ(exif.Orientation(), 1) << row.name;
        EXPECT_EQ(exif.Value("ExifImageWidth"), "48") << row.name;
        EXPECT_EQ(exif.Value("ExifImageLength"), "64") << row.name;
        // Size tags are updated where the camera wrote them, but must not be added to a main
        // directory that had none.
        EXPECT_EQ(exif.Has("ImageWidth"), row.imageSizeInMainIfd) << row.name;
        if (row.imageSizeInMainIfd) {
            EXPECT_EQ(exif.Value("ImageLength"), "64") << row.name;
        }
        if (replacesThumbnail) {
            EXPECT_EQ(Corners(QImage::fromData(exif.JpegThumbnail(), "jpeg")), TurnedCorners(RotateRight)) << row.name;
        } else if (row.thumbnail) {
            // With other data behind it, the thumbnail must keep its exact old bytes, even though
            // it then still shows the unturned picture.
            EXPECT_EQ(exif.JpegThumbnail(), thumbnail) << row.name;
        }
    }
}

TEST_F(RotateImageTest, TiffKeepsItsMetadata)
{
    const QString source = TempPath("scan.tif");
    ASSERT_TRUE(QuadrantImage(64, 48).save(source, "tiff"));
    PhotoMetadata metadata;
    metadata.exif = {{"Exif.Image.Make", "Marrowby"},
                     {"Exif.Image.Artist", "Noel"},
                     {"Exif.Image.Orientation", "6"},
                     {"Exif.Photo.DateTimeOriginal", "2004:05:01 10:00:00"},
                     {"Exif.Photo.PixelXDimension", "64"},
                     {"Exif.Photo.PixelYDimension", "48"},
                     {"Exif.GPSInfo.GPSLatitudeRef", "N"}};
    metadata.iptc = {{"Iptc.Application2.Caption", "Noel 2005"}, {"Iptc.Application2.City", "Paris"}};
    metadata.xmpPacket = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/"
                         "1999/02/22-rdf-syntax-ns#\"><rdf:Description xmlns:dc=\"http://purl.org/dc/"
                         "elements/1.1/\" dc:format=\"image/tiff\"/></rdf:RDF></x:xmpmeta>";
    metadata.iccProfile = SampleIccProfile();
    // The argument is read in full before WritePhoto starts, so using the same path as input and
    // output works.
    WritePhoto(source, ReadTestFile(source), metadata);
    const ReadBack before = ReadPhotoMetadata(source);
    // Makes sure both IPTC entries reached the source; otherwise comparing two empty lists later
    // would prove nothing.
    ASSERT_EQ(before.iptc.size(), 2u);

    const QString dest = TempPath("turned.tif");
    ASSERT_TRUE(RotateFile(source, dest, RotateRight, messages));
    // Pixels compared one by one: the images also carry colour spaces made from the profile.
    const auto pixels = [](const QImage& image) {
        std::vector<QRgb> all;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                all.push_back(image.pixel(x, y));
        return all;
    };
    const QImage turned(dest);
    EXPECT_EQ(turned.size(), QSize(48, 64));
    // The expected pixels come from the source as decoded and then turned in memory, so the test
    // checks the writing without needing its own idea of the colours.
    EXPECT_EQ(pixels(turned), pixels(TurnImage(QImage(source), PictureTurn::Right)));

    const ReadBack after = ReadPhotoMetadata(dest);
    std::map<std::string, std::string> tags(after.exif.begin(), after.exif.end());
    EXPECT_EQ(tags["Exif.Image.Make"], "Marrowby");
    EXPECT_EQ(tags["Exif.Image.Artist"], "Noel");
    // The turn was asked for by code, yet the orientation 6 of the source must still be reset to
    // 1, since the pixels have moved.
    EXPECT_EQ(tags["Exif.Image.Orientation"], "1");
    EXPECT_EQ(tags["Exif.Photo.DateTimeOriginal"], "2004:05:01 10:00:00");
    EXPECT_EQ(tags["Exif.Photo.PixelXDimension"], "48");
    EXPECT_EQ(tags["Exif.Photo.PixelYDimension"], "64");
    EXPECT_EQ(tags["Exif.GPSInfo.GPSLatitudeRef"], "N");
    EXPECT_EQ(tags["Exif.Image.ImageWidth"], "48") << "the layout is the written picture's";
    // IPTC, XMP and the colour profile do not depend on the direction of the picture, so they must
    // come back identical.
    EXPECT_EQ(after.iptc, before.iptc);
    EXPECT_EQ(after.xmpPacket, before.xmpPacket);
    EXPECT_EQ(after.iccProfile, SampleIccProfile());
}

TEST_F(RotateImageTest, ReadOnlyDestinationIsRefusedAndPermissionsFollowTheSource)
{
    using P = QFileDevice;
    const QString source = PlainPhoto("photo.jpg");
    const QString locked = TempPath("locked.jpg");
    WriteTestFile(locked, "keep me");
    // On Unix, renaming a new file over an old one needs no write permission on the old one. The
    // refusal therefore cannot be left to the file system, and this test holds RotateFile to it.
    ASSERT_TRUE(QFile::setPermissions(locked, P::ReadOwner | P::ReadGroup));
    EXPECT_THROW(RotateFile(source, locked, RotateRight, messages), EMarrowbyError);
    EXPECT_EQ(ReadTestFile(locked), "keep me");

    // A turn in place of a read-only photo is refused the same way.
    const QString lockedPhoto = PlainPhoto("locked-photo.jpg");
    // Read before the attempt: source and destination are the same file here, so a failed turn
    // that had already written would destroy the photo itself.
    const QByteArray lockedBytes = ReadTestFile(lockedPhoto);
    ASSERT_TRUE(QFile::setPermissions(lockedPhoto, P::ReadOwner));
    EXPECT_THROW(RotateFile(lockedPhoto, lockedPhoto, RotateRight, messages), EMarrowbyError);
    EXPECT_EQ(ReadTestFile(lockedPhoto), lockedBytes);

    // A new file, a replaced one and a photo turned in place get the source's permission bits.
    const P::Permissions bits = P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(source, bits));
    const QString replaced = TempPath("replaced.jpg");
    WriteTestFile(replaced, "old");
    ASSERT_TRUE(QFile::setPermissions(replaced, P::ReadOwner | P::WriteOwner | P::WriteGroup));
    const QString inPlace = PlainPhoto("in-place.jpg");
    // Execute for others is an unlikely default for a new file, so finding it after the turn shows
    // that the bits were really carried over.
    ASSERT_TRUE(QFile::setPermissions(inPlace, P::ReadOwner | P::WriteOwner | P::ExeOther));
    // Listed once all the sources and the file to be replaced exist, so that new.jpg is the one
    // name the turns may add.
    const QStringList files = Files();
    for (const QString& dest : {TempPath("new.jpg"), replaced}) {
        ASSERT_TRUE(RotateFile(source, dest, RotateRight, messages));
        // The User flags describe what the current user may do and depend on who runs the test, so
        // they are removed before comparing.
        EXPECT_EQ(QFile::permissions(dest) & ~(P::ReadUser | P::WriteUser | P::ExeUser), bits) << dest.toStdString();
    }
    ASSERT_TRUE(RotateFile(inPlace, inPlace, RotateRight, messages));
    EXPECT_EQ(QFile::permissions(inPlace) & ~(P::ReadUser | P::WriteUser | P::ExeUser),
              P::ReadOwner | P::WriteOwner | P::ExeOther);
    EXPECT_EQ(QImageReader(inPlace).size(), QSize(48, 64));
    // The new name is appended at the end, so the list is sorted again to match the order of
    // Files().
    QStringList expected = files + QStringList{"new.jpg"};
    expected.sort();
    EXPECT_EQ(Files(), expected) << "no temporary file left behind";
}

TEST_F(RotateImageTest, PictureClaimingAHugeSizeIsRefusedFromItsHeader)
{
    // A few hundred bytes whose frame header claims 65,000 x 65,000 pixels.
    const QString source = TempPath("huge.jpg");
    // 65,000 x 65,000 is 4,225,000,000 pixels, about 17 GB at four bytes each. The refusal has to
    // come before memory for the decoded picture is requested.
    WriteTestFile(source, JpegClaimingSize(65000, 65000));
    // Caught by hand instead of with EXPECT_THROW, because the message must also name the size
    // that the header claims.
    try {
        RotateFile(source, TempPath("out.jpg"), RotateRight, messages);
        ADD_FAILURE() << "no error";
    } catch (const EMarrowbyError& error) {
        EXPECT_TRUE(QString(error.Message()).contains(QStringLiteral("65000 × 65000"))) << error.what();
    }
    EXPECT_FALSE(QFile::exists(TempPath("out.jpg")));
}

// The rotating copy's errors are messages of the program's catalogue: the English file the
// program applies at start gives their texts, the built-in ones are French.
TEST_F(RotateImageTest, ErrorsSpeakTheLanguageApplied)
{
    TMainMessages english;
    {
        // Forgets a language saved earlier, so the manager starts from its default choice instead
        // of the result of another run.
        QSettings().remove(QStringLiteral("language"));
        QWidget window;
        window.setObjectName(QStringLiteral("FrmPrincipal"));
        // The manager fills the texts in english, which live outside this block. They stay usable
        // after the manager and the window are gone at its end.
        TLanguageManager languages(english, OutputDir() + QStringLiteral("/data/Languages"), {}, &window);
        languages.BuildLanguageMenu(nullptr);
        // Stops here if the language file was not found or another language was chosen; otherwise
        // each English row below would fail without showing why.
        ASSERT_EQ(languages.CurrentLanguage(), QStringLiteral("English"));
    }
    const QString plain = PlainPhoto("plain.jpg"), broken = TempPath("broken.jpg"), huge = TempPath("huge.jpg");
    const QString out = TempPath("out.jpg"), nowhere = TempPath("no/such/folder/out.jpg"), locked = TempPath("locked.jpg");
    WriteTestFile(broken, "not a jpeg");
    WriteTestFile(huge, JpegClaimingSize(65000, 65000));
    WriteTestFile(locked, "keep me");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    // Taken from the limits in the program, so the expected texts follow when a limit changes. The
    // pixel limit is shown in whole megapixels: the division drops any remainder.
    const QString side = QString::number(MaxPictureSide), megapixels = QString::number(MaxPicturePixels / 1'000'000);
    const struct {
        const char* name;
        QString source, dest, english, french;
    } rows[] = {
        {"CannotRead", broken, out, "Cannot read the picture " + broken, "Impossible de lire l'image " + broken},
        {"CannotWrite", plain, nowhere, "Cannot write the file " + nowhere, "Impossible d'écrire le fichier " + nowhere},
        {"TooLarge", huge, out,
         "The picture " + huge + " is too large to be turned (65000 × 65000 pixels; at most " + side + " pixels a side and " +
             megapixels + " megapixels)",
         "L'image " + huge + " est trop grande pour être tournée (65000 × 65000 pixels ; au plus " + side +
             " pixels de côté et " + megapixels + " mégapixels)"},
        {"ReadOnly", plain, locked, "The file " + locked + " is read-only: it is not replaced",
         "Le fichier " + locked + " est en lecture seule : il n'est pas remplacé"},
    };
    // Runs each failure twice, once with each set of texts. std::as_const gives both pairs the
    // same const pointer type, which the braced list needs in order to compile.
    for (const auto& row : rows)
        for (const auto& [texts, expected] : {std::pair{&std::as_const(english), row.english}, std::pair{&messages, row.french}}) {
            // Stays empty when nothing is thrown, so a turn that wrongly succeeds fails the
            // comparison below.
            QString error;
            try {
                RotateFile(row.source, row.dest, RotateRight, *texts);
            } catch (const EMarrowbyError& e) {
                error = e.Message();
            }
            EXPECT_EQ(error, expected) << row.name;
        }
}

namespace {

// A JPEG file with data after its picture, and how a reader finds what it holds there.
struct TrailerCase {
    const char* name;
    QByteArray file;
    std::function<QByteArray(const QByteArray& file)> found;  // through the file's own offsets
    // What found must return for the source, for the turned copy and for the copy turned back. It
    // is the same for all three, since the data itself must not change.
    QByteArray expected;
};

}  // namespace

// Phones and tools put data after a JPEG's picture: a turned copy, and that copy turned back,
// keep it byte for byte after their picture, and what the file's offsets find there stays the
// same data, whatever the turned picture's length.
TEST_F(RotateImageTest, DataAfterTheJpegPictureFollowsTheTurn)
{
    const QString clipPath = TempPath(QStringLiteral("clip.mp4"));
    WriteVideo(clipPath, QDateTime(QDate(2024, 7, 14), QTime(9, 30), Qt::UTC));
    const QByteArray clip = ReadTestFile(clipPath);
    // With an empty clip the lookups from the end would compare nothing with nothing and pass.
    ASSERT_FALSE(clip.isEmpty());
    const QByteArray tagged = ReadTestFile(TaggedPhoto(QStringLiteral("tagged.jpg"), "1"));
    const QByteArray plain = MakeJpeg(QuadrantImage(64, 48));
    const QByteArray preview = MakeJpeg(QuadrantImage(32, 16));
    // The length 14 counts the zero byte that ends the signature.
    const QByteArray iptc = QByteArray("Photoshop 3.0\0", 14) + PhotoshopResources({{0x0404, IptcDatasets({{120, "Noel"}})}});
    // Imitates a reader that finds the clip by its distance from the end of the file. The length
    // is captured by value because the returned function outlives this call.
    const auto fromEnd = [](qsizetype length) { return [length](const QByteArray& f) { return f.right(length); }; };
    // Samsung's blocks, found from the "SEFT" ending the file: the directory's length before it,
    // then each entry's distance back from "SEFH" and its length (the block's own header skipped).
    const auto samsungBlocks = [](const QByteArray& f) {
        const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(f.constData() + at); };
        // The last eight bytes are the directory's length and "SEFT", so the directory begins that
        // length before them.
        const qsizetype sefh = f.size() - 8 - u32(f.size() - 8);
        QByteArray blocks;
        // The number of entries stands 8 bytes into the directory, and the entries of 12 bytes
        // each start at 12. Entry 1 thus begins at 24, with its distance at 28 and its length at
        // 32. The check of sefh comes first, so a bad length is not used to read the count.
        for (quint32 i = 0; sefh >= 0 && i < u32(sefh + 8); ++i) {
            const qsizetype entry = sefh + 12 + 12 * i, at = sefh - u32(entry + 4);
            blocks += f.mid(at + 4, u32(entry + 8) - 4);
        }
        return blocks;
    };
    // Builds a motion photo whose clip is listed in a container directory, with the given number
    // of padding bytes after the primary picture.
    const auto padded = [&](qint64 padding) {
        return WithMotionPhoto(plain, {MotionPhotoForm::ContainerDirectory, {{"video/mp4", "MotionPhoto", clip}}, padding});
    };
    const TrailerCase rows[] = {
        {"Samsung trailer", WithSamsungTrailer(tagged, 1720949400000, clip), samsungBlocks,
         "Image_UTC_Data1720949400000MotionPhoto_Data" + clip},
        {"motion photo, clip offset", WithMotionPhoto(tagged, {MotionPhotoForm::MicroVideoOffset, {{"video/mp4", "MotionPhoto", clip}}}), fromEnd(clip.size()), clip},
        {"motion photo, container directory", padded(0), fromEnd(clip.size()), clip},
        {"motion photo, padded primary", padded(6), fromEnd(clip.size()), clip},
        {"IPTC block after the end", plain + iptc, fromEnd(iptc.size()), iptc},
        {"multi-picture preview", WithMpfPreview(plain, preview), [](const QByteArray& f) { return MpfPicture(f, 1); }, preview},
    };
    for (const TrailerCase& row : rows) {
        const QString source = TempPath(QStringLiteral("phone.jpg")), turned = TempPath(QStringLiteral("turned.jpg")),
                      back = TempPath(QStringLiteral("back.jpg"));
        WriteTestFile(source, row.file);
        // Runs the lookup on the untouched file first, so a mistake in the fixture or in the
        // lookup is not blamed on the turn.
        ASSERT_EQ(row.found(row.file), row.expected) << row.name << ": the fixture's own offsets";
        ASSERT_TRUE(RotateFile(source, turned, RotateRight, messages)) << row.name;
        ASSERT_TRUE(RotateFile(turned, back, RotateLeft, messages)) << row.name;
        for (const QString& path : {turned, back}) {
            const QByteArray file = ReadTestFile(path);
            // The data behind the picture must be the same bytes although the turned picture
            // before it may be longer or shorter; the next check then follows the offsets to it.
            EXPECT_EQ(JpegTrailer(file), JpegTrailer(row.file)) << row.name;
            EXPECT_EQ(row.found(file), row.expected) << row.name;
            // A file without a multi-picture index must still have none. With one, the first entry
            // must cover exactly the new picture, so its recorded length has to follow the turned
            // data and not the old length.
            EXPECT_EQ(MpfPicture(file, 0), MpfPicture(row.file, 0).isEmpty() ? QByteArray() : file.left(*JpegPictureEnd(file)))
                << row.name << ": the index gives the picture its own length";
        }
        EXPECT_EQ(QImage(turned).size(), QSize(48, 64)) << row.name;
        // The sides are whole blocks, so nothing is trimmed and turning right and then left must
        // give the first pixels again.
        EXPECT_EQ(QImage(back).convertToFormat(QImage::Format_RGB32), QImage(source).convertToFormat(QImage::Format_RGB32))
            << row.name;
    }
}

// Where what follows the picture would no longer be true to it after a turn, the copy is
// refused with the reason and nothing is written, and a plan asking first hears the same; the
// preview still turns in memory.
TEST_F(RotateImageTest, DataAfterThePictureThatCannotStayTrueRefusesTheCopy)
{
    const QByteArray plain = MakeJpeg(QuadrantImage(64, 48));
    // A minimal MP4 opening box: its size, 0x10 or 16, counts all the bytes given here. The
    // literal is split after \x10 because the f of "ftyp" is a hexadecimal digit and would be read
    // as part of the number.
    const QByteArray clip("\0\0\0\x10" "ftypmp42" "\0\0\0\0", 16);
    // A gain map belongs to the pixels of the primary picture. Copied behind a turned picture
    // without being turned itself, it would no longer lie over them.
    const QByteArray gainMap = MakeJpeg(QuadrantImage(16, 16));
    // A multi-picture index whose preview entry points back into the picture: its offset field
    // follows "MPF\0", the TIFF header, the index's directory, the first entry and the size.
    QByteArray intoPicture = WithMpfPreview(plain, MakeJpeg(QuadrantImage(32, 16)));
    // From the start of "MPF" this adds 4 + 8 + 42 + 16 + 8 = 78 bytes. The 42 is a directory with
    // a two-byte count, three entries of 12 bytes and a four-byte link to the next.
    const qsizetype previewOffset = intoPicture.indexOf(QByteArray("MPF\0", 4)) + 4 + 8 + (2 + 3 * 12 + 4) + 16 + 8;
    // Replaces four bytes with four, so the file keeps its length and nothing behind the field
    // moves.
    intoPicture.replace(previewOffset, 4, QByteArray("\x40\0\0\0", 4));
    const struct {
        const char* name;
        QByteArray file;
    } rows[] = {
        {"clip offset reaching into the picture", WithMotionPhoto(plain, {MotionPhotoForm::MicroVideoOffset, {{"video/mp4", "MotionPhoto", clip}}, 0, 100})},
        {"gain map of the primary's pixels", WithMotionPhoto(plain, {MotionPhotoForm::ContainerDirectory, {{"image/jpeg", "GainMap", gainMap}}})},
        {"primary's own length given", WithMotionPhoto(plain, {MotionPhotoForm::ContainerDirectory, {{"video/mp4", "MotionPhoto", clip}}, 0, 0, plain.size() + 400})},
        {"items longer than the trailer", WithMotionPhoto(plain, {MotionPhotoForm::ContainerDirectory, {{"video/mp4", "MotionPhoto", clip}}, -8})},
        {"multi-picture entry inside the picture", intoPicture},
    };
    for (const auto& row : rows) {
        const QString source = TempPath(QStringLiteral("phone.jpg")), dest = TempPath(QStringLiteral("turned.jpg"));
        WriteTestFile(source, row.file);
        for (const QString& to : {dest, QString()}) {  // the copy, and the question a plan asks first
            // The same refusal is expected with and without a destination, so a plan can learn of
            // it before any file is written.
            try {
                RotateFile(source, to, RotateRight, messages);
                ADD_FAILURE() << row.name << ": turned";
            } catch (const ETurnRefused& refusal) {
                EXPECT_EQ(refusal.Message(), FormatMessage(messages.RotateRefusedTrailer, {source})) << row.name;
            }
        }
        EXPECT_FALSE(QFileInfo::exists(dest)) << row.name;
        // The refusal concerns the copy on disk. In memory there is no trailing data to keep true,
        // so the same file must load and turn.
        std::optional<Picture> picture = Picture::Load(source);
        ASSERT_TRUE(picture) << row.name;
        EXPECT_TRUE(RotatePicture(*picture, {}, RotateRight, messages)) << row.name;
        EXPECT_EQ(picture->Image().size(), QSize(48, 64)) << row.name;
    }
}

namespace {

// TIFFs as scanners and image editors write them, each holding a layout that Exiv2's own TIFF
// writer mishandles.
struct TiffCase {
    const char* name;
    QList<TiffFixturePage> pages;
};

QList<TiffCase> TiffCases()
{
    const QByteArray caption = "Noel 2005";  // odd: its resource needs a pad byte
    // Dataset 120 is the caption and 90 the city, the same two fields that the test of TIFF
    // metadata sets by name.
    const QByteArray iptc = IptcDatasets({{120, caption}, {90, "Paris"}});
    // Tag 0x9003 is DateTimeOriginal, stored as ASCII (type 2). The length 20 is the 19 characters
    // and the closing zero byte.
    const QList<TiffFixtureTag> exif = {{0x9003, 2, QByteArray("2004:05:01 10:00:00", 20)}};
    // Builds the common first page: the given tags plus the maker's name, whose 9 bytes include
    // the closing zero, and the date. The memcheck test looks for both after the turn.
    const auto page = [&](QList<TiffFixtureTag> tags, int orientation = 0) {
        TiffFixturePage p;
        p.image = QuadrantImage(16, 12);
        p.tags = std::move(tags);
        p.tags.append({0x010F, 2, QByteArray("Marrowby", 9)});
        p.exifTags = exif;
        p.orientation = orientation;
        return p;
    };
    // Smaller than the first page, mirrored and without tags, so pages that were swapped, lost or
    // written twice are noticed.
    TiffFixturePage second;
    second.image = QuadrantImage(8, 6).mirrored(true, false);
    // In the first two rows the false leaves out the pad byte after a last resource of odd length,
    // once for the IPTC data and once for another resource behind it. The third stores the
    // resources as BYTE (type 1) instead of UNDEFINED (type 7).
    return {
        {"IPTC resource ending its tag unpadded", {page({{0x8649, 7, PhotoshopResources({{0x03ED, QByteArray(16, '\1')}, {0x0404, iptc}}, false)}})}},
        {"other resource ending its tag unpadded", {page({{0x8649, 7, PhotoshopResources({{0x0404, iptc}, {0x0409, QByteArray(5, '\2')}}, false)}})}},
        {"resources in a BYTE tag", {page({{0x8649, 1, PhotoshopResources({{0x0404, iptc}})}}, 6)}},
        {"two pages", {page({}, 1), second}},
    };
}

}  // namespace

// Exiv2's TIFF writer has read past its buffers and written uninitialised bytes on such files:
// the turn runs in a child process under memcheck, which must report nothing.
TEST_F(RotateImageTest, TiffTurnsAreCleanUnderMemcheck)
{
    for (const TiffCase& row : TiffCases()) {
        const QString source = TempPath(QStringLiteral("scan.tif")), dest = TempPath(QStringLiteral("turned.tif"));
        WriteTestFile(source, MakeTiff(row.pages));
        QProcess valgrind;
        // Puts valgrind's report and the child's own error text into one log, which is printed
        // when the exit code is wrong.
        valgrind.setProcessChannelMode(QProcess::MergedChannels);
        // Code 99 lies outside the child's own exit codes, 0 to 3, so a memory error cannot be
        // mistaken for a turn that failed or did not apply. The direction is passed as a decimal
        // number, which the child reads back.
        valgrind.start(QStringLiteral("valgrind"),
                       {QStringLiteral("--tool=memcheck"), QStringLiteral("--error-exitcode=99"),
                        QStringLiteral("--leak-check=no"), QStringLiteral(ROTATE_FILE_CHILD), source, dest,
                        QString::number(RotateRight)});
        ASSERT_TRUE(valgrind.waitForStarted()) << "valgrind, which tools/install-deps.sh installs";
        // Allows four minutes, because a program runs many times slower under memcheck and Qt
        // would by default wait 30 seconds.
        ASSERT_TRUE(valgrind.waitForFinished(240000)) << row.name;
        const QByteArray log = valgrind.readAll();
        // Zero means two things at once: the child turned the file and memcheck reported no error.
        EXPECT_EQ(valgrind.exitCode(), 0) << row.name << "\n" << log.toStdString();

        // Every page turned, and what the turn must keep kept.
        QImageReader turned(dest);
        // Stops if a page is missing, since the loop below reads one page for each page of the
        // fixture.
        ASSERT_EQ(turned.imageCount(), row.pages.size()) << row.name;
        for (qsizetype i = 0; i < row.pages.size(); ++i) {
            // The reader already stands at the first page, so it jumps only for the later ones.
            ASSERT_TRUE(i == 0 || turned.jumpToImage(int(i))) << row.name;
            const QImage expected = TurnImage(row.pages[i].image, PictureTurn::Right).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(turned.read().convertToFormat(QImage::Format_RGB32), expected) << row.name << " page " << i;
        }
        const ReadBack before = ReadPhotoMetadata(source), after = ReadPhotoMetadata(dest);
        // Compared with the source instead of a fixed text, because the two-page file holds no
        // IPTC and must not gain any.
        EXPECT_EQ(after.iptc, before.iptc) << row.name;
        std::map<std::string, std::string> tags(after.exif.begin(), after.exif.end());
        EXPECT_EQ(tags["Exif.Photo.DateTimeOriginal"], "2004:05:01 10:00:00") << row.name;
        EXPECT_EQ(tags["Exif.Image.Make"], "Marrowby") << row.name;
    }
}

// A TIFF whose structure a new layout would not carry whole (sub-images hang off its page) is
// refused with the reason, and nothing is written.
TEST_F(RotateImageTest, TiffThatCannotBeCarriedWholeIsRefused)
{
    TiffFixturePage page;
    page.image = QuadrantImage(16, 12);
    // One LONG (type 4) with the value 8. The tag holds positions of further directories in the
    // file, which would be wrong in a newly laid out file unless those directories were carried
    // along.
    page.tags = {{0x014A, 4, QByteArray("\x08\0\0\0", 4)}};  // SubIFDs
    const QString source = TempPath(QStringLiteral("scan.tif")), dest = TempPath(QStringLiteral("turned.tif"));
    WriteTestFile(source, MakeTiff({page}));
    for (const QString& to : {dest, QString()}) {  // the copy, and the question a plan asks first
        try {
            RotateFile(source, to, RotateRight, messages);
            ADD_FAILURE() << "turned";
        } catch (const ETurnRefused& refusal) {
            // The reason differs from the one for data behind a JPEG's picture: the text must be
            // the one about structure and must name the source.
            EXPECT_EQ(refusal.Message(), FormatMessage(messages.RotateRefusedStructure, {source}));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dest));
}
