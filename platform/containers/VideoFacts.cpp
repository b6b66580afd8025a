#include "platform/containers/VideoFacts.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

namespace {

// A file libavformat cannot read just has no facts: its complaints would be noise on stderr.
void SilenceFfmpeg()
{
    static const bool silenced = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)silenced;
}

// libavformat writes the QuickTime and Matroska times as ISO 8601 in UTC with microseconds
// ("2021-05-06T10:34:56.000000Z") and an AVI's as "2021-05-06 10:34:56", the camera's clock.
QDateTime CreationTime(const AVDictionary* metadata)
{
    const AVDictionaryEntry* entry = av_dict_get(metadata, "creation_time", nullptr, 0);
    if (!entry || !entry->value)
        return {};
    QString text = QString::fromUtf8(entry->value).trimmed();
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    const qsizetype fraction = text.indexOf(QLatin1Char('.'), 19);
    if (fraction > 0) {  // Qt reads milliseconds at most
        qsizetype end = fraction + 1;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        text.remove(fraction, end - fraction);
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

QString Tag(const AVDictionary* metadata, const char* key)
{
    const AVDictionaryEntry* entry = av_dict_get(metadata, key, nullptr, 0);
    return entry && entry->value ? QString::fromUtf8(entry->value).trimmed() : QString();
}

}  // namespace

std::optional<TVideoFacts> ReadVideoFacts(const QString& path)
{
    SilenceFfmpeg();
    AVFormatContext* context = nullptr;
    // Only the containers clips come in, from this file alone: a text file named .mp4 would
    // otherwise be read as a playlist, and its entries (other files, addresses) opened.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", "mov,matroska,avi,mpegts", 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // Opening reads the container's header alone; no stream is probed for what it lacks.
    const int opened = avformat_open_input(&context, (QByteArray("file:") + QFile::encodeName(path)).constData(),
                                           nullptr, &options);
    av_dict_free(&options);
    if (opened != 0)
        return std::nullopt;
    TVideoFacts facts;
    facts.created = CreationTime(context->metadata);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters* codec = context->streams[i]->codecpar;
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO && !(context->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)
            && codec->width > 0 && codec->height > 0) {
            facts.size = QSize(codec->width, codec->height);
            facts.maker = Tag(context->streams[i]->metadata, "handler_name");
            break;
        }
    }
    for (const char* key : {"make", "com.apple.quicktime.make"})
        if (const QString make = Tag(context->metadata, key); !make.isEmpty()) {
            facts.maker = make;
            break;
        }
    avformat_close_input(&context);
    return facts;
}
