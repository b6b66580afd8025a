#pragma once
// Facts about a photo file: when it was taken, how large it is, whether it is a picture at all.
// Stateless: every call reads the disk again. No call reports an error; a missing file gives
// neutral answers (date 0, size 0).

#include "platform/datetime/DateValue.h"

#include <QDateTime>
#include <QString>

// The photos of the table of media kinds (pictures, raw files, videos) as a file-dialog mask,
// in the table's order: "*.bmp;*.ico;...".
QString PictureMask();

// The date taken: from the EXIF block when the file has one (DateTimeOriginal, then
// DateTimeDigitized, then DateTime; 0 when none is present or its text is no date), else the
// file's creation time. 0 for a missing file.
TDateTime GetPhotoDate(const QString& path);
// The file's size in bytes; 0 for a missing file.
qint64 GetPhotoSize(const QString& path);
// True when the path's extension, as a whole and in any letter case, is one of a photo of the
// project: a picture, a raw file or a video of the table of media kinds (no sidecar). The file
// is not opened.
bool IsImageFile(const QString& path);

// A file time to a local date value, milliseconds included; 0 for an invalid time.
TDateTime FileTimeToLocalDate(const QDateTime& fileTime);
// The date of a file without EXIF: its creation time, unless that is exactly 1 January 1980
// 00:00:00.000 local (the stamp of copies that lost their time), then its last-write time.
TDateTime FileDateOf(const QDateTime& created, const QDateTime& lastWritten);
