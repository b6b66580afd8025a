#pragma once
// The pictures that stand, at a thumbnail's size, for a photo, a raw file or a clip whose own
// picture cannot be made: drawn in the colours of the palette given, so they read on light and
// dark themes alike. (The project tree's small glyphs are its own, app/treeview/KindIcons.)

#include "platform/media/MediaKinds.h"

#include <QImage>
#include <QPalette>

// Kind's picture, Side pixels square on a transparent ground. A sidecar has the photo's.
QImage KindPicture(TMediaKind kind, int side, const QPalette& palette);
