#pragma once
// The user's regional settings as the formatting routines see them: separators, the
// Delphi-style date and time pictures, and the month and day names. Read once from the
// system, or fixed French and English sets so that tests do not depend on the machine.

#include <QChar>
#include <QString>
#include <QStringList>

struct RegionalSettings {
    QChar DecimalSeparator, ThousandSeparator, DateSeparator, TimeSeparator;
    // Pictures in the letters of FormatDateTime ("dd/mm/yyyy", "hh:nn:ss").
    QString ShortDateFormat, LongDateFormat, ShortTimeFormat, LongTimeFormat;
    QString TimeAMString, TimePMString;
    QStringList ShortMonthNames, LongMonthNames;  // 12 each, January first
    QStringList ShortDayNames, LongDayNames;      // 7 each, Sunday first

    bool operator==(const RegionalSettings&) const = default;

    static RegionalSettings System();   // from QLocale::system()
    static RegionalSettings French();
    static RegionalSettings English();  // United States conventions
};
