#include "platform/containers/HeifHeader.h"

#include <QFile>
#include <libheif/heif.h>
#include <memory>

namespace {

// libheif loads its decoder plug-ins on its first initialisation; done once, never undone.
void InitHeif()
{
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

using ContextPtr = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using HandlePtr = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;

// The file's structure and its primary picture's handle; a null handle when it does not open.
struct Primary {
    ContextPtr context{nullptr, &heif_context_free};
    HandlePtr handle{nullptr, &heif_image_handle_release};
};

Primary OpenPrimary(const QString& path)
{
    InitHeif();
    Primary primary;
    primary.context.reset(heif_context_alloc());
    heif_image_handle* handle = nullptr;
    if (primary.context
        && heif_context_read_from_file(primary.context.get(), QFile::encodeName(path).constData(), nullptr).code
            == heif_error_Ok
        && heif_context_get_primary_image_handle(primary.context.get(), &handle).code == heif_error_Ok)
        primary.handle.reset(handle);
    return primary;
}

}  // namespace

std::optional<QSize> ReadHeifSize(const QString& path)
{
    const Primary file = OpenPrimary(path);
    const heif_image_handle* primary = file.handle.get();
    if (!primary)
        return std::nullopt;
    QSize size(heif_image_handle_get_ispe_width(primary), heif_image_handle_get_ispe_height(primary));
    if (size.isEmpty())  // a file without the box: the size libheif works out
        size = QSize(heif_image_handle_get_width(primary), heif_image_handle_get_height(primary));
    return size.isEmpty() ? std::nullopt : std::optional(size);
}

QByteArray ReadHeifExif(const QString& path)
{
    const Primary file = OpenPrimary(path);
    heif_image_handle* primary = file.handle.get();
    heif_item_id id = 0;
    if (!primary || heif_image_handle_get_list_of_metadata_block_IDs(primary, "Exif", &id, 1) != 1)
        return {};
    const size_t size = heif_image_handle_get_metadata_size(primary, id);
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
    if (tiff.startsWith(QByteArrayView("Exif\0\0", 6)))
        tiff.remove(0, 6);
    return tiff.startsWith(QByteArrayView("II*\0", 4)) || tiff.startsWith(QByteArrayView("MM\0*", 4)) ? tiff : QByteArray();
}
