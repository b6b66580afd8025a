/*
 * Makes a picture from a HEIF file while decoding no more pixels than the bounds call for.
 * ReadHeifPicture fits the primary image's size into the bounds, lets ThumbnailFilling look for a
 * stored thumbnail that reaches that fitted size, and decodes either that or the primary image to
 * interleaved RGB or RGBA. ToImage copies the pixels out of libheif's memory, and a last scaling
 * brings them to the fitted size. A decode that fails gives an empty TScaledPicture.
 */
#include "platform/pixels/PixelSources.h"

#include "platform/containers/HeifInput.h"
#include "platform/picture/PictureFormats.h"

#include <libheif/heif.h>
#include <memory>
#include <vector>

namespace {

struct TFree {
    void operator()(const heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(const heif_image* image) const { heif_image_release(image); }
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
template <class T>
using THeif = std::unique_ptr<T, TFree>;

bool Failed(heif_error error) { return error.code != heif_error_Ok; }

QSize SizeOf(const heif_image_handle* handle)
{
    return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

// Widened before multiplying: 50000 x 50000 is 2.5 thousand million, more than an int holds.
qint64 Area(QSize size) { return qint64(size.width()) * size.height(); }

// The smallest thumbnail the file stores that fills Wanted; null when none does.
THeif<heif_image_handle> ThumbnailFilling(const heif_image_handle* primary, QSize wanted)
{
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0)
        return {};
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    THeif<heif_image_handle> best;
    for (heif_item_id id : ids) {
        heif_image_handle* found = nullptr;
        if (Failed(heif_image_handle_get_thumbnail(primary, id, &found)))
            continue;
        // Owned from here on, so a thumbnail that is not kept is released at the end of its turn.
        THeif<heif_image_handle> thumbnail(found);
        const QSize size = SizeOf(found);
        // For 256 x 192 wanted, 160 x 120 is passed over and 320 x 240 beats 512 x 384. Of two
        // equal areas the first listed stays.
        if (Fills(size, wanted) && IsWithinPictureLimits(size)
            && (!best || Area(size) < Area(SizeOf(best.get()))))
            best = std::move(thumbnail);
    }
    return best;
}

// The decoded pixels as a picture of its own (libheif's planes go with the heif_image).
QImage ToImage(const heif_image* image, bool alpha)
{
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return {};
    // The stride is passed on because a row may be padded beyond its pixels.
    return QImage(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888).copy();
}

} // namespace

TScaledPicture ReadHeifPicture(const QString& path, QSize bounds)
{
    const THeifPrimary file(path);
    const heif_image_handle* primary = file.Handle();
    if (!primary)
        return {};
    // The sizes are those shown, the file's turn and crop applied, as the decoded pixels come.
    const QSize full = SizeOf(primary);
    if (!IsWithinPictureLimits(full))
        return {};
    const THeif<heif_image_handle> thumbnail = ThumbnailFilling(primary, FitWithin(full, bounds));
    const heif_image_handle* source = thumbnail ? thumbnail.get() : primary;
    // Asked of the source, not of the primary image: the one answer sets both the chroma decoded
    // to and the QImage format, which must agree on 4 or 3 bytes a pixel.
    const bool alpha = heif_image_handle_has_alpha_channel(source);
    const THeif<heif_decoding_options> options(heif_decoding_options_alloc());
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(source, &decoded, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                               options.get());
    // Owned before the error is looked at, so each way out releases it.
    const THeif<heif_image> image(decoded);
    QImage picture = Failed(error) || !decoded ? QImage() : ToImage(decoded, alpha);
    if (picture.isNull())
        return {};
    // A thumbnail's sides are rounded to what its codec stores: the proportions are the picture's.
    const QSize shown = FitWithin(full, bounds);
    if (shown != picture.size())
        picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);  // already in proportion
    return {std::move(picture), full};
}
