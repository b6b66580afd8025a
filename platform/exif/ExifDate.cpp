/*
 * Cuts a fixed-layout date text into six numbers and has TryEncodeDateTime check and join them,
 * with 0 as the answer for any failure.
 */
#include "platform/exif/ExifDate.h"

namespace {

bool ReadField(const QString& text, int from, int length, int& field)
{
    const QStringView part = QStringView(text).mid(from, length);
    // mid() clips at the end of the text, so a short text shows up as a short part.
    if (part.size() != length)
        return false;
    // isDigit() also accepts digits of other scripts, hence the limit at '9'.
    for (QChar c : part)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    field = part.toInt();
    return true;
}

}  // namespace

TDateTime ExifDateToValue(const QString& text)
{
    int year, month, day, hour, minute, second;
    if (!ReadField(text, 0, 4, year) || !ReadField(text, 5, 2, month) || !ReadField(text, 8, 2, day)
        || !ReadField(text, 11, 2, hour) || !ReadField(text, 14, 2, minute)
        || !ReadField(text, 17, 2, second))
        return 0;
    TDateTime value = 0;
    return TryEncodeDateTime(year, month, day, hour, minute, second, 0, value) ? value : 0;
}
