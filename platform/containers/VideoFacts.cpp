/*
 * Opens a clip with OpenClip, gathers its time, size and maker from the metadata and stream
 * parameters, and closes it. The texts are copied into the result, since the tags belong to the
 * context.
 */
#include "platform/containers/VideoFacts.h"
#include "platform/containers/ClipInput.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace {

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
    // "2021-05-06T10:34:56" is 19 characters long, so a fraction's point can stand at 19 at the
    // earliest.
    const qsizetype fraction = text.indexOf(QLatin1Char('.'), 19);
    if (fraction > 0) {  // Qt reads milliseconds at most
        qsizetype end = fraction + 1;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        // "10:34:56.000000Z" becomes "10:34:56Z"; the Z stays, or the time would be read as local.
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
    AVFormatContext* context = OpenClip(path);
    if (!context)
        return std::nullopt;
    TVideoFacts facts;
    facts.created = CreationTime(context->metadata);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters* codec = context->streams[i]->codecpar;
        // Cover art counts as a video stream too, marked as an attached picture; without this test
        // its size could pass for the clip's.
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO && !(context->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)
            && codec->width > 0 && codec->height > 0) {
            facts.size = QSize(codec->width, codec->height);
            facts.maker = Tag(context->streams[i]->metadata, "handler_name");
            break;
        }
    }
    // A make tag replaces the handler name taken above; the first of the two keys with a text
    // wins.
    for (const char* key : {"make", "com.apple.quicktime.make"})
        if (const QString make = Tag(context->metadata, key); !make.isEmpty()) {
            facts.maker = make;
            break;
        }
    avformat_close_input(&context);
    return facts;
}
