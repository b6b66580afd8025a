#pragma once
// The readers behind ReadScaledPicture, one for each source of pixels of the media table, and
// what they share. Each answers as ReadScaledPicture does: a null image for a file that gives
// no picture, never an exception.

#include "platform/pixels/ScaledPicture.h"

#include <QImageIOHandler>
#include <vector>

class QImageReader;

// The turn that shows a picture stored with EXIF Orientation Orientation (1 to 8; any other
// value asks for none).
QImageIOHandler::Transformations TurnOfOrientation(int orientation);
// Image mirrored or flipped as Turn says, then given its quarter turn clockwise.
QImage Turned(QImage image, QImageIOHandler::Transformations turn);

// True when a picture of Size reaches Bounds' width or its height (a stored thumbnail or preview
// of the picture's own proportions, rounded by its codec, is then as good as the picture);
// any picture fills invalid bounds, none an empty size.
bool Fills(QSize size, QSize bounds);

// Reader's picture decoded to fit Bounds once turned by Turn (the decoder scales while
// decoding where it can), then turned. Null when it does not decode or its header claims more
// than the picture limits.
TScaledPicture DecodeScaled(QImageReader& reader, QSize bounds, QImageIOHandler::Transformations turn);

// A picture of a format Qt reads, opened as the format its extension names and no other.
TScaledPicture ReadQtPicture(const QString& path, QSize bounds, TPictureOrientation orientation);
// HEIC, HEIF, AVIF through libheif: the thumbnail the file stores when it fills Bounds, else
// the primary image.
TScaledPicture ReadHeifPicture(const QString& path, QSize bounds);
// A raw file through the previews it embeds (Exiv2's preview manager), turned by its
// Orientation tag.
TScaledPicture ReadRawPreview(const QString& path, QSize bounds);
// A clip through one frame at a tenth of its length (FFmpeg's libraries), turned by its
// display matrix.
TScaledPicture ReadVideoFrame(const QString& path, QSize bounds);

// The order in which previews of these sizes are tried for Bounds: first those that fill it
// (reach its width or its height), smallest first, so a camera's full-size preview is not
// decoded for a thumbnail; then the smaller ones, largest first. A preview of unknown size
// (empty) comes last.
std::vector<int> PreviewOrder(const std::vector<QSize>& previews, QSize bounds);
