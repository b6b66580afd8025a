#include "plugins/rename/wizard/CodeListColours.h"

#include <QPalette>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cmath>

namespace {

// Relative luminance as readability guidelines define it.
double Luminance(const QColor& c)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

constexpr double ReadableContrast = 4.5;

// The hue, mixed with the text colour in steps until it reads on the base.
QColor Readable(const QColor& hue, const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
    constexpr int steps = 10;
    for (int step = 0; step < steps; ++step) {
        const double t = double(step) / steps;
        const QColor mixed = QColor::fromRgbF(float(hue.redF() * (1 - t) + text.redF() * t),
                                              float(hue.greenF() * (1 - t) + text.greenF() * t),
                                              float(hue.blueF() * (1 - t) + text.blueF() * t));
        if (ContrastRatio(mixed, base) >= ReadableContrast)
            return mixed;
    }
    return text;
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor CodeInk(TCodeInk ink, const QPalette& palette)
{
    switch (ink) {
    case TCodeInk::GroupName: return Readable(Qt::blue, palette);
    case TCodeInk::ItemName: return Readable(Qt::red, palette);
    case TCodeInk::Code: return Readable(Qt::darkGreen, palette);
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
