#pragma once
// A file's picture at the size it is shown, for every kind of the media table, from where the
// table says its pixels come from: Qt's readers, libheif, the previews a raw file embeds, or a
// frame of a clip. Only what the size needs is decoded, and a header claiming more than the
// picture limits is refused before anything is allocated. A file that gives no picture (a
// broken, truncated or empty one, a kind nothing reads) answers a null image; nothing throws.
// No widget and no shared state: callers run it on worker threads.

#include "platform/media/MediaKinds.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

enum class TPictureOrientation {
    // Turned as the file asks to be shown: a picture's EXIF orientation, HEIF's irot and imir
    // boxes, a raw file's Orientation tag, a clip's display matrix.
    AsShown,
    // A picture Qt reads keeps its pixels as stored, for a caller that turns it as the rotation
    // commands would turn the file. Kinds that are never rewritten (HEIF, raw files, clips)
    // come as shown either way.
    AsStored,
};

struct TScaledPicture {
    QImage Image;   // null when the file gives no picture
    QSize FullSize; // the largest picture the file gives, turned as Image is
};

// The picture of the file at Path within Bounds, proportions kept and never enlarged (an
// invalid Bounds: the whole picture).
TScaledPicture ReadScaledPicture(const QString& path, QSize bounds,
                                 TPictureOrientation orientation = TPictureOrientation::AsShown);

// Size within Bounds with the proportions kept, never larger than Size itself; Size when
// Bounds is invalid or empty.
QSize FitWithin(QSize size, QSize bounds);

// The kind whose icon stands for the file when no picture of it can be made: pictures, raw
// files and clips; nothing for sidecars and files the media table does not know.
std::optional<TMediaKind> PictureKindOf(QStringView path);
