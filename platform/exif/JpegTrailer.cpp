/*
 * Carries the bytes that follow a JPEG's picture over to a new picture of another size.
 * JpegTrailer finds them, TrailerCanMove tells whether the places recorded for them stay right or
 * can be put right, and WithTrailerOf appends them and rewrites the multi-picture offsets. The XMP
 * is only read, never rewritten, so TrailerCanMove turns down files whose XMP does not fit the
 * trailer. It has to be asked before WithTrailerOf, which does not repeat its checks.
 */
#include "platform/exif/JpegTrailer.h"

#include "platform/exif/JpegSegments.h"

#include <QXmlStreamReader>
#include <QtEndian>

#include <optional>
#include <vector>

namespace {

constexpr quint8 App1 = 0xE1, App2 = 0xE2;
const QByteArrayView XmpSignature("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArrayView MpfSignature("MPF\0", 4);
constexpr quint16 MpEntryTag = 0xB002;
constexpr qsizetype MpEntrySize = 16;  // attributes, size, offset, two dependent entries

const QString CameraNs = QStringLiteral("http://ns.google.com/photos/1.0/camera/");
const QString ContainerNs = QStringLiteral("http://ns.google.com/photos/1.0/container/");
const QString ItemNs = QStringLiteral("http://ns.google.com/photos/1.0/container/item/");

struct ContainerItem {
    QString mime;
    qint64 length = 0, padding = 0;
};

// What a motion photo's XMP says of the trailer.
struct TrailerXmp {
    qint64 microVideoOffset = 0;
    std::vector<ContainerItem> items;  // the container directory, the primary picture first
};

// Properties are read whether written as attributes or as elements; a packet that breaks off
// gives what was read before the break, as any reader would find.
TrailerXmp ReadTrailerXmp(QByteArrayView jpeg)
{
    TrailerXmp xmp;
    const std::optional<JpegSegment> segment = FindJpegSegment(jpeg, App1, XmpSignature);
    if (!segment)
        return xmp;
    QXmlStreamReader xml(jpeg.sliced(segment->payloadStart + XmpSignature.size(),
                                     segment->payloadSize - XmpSignature.size()).toByteArray());
    // An index and not a pointer, since the vector of items may reallocate as it grows.
    std::optional<size_t> item;  // the container item being read
    int depth = 0, itemDepth = 0;
    // Namespaces are compared by their URI, so the prefixes a writer chose do not matter.
    const auto take = [&](QStringView ns, QStringView name, QStringView value) {
        if (ns == CameraNs && name == u"MicroVideoOffset")
            xmp.microVideoOffset = value.trimmed().toLongLong();
        if (!item || ns != ItemNs)
            return;
        ContainerItem& i = xmp.items[*item];
        if (name == u"Mime")
            i.mime = value.trimmed().toString();
        else if (name == u"Length")
            i.length = value.trimmed().toLongLong();
        else if (name == u"Padding")
            i.padding = value.trimmed().toLongLong();
    };
    while (!xml.atEnd() && !xml.hasError()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The depth is compared as it stood before it is lowered: an Item opened at depth 5 is
        // closed by the end met at depth 5, not by a child's at 6.
        if (token == QXmlStreamReader::EndElement && depth-- == itemDepth)
            item.reset();
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QString ns = xml.namespaceUri().toString(), name = xml.name().toString();
        if (ns == ContainerNs && name == u"Item") {
            xmp.items.emplace_back();
            item = xmp.items.size() - 1;
            itemDepth = depth;
        }
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            take(attribute.namespaceUri(), attribute.name(), attribute.value());
        if (ns == CameraNs || (item && ns == ItemNs)) {
            take(ns, name, xml.readElementText(QXmlStreamReader::SkipChildElements));
            --depth;  // the element's end was read with its text
        }
    }
    return xmp;
}

// The multi-picture index of a JPEG's APP2: where its MP entries lie in the file, in the
// index's byte order. Every offset of an entry counts from Header.
struct MpIndex {
    qsizetype header = 0;
    bool big = false;
    // Absolute offsets into the JPEG, each the start of a 16-byte entry with its size at 4 and its
    // offset at 8.
    std::vector<qsizetype> entries;

    quint32 U32(QByteArrayView data, qsizetype at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(data.data() + at);
        return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }
    void SetU32(QByteArray& data, qsizetype at, quint32 value) const
    {
        big ? qToBigEndian(value, data.data() + at) : qToLittleEndian(value, data.data() + at);
    }
};

std::optional<MpIndex> ReadMpIndex(QByteArrayView jpeg)
{
    const std::optional<JpegSegment> segment = FindJpegSegment(jpeg, App2, MpfSignature);
    if (!segment)
        return std::nullopt;
    MpIndex index;
    index.header = segment->payloadStart + MpfSignature.size();
    const qsizetype end = segment->End();
    const auto holds = [&](qsizetype at, qsizetype length) {
        return at >= index.header && length >= 0 && at <= end && length <= end - at;
    };
    if (!holds(index.header, 8))
        return std::nullopt;
    // Must be set before u16 or U32 is used, as both read in this byte order.
    index.big = jpeg.sliced(index.header).startsWith("MM");
    const auto u16 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(jpeg.data() + at);
        return index.big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    };
    const qsizetype ifd = index.header + index.U32(jpeg, index.header + 4);
    if (!holds(ifd, 2) || !holds(ifd + 2, 12 * qsizetype(u16(ifd))))
        return std::nullopt;
    for (qsizetype at = ifd + 2; at < ifd + 2 + 12 * qsizetype(u16(ifd)); at += 12) {
        if (u16(at) != MpEntryTag)
            continue;
        const qsizetype length = index.U32(jpeg, at + 4);
        // A value of up to 4 bytes sits in the directory entry itself, a longer one at an offset
        // from the header: three pictures take 48 bytes and so lie elsewhere.
        const qsizetype valueAt = length <= 4 ? at + 8 : index.header + index.U32(jpeg, at + 8);
        if (length % MpEntrySize != 0 || !holds(valueAt, length))
            return std::nullopt;
        for (qsizetype entry = valueAt; entry < valueAt + length; entry += MpEntrySize)
            index.entries.push_back(entry);
    }
    return index;
}

}  // namespace

// A picture whose end is not found gives an empty view as well, just like a file that ends with
// its picture.
QByteArrayView JpegTrailer(QByteArrayView jpeg)
{
    const std::optional<qsizetype> end = JpegPictureEnd(jpeg);
    return end ? jpeg.sliced(*end) : QByteArrayView();
}

bool TrailerCanMove(QByteArrayView jpeg)
{
    const qsizetype trailer = JpegTrailer(jpeg).size();
    if (trailer == 0)
        return true;
    const qsizetype pictureEnd = jpeg.size() - trailer;

    const TrailerXmp xmp = ReadTrailerXmp(jpeg);
    // MicroVideoOffset counts back from the end of the file, so it stays right after a move as
    // long as it reaches no further than the trailer's start.
    if (xmp.microVideoOffset < 0 || xmp.microVideoOffset > trailer)
        return false;
    if (!xmp.items.empty()) {
        const ContainerItem& primary = xmp.items.front();
        // The items lie one after another behind the primary's padding: padding 8 with lengths 500
        // and 300 makes 808, which a trailer of 800 bytes cannot hold.
        qint64 laid = primary.padding;
        for (size_t i = 1; i < xmp.items.size(); ++i) {
            const ContainerItem& item = xmp.items[i];
            if (item.mime.startsWith(u"image/") || item.length < 0)
                return false;
            laid += item.length;
        }
        // A length given for the primary picture would go stale with a new picture, as the XMP is
        // not rewritten.
        if (primary.length != 0 || primary.padding < 0 || laid > trailer)
            return false;
    }

    if (const std::optional<MpIndex> index = ReadMpIndex(jpeg))
        for (const qsizetype entry : index->entries) {
            // Offset 0 stands for the primary picture. An entry that starts past the data leaves a
            // negative remainder, which its size exceeds, so it is refused too.
            const qsizetype size = index->U32(jpeg, entry + 4), offset = index->U32(jpeg, entry + 8);
            const qsizetype at = index->header + offset;
            if (offset != 0 && (at < pictureEnd || size > jpeg.size() - at))
                return false;
        }
    return true;
}

QByteArray WithTrailerOf(QByteArrayView source, const QByteArray& picture)
{
    const QByteArrayView trailer = JpegTrailer(source);
    if (trailer.isEmpty())
        return picture;
    QByteArray result = picture + trailer.toByteArray();
    // Both indexes are read, since the new picture may hold its own at another place or in another
    // byte order. Unless their entries match in number, the offsets stay as they are.
    const std::optional<MpIndex> before = ReadMpIndex(source), after = ReadMpIndex(result);
    if (!before || !after || before->entries.size() != after->entries.size())
        return result;
    const qsizetype oldEnd = source.size() - trailer.size(), newEnd = picture.size();
    for (size_t i = 0; i < before->entries.size(); ++i) {
        const qsizetype offset = before->U32(source, before->entries[i] + 8);
        if (offset == 0) {  // the primary picture itself, whose size is the new picture's
            after->SetU32(result, after->entries[i] + 4, quint32(newEnd));
            continue;
        }
        // With the header at 200, an offset of 900 and the old picture ending at 1000, this is
        // 100. If the new picture ends at 1500 and its header is at 220, the new offset is 1500 +
        // 100 - 220 = 1380.
        const qsizetype into = before->header + offset - oldEnd;  // where it lies in the trailer
        if (into >= 0)
            after->SetU32(result, after->entries[i] + 8, quint32(newEnd + into - after->header));
    }
    return result;
}
