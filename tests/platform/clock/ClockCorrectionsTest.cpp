/*
 * Checks corrections of camera clocks from matching to storage. A correction names its camera
 * either by a full identity or by a free text, and carries an offset in seconds and optionally a
 * time zone. TClockCorrections keeps them in order, and Apply uses the last one that fits.
 * Identities are read from a photo's EXIF data, so Apply takes either an identity or a photo's
 * path. The XML tests write a list, read it back and feed the reader incomplete input.
 */
#include "platform/clock/CameraId.h"
#include "platform/clock/ClockCorrections.h"
#include "platform/clock/ClockXml.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

#include <QTimeZone>

namespace {

// Make, model and body serial. Canon and CanonOther differ in the serial alone, which lets the
// tests tell two bodies of one model apart; Nikon has no serial.
const TCameraId Canon{QStringLiteral("Canon"), QStringLiteral("Canon EOS 80D"), QStringLiteral("0123")};
const TCameraId CanonOther{QStringLiteral("Canon"), QStringLiteral("Canon EOS 80D"), QStringLiteral("0456")};
const TCameraId Nikon{QStringLiteral("NIKON CORPORATION"), QStringLiteral("NIKON D750"), {}};

// An impossible date fails the test and gives 0, the value that also stands for "no date".
TDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    TDateTime v = 0;
    EXPECT_TRUE(TryEncodeDateTime(y, mo, d, h, mi, s, 0, v));
    return v;
}

// Dates are compared as text down to the second; anything finer is dropped.
QString Text(TDateTime v) { return ValueToDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}  // namespace

// Without a name, the whole identity has to agree, a missing serial included: the third row has
// none and so does not fit Canon. With a name, the text must equal the model, make and model
// together, or the serial, each in full.
TEST(ClockCorrectionTest, MatchesItsCameraOrTheNameGivenForIt)
{
    struct Case {
        TClockCorrection correction;
        TCameraId camera;
        bool matches;
    };
    const Case cases[] = {
        {{Canon, {}, 1, {}}, Canon, true},
        {{Canon, {}, 1, {}}, CanonOther, false},  // another body of the same model keeps its own clock
        {{{Canon.Make, Canon.Model, {}}, {}, 1, {}}, Canon, false},
        {{Nikon, {}, 1, {}}, Nikon, true},
        {{{}, QStringLiteral("Canon EOS 80D"), 1, {}}, Canon, true},       // the model
        {{{}, QStringLiteral("canon eos 80d "), 1, {}}, CanonOther, true},  // letter case, blanks
        {{{}, QStringLiteral("NIKON CORPORATION NIKON D750"), 1, {}}, Nikon, true},  // make and model
        {{{}, QStringLiteral("0456"), 1, {}}, CanonOther, true},            // the body's serial
        {{{}, QStringLiteral("0456"), 1, {}}, Canon, false},
        {{{}, QStringLiteral("NIKON"), 1, {}}, Nikon, false},               // no part of a name
        {{{}, QStringLiteral(""), 1, {}}, {}, true},                        // the empty camera is a camera too
        {{{}, QStringLiteral("X"), 1, {}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.correction.Name + QLatin1Char('|') + c.correction.Camera.Label() + QStringLiteral(" vs ")
                      + c.camera.Label()).toStdString());
        EXPECT_EQ(c.correction.Matches(c.camera), c.matches);
    }
}

TEST(ClockCorrectionTest, AppliesTheOffsetAndTheZoneOfTheCamerasClock)
{
    const TDateTime noon = At(2021, 5, 6, 12, 0, 0);
    TClockCorrections list;
    list.Add({Canon, {}, 3600, {}});
    list.Add({Nikon, {}, -90, {}});
    // 86401 seconds, one day and one second, so noon on the 6th becomes 12:00:01 on the 7th.
    list.Add({{}, QStringLiteral("0456"), 24 * 3600 + 1, {}});
    EXPECT_EQ(Text(list.Apply(noon, Canon)), QStringLiteral("2021-05-06 13:00:00"));
    EXPECT_EQ(Text(list.Apply(noon, Nikon)), QStringLiteral("2021-05-06 11:58:30"));
    EXPECT_EQ(Text(list.Apply(noon, CanonOther)), QStringLiteral("2021-05-07 12:00:01"));
    EXPECT_EQ(list.Apply(noon, TCameraId{}), noon);  // no correction for it
    EXPECT_EQ(list.Apply(0, Canon), 0);              // no date stays no date

    // A run's own correction, added last, wins over the project's for the same camera.
    list.Add({{}, QStringLiteral("Canon EOS 80D"), 60, {}});
    // 12:01:00 and not 13:01:00: the later correction replaces the earlier 3600 seconds and is not
    // added to them.
    EXPECT_EQ(Text(list.Apply(noon, Canon)), QStringLiteral("2021-05-06 12:01:00"));

    // A clock left on Tokyo time: its dates move to the local zone, then the offset applies.
    TClockCorrections zoned;
    zoned.Add({Nikon, {}, 10, QStringLiteral("Asia/Tokyo")});
    const QDateTime tokyo(QDate(2021, 5, 6), QTime(12, 0), QTimeZone("Asia/Tokyo"));
    // The expected text is computed because it depends on the machine's zone. Noon in Tokyo is
    // 03:00 UTC, so a machine on UTC gets 03:00:10.
    EXPECT_EQ(Text(zoned.Apply(noon, Nikon)), tokyo.toLocalTime().addSecs(10).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    TClockCorrections unknownZone;
    unknownZone.Add({Nikon, {}, 10, QStringLiteral("Nowhere/Atlantis")});
    // A zone that is not known is passed over, and the offset still applies.
    EXPECT_EQ(Text(unknownZone.Apply(noon, Nikon)), QStringLiteral("2021-05-06 12:00:10"));
}

// Unlike Add, which lets several entries for a camera stand, Set keeps one per camera. The third
// call changes the first entry in place, so there are two items and Canon stays in front.
TEST(ClockCorrectionTest, SettingReplacesTheCamerasEntryAndZeroRemovesIt)
{
    TClockCorrections list;
    list.Set({Canon, {}, 3600, {}});
    list.Set({CanonOther, {}, 5, {}});
    list.Set({Canon, {}, -60, {}});
    ASSERT_EQ(list.Items().size(), 2);
    EXPECT_EQ(list.Items()[0], (TClockCorrection{Canon, {}, -60, {}}));
    list.Set({Canon, {}, 0, {}});
    EXPECT_EQ(list.Items(), QList<TClockCorrection>{(TClockCorrection{CanonOther, {}, 5, {}})});
    list.Set({CanonOther, {}, 0, QStringLiteral("UTC")});  // a zone alone still corrects
    EXPECT_EQ(list.Items().size(), 1);
}

// Whole seconds with at most one sign, and blanks only around the number. Zero is a valid offset,
// distinct from no value. Units, fractions, inner blanks and numbers beyond 64 bits give nullopt
// rather than a partial reading.
TEST(ClockCorrectionTest, OffsetsReadAsTyped)
{
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"3600", 3600}, {"+3600", 3600}, {"-90", -90}, {" 45 ", 45}, {"0", 0},
        {"", std::nullopt}, {"+", std::nullopt}, {"+-5", std::nullopt}, {"1h", std::nullopt},
        {"1.5", std::nullopt}, {"1 000", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseClockOffset(QString::fromUtf8(text)), expected);
    }
}

class CameraIdTest : public TempDirTest {};

// Trailing blanks in the tags are trimmed, so the padded photo equals Nikon. Absent tags, absent
// EXIF data or an absent file give the empty camera, not an error.
TEST_F(CameraIdTest, ReadsMakeModelAndBodySerialFromThePhoto)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> exif;
        TCameraId expected;
    };
    const Case cases[] = {
        {"with serial",
         {{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "Canon EOS 80D"}, {"Exif.Photo.BodySerialNumber", "0123"}},
         Canon},
        {"padded, no serial", {{"Exif.Image.Make", "NIKON CORPORATION  "}, {"Exif.Image.Model", "NIKON D750 "}}, Nikon},
        {"no camera tags", {{"Exif.Photo.DateTimeOriginal", "2021:05:06 12:00:00"}}, {}},
        {"no EXIF", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each photo is named after its case, and the checks at the end open two of them by name.
        // Renaming a case means changing those paths too.
        const QString path = TempPath(QStringLiteral("%1.jpg").arg(c.what));
        PhotoMetadata metadata;
        metadata.exif = c.exif;
        WritePhoto(path, MakeJpeg(QuadrantImage(16, 16)), metadata);
        EXPECT_EQ(ReadCameraId(path), c.expected);
    }
    EXPECT_EQ(ReadCameraId(TempPath("missing.jpg")), TCameraId{});
    WriteTestFile(TempPath("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE1\x00\x10" "Exif\0\0MM\0*garbage", 28));
    EXPECT_EQ(ReadCameraId(TempPath("broken.jpg")), TCameraId{});

    // Read through a path only when something may be corrected.
    TClockCorrections list;
    list.Add({Canon, {}, 3600, {}});
    const TDateTime noon = At(2021, 5, 6, 12, 0, 0);
    EXPECT_EQ(Text(list.Apply(noon, TempPath("with serial.jpg"))), QStringLiteral("2021-05-06 13:00:00"));
    // This photo is the Nikon, which has no correction in the list, so its date comes back
    // unchanged.
    EXPECT_EQ(list.Apply(noon, TempPath("padded, no serial.jpg")), noon);
}

TEST(ClockXmlTest, CorrectionsComeBackFromTheProjectDocument)
{
    TClockCorrections list;
    list.Add({Canon, {}, 3600, {}});
    // The & and < in the name must be escaped on writing and restored on reading.
    list.Add({{}, QStringLiteral("NIKON D750 & <co>"), -120, QStringLiteral("Europe/Paris")});
    QString text;
    Xml::TXmlWriter writer(text);
    writer.StartDocument();
    writer.StartElement(QStringLiteral("MarrowbyTools"));
    writer.StartElement(QStringLiteral("Properties"));
    writer.EndElement();
    ClockXml::Write(writer, list);
    writer.StartElement(QStringLiteral("Items"));
    writer.EndElement();
    writer.EndElement();
    EXPECT_EQ(ClockXml::FromDocument(*Xml::ParseText(text)), list);

    QString none;
    Xml::TXmlWriter empty(none);
    ClockXml::Write(empty, {});
    // An empty list writes no element at all, not an empty one.
    EXPECT_TRUE(none.isEmpty());

    TClockCorrections offsetOnly;
    offsetOnly.Add({{}, QStringLiteral("B"), 2, {}});
    // A document without the element gives an empty list. In the second one, element and attribute
    // names are matched in any letter case. The Other element, the offset "x" and the entry
    // without a name are each skipped, which leaves B with 2 seconds.
    const std::pair<const char*, TClockCorrections> documents[] = {
        {"<MarrowbyTools><Items/></MarrowbyTools>", {}},
        {"<MarrowbyTools><clockcorrections><Other Name=\"A\" Offset=\"1\"/><CAMERA name=\"B\" offset=\"+2\"/>"
         "<Camera Name=\"C\" Offset=\"x\"/><Camera Offset=\"3\"/></clockcorrections></MarrowbyTools>",
         offsetOnly},
    };
    for (const auto& [document, expected] : documents) {
        SCOPED_TRACE(document);
        EXPECT_EQ(ClockXml::FromDocument(*Xml::ParseText(QString::fromUtf8(document))), expected);
    }

    // The element alone, as the program hands it to its plug-in; a text that is no such
    // element gives no corrections rather than an error.
    EXPECT_EQ(ClockXml::FromText(ClockXml::ToText(list)), list);
    EXPECT_TRUE(ClockXml::ToText({}).isEmpty());
    // In turn: no text, an element left open, an entry without its enclosing element, and text
    // that is not XML.
    for (const char* text : {"", "<ClockCorrections>", "<Camera Name=\"B\" Offset=\"2\"/>", "</x>&bad;"})
        EXPECT_TRUE(ClockXml::FromText(QString::fromUtf8(text)).IsEmpty()) << text;
}
