#pragma once
// GIF pictures turned through giflib (Qt reads GIF but cannot write it). The palette indexes
// are turned as they are, so nothing is re-quantised: every frame, its palette, delay,
// disposal and transparency, the loop count and comments stay.

#include "platform/picture/PictureTurn.h"

#include <QByteArray>
#include <optional>

// Gif turned, written back as a GIF (not interlaced); nothing when giflib cannot read it.
std::optional<QByteArray> TurnGif(const QByteArray& gif, PictureTurn turn);
