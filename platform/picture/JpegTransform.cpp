/*
 * Turns a JPEG losslessly by rearranging its coefficients with TurboJPEG, without decoding to
 * pixels. TurnJpeg first has JpegSize read the header and refuses a picture outside the limits
 * before the transform allocates anything for it. Failures give an empty optional, and the library
 * handles are released by their unique_ptr on every way out.
 */
#include "platform/picture/JpegTransform.h"

#include "platform/picture/PictureFormats.h"

#include <QtGlobal>
#include <turbojpeg.h>

#include <memory>

namespace {

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

// TurboJPEG counts clockwise, so a turn to the left is 270 degrees.
int TransformOf(PictureTurn turn)
{
    switch (turn) {
    case PictureTurn::Left: return TJXOP_ROT270;
    case PictureTurn::Right: return TJXOP_ROT90;
    case PictureTurn::Half: return TJXOP_ROT180;
    case PictureTurn::None: break;
    }
    return TJXOP_NONE;
}

const unsigned char* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

}  // namespace

std::optional<QByteArray> TurnJpeg(const QByteArray& jpeg, PictureTurn turn)
{
    // libjpeg sizes its buffers from the header alone, however little data follows it.
    const std::optional<QSize> size = JpegSize(jpeg);
    if (!size || !IsWithinPictureLimits(*size))
        return std::nullopt;
    const Handle handle(tjInitTransform());
    if (!handle)
        return std::nullopt;
    tjtransform transform{};
    transform.op = TransformOf(turn);
    // Partial blocks at an edge cannot be moved to the opposite side, and without this option they
    // would stay behind as a wrong strip. Trimming drops them: with 16-pixel blocks, a half turn
    // makes a width of 1001 into 992.
    transform.options = TJXOPT_TRIM;  // extra markers are copied unless TJXOPT_COPYNONE is set
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    const int status = tjTransform(handle.get(), Bytes(jpeg), jpeg.size(), 1, &output, &outputSize,
                                   &transform, 0);
    std::optional<QByteArray> result;
    // The bytes are copied before tjFree releases the library's buffer, which must happen after a
    // failed transform as well.
    if (status == 0 && output)
        result = QByteArray(reinterpret_cast<const char*>(output), qsizetype(outputSize));
    tjFree(output);
    return result;
}

// Reads the header only. Empty data or an unreadable header gives nothing; subsampling and colour
// space are fetched because the call requires them.
std::optional<QSize> JpegSize(const QByteArray& jpeg)
{
    const Handle handle(tjInitDecompress());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!handle || jpeg.isEmpty()
        || tjDecompressHeader3(handle.get(), Bytes(jpeg), jpeg.size(), &width, &height, &subsampling,
                               &colorspace) != 0)
        return std::nullopt;
    return QSize(width, height);
}
