#pragma once
// The icons that stand for a photo, a raw file or a clip whose picture cannot be made (or is
// still being made): drawn in the colours of the palette given, so they read on light and
// dark themes alike.

#include "platform/media/MediaKinds.h"

#include <QImage>
#include <QPalette>

// Kind's icon, Side pixels square on a transparent ground. A sidecar has the photo's.
QImage KindIcon(TMediaKind kind, int side, const QPalette& palette);
