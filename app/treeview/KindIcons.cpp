#include "app/treeview/KindIcons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

class TKindIconEngine : public QIconEngine {
public:
    explicit TKindIconEngine(TKindGlyph glyph) : m_glyph(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const QPalette palette = QGuiApplication::palette();
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        // On a selected row the view paints the highlight behind the icon.
        const QColor ink = palette.color(group, mode == QIcon::Selected ? QPalette::HighlightedText : QPalette::Text);
        const QColor paper = palette.color(group, mode == QIcon::Selected ? QPalette::Highlight : QPalette::Base);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A square glyph in the middle of the rectangle, a little inside it, as theme icons are.
        const qreal side = qMin(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0, side, side);
        const QRectF frame = box.adjusted(side * 0.06, side * 0.18, -side * 0.06, -side * 0.18);
        if (m_glyph == TKindGlyph::Raw)
            PaintRaw(*painter, frame, ink, paper);
        else
            PaintVideo(*painter, frame, ink, paper);
        painter->restore();
    }

    // Drawn on a transparent ground: the default would leave the pixmap's pixels undefined.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, image.rect(), mode, state);
        painter.end();
        return QPixmap::fromImage(std::move(image));
    }

    QIconEngine* clone() const override { return new TKindIconEngine(m_glyph); }

private:
    // "RAW" in the base's colour on a badge of the text's: the contrast of the palette itself.
    static void PaintRaw(QPainter& p, const QRectF& frame, const QColor& ink, const QColor& paper)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(frame, frame.height() * 0.2, frame.height() * 0.2);
        QFont font = p.font();
        font.setBold(true);
        font.setStretch(QFont::Condensed);
        font.setPixelSize(qMax(5, int(frame.height() * 0.72)));
        p.setFont(font);
        p.setPen(paper);
        p.drawText(frame, Qt::AlignCenter, QStringLiteral("RAW"));
    }

    // A frame of film with a play sign.
    static void PaintVideo(QPainter& p, const QRectF& frame, const QColor& ink, const QColor& paper)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(frame, frame.height() * 0.15, frame.height() * 0.15);
        const qreal h = frame.height();
        // Perforations along both edges.
        p.setBrush(paper);
        const qreal hole = qMax(1.0, h * 0.12);
        for (int i = 0; i < 4; ++i) {
            const qreal x = frame.left() + frame.width() * (0.14 + 0.22 * i);
            p.drawRect(QRectF(x, frame.top() + hole * 0.6, hole, hole));
            p.drawRect(QRectF(x, frame.bottom() - hole * 1.6, hole, hole));
        }
        QPainterPath play;
        const QPointF centre = frame.center();
        const qreal r = h * 0.24;
        play.moveTo(centre.x() - r * 0.8, centre.y() - r);
        play.lineTo(centre.x() + r * 1.1, centre.y());
        play.lineTo(centre.x() - r * 0.8, centre.y() + r);
        play.closeSubpath();
        p.drawPath(play);
    }

    TKindGlyph m_glyph;
};

} // namespace

QIcon KindIcon(TKindGlyph glyph) { return QIcon(new TKindIconEngine(glyph)); }
