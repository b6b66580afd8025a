/*
 * Checks how EXIF blocks are read, changed in place, moved between JPEGs and scanned for dates.
 * Each test that needs a picture builds it in a temporary directory or in memory, either tagged by
 * Exiv2 through WritePhoto or laid out byte by byte by MakeCameraExif. The block is then read with
 * ReadExif from a path or ReadJpegExif from bytes, changed through its setters, and put back with
 * JpegWithExif or WriteJpegWithExif. The quick date scan is held against the full reader, which
 * serves as its reference.
 */
#include "platform/exif/ExifBlock.h"
#include "platform/exif/ExifDate.h"
#include "platform/exif/ExifDateScan.h"
#include "platform/exif/JpegSegments.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"


namespace {

class ExifBlockTest : public TempDirTest {
protected:
    // Writes a 32x16 JPEG with the given metadata and returns its path. Empty metadata gives a
    // JPEG without an EXIF block, because WritePhoto then returns before Exiv2 touches the file.
    QString Photo(const QString& name, const PhotoMetadata& metadata)
    {
        const QString path = TempPath(name);
        WritePhoto(path, MakeJpeg(QuadrantImage(32, 16)), metadata);
        return path;
    }

    static QStringList Names(const ExifBlock& exif)
    {
        QStringList names;
        for (const ExifTag& tag : exif.Tags())
            names.append(tag.name);
        return names;
    }
};

// The keys stand out of directory order, and ResolutionUnit occurs in two directories with
// different values, so sorting and unique naming both show. There is a pixel width but no pixel
// height, DateTime or thumbnail; several tests rely on those gaps.
const PhotoMetadata Tagged = {
    {
        {"Exif.Thumbnail.ResolutionUnit", "3"},
        {"Exif.Photo.DateTimeOriginal", "2004:05:01 10:00:00"},
        {"Exif.Image.Orientation", "6"},
        {"Exif.Photo.PixelXDimension", "32"},
        {"Exif.Image.Make", "Marrowby"},
        {"Exif.Image.ResolutionUnit", "2"},
        {"Exif.GPSInfo.GPSImgDirection", "90/1"},
    },
    {}, {}, {}, {}};

}  // namespace

TEST_F(ExifBlockTest, FilesWithoutAReadableBlockHaveNone)
{
    WriteTestFile(TempPath("garbage.jpg"), "not a picture at all");
    WriteTestFile(TempPath("garbage.NEF"), "II*\0 and nothing after the header");
    WriteTestFile(TempPath("exif.png"), ReadTestFile(Photo("source.jpg", Tagged)));
    // The eight expected tags alone need 96 bytes of directory entries, so 40 bytes cannot hold
    // the whole block.
    WriteTestFile(TempPath("cut.jpg"), ReadTestFile(TempPath("source.jpg")).left(40));
    QByteArray broken = MakeJpeg(QuadrantImage(16, 16));
    // Goes in right after the two-byte SOI marker. The payload carries the EXIF signature, but X's
    // stand where a TIFF header must begin with II or MM.
    broken.insert(2, QByteArray("\xFF\xE1\x00\x10" "Exif\0\0" "XXXXXXXX", 16));
    WriteTestFile(TempPath("broken.jpg"), broken);

    // The two "missing" names are never written, so a file that does not exist has to give the
    // same empty block as an unreadable one.
    for (const char* name : {"missing.jpg", "garbage.jpg", "garbage.NEF", "missing.tif", "exif.png", "cut.jpg",
                             "broken.jpg"}) {
        const ExifBlock exif = ReadExif(TempPath(name));
        EXPECT_FALSE(exif.HasExif()) << name;
        EXPECT_TRUE(exif.Tags().isEmpty()) << name;
        // EXIF orientations run from 1 to 8, which leaves 0 free to mean that there is none.
        EXPECT_EQ(exif.Orientation(), 0) << name;
    }
    EXPECT_FALSE(ReadExif(Photo("plain.jpg", {})).HasExif());
}

TEST_F(ExifBlockTest, TheExtensionDecidesWhetherTheBlockIsRead)
{
    // The same tagged JPEG under several names: the table of media kinds says which are read.
    const QByteArray tagged = ReadTestFile(Photo("source.jpg", Tagged));
    struct Row { const char* name; bool read; };
    // Upper and lower case count alike and only the last suffix matters, so "i.jpg.txt" is not
    // read. The name "jpg" has no dot and therefore no extension.
    const Row rows[] = {
        {"IMG_1.JPG", true}, {"b.Jpeg", true}, {"c.jpe", true},
        {"h.jfif", false},   {"photo.gif", false}, {"jpg", false}, {"i.jpg.txt", false},
    };
    for (const Row& row : rows) {
        WriteTestFile(TempPath(row.name), tagged);
        EXPECT_EQ(ReadExif(TempPath(row.name)).HasExif(), row.read) << row.name;
    }
}

TEST_F(ExifBlockTest, TagsAreNamedUniquelyAndOrderedByGroupThenNumber)
{
    // Tag numbers give the order inside a group: Make 0x010F, Orientation 0x0112, ResolutionUnit
    // 0x0128, ExifOffset 0x8769. ExifOffset is not among the tags set above; it is the pointer to
    // the EXIF directory that has to exist once that directory does.
    const ExifBlock exif = ReadExif(Photo("tagged.jpg", Tagged));
    ASSERT_TRUE(exif.HasExif());
    const QStringList names = Names(exif);
    // Main image, EXIF, GPS, thumbnail; within a group by tag number.
    const QStringList expected = {"Make", "Orientation", "ResolutionUnit", "ExifOffset", "DateTimeOriginal",
                                  "ExifImageWidth", "GPSImageDirection", "ThumbnailResolutionUnit"};
    // Filtering keeps the order of the names, so the comparison still tests the sequence while
    // other tags in the block do not disturb it.
    QStringList relevant;
    for (const QString& name : names)
        if (expected.contains(name))
            relevant.append(name);
    EXPECT_EQ(relevant, expected) << names.join(',').toStdString();
    // The thumbnail's unit must appear only under its prefixed name; otherwise a lookup by
    // "ResolutionUnit" could not tell 2 from 3.
    EXPECT_EQ(names.count("ResolutionUnit"), 1);
}

TEST_F(ExifBlockTest, ValuesAreRawTextsAndTagsCarryDisplayTexts)
{
    const ExifBlock exif = ReadExif(Photo("tagged.jpg", Tagged));
    EXPECT_EQ(exif.Value("Make"), "Marrowby");
    EXPECT_EQ(exif.Value("DateTimeOriginal"), "2004:05:01 10:00:00");
    EXPECT_EQ(exif.Value("ResolutionUnit"), "2");
    EXPECT_EQ(exif.Value("ThumbnailResolutionUnit"), "3");
    EXPECT_TRUE(exif.Has("ExifImageWidth"));
    EXPECT_FALSE(exif.Has("DateTime"));
    // An absent tag reads as an empty text, so Has is needed to tell it from a tag whose text is
    // empty.
    EXPECT_EQ(exif.Value("DateTime"), "");
    EXPECT_EQ(exif.Orientation(), 6);

    QString resolutionText, makeText;
    for (const ExifTag& tag : exif.Tags()) {
        if (tag.name == "ResolutionUnit") resolutionText = tag.text;
        if (tag.name == "Make") makeText = tag.text;
    }
    EXPECT_EQ(resolutionText, "inch");  // decoded, not the number
    EXPECT_EQ(makeText, "Marrowby");
}

TEST_F(ExifBlockTest, TiffStructuredFilesAreReadWhole)
{
    const QString path = TempPath("scan.tif");
    ASSERT_TRUE(QuadrantImage(8, 8).save(path, "tiff"));
    WritePhoto(TempPath("unused.jpg"), MakeJpeg(QuadrantImage(8, 8)));
    {
        // Exiv2 writes into the TIFF's own structure.
        PhotoMetadata metadata;
        // WritePhoto starts from the tags that are already in the file, so DateTime joins the
        // structural TIFF tags instead of replacing them. That is why ImageWidth can still be read
        // below.
        metadata.exif = {{"Exif.Image.DateTime", "2005:12:25 14:30:00"}};
        const QByteArray tiff = ReadTestFile(path);
        // WritePhoto writes bytes then tags: reuse it with the TIFF content.
        WritePhoto(path, tiff, metadata);
    }
    const ExifBlock exif = ReadExif(path);
    ASSERT_TRUE(exif.HasExif());
    EXPECT_EQ(exif.Value("DateTime"), "2005:12:25 14:30:00");
    EXPECT_EQ(exif.Value("ImageWidth"), "8");
    // The same bytes under a raw file's name: this extension too leads to reading the file as a
    // TIFF structure.
    WriteTestFile(TempPath("raw.NEF"), ReadTestFile(path));
    EXPECT_EQ(ReadExif(TempPath("raw.NEF")).Value("DateTime"), "2005:12:25 14:30:00");
}

TEST_F(ExifBlockTest, ChangesAreMadeInPlaceAndReplaceOnlyTheExifSegment)
{
    PhotoMetadata metadata = Tagged;
    metadata.thumbnail = MakeJpeg(QuadrantImage(16, 8));
    metadata.comment = "kept as it was";
    const QString path = Photo("tagged.jpg", metadata);
    const QByteArray original = ReadTestFile(path);

    ExifBlock exif = ReadJpegExif(original);
    EXPECT_TRUE(exif.SetOrientation(1));
    // Succeeds although the block has no height tag: the width is changed and the height is left
    // out, as the checks on the written file show.
    EXPECT_TRUE(exif.SetPixelDimensions(640, 480));
    EXPECT_EQ(exif.Orientation(), 1) << "read back from the changed bytes";
    const std::optional<QByteArray> changed = JpegWithExif(original, exif);
    ASSERT_TRUE(changed);

    // The segment keeps its size and every byte but the changed values; all after it is the same.
    const QByteArrayView before = ExifPayload(original), after = ExifPayload(*changed);
    ASSERT_EQ(after.size(), before.size());
    qsizetype differing = 0;
    // Orientation changes one byte. The width goes from 0x0020 to 0x0280, which changes two, so
    // three differences are expected under the bound of four. A rewritten directory would move
    // offsets and exceed it.
    for (qsizetype i = 0; i < before.size(); ++i)
        differing += before[i] != after[i];
    EXPECT_GT(differing, 0);
    EXPECT_LE(differing, 4) << "Orientation 6 -> 1, width 32 -> 640 (two bytes)";
    // Both payload views point into their arrays, so the pointer difference is the payload's
    // offset in the file. Adding its size gives the first byte after the segment, from where
    // comment, tables and scan data must match.
    EXPECT_EQ(changed->mid(after.data() - changed->constData() + after.size()),
              original.mid(before.data() - original.constData() + before.size()));

    ASSERT_TRUE(WriteJpegWithExif(TempPath("out.jpg"), original, exif));
    const ExifBlock back = ReadExif(TempPath("out.jpg"));
    EXPECT_EQ(back.Orientation(), 1);
    EXPECT_EQ(back.Value("ExifImageWidth"), "640");
    EXPECT_FALSE(back.Has("ExifImageLength")) << "an absent tag stays absent";
    EXPECT_FALSE(back.Has("ImageWidth"));
    EXPECT_EQ(back.Value("Make"), "Marrowby");
    EXPECT_EQ(back.JpegThumbnail(), metadata.thumbnail);
    EXPECT_EQ(ReadPhotoMetadata(TempPath("out.jpg")).comment, "kept as it was");
}

TEST_F(ExifBlockTest, ValuesTheirFieldCannotHoldAreRefused)
{
    CameraExifOptions options;  // SHORT dimensions
    const QByteArray jpeg = WithCameraExif(MakeJpeg(QuadrantImage(16, 16)), MakeCameraExif(options).tiff);
    ExifBlock exif = ReadJpegExif(jpeg);
    ASSERT_EQ(exif.Value("ExifImageWidth"), "64");
    // A SHORT ends at 65535, so 70000 does not fit while 48 does. Both values have to be checked
    // before either is written, or the block would be left half changed.
    EXPECT_FALSE(exif.SetPixelDimensions(70000, 48));
    EXPECT_EQ(exif.Value("ExifImageWidth"), "64");
    EXPECT_EQ(exif.Value("ExifImageLength"), "48") << "nothing written when one value does not fit";
    // Putting an unchanged block back must give the same file byte for byte, which also proves
    // that the refused call left no trace.
    EXPECT_EQ(*JpegWithExif(jpeg, exif), jpeg);
    EXPECT_FALSE(exif.SetThumbnailOrientation(1)) << "no thumbnail directory";
    EXPECT_FALSE(exif.SetJpegThumbnail(MakeJpeg(QuadrantImage(8, 8))));
}

TEST_F(ExifBlockTest, BlockReadFromOneJpegGoesIntoAnother)
{
    const QByteArray plain = MakeJpeg(QuadrantImage(16, 16));
    ExifBlock empty;
    EXPECT_FALSE(empty.SetOrientation(8)) << "an empty block gains no tags";
    EXPECT_FALSE(JpegWithExif(plain, empty)) << "an empty block is no block";

    const QByteArray tagged = ReadTestFile(Photo("tagged.jpg", Tagged));
    const std::optional<QByteArray> moved = JpegWithExif(plain, ReadJpegExif(tagged));
    ASSERT_TRUE(moved);
    EXPECT_EQ(ExifPayload(*moved), ExifPayload(tagged));
    // Put after the JFIF segment (SOI + 18 bytes), everything else untouched.
    ASSERT_EQ(quint8(plain[3]), 0xE0);
    // The 20 bytes are SOI (2), the APP0 marker (2) and its 16-byte segment. Matching the head up
    // to there and the tail from there means that the new segment was inserted exactly at that
    // point.
    EXPECT_TRUE(moved->startsWith(plain.left(20)));
    EXPECT_TRUE(moved->endsWith(plain.mid(20)));
    EXPECT_FALSE(JpegWithExif("no jpeg", ReadJpegExif(tagged)));
}

TEST_F(ExifBlockTest, ThumbnailIsReplacedOnlyWhereItEndsTheBlock)
{
    PhotoMetadata metadata = Tagged;
    metadata.thumbnail = MakeJpeg(QuadrantImage(16, 8));
    EXPECT_EQ(ReadExif(Photo("thumb.jpg", metadata)).JpegThumbnail(), metadata.thumbnail);
    EXPECT_TRUE(ReadExif(Photo("nothumb.jpg", Tagged)).JpegThumbnail().isEmpty());

    const QByteArray old = MakeJpeg(QuadrantImage(16, 8)), other = MakeJpeg(QuadrantImage(8, 16));
    // With the thumbnail last, the block can simply end at a different length. With the EXIF
    // directory behind it, another length would shift that directory and the offsets to it, so the
    // replacement is refused.
    for (bool last : {true, false}) {
        CameraExifOptions options;
        options.thumbnail = old;
        options.thumbnailLast = last;
        const CameraExif camera = MakeCameraExif(options);
        const QByteArray jpeg = WithCameraExif(MakeJpeg(QuadrantImage(16, 16)), camera.tiff);
        const ExifBlock exif = ReadJpegExif(jpeg);
        ASSERT_EQ(exif.JpegThumbnail(), old) << last;

        ExifBlock changed = exif;
        EXPECT_EQ(changed.SetJpegThumbnail(other), last);
        EXPECT_EQ(changed.JpegThumbnail(), last ? other : old);
        // Changing the copy must not reach the block it was copied from, even if both share their
        // bytes until the first write.
        EXPECT_EQ(exif.JpegThumbnail(), old) << "copies are independent";
        const QByteArray written = *JpegWithExif(jpeg, changed);
        const QByteArrayView tiff = ExifPayload(written);
        if (last) {
            // The block ends with the new thumbnail, so nothing of the old one may remain behind
            // it when the new one is shorter.
            EXPECT_EQ(tiff.size(), camera.thumbnailOffset + other.size());
            EXPECT_EQ(tiff.sliced(camera.thumbnailOffset), other);
        } else {
            EXPECT_EQ(tiff, camera.tiff);
        }
    }
}

TEST(ExifDate, FieldsAreReadAtFixedPositions)
{
    struct Row { const char* text; QDateTime expected; };
    const QDateTime may6(QDate(2004, 5, 6), QTime(7, 8, 9));
    // Separators and anything after the seconds are ignored, but each field must be digits and
    // form a real date and time. Month 13, 30 February and hour 24 fail, and "+5" is refused
    // although a common number parser would take it as 5.
    const Row rows[] = {
        {"2004:05:06 07:08:09", may6},
        {"2004-05-06 07.08.09", may6},
        {"2004:05:06 07:08:09.123 trailing", may6},
        {"2004:13:02 10:00:00", {}},
        {"0000:00:00 00:00:00", {}},
        {"2004:02:30 10:00:00", {}},
        {"2004:05:06 24:00:00", {}},
        {"    :  :     :  :  ", {}},
        {"2004:05:06", {}},
        {"", {}},
        {"2004:+5:06 07:08:09", {}},
    };
    for (const Row& row : rows) {
        const TDateTime value = ExifDateToValue(QString::fromLatin1(row.text));
        // An unreadable text gives exactly 0.0, so the raw value is compared there instead of
        // being converted to a date.
        if (row.expected.isValid())
            EXPECT_EQ(ValueToDateTime(value), row.expected) << row.text;
        else
            EXPECT_EQ(value, 0.0) << row.text;
    }
}

TEST_F(ExifBlockTest, QuickDateScanAgreesWithTheFullReader)
{
    const std::string original = "Exif.Photo.DateTimeOriginal", digitized = "Exif.Photo.DateTimeDigitized",
                      changed = "Exif.Image.DateTime";
    struct Row {
        const char* name;
        PhotoMetadata metadata;
        bool answers;  // false: the scan leaves it to ReadExif
    };
    PhotoMetadata bigEndian{{{original, "2004:05:01 10:00:00"}, {changed, "2004:05:06 07:08:09"}}, {}, {}, {}, {}, true};
    // The scan answers as soon as the block holds one of the three dates, however odd its text. A
    // block without dates gets no answer, just like a file without a block.
    const Row rows[] = {
        {"all three", {{{changed, "2004:05:06 07:08:09"}, {original, "2004:05:01 10:00:00"},
                        {digitized, "2004:05:02 11:00:00"}}, {}, {}, {}, {}}, true},
        {"only digitized", {{{digitized, "2004:05:02 11:00:00"}}, {}, {}, {}, {}}, true},
        {"only DateTime", {{{changed, "2004:05:06 07:08:09"}}, {}, {}, {}, {}}, true},
        {"original in the main image too", {{{"Exif.Image.DateTimeOriginal", "2001:01:01 01:01:01"},
                                             {original, "2004:05:01 10:00:00"}}, {}, {}, {}, {}}, true},
        {"short and odd texts", {{{original, "abc"}, {changed, ""}}, {}, {}, {}, {}}, true},
        {"big-endian block", bigEndian, true},
        {"with a thumbnail", {{{original, "2004:05:01 10:00:00"}}, MakeJpeg(QuadrantImage(16, 8)), {}, {}, {}}, true},
        {"no date tags", {{{"Exif.Image.Make", "Marrowby"}}, {}, {}, {}, {}}, false},
        {"no block", {}, false},
    };
    int n = 0;
    for (const Row& row : rows) {
        const QString path = Photo(QStringLiteral("p%1.jpg").arg(n++), row.metadata);
        const std::optional<QHash<QString, QString>> dates = ScanJpegExifDates(path);
        ASSERT_EQ(dates.has_value(), row.answers) << row.name;
        if (!dates)
            continue;
        const ExifBlock exif = ReadExif(path);
        for (const char* tag : {"DateTimeOriginal", "DateTimeDigitized", "DateTime"}) {
            // Presence is compared apart from the value, because an absent tag and an empty text
            // would both give an empty value.
            EXPECT_EQ(dates->contains(tag), exif.Has(tag)) << row.name << " " << tag;
            EXPECT_EQ(dates->value(tag), exif.Value(tag)) << row.name << " " << tag;
        }
    }

    // Not a JPEG's name, or a block cut short: the full reader decides.
    const QString tagged = Photo("tagged.jpg", Tagged);
    WriteTestFile(TempPath("tagged.tif"), ReadTestFile(tagged));
    EXPECT_FALSE(ScanJpegExifDates(TempPath("tagged.tif")));
    QByteArray cut = ReadTestFile(tagged);
    // Skips the four letters and two zero bytes of the signature, so that tiff is where the
    // block's own offsets count from.
    const qsizetype tiff = cut.indexOf("Exif") + 6;
    // The patch below needs little-endian order: the first directory's offset fills bytes 4 to 7,
    // and only then is byte 7 its highest one. Setting that to 0x7F adds about two billion to the
    // offset.
    ASSERT_EQ(cut.mid(tiff, 2), "II");
    cut[tiff + 7] = char(0x7F);  // the first directory's offset now points past the block
    WriteTestFile(TempPath("cut.jpg"), cut);
    EXPECT_FALSE(ScanJpegExifDates(TempPath("cut.jpg")));
    EXPECT_FALSE(ScanJpegExifDates(TempPath("missing.jpg")));

    // Segments before the EXIF block that outgrow the first reads: both readers read on.
    QByteArray far = ReadTestFile(tagged);
    // The length 0xFFFF counts its own two bytes, so 65533 bytes of filler follow. With the marker
    // each segment takes 65537 bytes, and two of them push the EXIF block more than 128 KiB into
    // the file.
    const QByteArray app2 = QByteArray("\xFF\xE2\xFF\xFF", 4) + QByteArray(0xFFFF - 2, 'i');
    far.insert(2, app2 + app2);
    WriteTestFile(TempPath("far.jpg"), far);
    const std::optional<QHash<QString, QString>> farDates = ScanJpegExifDates(TempPath("far.jpg"));
    ASSERT_TRUE(farDates);
    EXPECT_EQ(farDates->value("DateTimeOriginal"), "2004:05:01 10:00:00");
    EXPECT_EQ(ReadExif(TempPath("far.jpg")).Value("Make"), "Marrowby");
}
