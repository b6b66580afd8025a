#include "platform/pixels/KindPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Paper and ink of the palette; the accent is its highlight.
struct TColours {
    QColor paper, ink, accent;
};

// The picture's card: 4:3, rounded, outlined.
QRectF Card(QPainter& painter, const QRectF& area, const TColours& colours)
{
    const qreal width = area.width(), height = width * 3 / 4;
    // Centred by height in the square area: a side of 120 leaves an area 96 wide from 12, so the
    // card is 96 x 72 with its top at 24.
    const QRectF card(area.left(), area.center().y() - height / 2, width, height);
    // A 96 wide card gets a line of 4; below 24 wide the line stays at 1 rather than fading.
    painter.setPen(QPen(colours.ink, std::max<qreal>(1, width / 24)));
    painter.setBrush(colours.paper);
    painter.drawRoundedRect(card, width / 12, width / 12);
    return card;
}

// A sun and two hills: a photo.
void DrawPhoto(QPainter& painter, const QRectF& card, const TColours& colours)
{
    const QRectF inner = card.adjusted(card.width() / 8, card.height() / 6, -card.width() / 8, -card.height() / 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.ink);
    const qreal sun = inner.height() / 4;
    // On a 96 x 72 card the inner area is 72 x 48 and sun is 12: the centre lies 14.4 in from the
    // top right corner and the radius is about 8.6, which keeps the disc inside.
    painter.drawEllipse(QPointF(inner.right() - sun * 1.2, inner.top() + sun * 1.2), sun / 1.4, sun / 1.4);
    QPainterPath hills(inner.bottomLeft());
    hills.lineTo(inner.left() + inner.width() * 0.35, inner.top() + inner.height() * 0.35);
    hills.lineTo(inner.left() + inner.width() * 0.6, inner.top() + inner.height() * 0.7);
    hills.lineTo(inner.left() + inner.width() * 0.75, inner.top() + inner.height() * 0.55);
    hills.lineTo(inner.bottomRight());
    hills.closeSubpath();
    painter.setBrush(colours.accent);
    painter.drawPath(hills);
}

// The colour filter over a sensor's photosites (red, green / green, blue): a raw file.
void DrawRaw(QPainter& painter, const QRectF& card, const TColours& colours)
{
    const QRectF inner = card.adjusted(card.width() / 6, card.height() / 6, -card.width() / 6, -card.height() / 6);
    // Fixed colours, unlike the rest: the pattern is recognised by its red, green and blue,
    // whatever the palette.
    const QColor sites[2][2] = {{QColor(220, 60, 60), QColor(60, 170, 80)}, {QColor(60, 170, 80), QColor(60, 100, 220)}};
    const qreal gap = std::max<qreal>(1, inner.width() / 16);
    // One gap is taken off before halving, so two sites and the gap between them fill the inner
    // area exactly: 64 wide gives a gap of 4 and sites of 30.
    const qreal w = (inner.width() - gap) / 2, h = (inner.height() - gap) / 2;
    painter.setPen(QPen(colours.ink, std::max<qreal>(1, inner.width() / 40)));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            painter.setBrush(sites[row][column]);
            painter.drawRect(QRectF(inner.left() + column * (w + gap), inner.top() + row * (h + gap), w, h));
        }
}

// A film strip's holes above and below, a play sign between: a clip.
void DrawVideo(QPainter& painter, const QRectF& card, const TColours& colours)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.ink);
    const qreal hole = card.width() / 14, band = card.height() / 5;
    for (int i = 0; i < 5; ++i) {
        const qreal x = card.left() + card.width() * (i + 0.5) / 5 - hole / 2;
        painter.drawRect(QRectF(x, card.top() + (band - hole) / 2, hole, hole));
        // The hole's top edge, not its middle: half a band and half a hole up from the card's
        // bottom centres it in the lower band, mirroring the row above.
        painter.drawRect(QRectF(x, card.bottom() - (band + hole) / 2, hole, hole));
    }
    const QPointF centre = card.center();
    const qreal size = card.height() / 4;
    const QPointF play[] = {{centre.x() - size * 0.7, centre.y() - size}, {centre.x() + size, centre.y()},
                            {centre.x() - size * 0.7, centre.y() + size}};
    painter.setBrush(colours.accent);
    painter.drawPolygon(play, 3);
}

} // namespace

QImage KindPicture(TMediaKind kind, int side, const QPalette& palette)
{
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    // Such a side makes a null image, which a QPainter cannot draw on.
    if (side <= 0)
        return icon;
    // In the order TColours declares them; all three are QColor, so a swap would still compile.
    const TColours colours{palette.color(QPalette::Base), palette.color(QPalette::Text),
                           palette.color(QPalette::Highlight)};
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = side / 10.0;
    const QRectF card = Card(painter, QRectF(margin, margin, side - 2 * margin, side - 2 * margin), colours);
    switch (kind) {
    case TMediaKind::Raw: DrawRaw(painter, card, colours); break;
    case TMediaKind::Video: DrawVideo(painter, card, colours); break;
    case TMediaKind::Picture:
    case TMediaKind::Sidecar: DrawPhoto(painter, card, colours); break;
    }
    return icon;
}
