#include "plugins/rename/formula/ClockLines.h"

#include "platform/exif/ExifBlock.h"
#include "platform/exif/ExifDate.h"
#include "platform/regional/Pictures.h"

namespace {

// The date tags a correction moves, as the lines name them and as the EXIF block does.
const std::pair<const char*, const char*> DateLines[] = {
    {"DATETIME", "DateTime"}, {"DATETIMEORIGINAL", "DateTimeOriginal"}, {"DATETIMEDIGITIZED", "DateTimeDigitized"}};

const char* DateTagOf(QStringView line)
{
    for (const auto& [name, tag] : DateLines) {
        const QLatin1StringView n(name);
        if (line.size() > n.size() && line.startsWith(n) && line.at(n.size()) == u'=')
            return tag;
    }
    return nullptr;
}

}  // namespace

const TClockCorrection* CorrectDateLines(QStringList& lines, const QString& path, const TClockCorrections& corrections,
                                         const RegionalSettings& rs)
{
    if (corrections.IsEmpty() || std::none_of(lines.cbegin(), lines.cend(), [](const QString& l) { return DateTagOf(l); }))
        return nullptr;
    const ExifBlock exif = ReadExif(path);
    const TCameraId camera = CameraIdOf(exif);
    if (camera.IsEmpty())
        return nullptr;  // a clip or a photo without EXIF names no camera
    const TClockCorrection* correction = corrections.Find(camera);
    if (!correction)
        return nullptr;
    bool changed = false;
    for (QString& line : lines) {
        const char* tag = DateTagOf(line);
        if (!tag)
            continue;
        const TDateTime date = ExifDateToValue(exif.Value(QLatin1StringView(tag)));
        if (date == 0)
            continue;  // the line holds the tag's text as it stands: nothing to move
        line = line.left(line.indexOf(u'=') + 1) + DateTimeToStr(corrections.Apply(date, camera), rs);
        changed = true;
    }
    return changed ? correction : nullptr;
}
