// The state colours under a light and a dark theme: text keeps its contrast on every tinted
// base, and an item's own colour is changed only where it could not be read.

#include "tests/support/TestSupport.h"
#include "tests/ui/palette/Themes.h"
#include "ui/palette/PaletteTints.h"

#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTreeView>

namespace {

// Enough for body text (the usual accessibility threshold).
constexpr qreal TextContrast = 4.5;

struct ThemeCase {
    const char* name;
    QPalette (*palette)();
};
void PrintTo(const ThemeCase& row, std::ostream* os) { *os << row.name; }

class PaletteTintsTest : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(PaletteTintsTest, ALockedViewIsGreyedAndItsTextStaysReadable)
{
    const QPalette theme = GetParam().palette();
    const QPalette locked = LockedPalette(theme);
    const QColor base = locked.color(QPalette::Disabled, QPalette::Base);
    EXPECT_GE(ContrastRatio(locked.color(QPalette::Disabled, QPalette::Text), base), TextContrast);
    EXPECT_GT(ContrastRatio(base, theme.color(QPalette::Active, QPalette::Base)), 1.2) << "not greyed";
    EXPECT_EQ(locked.color(QPalette::Active, QPalette::Base), theme.color(QPalette::Active, QPalette::Base));
}

// A refused field is tinted red, a warned item amber; both stay readable.
TEST_P(PaletteTintsTest, TintedFieldsShowTheirTintAndStayReadable)
{
    const struct {
        const char* name;
        QPalette (*tint)(const QPalette&);
        bool (*shows)(const QColor& base);
    } rows[] = {{"refused red", RefusedPalette, [](const QColor& c) { return c.red() > c.green() + 30; }},
                {"warned amber", WarnedPalette,
                 [](const QColor& c) { return c.red() > c.blue() + 30 && c.green() > c.blue(); }}};
    const QPalette theme = GetParam().palette();
    for (const auto& row : rows) {
        const QPalette tinted = row.tint(theme);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor base = tinted.color(group, QPalette::Base);
            EXPECT_GE(ContrastRatio(tinted.color(group, QPalette::Text), base), TextContrast) << row.name << group;
            EXPECT_TRUE(row.shows(base)) << row.name << group;
        }
    }
}

TEST_P(PaletteTintsTest, ItemColoursAreMendedOnlyWhereTheyCannotBeRead)
{
    const QPalette theme = GetParam().palette();
    const bool darkTheme = theme.color(QPalette::Base).lightness() < 128;
    QStandardItemModel model;
    for (QColor colour : {QColor(0, 0, 128), QColor(255, 0, 0)}) {
        auto* item = new QStandardItem(QStringLiteral("Vacances"));
        item->setData(colour, Qt::ForegroundRole);
        model.appendRow(item);
    }
    QTreeView view;
    view.setPalette(theme);
    view.setModel(&model);

    struct Exposed : TReadableItemDelegate {
        using TReadableItemDelegate::initStyleOption;
    } delegate;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        QStyleOptionViewItem option;
        option.widget = &view;
        delegate.initStyleOption(&option, index);
        const QColor shown = option.palette.color(QPalette::Active, QPalette::Text);
        const QColor own = index.data(Qt::ForegroundRole).value<QColor>();
        EXPECT_GE(ContrastRatio(shown, theme.color(QPalette::Base)), 3.0) << own.name().toStdString();
        if (!darkTheme) {
            EXPECT_EQ(shown, own) << "a light theme shows the colours as they are";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, PaletteTintsTest,
                         ::testing::Values(ThemeCase{"Light", LightTheme}, ThemeCase{"Dark", DarkTheme}), RowName{});

// Every other case leans on the ratio: its two ends hold it to the usual scale.
TEST(PaletteTints, ContrastRunsFromOneToTwentyOne)
{
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::red, Qt::red), 1.0);
}

} // namespace
