/*
 * Pins down how numbers and dates become text through format pictures, and how text is read back,
 * under a French and an English set of separators and names. The tables run against these two
 * fixed sets, so the machine's own locale matters only in the last test. A date-time is a number
 * of days with the time as its fraction. Moment builds such values, and results are mostly
 * compared as QDateTime or within a small tolerance, because many times of day have no exact
 * fraction.
 */
#include "platform/regional/Pictures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// These live outside the tests because table rows further down keep pointers to them.
const RegionalSettings Fr = RegionalSettings::French();
const RegionalSettings En = RegionalSettings::English();

TDateTime Moment(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    TDateTime v = 0;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. A date
    // that cannot be encoded still fails the calling test.
    EXPECT_TRUE(TryEncodeDateTime(y, mo, d, h, mi, s, ms, v));
    return v;
}

}  // namespace

// In a picture 0 forces a digit and # shows one only when needed, so 2 under "0.##" has no
// separator at all. A comma anywhere before the point turns grouping on, as ",.0" shows. Sections
// stand for positive, negative and zero; an empty negative section falls back to the first one
// with a minus sign.
TEST(RegionalPictures, FormatFloatUnderBothSets)
{
    struct Row { const char* picture; double value; const char* french; const char* english; };
    // Halves round away from zero on the decimal digits: 2.675 gives 2.68 although the double lies
    // slightly below it. Rounding comes before the sign and the section are settled, so -0.4 shows
    // as 0 without a minus and 0.2 takes the zero section.
    const Row rows[] = {
        {"#0.00 ", 3.5, "3,50 ", "3.50 "},
        {"000", 25, "025", "025"},
        {"0", 12345, "12345", "12345"},
        {"0.00", 2.5, "2,50", "2.50"},
        {"0.000", 1234.567, "1234,567", "1234.567"},
        {"0.##", 1.5, "1,5", "1.5"},
        {"0.##", 2, "2", "2"},
        {"#", 0, "", ""},
        {"#.##", 0.5, ",5", ".5"},
        {".00", 12.5, "12,50", "12.50"},
        {".00", -1234.5, "-1234,50", "-1234.50"},
        {",.0", 1234.5, "1\u00a0234,5", "1,234.5"},
        {".00E+00", 12345, "1,23E+04", "1.23E+04"},
        {"0.00", 2.675, "2,68", "2.68"},
        {"0", 0.5, "1", "1"},
        {"0", -0.4, "0", "0"},
        {"0", 99.5, "100", "100"},
        {"#,##0", 1234567, "1\u00a0234\u00a0567", "1,234,567"},
        {"#,##0.00", -1234.5, "-1\u00a0234,50", "-1,234.50"},
        {"0.00E+00", 12345, "1,23E+04", "1.23E+04"},
        {"0.0E-0", 0.00012, "1,2E-4", "1.2E-4"},
        {"0.0E-0", 1200, "1,2E3", "1.2E3"},
        {"0;(0);'zero'", 5, "5", "5"},
        {"0;(0);'zero'", -5, "(5)", "(5)"},
        {"0;(0);'zero'", 0.2, "zero", "zero"},
        {"0;;'zero'", -3, "-3", "-3"},
        {"\"n\u00b0\"000", 7, "n\u00b0007", "n\u00b0007"},
        {"00-00", 1234, "12-34", "12-34"},
        {"", 1.5, "1,5", "1.5"},
    };
    for (const Row& r : rows) {
        // The expected texts hold characters outside ASCII, such as the no-break space that groups
        // French thousands, so they are decoded as UTF-8.
        EXPECT_EQ(FormatFloat(QString::fromUtf8(r.picture), r.value, Fr), QString::fromUtf8(r.french))
            << r.picture << " " << r.value;
        EXPECT_EQ(FormatFloat(QString::fromUtf8(r.picture), r.value, En), QString::fromUtf8(r.english))
            << r.picture << " " << r.value;
    }
}

TEST(RegionalPictures, GeneralFormatHasFifteenDigitsAndNoTrailingZeros)
{
    struct Row { double value; const char* french; const char* english; };
    // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 is stored as
    // 0.30000000000000004 and shows as 0.3. Numbers too long for that, or very small ones, switch
    // to an exponent; 0.00001 is still written out and 0.0000015 is not.
    const Row rows[] = {
        {0, "0", "0"},
        {3.5, "3,5", "3.5"},
        {-5, "-5", "-5"},
        {0.1 + 0.2, "0,3", "0.3"},
        {1.0 / 3, "0,333333333333333", "0.333333333333333"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e20, "1E20", "1E20"},
        {0.00001, "0,00001", "0.00001"},
        {0.0000015, "1,5E-6", "1.5E-6"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FloatToStrGeneral(r.value, Fr), QString::fromUtf8(r.french)) << r.value;
        EXPECT_EQ(FloatToStrGeneral(r.value, En), QString::fromUtf8(r.english)) << r.value;
    }
}

TEST(RegionalPictures, TextToNumberFollowsTheDecimalSeparator)
{
    struct Row { const char* text; bool french; bool english; double value; };
    // Each set takes its own decimal separator and refuses the other's. Spaces, quotes, a lone
    // sign and an exponent without digits are refused, and so is 1e999, which overflows a double.
    // Grouped thousands are refused as well, so text from a grouping picture does not read back.
    const Row rows[] = {
        {"12", true, true, 12},
        {"-5", true, true, -5},
        {"+5", true, true, 5},
        {"3,5", true, false, 3.5},
        {"3.5", false, true, 3.5},
        {",5", true, false, 0.5},
        {"1e3", true, true, 1000},
        {"1E-2", true, true, 0.01},
        {"", false, false, 0},
        {"-", false, false, 0},
        {",", false, false, 0},
        {"INF", false, false, 0},
        {"1e", false, false, 0},
        {" 1", false, false, 0},
        {"1 ", false, false, 0},
        {"1,5,5", false, false, 0},
        {"\"1\"", false, false, 0},
        {"1e999", false, false, 0},
        {"1\u00a0000", false, false, 0},
    };
    for (const Row& r : rows) {
        // Starts from a value no row expects, and is set again before the English try, so a result
        // left by the French one cannot pass for it.
        double v = -1;
        EXPECT_EQ(TryStrToFloat(QString::fromUtf8(r.text), v, Fr), r.french) << r.text;
        if (r.french) {
            EXPECT_DOUBLE_EQ(v, r.value) << r.text;
        }
        v = -1;
        EXPECT_EQ(TryStrToFloat(QString::fromUtf8(r.text), v, En), r.english) << r.text;
        if (r.english) {
            EXPECT_DOUBLE_EQ(v, r.value) << r.text;
        }
    }
}

TEST(RegionalPictures, FormatDateTimeLetters)
{
    // The parts are chosen to be told apart, and the one-digit minute, second and millisecond show
    // which letters pad with zeros. An hour past noon brings out the 12-hour forms.
    const TDateTime christmas = Moment(2003, 12, 25, 14, 5, 9, 7);  // a Thursday
    struct Row { const char* picture; const char* french; const char* english; };
    // The letter m means the month, but minutes right after an hour: "yyyymmdd" gives 12 and
    // "hh:mm:ss" gives 05. An am/pm mark turns 14 into 2. "ampm" takes the set's own text, which
    // is empty in French and leaves "02 " with its space. Quoted letters stay as they are, and an
    // empty picture acts like "c".
    const Row rows[] = {
        {"yyyymmdd", "20031225", "20031225"},
        {"yyymmdd", "20031225", "20031225"},
        {"yymd", "031225", "031225"},
        {"d/m/yy", "25/12/03", "25/12/03"},
        {"ddd dddd", "jeu. jeudi", "Thu Thursday"},
        {"mmm mmmm", "déc. décembre", "Dec December"},
        {"ddddd", "25/12/2003", "12/25/2003"},
        {"dddddd", "jeudi 25 décembre 2003", "Thursday, December 25, 2003"},
        {"hh:mm:ss", "14:05:09", "14:05:09"},
        {"h:m", "14:5", "14:5"},
        {"hhnnss", "140509", "140509"},
        {"z zzz", "7 007", "7 007"},
        {"h am/pm", "2 pm", "2 pm"},
        {"h A/P", "2 P", "2 P"},
        {"hh ampm", "02 ", "02 PM"},
        {"t", "14:05", "2:05 PM"},
        {"tt", "14:05:09", "2:05:09 PM"},
        {"c", "25/12/2003 14:05:09", "12/25/2003 2:05:09 PM"},
        {"", "25/12/2003 14:05:09", "12/25/2003 2:05:09 PM"},
        {"'le' d \"mm\"", "le 25 mm", "le 25 mm"},
        {"YYYY-MM-DD", "2003-12-25", "2003-12-25"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(r.picture), christmas, Fr), QString::fromUtf8(r.french))
            << r.picture;
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(r.picture), christmas, En), QString::fromUtf8(r.english))
            << r.picture;
    }
}

TEST(RegionalPictures, DateSeparatorsComeFromTheSettings)
{
    // The slash and the colon in a picture are places for the set's separators, not fixed
    // characters, so changing these two fields changes the text although the picture keeps its
    // usual signs.
    RegionalSettings german = Fr;
    german.DateSeparator = u'.';
    german.TimeSeparator = u'-';
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), Moment(2005, 1, 2, 3, 4), german),
              QStringLiteral("02.01.2005 03-04"));
    // "c" leaves out a midnight time; DateTimeToStr always shows it.
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), Moment(2005, 12, 26), Fr), QStringLiteral("26/12/2005"));
    EXPECT_EQ(DateTimeToStr(Moment(2005, 12, 26), Fr), QStringLiteral("26/12/2005 00:00:00"));
    EXPECT_EQ(DateTimeToStr(Moment(2005, 12, 26), En), QStringLiteral("12/26/2005 12:00:00 AM"));
    // Day zero of the count is 30 December 1899, so a plain 0 is a real date and not an empty one.
    EXPECT_EQ(DateTimeToStr(0, Fr), QStringLiteral("30/12/1899 00:00:00"));
}

TEST(RegionalPictures, TextToDateTimeUnderBothSets)
{
    // A date without a year takes the current one, so the expected value has to be worked out when
    // the test runs.
    const int thisYear = QDate::currentDate().year();
    struct Row { const char* text; const RegionalSettings* rs; bool ok; QDateTime expected; };
    // The set fixes the order of day and month, and a failing order is not tried the other way
    // round: 12/25 is refused in French. Two-digit 05 means 2005, and a lone 14 after the date is
    // an hour. Days and hours out of range, 13 with PM, trailing letters and a time joined to the
    // date are refused.
    const Row rows[] = {
        {"25/12/2005", &Fr, true, QDateTime(QDate(2005, 12, 25), QTime(0, 0))},
        {"25/12/2005 14:30:00", &Fr, true, QDateTime(QDate(2005, 12, 25), QTime(14, 30))},
        {"25/12/2005 14", &Fr, true, QDateTime(QDate(2005, 12, 25), QTime(14, 0))},
        {"25/12/05", &Fr, true, QDateTime(QDate(2005, 12, 25), QTime(0, 0))},
        {"25/12", &Fr, true, QDateTime(QDate(thisYear, 12, 25), QTime(0, 0))},
        {"12/25/2005", &Fr, false, {}},
        {"12/25/2005", &En, true, QDateTime(QDate(2005, 12, 25), QTime(0, 0))},
        {"12/26/2005 12:00:00 AM", &En, true, QDateTime(QDate(2005, 12, 26), QTime(0, 0))},
        {"12/26/2005 1:02:03 pm", &En, true, QDateTime(QDate(2005, 12, 26), QTime(13, 2, 3))},
        {"12/26/2005 13:00 PM", &En, false, {}},
        {"31/02/2005", &Fr, false, {}},
        {"25/12/2005 24:00", &Fr, false, {}},
        {"25/12/2005x", &Fr, false, {}},
        {"25/12/200514:00", &Fr, false, {}},
        {"25", &Fr, false, {}},
        {"25/", &Fr, false, {}},
        {"2005", &Fr, false, {}},
        {"", &Fr, false, {}},
        {"abc", &Fr, false, {}},
    };
    for (const Row& r : rows) {
        TDateTime v = 0;
        EXPECT_EQ(TryStrToDateTime(QString::fromUtf8(r.text), v, *r.rs), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(ValueToDateTime(v), r.expected) << r.text;
        }
    }
}

TEST(RegionalPictures, TimeAloneLiesOnDayZero)
{
    struct Row { const char* text; double expected; };
    // Without a date the result is only the fraction of a day: two minutes are 2/1440. A number
    // alone is an hour, so 12 gives 0.5, and seconds may carry decimals with the set's own
    // separator.
    const Row rows[] = {
        {"00:02:00", 2.0 / 1440},
        {"12", 0.5},
        {"06:00", 0.25},
        {"00:00:01,5", 1.5 / 86400},
    };
    for (const Row& r : rows) {
        TDateTime v = -1;
        ASSERT_TRUE(TryStrToDateTime(QString::fromUtf8(r.text), v, Fr)) << r.text;
        // A tolerance of 1e-12 days is less than a tenth of a microsecond, enough for rounding but
        // not for a wrong digit.
        EXPECT_NEAR(v, r.expected, 1e-12) << r.text;
    }
    TDateTime v = -1;
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("2:00 PM"), v, En));
    EXPECT_NEAR(v, 14.0 / 24, 1e-12);
}

TEST(RegionalPictures, DateTimeTextReadsBack)
{
    for (const RegionalSettings* rs : {&Fr, &En}) {
        // The last minute of a year, where rounding up would change the day, the month and the
        // year at once. In English the text also passes through the 12-hour form.
        const TDateTime moment = Moment(2004, 12, 31, 23, 59, 36);
        TDateTime back = 0;
        ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(moment, *rs), back, *rs));
        // Compared as calendar values, since the fraction for 23:59:36 is not exact in binary and
        // may differ in its last bits.
        EXPECT_EQ(ValueToDateTime(back), ValueToDateTime(moment));
    }
}

TEST(RegionalPictures, SystemSettingsAreComplete)
{
    const RegionalSettings rs = RegionalSettings::System();
    EXPECT_FALSE(rs.DecimalSeparator.isNull());
    // Month and day names are looked up by number, so a locale that leaves some out would break
    // the formatting of certain dates.
    EXPECT_EQ(rs.LongMonthNames.size(), 12);
    EXPECT_EQ(rs.ShortMonthNames.size(), 12);
    EXPECT_EQ(rs.LongDayNames.size(), 7);
    EXPECT_EQ(rs.ShortDayNames.size(), 7);
    // Whatever the machine's locale, its own date-time text must read back.
    const TDateTime moment = Moment(2004, 5, 6, 7, 8, 9);
    TDateTime back = 0;
    ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(moment, rs), back, rs)) << DateTimeToStr(moment, rs).toStdString();
    EXPECT_EQ(ValueToDateTime(back), ValueToDateTime(moment));
}
