#include "platform/exif/JpegSegments.h"

#include <QBuffer>

namespace {

const QByteArray ExifHeader("Exif\0\0", 6);
constexpr quint8 App0 = 0xE0, App1 = 0xE1, Sos = 0xDA, Eoi = 0xD9;
constexpr qint64 MaxSegmentPayload = 0xFFFF - 2;

bool ReadByte(QIODevice& device, quint8& byte)
{
    char c;
    if (!device.getChar(&c))
        return false;
    byte = quint8(c);
    return true;
}

bool HasNoLength(quint8 marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

bool IsExifSegment(QIODevice& device, const JpegSegment& segment)
{
    return segment.marker == App1 && segment.payloadSize >= ExifHeader.size()
        && device.seek(segment.payloadStart) && device.peek(ExifHeader.size()) == ExifHeader;
}

}  // namespace

bool WalkJpegHeader(QIODevice& device, const std::function<bool(const JpegSegment&)>& visit)
{
    quint8 b0, b1;
    if (!ReadByte(device, b0) || !ReadByte(device, b1) || b0 != 0xFF || b1 != 0xD8)
        return false;
    for (;;) {
        JpegSegment segment;
        segment.start = device.pos();
        quint8 byte;
        if (!ReadByte(device, byte) || byte != 0xFF)
            return false;
        do {  // fill bytes may precede a marker
            if (!ReadByte(device, byte))
                return false;
        } while (byte == 0xFF);
        segment.marker = byte;
        if (byte == Sos || byte == Eoi)
            return true;
        if (HasNoLength(byte))
            continue;
        quint8 hi, lo;
        if (!ReadByte(device, hi) || !ReadByte(device, lo))
            return false;
        const int length = hi << 8 | lo;
        if (length < 2)
            return false;
        segment.payloadStart = device.pos();
        segment.payloadSize = length - 2;
        if (!visit(segment))
            return true;
        if (!device.seek(segment.End()))
            return false;
    }
}

QByteArray ReadExifPayload(QIODevice& device)
{
    QByteArray tiff;
    WalkJpegHeader(device, [&](const JpegSegment& segment) {
        if (!IsExifSegment(device, segment))
            return true;
        device.seek(segment.payloadStart + ExifHeader.size());
        tiff = device.read(segment.payloadSize - ExifHeader.size());
        if (tiff.size() != segment.payloadSize - ExifHeader.size())
            tiff.clear();  // cut short: no block
        return false;
    });
    return tiff;
}

std::optional<QByteArray> ReplaceExifPayload(const QByteArray& jpeg, const QByteArray& tiff)
{
    if (tiff.size() + ExifHeader.size() > MaxSegmentPayload)
        return std::nullopt;
    QByteArray source = jpeg;  // shares the data: QBuffer needs a non-const array
    QBuffer buffer(&source);
    buffer.open(QIODevice::ReadOnly);
    qint64 replaceFrom = 2, replaceTo = 2;  // after SOI by default
    bool first = true;
    const bool wellFormed = WalkJpegHeader(buffer, [&](const JpegSegment& segment) {
        if (IsExifSegment(buffer, segment)) {
            replaceFrom = segment.start;
            replaceTo = segment.End();
            return false;
        }
        if (first && segment.marker == App0)
            replaceFrom = replaceTo = segment.End();
        first = false;
        return true;
    });
    if (!wellFormed)
        return std::nullopt;

    const qsizetype length = tiff.size() + ExifHeader.size() + 2;
    QByteArray segment;
    segment.reserve(length + 2);
    segment.append(char(0xFF)).append(char(App1));
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment.append(ExifHeader).append(tiff);

    QByteArray result;
    result.reserve(jpeg.size() - (replaceTo - replaceFrom) + segment.size());
    result.append(jpeg.constData(), replaceFrom).append(segment);
    result.append(jpeg.constData() + replaceTo, jpeg.size() - replaceTo);
    return result;
}
