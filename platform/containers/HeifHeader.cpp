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

}  // namespace

std::optional<QSize> ReadHeifSize(const QString& path)
{
    InitHeif();
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), &heif_context_free);
    if (!context
        || heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok || !primary)
        return std::nullopt;
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(primary, &heif_image_handle_release);
    QSize size(heif_image_handle_get_ispe_width(primary), heif_image_handle_get_ispe_height(primary));
    if (size.isEmpty())  // a file without the box: the size libheif works out
        size = QSize(heif_image_handle_get_width(primary), heif_image_handle_get_height(primary));
    return size.isEmpty() ? std::nullopt : std::optional(size);
}
