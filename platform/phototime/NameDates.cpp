/*
 * Turns the timestamp at the start of a file's base name into a date value by trying a fixed table
 * of regular expressions in order. The table is compiled once and shared by later calls. The named
 * fields of a match go to TryEncodeDateTime, and digits it rejects do not end the search: the next
 * pattern gets its turn.
 */
#include "platform/phototime/NameDates.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

namespace {

// Anchored at the start only, so text after the stamp, as in "IMG_20210506_123456(2)", does not
// prevent a match.
const TNamePattern Patterns[] = {
    // Google's Pixel: milliseconds follow the seconds.
    {R"(^PXL_(?<y>\d{4})(?<mo>\d\d)(?<d>\d\d)_(?<h>\d\d)(?<mi>\d\d)(?<s>\d\d)(?<ms>\d{3}))", "PXL_20210506_123456789"},
    // Android's camera apps and many others.
    {R"(^(?:IMG|VID)_(?<y>\d{4})(?<mo>\d\d)(?<d>\d\d)_(?<h>\d\d)(?<mi>\d\d)(?<s>\d\d))", "IMG_20210506_123456"},
    // WhatsApp keeps the day only, then a counter.
    {R"(^(?:IMG|VID)-(?<y>\d{4})(?<mo>\d\d)(?<d>\d\d)-WA\d+)", "IMG-20210506-WA0001"},
    {R"(^Screenshot_(?<y>\d{4})-(?<mo>\d\d)-(?<d>\d\d)-(?<h>\d\d)-(?<mi>\d\d)-(?<s>\d\d))",
     "Screenshot_2021-05-06-12-34-56"},
    // Samsung's and others' bare stamp.
    {R"(^(?<y>\d{4})(?<mo>\d\d)(?<d>\d\d)_(?<h>\d\d)(?<mi>\d\d)(?<s>\d\d))", "20210506_123456"},
};

const std::vector<QRegularExpression>& Expressions()
{
    // A function-local static: compiled on the first call, and C++ guarantees a single
    // initialisation even when threads race here.
    static const std::vector<QRegularExpression> expressions = [] {
        std::vector<QRegularExpression> made;
        for (const TNamePattern& pattern : Patterns)
            made.emplace_back(QLatin1StringView(pattern.pattern), QRegularExpression::CaseInsensitiveOption);
        return made;
    }();
    return expressions;
}

int Field(const QRegularExpressionMatch& match, const char* name)
{
    return match.captured(QLatin1StringView(name)).toInt();  // 0 for a field the pattern lacks
}

}  // namespace

std::span<const TNamePattern> NamePatterns() { return Patterns; }

TDateTime FileNameDate(const QString& path)
{
    // Drops the last extension only: "IMG_20210506_123456.edit.jpg" is matched as
    // "IMG_20210506_123456.edit".
    const QString name = QFileInfo(path).completeBaseName();
    for (const QRegularExpression& expression : Expressions()) {
        const QRegularExpressionMatch match = expression.match(name);
        TDateTime value = 0;
        if (match.hasMatch()
            && TryEncodeDateTime(Field(match, "y"), Field(match, "mo"), Field(match, "d"), Field(match, "h"),
                                 Field(match, "mi"), Field(match, "s"), Field(match, "ms"), value))
            return value;
    }
    // Zero doubles as "no date", which ReadPhotoTime tests for before it goes on to the sidecar.
    return 0;
}
