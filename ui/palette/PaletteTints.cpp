/*
 * Derives tinted palettes and readable item colours from the colours a palette already has. Blend
 * does the mixing for all of them; Readable combines it with ContrastRatio to move a colour
 * towards the text colour until it stands out, and the delegate calls Readable for items that
 * bring their own foreground.
 */
#include "ui/palette/PaletteTints.h"

#include <QGuiApplication>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <cmath>

namespace {

// The hue of a refusal, mixed into the palette's own colours.
const QColor RefusalRed(220, 0, 0);
const QColor WarningAmber(255, 176, 0);

// Undoes the sRGB gamma curve, since the luminance weights hold only for linear light.
qreal Linear(qreal channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

qreal Luminance(const QColor& c)
{
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

} // namespace

QColor Blend(const QColor& from, const QColor& to, qreal share)
{
    const auto mix = [share](qreal a, qreal b) { return a + (b - a) * share; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

qreal ContrastRatio(const QColor& a, const QColor& b)
{
    const qreal la = Luminance(a), lb = Luminance(b);
    // The larger luminance goes on top, so argument order doesn't matter; black on white gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable(const QColor& colour, const QColor& background, const QColor& text, qreal minimumContrast)
{
    // Step 0 tries the colour unchanged and step 9 has 90% of the text colour; if none reaches the
    // minimum, text itself is returned unmeasured.
    for (int step = 0; step < 10; ++step) {
        const QColor tried = Blend(colour, text, step / 10.0);
        if (ContrastRatio(tried, background) >= minimumContrast)
            return tried;
    }
    return text;
}

QPalette LockedPalette(const QPalette& palette)
{
    QPalette locked = palette;
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // Only the Disabled group changes, mixed from the Active one: a white base with black text
    // turns to grey 204 and the text stays black.
    locked.setColor(QPalette::Disabled, QPalette::Base, Blend(palette.color(QPalette::Active, QPalette::Base), text, 0.2));
    locked.setColor(QPalette::Disabled, QPalette::Text, text);
    return locked;
}

QPalette RefusedPalette(const QPalette& palette)
{
    QPalette refused = palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // On a white base a quarter of RefusalRed gives about 246, 191, 191.
        refused.setColor(group, QPalette::Base, Blend(palette.color(group, QPalette::Base), RefusalRed, 0.25));
        refused.setColor(group, QPalette::Text, Blend(palette.color(group, QPalette::Text), RefusalRed, 0.3));
    }
    return refused;
}

QPalette WarnedPalette(const QPalette& palette)
{
    QPalette warned = palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        warned.setColor(group, QPalette::Base, Blend(palette.color(group, QPalette::Base), WarningAmber, 0.25));
    return warned;
}

void TReadableItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant own = index.data(Qt::ForegroundRole);
    if (!own.canConvert<QColor>())
        return;
    // The item's colour replaced the view's text colour in the option: the view's own palette
    // says what is readable there.
    const QPalette view = option->widget ? option->widget->palette() : QGuiApplication::palette();
    // Each group is checked against its own base, so one colour may come out differently in active
    // and disabled rows.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        option->palette.setColor(group, QPalette::Text,
                                 Readable(own.value<QColor>(), view.color(group, QPalette::Base),
                                          view.color(group, QPalette::Text)));
}
