#pragma once
// Quarter and half turns of pictures held as pixels.

#include <QImage>

enum class PictureTurn {
    None,
    Left,   // 90 degrees counter-clockwise
    Right,  // 90 degrees clockwise
    Half,   // 180 degrees
};

// True for the turns that swap width and height.
bool IsQuarterTurn(PictureTurn turn);

// Image turned exactly (no resampling): clockwise, the pixel at (x, y) goes to (H - 1 - y, x);
// counter-clockwise, to (y, W - 1 - x); half a turn reverses the pixel order.
QImage TurnImage(const QImage& image, PictureTurn turn);

// The same turn applied to a plain raster of Width x Height cells (a palette picture's
// indexes); Turned receives Height x Width cells for a quarter turn.
void TurnRaster(const uchar* source, int width, int height, PictureTurn turn, uchar* turned);
