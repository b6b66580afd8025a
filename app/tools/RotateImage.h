#pragma once
// Turning photo files by their rotation code (TRotation): JPEGs losslessly with their EXIF
// brought in line in place, GIFs frame by frame as GIFs, other formats as pixels through their
// own writer (a TIFF with its metadata put back). Files are written through a temporary file
// renamed into place, never half-written, with the source's permission bits; a read-only
// destination is refused. Pictures beyond the picture limits (PictureFormats.h) are refused
// from their header, before anything is allocated for them.

#include "app/i18n/MainMessages.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureTurn.h"

#include <QString>

// The turn of a rotation code: 2 left, 3 right, 4 half; none for 0, 1 and anything else.
PictureTurn TurnOfCode(quint8 code);
// The rotation code that EXIF Orientation asks for: 3 -> 4, 6 -> 3, 8 -> 2, otherwise 0.
quint8 CodeOfOrientation(int orientation);

// Writes Dest from Source turned by Code and answers true, or answers false without writing
// when no turn applies (or the format has no writer), so the caller copies the file itself.
// The host hands this to the plug-in as its copy callback. Throws EMarrowbyError, its text
// from Messages, when Source must be turned but cannot be read as a picture or is too large,
// or Dest is read-only or cannot be written; a code that cannot turn a file of its kind
// answers false without reading it. Messages is only read: a run on another thread passes a
// copy of its own.
bool RotateFile(const QString& source, const QString& dest, quint8 code, const TMainMessages& messages);

// Turns Picture by Code in memory and, when Dest is not empty, writes it there; dispatches on
// the picture's kind. Answers as RotateFile.
bool RotatePicture(Picture& picture, const QString& dest, quint8 code, const TMainMessages& messages);

// Code 1 follows the EXIF Orientation. The written file's EXIF segment is the source's with
// Orientation 1 and the turned pixel dimensions written over their old values; the thumbnail
// is turned too where its data ends the segment. Every other byte of the segment (maker notes
// hold offsets counted from its start) and every other marker is kept.
bool RotateJpeg(Picture& picture, const QString& dest, quint8 code, const TMainMessages& messages);
// Every frame with its delay and the loop count kept; code 1 applies no turn.
bool RotateGif(Picture& picture, const QString& dest, quint8 code, const TMainMessages& messages);
// Pixels turned and written by the format's own writer; code 1 applies no turn.
bool RotateBitmap(Picture& picture, const QString& dest, quint8 code, const TMainMessages& messages);
