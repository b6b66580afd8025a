/*
 * Writes a date-time value by a picture such as "dd/mm/yyyy hh:nn". FormatDateTime splits the
 * value into date and time, then DateTimeWriter walks the picture in runs of one letter: the
 * letter picks the field and the run's length its form. Letters that stand for a whole regional
 * format call Write again with that format, down to a fixed depth.
 */
#include "platform/regional/Pictures.h"

#include <cmath>

namespace {

// The fields of a value; unlike DecodeDateTime, 0 is a moment here (30/12/1899 00:00).
bool SplitValue(TDateTime value, QDate& date, QTime& time)
{
    if (value == 0) {
        date = DateValueEpoch();
        time = QTime(0, 0);
        return true;
    }
    return DecodeDateTime(value, date, time);
}

bool StartsWithNoCase(const QString& text, qsizetype at, QLatin1StringView word)
{
    // At must not lie beyond the end of Text, as sliced requires; a tail shorter than Word simply
    // does not match.
    return QStringView(text).sliced(at).startsWith(word, Qt::CaseInsensitive);
}

// A picture uses the 12-hour clock when it holds an AM/PM marker anywhere outside quotes.
bool HasAmPm(const QString& picture)
{
    // Null while outside quotes. A quote is closed only by its own kind, so "it's" in double
    // quotes stays one literal, and an unclosed quote hides the rest of the picture.
    QChar quote;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar ch = picture.at(i);
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (StartsWithNoCase(picture, i, QLatin1StringView("am/pm"))
                   || StartsWithNoCase(picture, i, QLatin1StringView("a/p"))
                   || StartsWithNoCase(picture, i, QLatin1StringView("ampm"))) {
            return true;
        }
    }
    return false;
}

class DateTimeWriter {
public:
    DateTimeWriter(const QDate& date, const QTime& time, const RegionalSettings& rs)
        : date(date), time(time), rs(rs) {}

    QString Write(const QString& picture, int depth = 0)
    {
        QString out;
        // Decided for this picture alone. A format nested through "t" decides for itself: at
        // 15:00, "t am/pm" with the short time format "hh:nn" gives "15:00 pm".
        const bool twelveHour = HasAmPm(picture);
        bool afterHour = false;  // "m" right after an hour letter means minutes
        for (qsizetype i = 0; i < picture.size();) {
            const QChar ch = picture.at(i);
            const QChar up = ch.toUpper();
            // Case does not break a run: "yYyY" is one run of four. Branches that take one
            // character at a time set Run back to 1.
            qsizetype run = 1;
            while (i + run < picture.size() && picture.at(i + run).toUpper() == up)
                ++run;
            if (ch == u'"' || ch == u'\'') {
                // An unclosed quote takes the rest of the picture as literal text. Skipping the
                // end of the loop keeps afterHour, so in h"h"m the "m" still means minutes.
                const qsizetype end = picture.indexOf(ch, i + 1);
                const qsizetype stop = end < 0 ? picture.size() : end;
                out += picture.mid(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            if (up == u'A') {
                i += WriteAmPm(picture, i, out);
                continue;
            }
            bool hourToken = false;
            switch (up.unicode()) {
            case u'C':
                run = 1;
                // The caller's picture is depth 0 and formats nested in it are 1 and 2, where such
                // letters write nothing. Without the limit, a short date format holding "c" or
                // "ddddd" would call itself forever.
                if (depth < 2) {
                    out += Write(rs.ShortDateFormat, depth + 1);
                    // Midnight is left out, so a value with no time part shows as a date alone.
                    if (time.msecsSinceStartOfDay() != 0)
                        out += u' ' + Write(rs.LongTimeFormat, depth + 1);
                }
                break;
            case u'D':
                // Qt numbers Monday 1 to Sunday 7, so modulo 7 makes Sunday 0, the first entry of
                // the day names. A name list that is too short gives empty text.
                if (run <= 2)
                    out += Number(date.day(), int(run));
                else if (run == 3)
                    out += rs.ShortDayNames.value(date.dayOfWeek() % 7);
                else if (run == 4)
                    out += rs.LongDayNames.value(date.dayOfWeek() % 7);
                else if (depth < 2)
                    out += Write(run == 5 ? rs.ShortDateFormat : rs.LongDateFormat, depth + 1);
                break;
            case u'M':
                if (afterHour)
                    out += Number(time.minute(), std::min<int>(int(run), 2));
                else if (run <= 2)
                    out += Number(date.month(), int(run));
                else
                    out += (run == 3 ? rs.ShortMonthNames : rs.LongMonthNames).value(date.month() - 1);
                break;
            case u'Y':
                // One or two letters give two digits, more give four: 2005 becomes "05" or "2005".
                out += run <= 2 ? Number(date.year() % 100, 2) : Number(date.year(), 4);
                break;
            case u'H': {
                int hour = time.hour();
                if (twelveHour) {
                    // Hours 0 and 12 both show as 12, and 15 shows as 3.
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                out += Number(hour, std::min<int>(int(run), 2));
                hourToken = true;
                break;
            }
            case u'N':
                out += Number(time.minute(), std::min<int>(int(run), 2));
                break;
            case u'S':
                out += Number(time.second(), std::min<int>(int(run), 2));
                break;
            case u'Z':
                // The width is a minimum: 7 ms gives "7" for "z" and "007" for "zzz", and 123 ms
                // gives "123" for both.
                out += Number(time.msec(), run >= 3 ? 3 : 1);
                break;
            case u'T':
                if (depth < 2)
                    out += Write(run == 1 ? rs.ShortTimeFormat : rs.LongTimeFormat, depth + 1);
                break;
            case u'/':
                run = 1;
                out += rs.DateSeparator;
                break;
            case u':':
                run = 1;
                out += rs.TimeSeparator;
                break;
            default:
                run = 1;
                out += ch;
                i += run;
                continue;  // literals leave the hour rule as it was
            }
            // Separators leave the rule standing and other fields end it: in "hh:mm dd/mm" the
            // first "mm" is minutes, the second the month.
            if (up != u'/' && up != u':')
                afterHour = hourToken;
            i += run;
        }
        return out;
    }

private:
    static QString Number(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

    // Writes the AM/PM marker at I (or the letter itself); returns the characters used.
    qsizetype WriteAmPm(const QString& picture, qsizetype i, QString& out) const
    {
        const bool pm = time.hour() >= 12;
        if (StartsWithNoCase(picture, i, QLatin1StringView("am/pm"))) {
            // The letters are copied from the picture and so keep its case; "ampm" below takes the
            // regional strings instead.
            out += pm ? picture.mid(i + 3, 2) : picture.mid(i, 2);
            return 5;
        }
        if (StartsWithNoCase(picture, i, QLatin1StringView("a/p"))) {
            out += pm ? picture.at(i + 2) : picture.at(i);
            return 3;
        }
        if (StartsWithNoCase(picture, i, QLatin1StringView("ampm"))) {
            out += pm ? rs.TimePMString : rs.TimeAMString;
            return 4;
        }
        out += picture.at(i);
        return 1;
    }

    QDate date;
    QTime time;
    // Held by reference, so the settings must outlive the writer.
    const RegionalSettings& rs;
};

}  // namespace

QString FormatDateTime(const QString& picture, TDateTime dateValue, const RegionalSettings& rs)
{
    QDate date;
    QTime time;
    // A value that cannot be split into fields gives empty text, whatever the picture.
    if (!SplitValue(dateValue, date, time))
        return {};
    return DateTimeWriter(date, time, rs).Write(picture.isEmpty() ? QStringLiteral("c") : picture);
}

QString DateTimeToStr(TDateTime value, const RegionalSettings& rs)
{
    // The time is part of the picture itself, so midnight is written out here, where "c" leaves it
    // off.
    return FormatDateTime(rs.ShortDateFormat + u' ' + rs.LongTimeFormat, value, rs);
}
