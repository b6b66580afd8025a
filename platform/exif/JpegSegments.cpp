/*
 * Walks the marker segments of a JPEG held in memory and finds, measures or replaces parts of it
 * by offset. WalkJpegHeader checks a segment's bounds before handing it to a visitor, and the
 * search by signature, the EXIF payload and its replacement build on that. JpegPictureEnd has a
 * loop of its own, since it must go on past the first scan. The views returned point into the
 * caller's bytes, which must outlive them.
 */
#include "platform/exif/JpegSegments.h"
#include "platform/exif/TiffStructure.h"
#include "platform/files/Interrupted.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The length is given because the zeros belong to the header and a plain C string would end at the
// first.
const QByteArrayView ExifHeader("Exif\0\0", 6);
constexpr quint8 App0 = 0xE0, App1 = 0xE1, Sos = 0xDA, Eoi = 0xD9;
// The length field holds at most 65535 and counts its own two bytes, so 65533 remain for the
// payload.
constexpr qsizetype MaxSegmentPayload = 0xFFFF - 2;

bool HasNoLength(quint8 marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

bool IsExifSegment(QByteArrayView jpeg, const JpegSegment& segment)
{
    return segment.marker == App1 && segment.payloadSize >= ExifHeader.size()
        && jpeg.sliced(segment.payloadStart).startsWith(ExifHeader);
}

}  // namespace

// Done means either that the visitor stopped the walk or that SOS or EOI was reached, so a caller
// that must know which has to note it in its visitor.
JpegWalk WalkJpegHeader(QByteArrayView jpeg, const std::function<bool(const JpegSegment&)>& visit)
{
    // A char may be signed, and 0xFF would then compare as -1.
    const auto at = [&](qsizetype i) { return quint8(jpeg[i]); };
    if (jpeg.size() < 2)
        return JpegWalk::CutShort;
    if (at(0) != 0xFF || at(1) != 0xD8)
        return JpegWalk::NotJpeg;
    qsizetype pos = 2;
    for (;;) {
        JpegSegment segment;
        // Taken before the fill bytes are skipped, so replacing a segment removes them with it.
        segment.start = pos;
        if (pos >= jpeg.size())
            return JpegWalk::CutShort;
        if (at(pos) != 0xFF)
            return JpegWalk::NotJpeg;
        while (pos < jpeg.size() && at(pos) == 0xFF)  // fill bytes may precede a marker
            ++pos;
        if (pos >= jpeg.size())
            return JpegWalk::CutShort;
        segment.marker = at(pos++);
        if (segment.marker == Sos || segment.marker == Eoi)
            return JpegWalk::Done;
        if (HasNoLength(segment.marker))
            continue;
        if (pos + 2 > jpeg.size())
            return JpegWalk::CutShort;
        // The length counts its own two bytes: 00 10 is 16 and leaves a payload of 14, and
        // anything below 2 is malformed.
        const int length = at(pos) << 8 | at(pos + 1);
        if (length < 2)
            return JpegWalk::NotJpeg;
        segment.payloadStart = pos + 2;
        segment.payloadSize = length - 2;
        if (segment.End() > jpeg.size())
            return JpegWalk::CutShort;
        if (!visit(segment))
            return JpegWalk::Done;
        pos = segment.End();
    }
}

std::optional<JpegSegment> FindJpegSegment(QByteArrayView jpeg, quint8 marker, QByteArrayView signature)
{
    std::optional<JpegSegment> found;
    WalkJpegHeader(jpeg, [&](const JpegSegment& segment) {
        if (segment.marker == marker && jpeg.sliced(segment.payloadStart, segment.payloadSize).startsWith(signature))
            found = segment;
        return !found;
    });
    return found;
}

std::optional<qsizetype> JpegPictureEnd(QByteArrayView jpeg)
{
    const auto at = [&](qsizetype i) { return quint8(jpeg[i]); };
    if (jpeg.size() < 2 || at(0) != 0xFF || at(1) != 0xD8)
        return std::nullopt;
    // Segments are jumped over by their length, so the end marker of a thumbnail inside the EXIF
    // segment is not taken for the picture's. A picture with several scans comes back to this loop
    // after each.
    qsizetype pos = 2;
    while (pos < jpeg.size() && at(pos) == 0xFF) {
        while (pos < jpeg.size() && at(pos) == 0xFF)
            ++pos;
        if (pos >= jpeg.size())
            return std::nullopt;
        const quint8 marker = at(pos++);
        if (marker == Eoi)
            return pos;
        if (HasNoLength(marker))
            continue;
        if (pos + 2 > jpeg.size())
            return std::nullopt;
        const qsizetype length = at(pos) << 8 | at(pos + 1);
        if (length < 2 || length > jpeg.size() - pos)
            return std::nullopt;
        pos += length;
        if (marker != Sos)
            continue;
        // The entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
        for (;; ++pos) {
            // At FF 00 or FF D0 the loop steps on by one and searches again; at another marker pos
            // stays on the 0xFF, where the outer loop expects it.
            pos = jpeg.indexOf(char(0xFF), pos);
            if (pos < 0 || pos + 1 >= jpeg.size())
                return std::nullopt;
            if (const quint8 next = at(pos + 1); next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
                break;
        }
    }
    return std::nullopt;
}

QByteArrayView ExifPayload(QByteArrayView jpeg, bool* cutShort)
{
    QByteArrayView tiff;
    const JpegWalk walk = WalkJpegHeader(jpeg, [&](const JpegSegment& segment) {
        if (!IsExifSegment(jpeg, segment))
            return true;
        tiff = jpeg.sliced(segment.payloadStart + ExifHeader.size(), segment.payloadSize - ExifHeader.size());
        return false;
    });
    if (cutShort)
        *cutShort = walk == JpegWalk::CutShort;
    return tiff;
}

std::optional<QByteArray> ReadJpegHead(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray head;
    bool atEnd = false;
    // Reads on until Head holds Size bytes or the file ends.
    const auto fill = [&](qint64 size) {
        const qsizetype filled = head.size();
        head.resize(qsizetype(size));
        const qint64 n = ReadAt(fd, head.data() + filled, head.size() - filled, filled);
        // A short read counts as the end of the file, and so does a negative result, which adds
        // nothing to head.
        atEnd = n < head.size() - filled;
        head.truncate(filled + qMax<qint64>(n, 0));
    };
    for (int step = 0; step < 3; ++step) {
        struct stat st;
        // A segment takes at most 65537 bytes with its marker, so one that starts within the first
        // 16 KB ends within 80 KB: 16383 + 65537 = 81920.
        if (step < 2)
            fill(step == 0 ? 16 << 10 : 80 << 10);
        else if (::fstat(fd, &st) == 0)
            fill(st.st_size);  // the segment lies further on: the whole file
        bool cutShort = false;
        if (!ExifPayload(head, &cutShort).isEmpty() || !cutShort || atEnd)
            break;
    }
    ::close(fd);
    return head;
}

std::optional<QByteArray> ReplaceExifPayload(const QByteArray& jpeg, const QByteArray& tiff)
{
    if (tiff.size() + ExifHeader.size() > MaxSegmentPayload)
        return std::nullopt;
    // Equal offsets insert without dropping anything; an EXIF segment met later in the walk
    // overrides the place after APP0.
    qsizetype replaceFrom = 2, replaceTo = 2;  // after SOI by default
    bool first = true;
    const JpegWalk walk = WalkJpegHeader(jpeg, [&](const JpegSegment& segment) {
        if (IsExifSegment(jpeg, segment)) {
            replaceFrom = segment.start;
            replaceTo = segment.End();
            return false;
        }
        if (first && segment.marker == App0)
            replaceFrom = replaceTo = segment.End();
        first = false;
        return true;
    });
    // In a header that breaks off, an EXIF segment further on could be missed and the result would
    // hold two.
    if (walk != JpegWalk::Done)
        return std::nullopt;

    // A tiff of 1000 bytes gives 1000 + 6 + 2 = 1008, written high byte first as 03 F0.
    const qsizetype length = tiff.size() + ExifHeader.size() + 2;
    QByteArray result;
    result.reserve(jpeg.size() - (replaceTo - replaceFrom) + length + 2);
    result.append(jpeg.constData(), replaceFrom);
    result.append(char(0xFF)).append(char(App1)).append(char(length >> 8)).append(char(length & 0xFF));
    result.append(ExifHeader).append(tiff);
    result.append(jpeg.constData() + replaceTo, jpeg.size() - replaceTo);
    return result;
}

QByteArrayView ExifThumbnail(QByteArrayView tiff)
{
    const TiffStructure structure(tiff);
    if (!structure.IsValid())
        return {};
    const std::optional<qsizetype> offsetEntry = structure.Entry(TiffDirectory::Thumbnail, TiffTag::JpegOffset);
    const std::optional<qsizetype> lengthEntry = structure.Entry(TiffDirectory::Thumbnail, TiffTag::JpegLength);
    const std::optional<quint32> offset = offsetEntry ? structure.Number(*offsetEntry) : std::nullopt;
    const std::optional<quint32> length = lengthEntry ? structure.Number(*lengthEntry) : std::nullopt;
    // The length is held against what remains after the offset, so the two are never added.
    if (!offset || !length || *length < 4 || qsizetype(*offset) > tiff.size() || qsizetype(*length) > tiff.size() - qsizetype(*offset))
        return {};
    const QByteArrayView thumbnail = tiff.sliced(qsizetype(*offset), qsizetype(*length));
    return thumbnail.startsWith("\xFF\xD8") ? thumbnail : QByteArrayView();
}
