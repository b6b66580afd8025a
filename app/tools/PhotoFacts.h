#pragma once
// Facts about a photo file: when it was taken, how large it is, whether it is a picture at all.
// Stateless: every call reads the disk again. No call reports an error; a missing file gives
// neutral answers (date 0, size 0).

#include "platform/datetime/DateValue.h"
#include "platform/phototime/PhotoTime.h"

#include <QDateTime>
#include <QString>

// The photos of the table of media kinds (pictures, raw files, videos) as a file-dialog mask,
// in the table's order: "*.bmp;*.ico;...".
QString PictureMask();

// The date taken and its source (ReadPhotoTime's rule): where sort, classify, the hints and
// the status bar get a photo's date, so anything that must change it for them does so here.
TPhotoTime GetPhotoTime(const QString& path);
// Its date alone; 0 for a missing file.
TDateTime GetPhotoDate(const QString& path);
// The file's size in bytes; 0 for a missing file.
qint64 GetPhotoSize(const QString& path);
// True when the path's extension, as a whole and in any letter case, is one of a photo of the
// project: a picture, a raw file or a video of the table of media kinds (no sidecar). The file
// is not opened.
bool IsImageFile(const QString& path);

