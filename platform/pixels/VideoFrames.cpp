#include "platform/pixels/PixelSources.h"

#include "platform/containers/ClipInput.h"
#include "platform/picture/PictureFormats.h"

#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

namespace {

struct TFree {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
    void operator()(AVCodecContext* decoder) const { avcodec_free_context(&decoder); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
template <class T>
using TAv = std::unique_ptr<T, TFree>;

// From the key frame the seek lands on to the frame wanted, a clip with key frames far apart
// is decoded this far at most; a damaged one is read this far at most.
constexpr int MostFramesDecoded = 300;
constexpr int MostPacketsRead = 3000;

// The quarter turn the stream's display matrix asks for (phones record upright clips sideways
// and say so there).
QImageIOHandler::Transformations TurnOfDisplay(const AVStream* stream)
{
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return QImageIOHandler::TransformationNone;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(counterClockwise))
        return QImageIOHandler::TransformationNone;
    switch (((int(std::lround(counterClockwise / 90)) % 4) + 4) % 4) {
    case 1: return QImageIOHandler::TransformationRotate270;
    case 2: return QImageIOHandler::TransformationRotate180;
    case 3: return QImageIOHandler::TransformationRotate90;
    default: return QImageIOHandler::TransformationNone;
    }
}

// Where a tenth of the clip lies, in the stream's time base; its start when the length is
// unknown.
int64_t TargetTime(const AVFormatContext* format, const AVStream* stream)
{
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    int64_t length = stream->duration;
    if (length == AV_NOPTS_VALUE || length <= 0)
        length = format->duration != AV_NOPTS_VALUE ? av_rescale_q(format->duration, AV_TIME_BASE_Q, stream->time_base) : 0;
    return start + std::max<int64_t>(0, length / 10);
}

// Decodes from where the reader stands to the first frame at Target or after (the last one
// when the clip ends or the bounds above are reached first). False when none decodes.
bool DecodeUpTo(AVFormatContext* format, int stream, AVCodecContext* decoder, int64_t target, AVFrame* kept)
{
    const TAv<AVPacket> packet(av_packet_alloc());
    const TAv<AVFrame> frame(av_frame_alloc());
    if (!packet || !frame)
        return false;
    bool any = false;
    int frames = 0;
    for (int packets = 0; packets < MostPacketsRead; ++packets) {
        const bool ended = av_read_frame(format, packet.get()) < 0;
        if (!ended && packet->stream_index != stream) {
            av_packet_unref(packet.get());
            continue;
        }
        // At the end the decoder is drained of the frames it still holds.
        const int sent = avcodec_send_packet(decoder, ended ? nullptr : packet.get());
        av_packet_unref(packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN) && !ended)
            continue;  // a damaged packet: the next key frame may still decode
        while (avcodec_receive_frame(decoder, frame.get()) == 0) {
            av_frame_unref(kept);
            av_frame_move_ref(kept, frame.get());
            any = true;
            const int64_t time = kept->best_effort_timestamp;
            if (time == AV_NOPTS_VALUE || time >= target || ++frames >= MostFramesDecoded)
                return true;
        }
        if (ended)
            break;
    }
    return any;
}

// The frame as RGB at Size, converted and scaled in one pass.
QImage Scaled(const AVFrame* frame, QSize size)
{
    const TAv<SwsContext> scaler(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), size.width(),
                                                size.height(), AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler)
        return {};
    QImage image(size, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) != size.height())
        return {};
    return image;
}

} // namespace

TScaledPicture ReadVideoFrame(const QString& path, QSize bounds)
{
    AVFormatContext* opened = OpenClip(path);
    if (!opened)
        return {};
    const TAv<AVFormatContext> format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return {};
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return {};
    AVStream* stream = format->streams[index];
    if (!IsWithinPictureLimits(QSize(stream->codecpar->width, stream->codecpar->height)))
        return {};
    const TAv<AVCodecContext> decoder(avcodec_alloc_context3(codec));
    // One thread: the thumbnailer already runs one job per core.
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return {};
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};

    // The first frames are often dark or blurred: one at a tenth of the clip shows it better.
    // The seek lands on the key frame before it, and decoding goes on from there.
    const int64_t target = TargetTime(format.get(), stream);
    if (target > 0)
        av_seek_frame(format.get(), index, target, AVSEEK_FLAG_BACKWARD);  // failed: read from the start
    const TAv<AVFrame> frame(av_frame_alloc());
    if (!frame || !DecodeUpTo(format.get(), index, decoder.get(), target, frame.get()))
        return {};
    const QSize stored(frame->width, frame->height);
    if (!IsWithinPictureLimits(stored))
        return {};
    // Pixels that are not square (a camcorder's 1440 x 1080 shown at 16:9) are shown widened.
    QSize shown = stored;
    const AVRational aspect = av_guess_sample_aspect_ratio(format.get(), stream, frame.get());
    if (aspect.num > 0 && aspect.den > 0)
        shown.setWidth(std::max(1, int(std::lround(double(stored.width()) * aspect.num / aspect.den))));
    const QImageIOHandler::Transformations turn = TurnOfDisplay(stream);
    const bool quarter = turn & QImageIOHandler::TransformationRotate90;
    const QSize full = quarter ? shown.transposed() : shown;
    const QSize fitted = FitWithin(full, bounds);
    QImage image = Scaled(frame.get(), quarter ? fitted.transposed() : fitted);
    if (image.isNull())
        return {};
    return {Turned(std::move(image), turn), full};
}
