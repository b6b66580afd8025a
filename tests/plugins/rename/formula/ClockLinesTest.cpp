/*
 * Checks that a camera's clock correction moves the date lines of a photo's variable list and
 * leaves the rest alone. Three small JPEGs go into the temporary directory, SourceLines turns each
 * into lines, and CorrectDateLines edits those lines in place and returns the correction it
 * applied, or null. Everything runs once per regional settings, because the lines hold dates as
 * text in that layout.
 */
#include "plugins/rename/formula/ClockLines.h"
#include "platform/regional/Pictures.h"
#include "plugins/rename/formula/VariableSubstitution.h"
#include "tests/platform/exif/PhotoFixtures.h"
#include "tests/support/TestSupport.h"

class ClockLinesTest : public TempDirTest {};

// The date lines as the variable list makes them, corrected under either regional settings;
// a tag's text that is no moment, other lines and photos of other cameras stay as they are.
TEST_F(ClockLinesTest, DateLinesMoveByTheCamerasCorrection)
{
    const QString canon = TempPath("canon.jpg"), nikon = TempPath("nikon.jpg"), plain = TempPath("plain.jpg");
    PhotoMetadata metadata;
    // One hour added to 2021:12:31 23:30:00 gives 2022-01-01 00:30:00, so day, month and year all
    // have to carry over.
    metadata.exif = {{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "EOS"},
                     {"Exif.Photo.DateTimeOriginal", "2021:12:31 23:30:00"}, {"Exif.Photo.DateTimeDigitized", "0000:00:00 00:00:00"},
                     {"Exif.Image.DateTime", "2022:01:02 03:04:05"}};
    WritePhoto(canon, MakeJpeg(QuadrantImage(8, 8)), metadata);
    // Entry 0 is the make, so that tag has to stay first in the list above.
    metadata.exif[0].second = "NIKON";
    WritePhoto(nikon, MakeJpeg(QuadrantImage(8, 8)), metadata);
    WritePhoto(plain, MakeJpeg(QuadrantImage(8, 8)));
    TClockCorrections corrections;
    corrections.Add({{QStringLiteral("Canon"), QStringLiteral("EOS"), {}}, {}, 3600, {}});
    const QSet<QString> operands{"DATETIME", "DATETIMEORIGINAL", "DATETIMEDIGITIZED", "DATETAKEN", "MAKE"};

    for (const RegionalSettings& rs : {RegionalSettings::French(), RegionalSettings::English()}) {
        SCOPED_TRACE(rs.ShortDateFormat.toStdString());
        // Expected texts are formatted with the settings of the current round, so no date layout
        // is written into the test.
        const auto text = [&](int y, int mo, int d, int h, int mi, int s) {
            TDateTime v = 0;
            EXPECT_TRUE(TryEncodeDateTime(y, mo, d, h, mi, s, 0, v));
            return DateTimeToStr(v, rs);
        };
        QStringList lines = *SourceLines(canon, rs, &operands, false);
        const TClockCorrection* applied = CorrectDateLines(lines, canon, corrections, rs);
        ASSERT_NE(applied, nullptr);
        EXPECT_EQ(applied->Offset, 3600);
        EXPECT_TRUE(lines.contains(QStringLiteral("DATETIMEORIGINAL=") + text(2022, 1, 1, 0, 30, 0))) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("DATETAKEN=") + text(2022, 1, 1, 0, 30, 0))) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("DATETIME=") + text(2022, 1, 2, 4, 4, 5))) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("DATETIMEDIGITIZED=0000:00:00 00:00:00"))) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("MAKE=Canon")));

        for (const QString& other : {nikon, plain}) {
            QStringList unchanged = *SourceLines(other, rs, &operands, false);
            // The copy is taken before the call, since CorrectDateLines works on the list it is
            // given.
            const QStringList before = unchanged;
            EXPECT_EQ(CorrectDateLines(unchanged, other, corrections, rs), nullptr);
            EXPECT_EQ(unchanged, before);
        }
    }
}
