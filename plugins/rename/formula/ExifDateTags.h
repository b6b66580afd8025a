#pragma once
// The EXIF date tags a formula may name, by their tag names: their lines read as date-time
// text, and a formula naming one a photo lacks is told so rather than of an unknown function.

#include <QStringView>
#include <algorithm>
#include <iterator>

inline constexpr const char* ExifDateTags[] = {"DateTime", "DateTimeOriginal", "DateTimeDigitized"};

// Name in any letter case.
inline bool IsExifDateTag(QStringView name)
{
    return std::any_of(std::begin(ExifDateTags), std::end(ExifDateTags), [&](const char* tag) {
        return name.compare(QLatin1StringView(tag), Qt::CaseInsensitive) == 0;
    });
}
