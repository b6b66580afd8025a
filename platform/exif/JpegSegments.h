#pragma once
// The marker segments at the head of a JPEG stream, enough to find and replace its EXIF
// segment (APP1 starting with "Exif\0\0") without touching any other byte.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

struct JpegSegment {
    quint8 marker = 0;
    qsizetype start = 0;         // offset of the segment's 0xFF
    qsizetype payloadStart = 0;  // first byte after the length field
    qsizetype payloadSize = 0;
    qsizetype End() const { return payloadStart + payloadSize; }
};

enum class JpegWalk { Done, NotJpeg, CutShort };

// Visits every segment before the first scan, in order, until Visit answers false. CutShort
// when the data ends inside the header (a file read only in part, or a truncated one).
JpegWalk WalkJpegHeader(QByteArrayView jpeg, const std::function<bool(const JpegSegment&)>& visit);

// The first segment before the first scan with Marker whose payload starts with Signature.
std::optional<JpegSegment> FindJpegSegment(QByteArrayView jpeg, quint8 marker, QByteArrayView signature);

// The offset just past the end-of-image marker of the picture Jpeg starts with, found through
// its segments and scans: what follows is no part of the picture (a phone's clip, a maker's
// trailer). Nothing when Jpeg is no JPEG or ends before its picture does.
std::optional<qsizetype> JpegPictureEnd(QByteArrayView jpeg);

// The TIFF structure of the first EXIF segment, a view into Jpeg; empty when there is none.
// CutShort (when given) tells whether more data might still hold one.
QByteArrayView ExifPayload(QByteArrayView jpeg, bool* cutShort = nullptr);

// The JPEG thumbnail a camera stores in its EXIF block (IFD1's JPEGInterchangeFormat and its
// length), a view into Tiff; empty when there is none, it lies outside the block or it does
// not start as a JPEG.
QByteArrayView ExifThumbnail(QByteArrayView tiff);

// The head of the JPEG file at Path up to its EXIF segment, read in steps: the segment usually
// comes first and is small, and the picture data after it is never needed. Nothing when the
// file cannot be opened. Read with plain system calls: names are made from it for every photo
// of a run, where a QFile's own status reads cost as much as the reading.
std::optional<QByteArray> ReadJpegHead(const QString& path);

// Jpeg with Tiff as its EXIF segment: the first EXIF segment is replaced, or a new one is put
// after SOI (and after a leading JFIF segment). Nothing when Jpeg is no JPEG or Tiff does not
// fit in one segment.
std::optional<QByteArray> ReplaceExifPayload(const QByteArray& jpeg, const QByteArray& tiff);
