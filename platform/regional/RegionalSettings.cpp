/*
 * Builds the settings that number and date formatting work from, either from the system locale or
 * from two fixed sets. For the system set, Qt's date and time formats are first rewritten letter
 * by letter into Delphi-style pictures, and the short date is then forced into an all-numeric
 * form. The date and time separators are read out of those finished pictures, so the pictures must
 * be in place first. Names are stored from January and from Sunday, whatever day Qt's own week
 * starts on. The fixed sets consult no locale and give the same result on every machine.
 */
#include "platform/regional/RegionalSettings.h"

#include <QLocale>

#include <algorithm>

namespace {

// Qt's format letters to the Delphi-style letters used here: M is the month, m minutes,
// H the 24-hour clock, AP/ap the AM/PM marker; the time zone (t) has no counterpart.
QString DelphiPicture(const QString& qtFormat)
{
    // One pass over the source, writing to a separate string, so a letter already translated is
    // never translated again: "dd/MM/yyyy HH:mm" becomes "dd/mm/yyyy hh:nn". Replacing over the
    // whole string in turn could make the month's new m into n as well.
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar ch = qtFormat.at(i);
        // Quoted text is copied with its quotes, so letters inside it are not taken for format
        // letters. A doubled quote flips the state twice and leaves it as it was.
        if (ch == u'\'')
            quoted = !quoted;
        if (quoted || ch == u'\'') {
            out += ch;
            continue;
        }
        if (ch == u'M')
            out += u'm';
        else if (ch == u'm')
            out += u'n';
        else if (ch == u'H')
            out += u'h';
        else if (ch == u'A' || ch == u'a') {
            // The P is consumed together with the A, so "h:mm AP" gives "h:nn ampm" with no stray
            // p. An A standing alone gives the same marker.
            if (i + 1 < qtFormat.size() && qtFormat.at(i + 1).toLower() == u'p')
                ++i;
            out += QStringLiteral("ampm");
        } else if (ch != u't')
            out += ch;
    }
    // Dropping the zone letters can leave a blank at the end: "HH:mm:ss t" would otherwise end as
    // "hh:nn:ss ".
    return out.trimmed();
}

// The first character of a picture that is no letter, blank or quote: its separator.
QChar FirstSeparator(const QString& picture, QChar fallback)
{
    // "dd.mm.yyyy" gives a full stop and "h:nn ampm" a colon; a picture of letters and blanks
    // alone gives the fallback.
    for (const QChar ch : picture)
        if (!ch.isLetter() && !ch.isSpace() && ch != u'\'' && ch != u'"')
            return ch;
    return fallback;
}

// The short date must be all numbers, since dates are also read back from it; a locale that
// writes month names there (the C locale does) gets the numeric picture of the same order.
QString NumericShortDate(const QString& picture)
{
    // The search for three letters also catches "mmmm"; "m" and "mm" are numeric already and pass
    // unchanged.
    if (!picture.contains(QStringLiteral("mmm"), Qt::CaseInsensitive))
        return picture;
    const QString lower = picture.toLower();
    // Each field is paired with the place of its first letter, so sorting the pairs restores the
    // locale's order. For "mmm d, yyyy" the places are m 0, d 4 and y 7, giving "mm/dd/yyyy". A
    // letter that is absent has place -1 and sorts first, so the result has all three fields in
    // any case.
    QList<std::pair<qsizetype, QString>> fields{
        {lower.indexOf(u'd'), QStringLiteral("dd")},
        {lower.indexOf(u'm'), QStringLiteral("mm")},
        {lower.indexOf(u'y'), QStringLiteral("yyyy")}};
    std::sort(fields.begin(), fields.end());
    return fields[0].second + u'/' + fields[1].second + u'/' + fields[2].second;
}

}  // namespace

RegionalSettings RegionalSettings::System()
{
    const QLocale locale = QLocale::system();
    RegionalSettings rs;
    // Qt gives these separators as strings, while the settings hold one character each: the first
    // is taken, with a fixed fallback because at(0) needs a string that is not empty.
    rs.DecimalSeparator = locale.decimalPoint().isEmpty() ? u'.' : locale.decimalPoint().at(0);
    rs.ThousandSeparator = locale.groupSeparator().isEmpty() ? u' ' : locale.groupSeparator().at(0);
    rs.ShortDateFormat = NumericShortDate(DelphiPicture(locale.dateFormat(QLocale::ShortFormat)));
    rs.LongDateFormat = DelphiPicture(locale.dateFormat(QLocale::LongFormat));
    rs.ShortTimeFormat = DelphiPicture(locale.timeFormat(QLocale::ShortFormat));
    rs.LongTimeFormat = DelphiPicture(locale.timeFormat(QLocale::LongFormat));
    // Taken from the converted pictures, not from the locale, so that they agree with a short date
    // that was replaced above: that one yields a slash.
    rs.DateSeparator = FirstSeparator(rs.ShortDateFormat, u'/');
    rs.TimeSeparator = FirstSeparator(rs.LongTimeFormat, u':');
    rs.TimeAMString = locale.amText();
    rs.TimePMString = locale.pmText();
    for (int month = 1; month <= 12; ++month) {
        rs.ShortMonthNames << locale.monthName(month, QLocale::ShortFormat);
        rs.LongMonthNames << locale.monthName(month, QLocale::LongFormat);
    }
    for (int i = 0; i < 7; ++i) {
        // The lists start with Sunday, which is day 7 for Qt: i = 0 asks for 7, i = 1 for 1
        // (Monday), i = 6 for 6 (Saturday).
        const int qtDay = i == 0 ? 7 : i;  // Qt counts from Monday = 1
        rs.ShortDayNames << locale.dayName(qtDay, QLocale::ShortFormat);
        rs.LongDayNames << locale.dayName(qtDay, QLocale::LongFormat);
    }
    return rs;
}

RegionalSettings RegionalSettings::French()
{
    RegionalSettings rs;
    rs.DecimalSeparator = u',';
    // The no-break space, which keeps a grouped number from being split at a line end; it does not
    // compare equal to an ordinary blank.
    rs.ThousandSeparator = QChar(0x00A0);
    rs.DateSeparator = u'/';
    rs.TimeSeparator = u':';
    rs.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    rs.LongDateFormat = QStringLiteral("dddd d mmmm yyyy");
    // The time pictures use the 24-hour clock, so the AM and PM texts are left empty in this set.
    rs.ShortTimeFormat = QStringLiteral("hh:nn");
    rs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    rs.ShortMonthNames = {u"janv."_qs, u"févr."_qs, u"mars"_qs, u"avr."_qs, u"mai"_qs, u"juin"_qs,
                          u"juil."_qs, u"août"_qs, u"sept."_qs, u"oct."_qs, u"nov."_qs, u"déc."_qs};
    rs.LongMonthNames = {u"janvier"_qs, u"février"_qs, u"mars"_qs, u"avril"_qs,
                         u"mai"_qs, u"juin"_qs, u"juillet"_qs, u"août"_qs,
                         u"septembre"_qs, u"octobre"_qs, u"novembre"_qs, u"décembre"_qs};
    rs.ShortDayNames = {u"dim."_qs, u"lun."_qs, u"mar."_qs, u"mer."_qs,
                        u"jeu."_qs, u"ven."_qs, u"sam."_qs};
    rs.LongDayNames = {u"dimanche"_qs, u"lundi"_qs, u"mardi"_qs, u"mercredi"_qs,
                       u"jeudi"_qs, u"vendredi"_qs, u"samedi"_qs};
    return rs;
}

RegionalSettings RegionalSettings::English()
{
    RegionalSettings rs;
    rs.DecimalSeparator = u'.';
    rs.ThousandSeparator = u',';
    rs.DateSeparator = u'/';
    rs.TimeSeparator = u':';
    rs.ShortDateFormat = QStringLiteral("m/d/yyyy");
    rs.LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    // The AMPM marker is what puts the h of these pictures on the 12-hour clock.
    rs.ShortTimeFormat = QStringLiteral("h:nn AMPM");
    rs.LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    rs.TimeAMString = QStringLiteral("AM");
    rs.TimePMString = QStringLiteral("PM");
    rs.ShortMonthNames = {u"Jan"_qs, u"Feb"_qs, u"Mar"_qs, u"Apr"_qs, u"May"_qs, u"Jun"_qs,
                          u"Jul"_qs, u"Aug"_qs, u"Sep"_qs, u"Oct"_qs, u"Nov"_qs, u"Dec"_qs};
    rs.LongMonthNames = {u"January"_qs, u"February"_qs, u"March"_qs, u"April"_qs,
                         u"May"_qs, u"June"_qs, u"July"_qs, u"August"_qs,
                         u"September"_qs, u"October"_qs, u"November"_qs, u"December"_qs};
    rs.ShortDayNames = {u"Sun"_qs, u"Mon"_qs, u"Tue"_qs, u"Wed"_qs, u"Thu"_qs, u"Fri"_qs, u"Sat"_qs};
    rs.LongDayNames = {u"Sunday"_qs, u"Monday"_qs, u"Tuesday"_qs, u"Wednesday"_qs,
                       u"Thursday"_qs, u"Friday"_qs, u"Saturday"_qs};
    return rs;
}
