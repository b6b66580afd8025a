#include "plugins/rename/formula/ClockLines.h"

#include "platform/regional/Pictures.h"

#include <algorithm>

namespace {

// The date lines a correction moves. Each holds a date-time text in the regional form, or the
// tag's own text when that is no moment (left as it stands).
const char* const DateLines[] = {"DATETIME", "DATETIMEORIGINAL", "DATETIMEDIGITIZED", "DATETAKEN"};

// Where the value of a date line starts; -1 for any other line.
qsizetype DateValueStart(QStringView line)
{
    for (const char* name : DateLines) {
        const QLatin1StringView n(name);
        if (line.size() > n.size() && line.startsWith(n) && line.at(n.size()) == u'=')
            return n.size() + 1;
    }
    return -1;
}

}  // namespace

const TClockCorrection* CorrectDateLines(QStringList& lines, const QString& path, const TClockCorrections& corrections,
                                         const RegionalSettings& rs)
{
    if (corrections.IsEmpty() || std::none_of(lines.cbegin(), lines.cend(), [](const QString& l) { return DateValueStart(l) >= 0; }))
        return nullptr;
    const TCameraId camera = ReadCameraId(path);
    if (camera.IsEmpty())
        return nullptr;  // a clip or a photo without EXIF names no camera
    const TClockCorrection* correction = corrections.Find(camera);
    if (!correction)
        return nullptr;
    bool changed = false;
    for (QString& line : lines) {
        const qsizetype start = DateValueStart(line);
        TDateTime date = 0;
        if (start < 0 || !TryStrToDateTime(line.mid(start), date, rs) || date == 0)
            continue;
        line = line.left(start) + DateTimeToStr(corrections.Apply(date, camera), rs);
        changed = true;
    }
    return changed ? correction : nullptr;
}

TSourceLinesFn CorrectedSourceLines(const TClockCorrections& corrections, const RegionalSettings& rs)
{
    if (corrections.IsEmpty())
        return {};
    return [corrections, rs](const QString& path, const QSet<QString>& operands) {
        QStringList lines = *SourceLines(path, rs, &operands, false);
        CorrectDateLines(lines, path, corrections, rs);
        return lines;
    };
}
