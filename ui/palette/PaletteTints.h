#pragma once
// Colours computed from the palette in use rather than fixed: a fixed light tint under a dark
// theme's light text (or a navy caption on a dark base) cannot be read. The program's states
// and the plug-in's code list both take their colours from here.

#include <QPalette>
#include <QStyledItemDelegate>

// Share 0 gives From, 1 gives To.
QColor Blend(const QColor& from, const QColor& to, qreal share);
// The contrast ratio of two colours by their relative luminance: 1 (none) to 21 (black on white).
qreal ContrastRatio(const QColor& a, const QColor& b);
// Colour itself when it stands out from Background by MinimumContrast, else Colour moved
// toward Text (the palette's readable colour on that background) until it does.
QColor Readable(const QColor& colour, const QColor& background, const QColor& text, qreal minimumContrast = 3.0);

// A locked (disabled) view: its base greyed toward the text, its text kept as when enabled.
QPalette LockedPalette(const QPalette& palette);
// A field whose text was refused: base and text tinted red.
QPalette RefusedPalette(const QPalette& palette);
// Something that goes on, though not as it says: the base tinted amber, the text kept.
QPalette WarnedPalette(const QPalette& palette);

// Item text in its own colour (ForegroundRole) only as far as it stays readable on the view's
// base, which a theme or a locked palette may have made dark or grey.
class TReadableItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
