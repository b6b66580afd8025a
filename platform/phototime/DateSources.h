#pragma once
// Where the date taken of a photo came from: each source once, with the short word the
// rename formulas and the plan's JSON give it and the keyed text the program shows.

#include <QLatin1StringView>
#include <span>

// In the order the rule tries them.
enum class TDateSource {
    DateTimeOriginal,   // EXIF DateTimeOriginal
    DateTimeDigitized,  // EXIF DateTimeDigitized
    Xmp,                // XMP exif:DateTimeOriginal, photoshop:DateCreated, xmp:CreateDate
    RawHeader,          // a raw file's own capture time (its sub-images, its maker notes)
    Container,          // a clip's or a HEIF's QuickTime/MP4 creation time
    FileName,           // a camera's or a phone's date-bearing file name
    Sidecar,            // a JSON sidecar's photoTakenTime (Google Takeout)
    DateTime,           // EXIF DateTime, the last edit
    FileTime,           // the file's own time
    None,               // a missing file: no date at all
};

struct TDateSourceInfo {
    TDateSource source;
    const char* word;        // DATESOURCE and the plan's JSON
    const char* messageKey;  // the hint's text, a keyed message of the program
    const char* text;        // its French default
};

std::span<const TDateSourceInfo> DateSources();
const TDateSourceInfo& DateSourceInfo(TDateSource source);
inline QLatin1StringView DateSourceWord(TDateSource source) { return QLatin1StringView(DateSourceInfo(source).word); }
