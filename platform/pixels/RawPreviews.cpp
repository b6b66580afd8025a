/*
 * Shows a raw file through a preview embedded in it; the sensor data is not decoded.
 * ReadRawPreview reads the metadata with Exiv2, derives the turn from the orientation tag, and
 * lists the preview sizes for PreviewOrder to rank. It then tries them in that order until one
 * decodes. A preview that cannot be read only moves the loop on, while a standard exception from
 * Exiv2 ends the attempt with an empty result.
 */
#include "platform/pixels/PixelSources.h"

#include "platform/exif/Exiv2Compat.h"
#include "platform/picture/PictureFormats.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <numeric>

namespace {

qint64 Area(QSize size) { return size.isEmpty() ? 0 : qint64(size.width()) * size.height(); }

} // namespace

std::vector<int> PreviewOrder(const std::vector<QSize>& previews, QSize bounds)
{
    std::vector<int> order(previews.size());
    std::iota(order.begin(), order.end(), 0);
    // For bounds of 256 x 256, the sizes 160 x 120, 1024 x 768, 6000 x 4000 and empty give the
    // order 1, 2, 0, 3. The stable sort leaves equal sizes in the order listed.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QSize first = previews[size_t(a)], second = previews[size_t(b)];
        if (Fills(first, bounds) != Fills(second, bounds))
            return Fills(first, bounds);
        return Fills(first, bounds) ? Area(first) < Area(second) : Area(first) > Area(second);
    });
    return order;
}

TScaledPicture ReadRawPreview(const QString& path, QSize bounds)
{
    exivcompat::PrepareExiv2();
    try {
        const exivcompat::ImagePtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto orientation = Exiv2::orientation(exif);
        const QImageIOHandler::Transformations turn =
            TurnOfOrientation(orientation != exif.end() ? int(exivcompat::ToInteger(*orientation)) : 1);
        // Preview sizes are as stored, before the turn, so the bounds are swapped to compare with
        // them. DecodeScaled below gets the unswapped bounds because it swaps them itself.
        const QSize storedBounds = turn & QImageIOHandler::TransformationRotate90 ? bounds.transposed() : bounds;

        const Exiv2::PreviewManager previews(*image);
        const Exiv2::PreviewPropertiesList list = previews.getPreviewProperties();
        std::vector<QSize> sizes;
        for (const Exiv2::PreviewProperties& preview : list)
            sizes.emplace_back(int(preview.width_), int(preview.height_));
        // The largest preview is the most the file can show.
        const auto largest = std::max_element(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return Area(a) < Area(b); });
        for (int index : PreviewOrder(sizes, storedBounds)) {
            const Exiv2::PreviewImage preview = previews.getPreviewImage(list[size_t(index)]);
            QByteArray data(reinterpret_cast<const char*>(preview.pData()), qsizetype(preview.size()));
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            // A preview is a JPEG or a TIFF strip; its own orientation tags, if any, are not the raw file's.
            const QByteArray format = PictureFormatOf(QLatin1String("preview") + QLatin1String(preview.extension().c_str()));
            QImageReader reader(&buffer, format);
            if (!CanRead(reader, format))
                continue;
            TScaledPicture picture = DecodeScaled(reader, bounds, turn);
            if (picture.Image.isNull())
                continue;
            // FullSize is already turned, which does not change its area, but the largest size is
            // as stored and must be turned to match: 6000 x 4000 becomes 4000 x 6000 after a
            // quarter turn.
            if (largest != sizes.end() && Area(*largest) > Area(picture.FullSize))
                picture.FullSize = turn & QImageIOHandler::TransformationRotate90 ? largest->transposed() : *largest;
            return picture;
        }
    } catch (const std::exception&) {
        // An unreadable raw file shows no picture.
    }
    return {};
}
