/*
 * Answers a HEIF picture's stored size and its EXIF block. Each function opens the file anew
 * through THeifPrimary and copies its result out before the handle goes with it.
 */
#include "platform/containers/HeifHeader.h"
#include "platform/containers/HeifInput.h"

#include <libheif/heif.h>

std::optional<QSize> ReadHeifSize(const QString& path)
{
    const THeifPrimary file(path);
    const heif_image_handle* primary = file.Handle();
    if (!primary)
        return std::nullopt;
    QSize size(heif_image_handle_get_ispe_width(primary), heif_image_handle_get_ispe_height(primary));
    if (size.isEmpty())  // a file without the box: the size libheif works out
        size = QSize(heif_image_handle_get_width(primary), heif_image_handle_get_height(primary));
    return size.isEmpty() ? std::nullopt : std::optional(size);
}

QByteArray ReadHeifExif(const QString& path)
{
    const THeifPrimary file(path);
    heif_image_handle* primary = file.Handle();
    heif_item_id id = 0;
    // One ID is asked for at most, so of several Exif items the first is taken.
    if (!primary || heif_image_handle_get_list_of_metadata_block_IDs(primary, "Exif", &id, 1) != 1)
        return {};
    const size_t size = heif_image_handle_get_metadata_size(primary, id);
    // The offset read below needs four bytes; the cap bounds what a damaged size can make this
    // allocate.
    if (size < 4 || size > 64 * 1024 * 1024)
        return {};
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(primary, id, data.data()).code != heif_error_Ok)
        return {};
    // The item opens with the offset of the TIFF header after these four bytes (an "Exif\0\0"
    // header usually stands between).
    const quint32 offset = quint32(uchar(data[0])) << 24 | quint32(uchar(data[1])) << 16 | quint32(uchar(data[2])) << 8
        | quint32(uchar(data[3]));
    if (offset > size - 4)
        return {};
    QByteArray tiff = data.mid(4 + qsizetype(offset));
    // An offset of 0 lands on the "Exif\0\0" header where there is one, an offset of 6 just past
    // it; both end at the byte-order mark.
    if (tiff.startsWith(QByteArrayView("Exif\0\0", 6)))
        tiff.remove(0, 6);
    return tiff.startsWith(QByteArrayView("II*\0", 4)) || tiff.startsWith(QByteArrayView("MM\0*", 4)) ? tiff : QByteArray();
}
