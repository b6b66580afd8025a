/*
 * Decodes a whole GIF from memory, turns each frame's pixels and rectangle in place, and encodes
 * the result into a new byte array. giflib reads and writes through two callbacks that find their
 * buffer in UserData. TurnGif gives the frames the old screen size and swaps the screen's sides
 * only afterwards; Encode then writes the changed structure out. A failure at any stage gives no
 * picture rather than a partial one.
 */
#include "platform/picture/GifTurn.h"

#include <gif_lib.h>

#include <QRect>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Holds a reference, so the GIF's bytes must outlive the decoder that reads through it.
struct Reader {
    const QByteArray& data;
    qsizetype position = 0;
};

// Near the end of the data it copies what is left and answers the smaller count, 0 once nothing
// remains; giflib takes a short read as an error.
int ReadFromArray(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* reader = static_cast<Reader*>(gif->UserData);
    const int count = int(qMin<qsizetype>(length, reader->data.size() - reader->position));
    std::memcpy(buffer, reader->data.constData() + reader->position, size_t(count));
    reader->position += count;
    return count;
}

int WriteToArray(GifFileType* gif, const GifByteType* buffer, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(buffer), length);
    return length;
}

// Closing also frees the decoded frames, so they must not be used after the unique_ptr is gone.
struct DecoderCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// Where a frame's rectangle lies on the turned screen.
QRect TurnedRect(const QRect& frame, int screenWidth, int screenHeight, PictureTurn turn)
{
    // On a 100x60 screen, a 20x15 frame at (10, 5) turned right lands at x = 60 - 5 - 15 = 40, y =
    // 10 and measures 15x20, inside the new 60x100 screen. Turned left it lands at (5, 70), and by
    // half at (70, 40).
    switch (turn) {
    case PictureTurn::Right:
        return QRect(screenHeight - frame.y() - frame.height(), frame.x(), frame.height(), frame.width());
    case PictureTurn::Left:
        return QRect(frame.y(), screenWidth - frame.x() - frame.width(), frame.height(), frame.width());
    case PictureTurn::Half:
        return QRect(screenWidth - frame.x() - frame.width(), screenHeight - frame.y() - frame.height(),
                     frame.width(), frame.height());
    case PictureTurn::None: break;
    }
    return frame;
}

void TurnFrame(SavedImage& image, int screenWidth, int screenHeight, PictureTurn turn)
{
    GifImageDesc& desc = image.ImageDesc;
    const QRect turned = TurnedRect(QRect(desc.Left, desc.Top, desc.Width, desc.Height), screenWidth,
                                    screenHeight, turn);
    // The turn goes through a second buffer because source and target positions overlap. The
    // number of pixels stays the same, so the result fits back into giflib's own block. Both steps
    // need the old width and height, which change only below.
    std::vector<GifByteType> raster(size_t(desc.Width) * size_t(desc.Height));
    TurnRaster(image.RasterBits, desc.Width, desc.Height, turn, raster.data());
    std::memcpy(image.RasterBits, raster.data(), raster.size());
    // A frame reaching past the screen (tolerated by readers) is pinned to its edge.
    desc.Left = qMax(0, turned.x());
    desc.Top = qMax(0, turned.y());
    desc.Width = turned.width();
    desc.Height = turned.height();
}

// One extension can span several blocks, the later ones marked as continuations. Functions A,
// continuation, B give leader A, two blocks, a trailer, then leader B, one block, a trailer. A
// count of 0 writes nothing and succeeds.
bool WriteExtensions(GifFileType* gif, int count, const ExtensionBlock* blocks)
{
    for (int i = 0; i < count; ++i) {
        const ExtensionBlock& block = blocks[i];
        if (block.Function != CONTINUE_EXT_FUNC_CODE
            && EGifPutExtensionLeader(gif, block.Function) == GIF_ERROR)
            return false;
        if (EGifPutExtensionBlock(gif, block.ByteCount, block.Bytes) == GIF_ERROR)
            return false;
        // The end of the list is tested first, which keeps blocks[i + 1] in range.
        const bool last = i == count - 1 || blocks[i + 1].Function != CONTINUE_EXT_FUNC_CODE;
        if (last && EGifPutExtensionTrailer(gif) == GIF_ERROR)
            return false;
    }
    return true;
}

bool HasExtensions(const GifFileType& gif)
{
    if (gif.ExtensionBlockCount > 0)
        return true;
    for (int i = 0; i < gif.ImageCount; ++i)
        if (gif.SavedImages[i].ExtensionBlockCount > 0)
            return true;
    return false;
}

std::optional<QByteArray> Encode(const GifFileType& source)
{
    QByteArray output;
    int error = 0;
    GifFileType* gif = EGifOpen(&output, WriteToArray, &error);
    if (!gif)
        return std::nullopt;
    // Extensions exist only in GIF89a, so their presence decides the version. It must be set
    // before the screen descriptor, as that call writes the file header.
    EGifSetGifVersion(gif, HasExtensions(source));
    gif->AspectByte = source.AspectByte;
    bool ok = EGifPutScreenDesc(gif, source.SWidth, source.SHeight, source.SColorResolution,
                                source.SBackGroundColor, source.SColorMap) != GIF_ERROR;
    for (int i = 0; ok && i < source.ImageCount; ++i) {
        const SavedImage& image = source.SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        ok = WriteExtensions(gif, image.ExtensionBlockCount, image.ExtensionBlocks)
            // giflib hands the rows back in display order, so they are written uninterlaced.
            && EGifPutImageDesc(gif, desc.Left, desc.Top, desc.Width, desc.Height, false,
                                desc.ColorMap) != GIF_ERROR;
        for (int y = 0; ok && y < desc.Height; ++y)
            ok = EGifPutLine(gif, image.RasterBits + qsizetype(y) * desc.Width, desc.Width) != GIF_ERROR;
    }
    ok = ok && WriteExtensions(gif, source.ExtensionBlockCount, source.ExtensionBlocks);
    // Closing runs after a failure too, because it frees the encoder. It also writes the GIF's end
    // mark, so its own result counts.
    const bool closed = EGifCloseFile(gif, &error) != GIF_ERROR;
    if (!ok || !closed)
        return std::nullopt;
    return output;
}

}  // namespace

std::optional<QByteArray> TurnGif(const QByteArray& gif, PictureTurn turn)
{
    Reader reader{gif};
    int error = 0;
    const std::unique_ptr<GifFileType, DecoderCloser> decoded(DGifOpen(&reader, ReadFromArray, &error));
    if (!decoded || DGifSlurp(decoded.get()) == GIF_ERROR || decoded->ImageCount == 0)
        return std::nullopt;
    GifFileType& file = *decoded;
    if (turn != PictureTurn::None) {
        for (int i = 0; i < file.ImageCount; ++i)
            TurnFrame(file.SavedImages[i], file.SWidth, file.SHeight, turn);
        // A quarter turn makes a 100x60 screen 60x100. Swapping before the loop would place the
        // frames by the wrong sides.
        if (IsQuarterTurn(turn))
            std::swap(file.SWidth, file.SHeight);
    }
    return Encode(file);
}
