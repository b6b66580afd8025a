#pragma once
// What a clip's container (QuickTime, MP4, Matroska, AVI ...) says about it, through
// libavformat: the container's header only, never a frame decoded.

#include <QDateTime>
#include <QSize>
#include <QString>
#include <optional>

struct TVideoFacts {
    // When the clip was made: the container's creation time with its time zone (UTC in
    // QuickTime and MP4, the moment a camera wrote for AVI); invalid when there is none.
    QDateTime created;
    // The first video stream's frame size as stored; invalid where the header gives none (an
    // MPEG transport stream tells it only in its frames).
    QSize size;
    // Who made it, where the container says: its make tag (QuickTime's, a phone's), else the
    // video stream's handler name ("GoPro AVC"); empty when neither is there.
    QString maker;
};

// Nothing for a file libavformat does not open as a container. Safe on any thread.
std::optional<TVideoFacts> ReadVideoFacts(const QString& path);
