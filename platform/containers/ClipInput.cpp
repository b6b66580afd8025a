/*
 * Opens a clip through libavformat, held by two option lists to local files in four container
 * families, and hands the open context to the caller.
 */
#include "platform/containers/ClipInput.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

AVFormatContext* OpenClip(const QString& path)
{
    static const bool silenced = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)silenced;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", "mov,matroska,avi,mpegts", 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    // "file:" first: a name holding a colon is never taken for another protocol.
    const int opened = avformat_open_input(&context, (QByteArray("file:") + QFile::encodeName(path)).constData(),
                                           nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed
    // whether or not the clip opened.
    av_dict_free(&options);
    return opened == 0 ? context : nullptr;
}
