#pragma once
// The marker segments at the head of a JPEG stream, enough to find and replace its EXIF
// segment (APP1 starting with "Exif\0\0") without touching any other byte.

#include <QByteArray>
#include <QIODevice>
#include <functional>
#include <optional>

struct JpegSegment {
    quint8 marker = 0;
    qint64 start = 0;         // position of the segment's 0xFF
    qint64 payloadStart = 0;  // first byte after the length field
    qint64 payloadSize = 0;
    qint64 End() const { return payloadStart + payloadSize; }
};

// Visits every segment before the first scan, in order, until Visit answers false. The device
// is left anywhere. False when the stream is no JPEG or its header is cut short.
bool WalkJpegHeader(QIODevice& device, const std::function<bool(const JpegSegment&)>& visit);

// The TIFF structure of the first EXIF segment; empty when there is none.
QByteArray ReadExifPayload(QIODevice& device);

// Jpeg with Tiff as its EXIF segment: the first EXIF segment is replaced, or a new one is put
// after SOI (and after a leading JFIF segment). Nothing when Jpeg is no JPEG or Tiff does not
// fit in one segment.
std::optional<QByteArray> ReplaceExifPayload(const QByteArray& jpeg, const QByteArray& tiff);
