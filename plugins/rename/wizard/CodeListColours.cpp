#include "plugins/rename/wizard/CodeListColours.h"
#include "ui/palette/PaletteTints.h"

#include <QPalette>
#include <QStyleOptionViewItem>

namespace {

// Names and codes are read, not glanced at: the contrast body text needs.
constexpr qreal ReadableContrast = 4.5;

// The hue, taken toward the text colour until it reads on the base.
QColor Ink(const QColor& hue, const QPalette& palette)
{
    return Readable(hue, palette.color(QPalette::Base), palette.color(QPalette::Text), ReadableContrast);
}

} // namespace

QColor CodeInk(TCodeInk ink, const QPalette& palette)
{
    switch (ink) {
    case TCodeInk::GroupName: return Ink(Qt::blue, palette);
    case TCodeInk::ItemName: return Ink(Qt::red, palette);
    case TCodeInk::Code: return Ink(Qt::darkGreen, palette);
    case TCodeInk::Example: break;
    }
    return palette.color(QPalette::Text);
}

void TCodeListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const TCodeInk ink = !index.parent().isValid() ? TCodeInk::GroupName
                         : index.column() == 0     ? TCodeInk::ItemName
                         : index.column() == 1     ? TCodeInk::Example
                                                   : TCodeInk::Code;
    // Selected rows keep the highlighted text colour, which is made for the highlight.
    option->palette.setColor(QPalette::Text, CodeInk(ink, option->palette));
}
