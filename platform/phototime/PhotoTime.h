#pragma once
// The date taken of a photo, the one rule the program and the rename plug-in share: the first
// source in TDateSource's order that gives a valid moment. A tag whose text is no moment
// ("0000:00:00 00:00:00", blanks, a date without its time) counts as absent.

#include "platform/datetime/DateValue.h"
#include "platform/phototime/DateSources.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct TPhotoTime {
    // Local wall-clock time as the source gives it, sub-seconds included as milliseconds;
    // 0 only with TDateSource::None.
    TDateTime date = 0;
    TDateSource source = TDateSource::None;
    QString subSec;  // the digits of the fraction of a second as written ("25"), or empty
    QString offset;  // the time zone's offset from UTC as written ("+01:00"), or empty
};

// Reads the file at Path anew. A JPEG whose EXIF block has DateTimeOriginal or
// DateTimeDigitized is answered by a quick walk of its directories: the XMP, file-name and
// sidecar rules run only for the photos that have neither. A missing file gives source None.
TPhotoTime ReadPhotoTime(const QString& path);
// That quick walk's answer alone, without Exiv2's reader: safe beside a thread that rewrites
// photos. Nothing when only ReadPhotoTime can tell.
std::optional<TPhotoTime> QuickPhotoTime(const QString& path);

// True for a maker whose devices write their own clock's local time where QuickTime means
// UTC (action cameras); Maker is the container's make or handler name, or the EXIF Make.
bool WritesLocalContainerTime(const QString& maker);

// A file time to a local date value, milliseconds included; 0 for an invalid time.
TDateTime FileTimeToLocalDate(const QDateTime& fileTime);
// The date of a file by its times: its creation time, unless that is exactly 1 January 1980
// 00:00:00.000 local (the stamp of copies that lost their time), then its last-write time.
TDateTime FileDateOf(const QDateTime& created, const QDateTime& lastWritten);
