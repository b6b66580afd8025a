/*
 * Checks how properties are found by alias on live Qt widgets, and how their values are read,
 * written and turned into stored text. Each test asks for a property by name, writes through what
 * it gets back, and then looks at the widget itself, so both the lookup and its effect are
 * covered. The text conversions work on the same property objects.
 */
#include "tests/support/TestSupport.h"
#include "ui/translator/PropertyAliases.h"
#include "ui/translator/PropertyText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

TEST(PropertyAliasesTest, NamesResolveToQtPropertiesWithTheirAliasSpelling)
{
    QGroupBox group;
    QCheckBox check;
    QLabel label;
    struct Row {
        QObject* object;
        const char* asked;
        const char* aliasName;
        TPropertyKind kind;
    } rows[] = {
        {&group, "caption", "Caption", TPropertyKind::String},
        {&label, "Caption", "Caption", TPropertyKind::String},
        {&check, "checked", "Checked", TPropertyKind::Boolean},
        {&check, "Hint", "Hint", TPropertyKind::String},
        {&label, "Alignment", "Alignment", TPropertyKind::Set},
        {&label, "TextFormat", "TextFormat", TPropertyKind::Enumeration},
    };
    // The name asked for may differ in letter case, but the property reports its alias spelling:
    // "caption" comes back as "Caption".
    for (const Row& r : rows) {
        const auto p = PropertyAliases::Find(r.object, QString::fromLatin1(r.asked));
        ASSERT_TRUE(p.has_value()) << r.asked;
        EXPECT_EQ(p->Name(), QString::fromLatin1(r.aliasName));
        EXPECT_EQ(int(p->Kind()), int(r.kind)) << r.asked;
    }
    EXPECT_FALSE(PropertyAliases::Find(&label, QStringLiteral("NoSuchThing")));
    EXPECT_FALSE(PropertyAliases::Find(&label, QStringLiteral("ObjectName"))) << "names are never set";
}

TEST(PropertyAliasesTest, ComboTextSelectsTheItemOfThatTextOrNone)
{
    QComboBox combo;
    // Two items differ only in letter case, so a comparison that ignored it would stop at index 1
    // instead of 2.
    combo.addItems({QStringLiteral("(Aucun)"), QStringLiteral("Date"), QStringLiteral("date")});
    const auto text = PropertyAliases::Find(&combo, QStringLiteral("Text"));
    ASSERT_TRUE(text);
    text->Write(QStringLiteral("date"));
    EXPECT_EQ(combo.currentIndex(), 2) << "the comparison keeps letter case";
    EXPECT_EQ(text->Read().toString(), "date");
    // A text that no item has clears the selection; it neither adds an item nor keeps the old
    // choice.
    text->Write(QStringLiteral("Gone"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(text->Read().toString(), "");
}

TEST(PropertyAliasesTest, GroupBoxOfRadioButtonsIsARadioGroup)
{
    QGroupBox group;
    auto* a = new QRadioButton(QStringLiteral("A"), &group);
    auto* b = new QRadioButton(QStringLiteral("B"), &group);
    const auto index = PropertyAliases::Find(&group, QStringLiteral("ItemIndex"));
    ASSERT_TRUE(index);
    // No button is checked yet, which reads as -1, as in a combo box without a selection.
    EXPECT_EQ(index->Read().toInt(), -1);
    index->Write(1);
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(index->Read().toInt(), 1);
    // Radio buttons under one parent exclude each other, and Qt does not let the checked one
    // simply be unchecked, so clearing the choice is a case of its own.
    index->Write(-1);
    EXPECT_FALSE(a->isChecked() || b->isChecked());
    const auto items = PropertyAliases::Find(&group, QStringLiteral("Items"));
    ASSERT_TRUE(items);
    // Three texts meet two buttons: the first two rename them in order and the third is dropped
    // without making a button.
    items->Write(QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Extra")});
    EXPECT_EQ(a->text(), "First");
    EXPECT_EQ(items->Read().toStringList(), (QStringList{"First", "Second"}));
}

TEST(PropertyAliasesTest, TabPageCaptionIsItsTabText)
{
    QTabWidget tabs;
    // The tab widget takes ownership of the page. The text belongs to the tab and not to the page,
    // so the alias has to reach the tab widget from the page.
    auto* page = new QWidget;
    tabs.addTab(page, QStringLiteral("TabGeneral"));
    const auto caption = PropertyAliases::Find(page, QStringLiteral("Caption"));
    ASSERT_TRUE(caption);
    caption->Write(QStringLiteral("General"));
    EXPECT_EQ(tabs.tabText(0), "General");
}

TEST(PropertyTextTest, StoredTextsByKind)
{
    QLabel label;
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const auto alignment = PropertyAliases::Find(&label, QStringLiteral("Alignment"));
    EXPECT_EQ(PropertyText::ToText(*alignment), "[AlignLeft,AlignTop]");
    // Names match in any letter case, a comma or a space separates them, and an unknown one is
    // skipped without failing the whole. The new set replaces the old flags instead of adding to
    // them.
    ASSERT_TRUE(PropertyText::FromText(*alignment, QStringLiteral("[alignright, AlignBottom Unknown]"),
                                       RegionalSettings::French()));
    EXPECT_EQ(label.alignment(), Qt::AlignRight | Qt::AlignBottom);

    const auto format = PropertyAliases::Find(&label, QStringLiteral("TextFormat"));
    ASSERT_TRUE(PropertyText::FromText(*format, QStringLiteral("plaintext"), RegionalSettings::French()));
    EXPECT_EQ(PropertyText::ToText(*format), "PlainText");
    // In Qt the number 1 stands for rich text, so accepting it would change the label; the refusal
    // must leave the plain text format set above.
    EXPECT_FALSE(PropertyText::FromText(*format, QStringLiteral("1"), RegionalSettings::French()))
        << "the stored form names the value";
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}
