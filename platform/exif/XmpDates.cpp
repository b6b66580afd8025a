/*
 * Looks up date properties in a file's XMP packet and returns their text unparsed. The file's
 * layout picks the route: a JPEG's packet is cut out of its segment and decoded directly, other
 * supported files go through Exiv2's reader. Both routes end in the same key lookup, and Exiv2's
 * exceptions are caught there.
 */
#include "platform/exif/XmpDates.h"

#include "platform/exif/Exiv2Compat.h"
#include "platform/exif/JpegSegments.h"
#include "platform/media/MediaKinds.h"

#include <QFile>

namespace {

constexpr quint8 App1 = 0xE1;

std::optional<Exiv2::XmpData> JpegXmp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QByteArray signature("http://ns.adobe.com/xap/1.0/", 29);  // with its NUL
    // The segments before the picture data only, read in growing steps: the picture itself,
    // most of the file, never holds the packet.
    QByteArray jpeg;
    std::optional<JpegSegment> segment;
    // The data grows from 64 to 192 to 448 KiB. A miss is final once the file has no more bytes or
    // the walk says the header was not cut short.
    for (qint64 step = 64 * 1024; !segment; step *= 2) {
        const QByteArray more = file.read(step);
        jpeg += more;
        segment = FindJpegSegment(jpeg, App1, signature);
        const bool cutShort = WalkJpegHeader(jpeg, [](const JpegSegment&) { return true; }) == JpegWalk::CutShort;
        if (!segment && (more.isEmpty() || !cutShort))
            return std::nullopt;
    }
    const QByteArrayView packet =
        QByteArrayView(jpeg).sliced(segment->payloadStart, segment->payloadSize).sliced(signature.size());
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, std::string(packet.data(), size_t(packet.size()))) != 0)
        return std::nullopt;
    return xmp;
}

// Exiv2 reports failure by throwing, so this must be called inside a try block. The XMP data is
// copied out before the image goes.
std::optional<Exiv2::XmpData> ReaderXmp(const QString& path)
{
    exivcompat::ImagePtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    return image->xmpData();
}

}  // namespace

QList<TXmpDate> ReadXmpDates(const QString& path, const QList<const char*>& keys)
{
    QList<TXmpDate> dates;
    const TExifLayout layout = ExifLayoutOf(path);
    if (layout != TExifLayout::JpegMarkers && layout != TExifLayout::Exiv2Reader)
        return dates;
    exivcompat::PrepareExiv2();
    // A key that Exiv2 rejects throws too, and then the dates already found are dropped with the
    // rest.
    try {
        const std::optional<Exiv2::XmpData> xmp = layout == TExifLayout::JpegMarkers ? JpegXmp(path) : ReaderXmp(path);
        if (!xmp)
            return dates;
        for (const char* key : keys) {
            const auto it = xmp->findKey(Exiv2::XmpKey(key));
            if (it != xmp->end())
                dates.append({QLatin1String(key), QString::fromStdString(it->toString()).trimmed()});
        }
    } catch (const std::exception&) {  // exivcompat::Error and allocation failures alike
        dates.clear();
    }
    return dates;
}
