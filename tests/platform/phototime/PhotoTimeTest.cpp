/*
 * Checks which date a photo or clip gets, and from which source. Each row of a table writes a file
 * that holds one or more dates, and ReadPhotoTime must name the expected source, moment,
 * sub-seconds and offset under two locales. The parts that read file names and sidecars are then
 * tested directly, as is the table of sources. The fixture sets the local zone to Paris, so that
 * moments stored in UTC have one known local answer.
 */
#include "platform/exif/JpegSegments.h"
#include "platform/exif/TiffStructure.h"
#include "platform/phototime/NameDates.h"
#include "platform/phototime/PhotoTime.h"
#include "platform/phototime/SidecarDates.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <functional>
#include <set>

namespace {

using Tags = std::vector<std::pair<std::string, std::string>>;

// No time zone is passed, so Qt takes the moment as local time.
QDateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// The properties become attributes of the one rdf:Description element, so they are given as
// name="value" pairs parted by spaces. Just the prefixes exif, photoshop and xmp are declared; a
// property with another prefix needs its namespace added here, or the packet is not well formed.
std::string XmpWith(const std::string& properties)
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
           "xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
           + properties + "/></rdf:RDF></x:xmpmeta>";
}

void WriteJpeg(const QString& path, const Tags& exif = {}, const std::string& xmp = {})
{
    PhotoMetadata metadata;
    metadata.exif = exif;
    metadata.xmpPacket = xmp;
    WritePhoto(path, MakeJpeg(QuadrantImage(16, 16)), metadata);
}

// The EXIF directory's pointer in the main directory sent past the block's end, as a
// careless editor leaves it: the EXIF dates are lost, IFD0 and the XMP segment are whole.
void BreakExifPointer(const QString& path)
{
    // The payload is a view into this array, and the offsets below are counted from the array's
    // start. The array must therefore keep its buffer until the value's place is worked out.
    QByteArray jpeg = ReadTestFile(path);
    const QByteArrayView payload = ExifPayload(jpeg);
    // A failed assertion leaves this helper alone: the row that called it goes on with an unbroken
    // file.
    ASSERT_FALSE(payload.isEmpty());
    const std::optional<qsizetype> entry = TiffStructure(payload).Entry(TiffDirectory::Image, TiffTag::ExifIfd);
    ASSERT_TRUE(entry);
    // A TIFF directory entry has 12 bytes: tag (2), type (2), count (4), then the value or pointer
    // (4), which so starts at byte 8. The new pointer is 0x7FFFFF00 in little-endian order, far
    // beyond the block but still positive as a signed 32-bit number. Four bytes replace four, so
    // nothing after them moves.
    const qsizetype value = (payload.data() - jpeg.constData()) + *entry + 8;  // little-endian block
    jpeg.replace(value, 4, QByteArray("\x00\xff\xff\x7f", 4));
    WriteTestFile(path, jpeg);
}

// A JPEG whose XMP segment comes after Padding bytes of comment segments, as an editor that
// keeps a large ICC profile or preview ahead of it writes it.
void WriteLateXmp(const QString& path, const std::string& xmp, int padding)
{
    QByteArray jpeg = MakeJpeg(QuadrantImage(16, 16));
    QByteArray head;
    // A segment's length field has two bytes and counts itself, which leaves 65535 - 2 = 65533
    // bytes of data. A padding of 300000 thus becomes four full segments and a fifth of 37868
    // bytes.
    for (int left = padding; left > 0; left -= 65533) {
        const int size = std::min(left, 65533);
        head += QByteArray("\xFF\xFE", 2) + char((size + 2) >> 8) + char((size + 2) & 0xFF) + QByteArray(size, 'c');
    }
    // The signature is 28 characters long; 29 takes in the zero byte that ends it, which is part
    // of the signature.
    const QByteArray packet = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + QByteArray::fromStdString(xmp);
    // The length is written high byte first and is not split as the padding is, so signature and
    // packet together must stay within 65533 bytes.
    head += QByteArray("\xFF\xE1", 2) + char((packet.size() + 2) >> 8) + char((packet.size() + 2) & 0xFF) + packet;
    // Offset 2 is just behind the start-of-image marker, which has to stay first.
    jpeg.insert(2, head);
    WriteTestFile(path, jpeg);
}

void WriteSidecar(const QString& path, const QByteArray& json) { WriteTestFile(path, json); }

// What a file without any date must give: its birth time where the file system keeps one.
QDateTime FileTime(const QString& path)
{
    // The last change stands in where there is no birth time. The time is turned into the number
    // that dates are kept as and back, so the expected value has the same precision as the one it
    // is compared with.
    const QFileInfo info(path);
    return ValueToDateTime(FileTimeToLocalDate(info.birthTime().isValid() ? info.birthTime() : info.lastModified()));
}

class PhotoTimeTest : public TempDirTest {
protected:
    // Example: 10:34:56 UTC on 6 May 2021 is 12:34:56 here. On a machine set to another zone, the
    // rows that start from UTC would fail without this.
    TLocalTimeZone paris{"Europe/Paris"};  // two hours ahead of UTC in May
};

// The writer gets the path at run time, so one row serves each locale's folder. A row that expects
// the file's own time can't state it here, as it is known only once the file is written.
struct Case {
    const char* name;
    const char* file;
    std::function<void(const QString&)> write;
    TDateSource source;
    QDateTime expected;  // invalid: the file's own time
    const char* subSec = "";
    const char* offset = "";
};

// The first two are kept in the EXIF directory and the third in the main one, so a broken EXIF
// pointer loses the first two and leaves the third readable.
const std::string Original = "Exif.Photo.DateTimeOriginal", Digitized = "Exif.Photo.DateTimeDigitized",
                  Changed = "Exif.Image.DateTime";

// Where a row's file holds several usable dates, they differ in their year, so a wrong choice
// shows at once. Together the rows put XMP before DateTime, the file's name before the sidecar,
// and the sidecar before DateTime. A new row needs a file name of its own, as the rows share a
// folder and a sidecar left there could date another row's photo.
const Case Cases[] = {
    {"EXIF only, with sub-seconds and offset", "exif.jpg",
     [](const QString& p) {
         // Sub-seconds are the digits after the decimal point, not a count of milliseconds: "25"
         // is 0.25 s, so 250 ms.
         WriteJpeg(p, {{Original, "2005:12:25 14:30:00"}, {"Exif.Photo.SubSecTimeOriginal", "25"},
                       {"Exif.Photo.OffsetTimeOriginal", "+01:00"}, {Changed, "2006:01:01 00:00:00"}});
     },
     TDateSource::DateTimeOriginal, At(2005, 12, 25, 14, 30, 0, 250), "25", "+01:00"},
    {"digitized when the original is blank", "digitized.jpg",
     [](const QString& p) {
         // Blanks between the colons are EXIF's form of an unknown date. It must lead on to the
         // next tag, not end the search.
         WriteJpeg(p, {{Original, "    :  :     :  :  "}, {Digitized, "2005:12:25 14:30:00"}});
     },
     TDateSource::DateTimeDigitized, At(2005, 12, 25, 14, 30, 0)},
    {"XMP only", "scan.jpg",
     [](const QString& p) { WriteJpeg(p, {}, XmpWith("exif:DateTimeOriginal=\"2005-12-25T14:30:00.5+01:00\"")); },
     TDateSource::Xmp, At(2005, 12, 25, 14, 30, 0, 500), "5", "+01:00"},
    {"XMP after large segments", "late.jpg",
     [](const QString& p) { WriteLateXmp(p, XmpWith("exif:DateTimeOriginal=\"2005-12-25T14:30:00\""), 300000); },
     TDateSource::Xmp, At(2005, 12, 25, 14, 30, 0)},
    {"XMP after a zero EXIF date", "zero.jpg",
     [](const QString& p) {
         // The zero date is passed over like a missing one, and XMP is asked before the main
         // directory's DateTime of 2009.
         WriteJpeg(p, {{Original, "0000:00:00 00:00:00"}, {Changed, "2009:01:01 10:00:00"}},
                   XmpWith("xmp:CreateDate=\"2005-12-25T14:30:00\""));
     },
     TDateSource::Xmp, At(2005, 12, 25, 14, 30, 0)},
    {"XMP's photoshop date before its creation date", "edited.jpg",
     [](const QString& p) {
         // "Z" comes back as "+00:00", and the offset is reported without being applied: the time
         // stays 14:30, where a change to Paris time in December would give 15:30.
         WriteJpeg(p, {}, XmpWith("xmp:CreateDate=\"2010-01-01T00:00:00Z\" photoshop:DateCreated=\"2005-12-25T14:30Z\""));
     },
     TDateSource::Xmp, At(2005, 12, 25, 14, 30, 0), "", "+00:00"},
    {"XMP date without its time is passed over", "partial.jpg",
     [](const QString& p) {
         // Taking the day alone would invent a midnight, so the search goes on to DateTime.
         WriteJpeg(p, {{Changed, "2009:01:01 10:00:00"}}, XmpWith("photoshop:DateCreated=\"2005-12-25\""));
     },
     TDateSource::DateTime, At(2009, 1, 1, 10, 0, 0)},
    {"XMP beside a broken EXIF pointer", "broken.jpg",
     [](const QString& p) {
         WriteJpeg(p, {{Original, "2001:01:01 01:01:01"}, {Changed, "2009:01:01 10:00:00"}},
                   XmpWith("exif:DateTimeOriginal=\"2005-12-25T14:30:00\""));
         // Done last, on the finished file. The date of 2001 is still among its bytes, so a reader
         // that got to it in spite of the pointer would show that year.
         BreakExifPointer(p);
     },
     TDateSource::Xmp, At(2005, 12, 25, 14, 30, 0)},
    {"raw capture time of a DNG's sensor image", "IMG_0001.DNG",
     [](const QString& p) { WriteDng(p, {{{"Exif.SubImage1.DateTimeOriginal", "2005:12:25 14:30:00"}}}, {64, 48}, {640, 480}); },
     TDateSource::RawHeader, At(2005, 12, 25, 14, 30, 0)},
    {"a DNG's main directory original", "IMG_0002.DNG",
     [](const QString& p) { WriteDng(p, {{{"Exif.Image.DateTimeOriginal", "2005:12:25 14:30:00"}}}); },
     TDateSource::DateTimeOriginal, At(2005, 12, 25, 14, 30, 0)},
    {"QuickTime's UTC in an MP4", "clip.mp4",
     [](const QString& p) { WriteVideo(p, QDateTime(QDate(2021, 5, 6), QTime(10, 34, 56), Qt::UTC)); },
     TDateSource::Container, At(2021, 5, 6, 12, 34, 56)},
    {"an action camera's clip, written in its own local time", "GOPR0001.MP4",
     [](const QString& p) {
         // The same stored moment as in the row above, but with this last argument it is taken as
         // local time already: 10:34:56 stays, where the other clip gives 12:34:56.
         WriteVideo(p, QDateTime(QDate(2021, 5, 6), QTime(10, 34, 56), Qt::UTC), {64, 48}, 1.0, QStringLiteral("GoPro AVC"));
     },
     TDateSource::Container, At(2021, 5, 6, 10, 34, 56)},
    {"a clip's name when its container has no time", "VID_20210506_123456.mp4",
     [](const QString& p) { WriteVideo(p, QDateTime()); }, TDateSource::FileName, At(2021, 5, 6, 12, 34, 56)},
    {"JSON sidecar", "takeout.jpg",
     [](const QString& p) {
         WriteJpeg(p);
         // The timestamp counts seconds since 1970 in UTC: 1620297296 is 10:34:56 UTC on 6 May
         // 2021, so 12:34:56 in Paris.
         WriteSidecar(p + ".json", R"({"title":"takeout.jpg","photoTakenTime":{"timestamp":"1620297296"}})");
     },
     TDateSource::Sidecar, At(2021, 5, 6, 12, 34, 56)},
    {"the name before the sidecar and DateTime", "IMG_20210506_123456.jpg",
     [](const QString& p) {
         WriteJpeg(p, {{Changed, "2009:01:01 10:00:00"}});
         // One second into 1970, so a date wrongly taken from the sidecar can't be mistaken for
         // the name's.
         WriteSidecar(p + ".json", R"({"photoTakenTime":{"timestamp":"1"}})");
     },
     TDateSource::FileName, At(2021, 5, 6, 12, 34, 56)},
    {"the sidecar before DateTime", "sidecar-edited.jpg",
     [](const QString& p) {
         WriteJpeg(p, {{Changed, "2009:01:01 10:00:00"}});
         WriteSidecar(p + ".json", R"({"photoTakenTime":{"timestamp":"1620297296"}})");
     },
     TDateSource::Sidecar, At(2021, 5, 6, 12, 34, 56)},
    {"a broken sidecar is passed over", "bad-sidecar.jpg",
     [](const QString& p) {
         WriteJpeg(p, {{Changed, "2009:01:01 10:00:00"}});
         WriteSidecar(p + ".json", "{\"photoTakenTime\": ");
     },
     TDateSource::DateTime, At(2009, 1, 1, 10, 0, 0)},
    {"nothing at all", "plain.jpg", [](const QString& p) { WriteJpeg(p); }, TDateSource::FileTime, {}},
    {"a name that is no moment", "IMG_20211306_123456.jpg", [](const QString& p) { WriteJpeg(p); },
     TDateSource::FileTime, {}},
    {"a file that is no picture", "text.dng", [](const QString& p) { WriteTestFile(p, "no raw file"); },
     TDateSource::FileTime, {}},
};

}  // namespace

// The rule reads texts and numbers, never the user's locale: the same answers in French and
// English.
TEST_F(PhotoTimeTest, EachSourceInItsOrder)
{
    // The default locale belongs to the whole process and is put back at the end, or later tests
    // would run in the last one set here. The checks in the loop are EXPECTs, so a failing row
    // doesn't skip that step.
    const QLocale previous;
    for (const char* locale : {"fr_FR", "en_US"}) {
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        const QString folder = TempPath(QLatin1String(locale)) + QLatin1Char('/');
        for (const Case& row : Cases) {
            const QString path = folder + QLatin1String(row.file);
            WriteTestFile(path, {});
            row.write(path);
            const TPhotoTime time = ReadPhotoTime(path);
            const std::string where = std::string(locale) + ": " + row.name;
            // Compared as words, so that a failure prints readable sources.
            EXPECT_EQ(DateSourceWord(time.source), DateSourceWord(row.source)) << where;
            EXPECT_EQ(ValueToDateTime(time.date), row.expected.isValid() ? row.expected : FileTime(path)) << where;
            EXPECT_EQ(time.subSec, QLatin1String(row.subSec)) << where;
            EXPECT_EQ(time.offset, QLatin1String(row.offset)) << where;
        }
    }
    QLocale::setDefault(previous);
}

TEST_F(PhotoTimeTest, MissingFileHasNoDate)
{
    // No file means no source, and the date 0.0 stands for "no date".
    const TPhotoTime time = ReadPhotoTime(TempPath("missing.jpg"));
    EXPECT_EQ(time.source, TDateSource::None);
    EXPECT_EQ(time.date, 0.0);
}

TEST(NameDates, EachPatternReadsItsExample)
{
    struct Row { const char* name; QDateTime expected; };
    // An empty expected value is an invalid QDateTime, which is what a name without a date must
    // lead to. Nine digits after the day are a time with milliseconds: 123456789 is 12:34:56.789.
    // A name that holds just a day gives midnight.
    const Row rows[] = {
        {"IMG_20210506_123456.jpg", At(2021, 5, 6, 12, 34, 56)},
        {"VID_20210506_123456.mp4", At(2021, 5, 6, 12, 34, 56)},
        {"PXL_20210506_123456789.jpg", At(2021, 5, 6, 12, 34, 56, 789)},
        {"PXL_20210506_123456789.NIGHT.jpg", At(2021, 5, 6, 12, 34, 56, 789)},
        {"20210506_123456.jpg", At(2021, 5, 6, 12, 34, 56)},
        {"20210506_123456(1).jpg", At(2021, 5, 6, 12, 34, 56)},
        {"IMG-20210506-WA0001.jpeg", At(2021, 5, 6, 0, 0, 0)},
        {"Screenshot_2021-05-06-12-34-56.png", At(2021, 5, 6, 12, 34, 56)},
        {"screenshot_2021-05-06-12-34-56.png", At(2021, 5, 6, 12, 34, 56)},
        {"IMG_20210230_123456.jpg", {}},  // 30 February
        {"IMG_20210506_256000.jpg", {}},  // hour 25
        {"IMG_0001.jpg", {}},
        {"holiday 20210506_123456.jpg", {}},  // only at the start of the name
        {"IMG-20210506-0001.jpg", {}},
    };
    // The folder in front shows that a pattern is matched from the start of the file's name, not
    // of the path.
    for (const Row& row : rows)
        EXPECT_EQ(ValueToDateTime(FileNameDate(QStringLiteral("/photos/") + QLatin1String(row.name))), row.expected)
            << row.name;
    // Each pattern reads the name it is given as an example.
    for (const TNamePattern& pattern : NamePatterns())
        EXPECT_NE(FileNameDate(QLatin1String(pattern.example)), 0.0) << pattern.example;
}

TEST_F(PhotoTimeTest, SidecarsByEveryNameTheExportGives)
{
    struct Row { const char* photo; const char* sidecar; };
    // The photos themselves are not written: the sidecar is looked up from the photo's name. In
    // the last row the copy's number moves behind the extension, from "d(2).jpg" to
    // "d.jpg(2).json". Each photo has its own letter, so no sidecar can answer for another row.
    const Row rows[] = {
        {"a.jpg", "a.jpg.json"},
        {"b.jpg", "b.jpg.supplemental-metadata.json"},
        {"c.jpg", "c.json"},
        {"d(2).jpg", "d.jpg(2).json"},
    };
    for (const Row& row : rows) {
        const QString photo = TempPath(QLatin1String(row.photo));
        // Here the timestamp is a JSON number, in the table above a string; both forms must be
        // read.
        WriteTestFile(TempPath(QLatin1String(row.sidecar)), R"({"photoTakenTime":{"timestamp":1620297296}})");
        EXPECT_EQ(ValueToDateTime(SidecarDate(photo)), At(2021, 5, 6, 12, 34, 56)) << row.sidecar;
    }
    struct Bad { const char* name; QByteArray json; };
    const Bad bad[] = {
        {"no timestamp", R"({"photoTakenTime":{}})"},
        {"not a number", R"({"photoTakenTime":{"timestamp":"soon"}})"},
        {"not JSON", "\x89PNG"},
        {"an array", "[1, 2]"},
    };
    for (const Bad& row : bad) {
        // Each row overwrites the same sidecar, so e.jpg has just the faulty one under test.
        WriteTestFile(TempPath("e.jpg.json"), row.json);
        EXPECT_EQ(SidecarDate(TempPath("e.jpg")), 0.0) << row.name;
    }
    // A missing sidecar gives the same 0.0 as a faulty one; the caller can't tell them apart.
    EXPECT_EQ(SidecarDate(TempPath("none.jpg")), 0.0);
}

TEST(DateSources, EachSourceHasItsOwnWordAndKey)
{
    std::set<std::string> words, keys;
    for (const TDateSourceInfo& info : DateSources()) {
        // insert() reports false in its second member when the value is already in the set, which
        // reveals a duplicate.
        EXPECT_TRUE(words.insert(info.word).second) << info.word;
        EXPECT_TRUE(keys.insert(info.messageKey).second) << info.messageKey;
        // Addresses are compared: the lookup must return the table's own entry, not a copy. Two
        // entries for one source fail here too, as the lookup can return just one of them.
        EXPECT_EQ(&DateSourceInfo(info.source), &info);
    }
}
