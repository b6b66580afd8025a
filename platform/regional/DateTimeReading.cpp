/*
 * Reads text into a date-time value by the regional separators, markers and day-month-year order.
 * TryStrToDateTime moves a Scanner over the text: first a date, then after blanks a time; when no
 * date can be read it goes back and reads a time alone, placed on the epoch date. Text left over
 * at the end, other than blanks, makes the whole reading fail.
 */
#include "platform/regional/Pictures.h"

namespace {

enum class DateOrder { DMY, MDY, YMD };

// The order of day, month and year in the short date picture.
DateOrder OrderOf(const QString& shortDate)
{
    const QString lower = shortDate.toLower();
    // A missing letter is -1. "yyyy-mm-dd" gives YMD and "m/d/yy" MDY; a picture that fits neither
    // test counts as DMY.
    const qsizetype d = lower.indexOf(u'd'), m = lower.indexOf(u'm'), y = lower.indexOf(u'y');
    if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m))
        return DateOrder::YMD;
    if (m >= 0 && d >= 0 && m < d)
        return DateOrder::MDY;
    return DateOrder::DMY;
}

// A cursor over the text with the small readings that dates and times are made of.
class Scanner {
public:
    explicit Scanner(const QString& text) : text(text) {}

    bool AtEnd() const { return pos >= text.size(); }
    qsizetype Pos() const { return pos; }
    void Rewind(qsizetype to) { pos = to; }
    int SkipBlanks()
    {
        const qsizetype start = pos;
        while (pos < text.size() && text.at(pos) == u' ')
            ++pos;
        return int(pos - start);
    }
    bool Char(QChar ch)
    {
        if (pos < text.size() && text.at(pos) == ch) {
            ++pos;
            return true;
        }
        return false;
    }
    // 1 to MaxDigits ASCII digits; Digits receives how many were read.
    bool Number(int maxDigits, int& value, int* digits = nullptr)
    {
        qsizetype n = 0;
        value = 0;
        while (pos + n < text.size() && n < maxDigits && text.at(pos + n).unicode() >= '0'
               && text.at(pos + n).unicode() <= '9')
            value = value * 10 + (text.at(pos + n++).unicode() - '0');
        // A number longer than MaxDigits is refused, not split: with a limit of 2, "123" does not
        // read as 12. The position moves only on success, though Value may have changed.
        if (n == 0 || (pos + n < text.size() && text.at(pos + n).isDigit()))
            return false;
        pos += n;
        if (digits)
            *digits = int(n);
        return true;
    }
    bool Word(const QString& word)
    {
        // An empty word would match anywhere, so an empty regional AM string would turn every time
        // into a morning one.
        if (word.isEmpty() || text.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        pos += word.size();
        return true;
    }

private:
    // Held by reference: the text must outlive the scanner.
    const QString& text;
    qsizetype pos = 0;
};

// Two-digit years fall within fifty years of the current one.
int FullYear(int year, int digits)
{
    if (digits > 2)
        return year;
    const int current = QDate::currentDate().year();
    // The result lies from 49 years back to 50 ahead. In 2030, 80 gives 2080 and 81 gives 1981; in
    // 2070, 10 gives 2110.
    int full = current - current % 100 + year;
    if (full > current + 50)
        full -= 100;
    else if (full <= current - 50)
        full += 100;
    return full;
}

bool ReadDate(Scanner& in, const RegionalSettings& rs, QDate& date)
{
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    if (!in.Number(4, parts[0], &digits[0]))
        return false;
    // A separator promises another number, so "1/2/" fails. The scanner may then stand partway
    // through the text, and the caller has to rewind it.
    for (count = 1; count < 3 && in.Char(rs.DateSeparator); ++count)
        if (!in.Number(4, parts[count], &digits[count]))
            return false;
    // One number alone is no date, which lets "12" or "12:30" be tried as a time.
    if (count < 2)
        return false;
    // Four year digits to begin with, so that the current year, filled in when none was written,
    // passes FullYear unchanged.
    int day = 0, month = 0, year = 0, yearDigits = 4;
    switch (OrderOf(rs.ShortDateFormat)) {
    case DateOrder::DMY:
        day = parts[0], month = parts[1];
        if (count == 3)
            year = parts[2], yearDigits = digits[2];
        break;
    case DateOrder::MDY:
        month = parts[0], day = parts[1];
        if (count == 3)
            year = parts[2], yearDigits = digits[2];
        break;
    case DateOrder::YMD:
        if (count == 3)
            year = parts[0], yearDigits = digits[0], month = parts[1], day = parts[2];
        else
            month = parts[0], day = parts[1];
        break;
    }
    if (count < 3)  // asking the clock costs a time-zone lookup, so only when needed
        year = QDate::currentDate().year();
    date = QDate(FullYear(year, yearDigits), month, day);
    // QDate turns down days that do not exist, such as 31 February.
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

bool ReadTime(Scanner& in, const RegionalSettings& rs, QTime& time)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (!in.Number(2, hour))
        return false;
    // Minutes, seconds and the fraction are optional, but each needs the one before it; "9" alone
    // is 09:00.
    if (in.Char(rs.TimeSeparator)) {
        if (!in.Number(2, minute))
            return false;
        if (in.Char(rs.TimeSeparator)) {
            if (!in.Number(2, second))
                return false;
            int msDigits = 0;
            if (in.Char(rs.DecimalSeparator)) {
                if (!in.Number(3, msec, &msDigits))
                    return false;
                // The digits are a fraction of a second: ".5" becomes 500 ms and ".05" becomes 50
                // ms.
                for (; msDigits < 3; ++msDigits)
                    msec *= 10;
            }
        }
    }
    const qsizetype beforeMarker = in.Pos();
    in.SkipBlanks();
    const bool am = in.Word(rs.TimeAMString) || in.Word(QStringLiteral("AM"));
    const bool pm = !am && (in.Word(rs.TimePMString) || in.Word(QStringLiteral("PM")));
    if (am || pm) {
        // With a marker, hours run from 1 to 12. Modulo 12 then makes 12 AM hour 0, 12 PM hour 12
        // and 3 PM hour 15.
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (pm ? 12 : 0);
    } else {
        in.Rewind(beforeMarker);
    }
    time = QTime(hour, minute, second, msec);
    return time.isValid();
}

}  // namespace

bool TryStrToDateTime(const QString& text, TDateTime& value, const RegionalSettings& rs)
{
    Scanner in(text);
    in.SkipBlanks();
    const qsizetype start = in.Pos();
    QDate date;
    QTime time(0, 0);
    if (ReadDate(in, rs, date)) {
        // A date alone keeps midnight. Once a date has been read, a bad time fails the text
        // without a second try as a time only. A time right after the date, with no blank, is
        // caught by the end check below.
        if (in.SkipBlanks() > 0 && !in.AtEnd() && !ReadTime(in, rs, time))
            return false;
    } else {
        in.Rewind(start);
        if (!ReadTime(in, rs, time))
            return false;
        date = DateValueEpoch();
    }
    in.SkipBlanks();
    if (!in.AtEnd())
        return false;
    return TryEncodeDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                             time.second(), time.msec(), value);
}
