// The kinds' icons tell the kinds apart and read on light and dark palettes.
#include "platform/pixels/KindPicture.h"

#include <gtest/gtest.h>

namespace {

QPalette PaletteOf(QColor base, QColor text)
{
    // Both palettes share one Highlight, so an icon drawn from that colour alone would come out
    // equal in the two and fail the light and dark comparison.
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Highlight, QColor(40, 120, 220));
    return palette;
}

// Counts every pixel with an alpha above zero, so the half-transparent edges of smooth drawing
// count as well.
int OpaquePixels(const QImage& icon)
{
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            opaque += qAlpha(icon.pixel(x, y)) > 0;
    return opaque;
}

} // namespace

TEST(KindPictureTest, EachKindHasItsOwnIconInThePalettesColours)
{
    const QPalette light = PaletteOf(Qt::white, Qt::black), dark = PaletteOf(QColor(30, 30, 30), QColor(230, 230, 230));
    const TMediaKind kinds[] = {TMediaKind::Picture, TMediaKind::Raw, TMediaKind::Video};
    for (TMediaKind kind : kinds) {
        const QImage icon = KindPicture(kind, 64, light);
        EXPECT_EQ(icon.size(), QSize(64, 64));
        // The bound is 1024 of the icon's 4096 pixels.
        EXPECT_GT(OpaquePixels(icon), 64 * 64 / 4) << int(kind);  // drawn, not blank
        EXPECT_NE(icon, KindPicture(kind, 64, dark)) << int(kind);
        for (TMediaKind other : kinds)
            if (other != kind)
                EXPECT_NE(icon, KindPicture(other, 64, light)) << int(kind) << " " << int(other);
    }
    // A sidecar shares the picture's icon, which is why it is not in the table above: the pairwise
    // comparison would fail for it.
    EXPECT_EQ(KindPicture(TMediaKind::Sidecar, 64, light), KindPicture(TMediaKind::Picture, 64, light));
}
