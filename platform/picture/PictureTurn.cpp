/*
 * Turns pictures by right angles, through Qt for a QImage and cell by cell for a bare array of
 * one-byte cells.
 */
#include "platform/picture/PictureTurn.h"

#include <QTransform>

bool IsQuarterTurn(PictureTurn turn) { return turn == PictureTurn::Left || turn == PictureTurn::Right; }

QImage TurnImage(const QImage& image, PictureTurn turn)
{
    switch (turn) {
    case PictureTurn::None: return image;
    // Qt turns by right angles through its exact pixel-copy path.
    case PictureTurn::Left: return image.transformed(QTransform().rotate(-90));
    case PictureTurn::Right: return image.transformed(QTransform().rotate(90));
    case PictureTurn::Half: return image.transformed(QTransform().rotate(180));
    }
    return image;
}

// Rows lie end to end without padding. Cells are written out of order, so Turned must not overlap
// Source.
void TurnRaster(const uchar* source, int width, int height, PictureTurn turn, uchar* turned)
{
    for (int y = 0; y < height; ++y) {
        const uchar* row = source + qsizetype(y) * width;
        for (int x = 0; x < width; ++x) {
            qsizetype to;
            switch (turn) {
            // A quarter turn's rows are Height cells long. In a 3 x 2 raster, cell (0, 0) goes
            // right to index 1 (top right) and left to index 4 (bottom left).
            case PictureTurn::Right: to = qsizetype(x) * height + (height - 1 - y); break;
            case PictureTurn::Left: to = qsizetype(width - 1 - x) * height + y; break;
            case PictureTurn::Half: to = qsizetype(height - 1 - y) * width + (width - 1 - x); break;
            default: to = qsizetype(y) * width + x; break;
            }
            turned[to] = row[x];
        }
    }
}
