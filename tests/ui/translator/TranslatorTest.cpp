/*
 * Checks that translation XML changes the captions, items and messages of a window and skips
 * entries it can't use. Several cases build a TestForm, whose Apply parses a snippet, finds the
 * element for the form's object name and hands it to the translator; the widgets are then read
 * back. The tree case passes its root element directly, the registry cases need no window, and the
 * file cases go through ApplyFile with temporary files.
 */
#include "platform/messages/MessageRegistry.h"
#include "platform/xml/Xml.h"
#include "tests/support/TestSupport.h"
#include "ui/translator/Translator.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWidget>

namespace {

// A form as the plug-ins and the program build them: named controls under a named window.
struct TestForm {
    // Must stay the first member: members are built in declaration order, and the controls below
    // take its address as parent. Its destructor then deletes them, so TestForm frees nothing
    // itself.
    QWidget form;
    QLabel* label = new QLabel(QStringLiteral("LblTitle"), &form);
    QComboBox* combo = new QComboBox(&form);
    QSpinBox* spin = new QSpinBox(&form);
    QLineEdit* edit = new QLineEdit(&form);
    QAction* action = new QAction(QStringLiteral("ActSave"), &form);
    // ApplyElement gets only the form, and this parent link is the registry's one tie to it.
    TMessageRegistry* messages = new TMessageRegistry(&form);

    TestForm()
    {
        form.setObjectName(QStringLiteral("FrmSort"));
        label->setObjectName(QStringLiteral("LblTitle"));
        combo->setObjectName(QStringLiteral("CmbCriteria"));
        combo->addItems({QStringLiteral("Nom"), QStringLiteral("Date"), QStringLiteral("Taille"), QStringLiteral("Ext")});
        // Not the index a refilled list would start with, so rebuilding the items would show up as
        // a lost selection.
        combo->setCurrentIndex(2);
        spin->setObjectName(QStringLiteral("EdtCount"));
        spin->setValue(5);
        edit->setObjectName(QStringLiteral("EdtName"));
        action->setObjectName(QStringLiteral("ActSave"));
        messages->Register(QStringLiteral("Photos"), QStringLiteral("Photos"));
        messages->Register(QStringLiteral("JobCanceled"), QStringLiteral("Opération interrompue"));
    }

    void Apply(const char* xml)
    {
        // Both the parsed root and the found element are dereferenced unchecked, so the XML must
        // parse and contain FrmSort, either nested as under Lang or as the root itself.
        const auto root = Xml::ParseText(QString::fromUtf8(xml));
        Translator::ApplyElement(&form, *Translator::FindComponentElement(*root, form.objectName()));
    }
};

} // namespace

TEST(TranslatorTest, SmallFileChangesCaptionItemsAndMessages)
{
    TestForm t;
    // Names match without regard to case: lbltitle finds LblTitle and PHOTOS finds Photos. Only
    // indexes 0 and 3 are given, so Date at 1 must keep its text.
    t.Apply(R"(<Lang><FrmSort Caption="Sort">
                 <lbltitle Caption="Sort criteria"/>
                 <CmbCriteria><Items><Item Index="0" Value="Name"/><Item Index="3" Value="Extension"/></Items></CmbCriteria>
                 <Variables><Item Name="PHOTOS" Value="Pictures"/></Variables>
               </FrmSort></Lang>)");
    EXPECT_EQ(t.form.windowTitle(), "Sort");
    EXPECT_EQ(t.label->text(), "Sort criteria");
    EXPECT_EQ(t.combo->itemText(0), "Name");
    EXPECT_EQ(t.combo->itemText(1), "Date");
    EXPECT_EQ(t.combo->itemText(3), "Extension");
    EXPECT_EQ(t.combo->currentIndex(), 2) << "renaming items keeps the selection";
    EXPECT_EQ(t.messages->Text("Photos"), "Pictures");
    EXPECT_EQ(t.messages->Text("JobCanceled"), "Opération interrompue");
}

TEST(TranslatorTest, BadAttributesAndElementsDoNotStopTheOthers)
{
    TestForm t;
    // The list has four items, so Index 4 is the first one out of range, and x is no number. Index
    // 1 comes after both and must still apply, as must the label's caption after the unknown
    // Nowhere element.
    t.Apply(R"(<FrmSort>
                 <EdtCount Value="abc" Unknown="1" Caption="x"/>
                 <Nowhere Caption="lost"/>
                 <CmbCriteria><Items><Item Index="4" Value="Fifth"/><Item Index="x" Value="?"/><Item Index="1" Value="Taken"/></Items></CmbCriteria>
                 <EdtName Name="Renamed" Text="typed" Bogus="2"/>
                 <LblTitle Caption="still applied"/>
               </FrmSort>)");
    EXPECT_EQ(t.spin->value(), 5);
    EXPECT_EQ(t.combo->count(), 4) << "an index beyond the list adds nothing";
    EXPECT_EQ(t.combo->itemText(1), "Taken");
    EXPECT_EQ(t.edit->objectName(), "EdtName") << "the name is never changed";
    EXPECT_EQ(t.edit->text(), "typed");
    EXPECT_EQ(t.label->text(), "still applied");
}

TEST(TranslatorTest, AttributeKinds)
{
    TestForm t;
    // In this raw string \n is a backslash and a letter, which the translator turns into a CR LF
    // pair in the label.
    t.Apply(R"(<FrmSort>
                 <LblTitle Caption="two\nlines" Hint="tip" Enabled="False"/>
                 <EdtCount Value="42"/>
                 <EdtName EchoMode="Password"/>
                 <ActSave Caption="Save" ShortCut="Ctrl+S" Checkable="1" Hint="Save|Saves the project"/>
               </FrmSort>)");
    EXPECT_EQ(t.label->text(), "two\r\nlines");
    EXPECT_EQ(t.label->toolTip(), "tip");
    EXPECT_FALSE(t.label->isEnabled());
    EXPECT_EQ(t.spin->value(), 42);
    EXPECT_EQ(t.edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(t.action->text(), "Save");
    EXPECT_EQ(t.action->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(t.action->isCheckable());
    EXPECT_EQ(t.action->toolTip(), "Save") << "a hint's short part is the tooltip";
    EXPECT_EQ(t.action->statusTip(), "Saves the project");
    // The first Apply left the field on Password, so reaching Normal, whose value is 0, proves
    // that the number was read.
    t.Apply(R"(<FrmSort><EdtName EchoMode="0"/></FrmSort>)");
    EXPECT_EQ(t.edit->echoMode(), QLineEdit::Normal) << "an enumeration also takes a number";
}

TEST(TranslatorTest, CdataReplacesTheWholeList)
{
    TestForm t;
    // An ordinary literal, so the CDATA holds a real line break rather than an escape. It yields
    // two items, and the four from the constructor are gone.
    t.Apply("<FrmSort><CmbCriteria><Items><![CDATA[One\r\nTwo]]></Items></CmbCriteria></FrmSort>");
    ASSERT_EQ(t.combo->count(), 2);
    EXPECT_EQ(t.combo->itemText(0), "One");
    EXPECT_EQ(t.combo->itemText(1), "Two");
}

TEST(TranslatorTest, TreeColumnsAndItems)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmRenameWizard"));
    auto* tree = new QTreeWidget(&form);
    tree->setObjectName(QStringLiteral("TrvVar"));
    tree->setColumnCount(3);
    // Items are numbered through the tree from parent to child: the group is 0 and its child is 1.
    // An item without a Column attribute changes column 0.
    auto* group = new QTreeWidgetItem(tree, {QStringLiteral("Groupe")});
    new QTreeWidgetItem(group, {QStringLiteral("Ligne"), QStringLiteral("a")});
    // Column 7 lies beyond the three columns and must be passed over.
    const auto root = Xml::ParseText(QStringLiteral(
        R"(<FrmRenameWizard><TrvVar>
             <Columns><Column Index="1" Caption="Name" Width="120"/><Column Index="7" Caption="none"/></Columns>
             <Items><Item Index="0" Value="Group"/><Item Index="1" Column="1" Value="b"/></Items>
           </TrvVar></FrmRenameWizard>)"));
    Translator::ApplyElement(&form, *root);
    EXPECT_EQ(tree->headerItem()->text(1), "Name");
    EXPECT_EQ(tree->columnWidth(1), 120);
    EXPECT_EQ(group->text(0), "Group");
    EXPECT_EQ(group->child(0)->text(0), "Ligne");
    EXPECT_EQ(group->child(0)->text(1), "b");
}

TEST(TranslatorTest, ComponentElementFoundDepthFirstUpToUnderscore)
{
    const auto root = Xml::ParseText(QStringLiteral(
        "<Root><A><pluginrenameorganize Id=\"deep\"/></A><PluginRenameOrganize Id=\"shallow\"/></Root>"));
    // The name is cut at the underscore and compared without case. The search enters A before
    // looking at A's next sibling, so the nested lower-case element wins over the exact spelling
    // closer to the root.
    const TXmlElement* e = Translator::FindComponentElement(*root, QStringLiteral("PluginRenameOrganize_1"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Attribute("Id"), "deep");
    EXPECT_EQ(Translator::FindComponentElement(*root, QStringLiteral("root")), root.get());
    EXPECT_EQ(Translator::FindComponentElement(*root, QStringLiteral("Other")), nullptr);
}

TEST(MessageRegistryTest, FirstRegistrationWinsAndUnknownKeysAreIgnored)
{
    TMessageRegistry registry;
    registry.Register(QStringLiteral("NewProject"), QStringLiteral("Nouveau projet"));
    registry.Register(QStringLiteral("NEWPROJECT"), QStringLiteral("ignored"));
    EXPECT_EQ(registry.Keys(), QStringList{"NewProject"});
    EXPECT_EQ(registry.Text(QStringLiteral("newproject")), "Nouveau projet");

    // Unknown was never registered, so it isn't added. The other two items name one key, and the
    // later one overwrites the earlier.
    const auto e = Xml::ParseText(QStringLiteral(
        R"(<Variables><Item Name="Unknown" Value="x"/><Item Name="newPROJECT" Value="New"/><Item Name="NewProject" Value="New\nproject"/></Variables>)"));
    registry.Apply(*e);
    EXPECT_FALSE(registry.Contains(QStringLiteral("Unknown")));
    EXPECT_EQ(registry.Text(QStringLiteral("NewProject")), "New\r\nproject") << "the last value of a key named twice";

    registry.Register(QStringLiteral("NewProject"), QStringLiteral("Nouveau projet"));
    EXPECT_EQ(registry.Text(QStringLiteral("NewProject")), "New\r\nproject") << "registering again keeps the text";
}

TEST(MessageRegistryTest, BoundMessagesAreTheCallersStrings)
{
    // Declared before the registry, which writes through its address, so it outlives the registry.
    QString photos = QStringLiteral("Photos");
    TMessageRegistry registry;
    registry.Register(QStringLiteral("Photos"), &photos);
    // Given by value under an existing key, this neither replaces the text nor breaks the binding.
    registry.Register(QStringLiteral("photos"), QStringLiteral("second registration"));
    const auto e = Xml::ParseText(QStringLiteral(R"(<Variables><Item Name="PHOTOS" Value="Pictures"/></Variables>)"));
    registry.Apply(*e);
    EXPECT_EQ(photos, "Pictures");
    EXPECT_EQ(registry.Text(QStringLiteral("Photos")), "Pictures");
}

class TranslatorFileTest : public TempDirTest {};

TEST_F(TranslatorFileTest, MissingOrMalformedFileChangesNothing)
{
    TestForm t;
    EXPECT_FALSE(Translator::ApplyFile(TempPath("none.lng"), &t.form));
    WriteTestFile(TempPath("bad.lng"), "<Lang><FrmSort Caption=\"x\">");
    EXPECT_FALSE(Translator::ApplyFile(TempPath("bad.lng"), &t.form));
    // The caption stands before the missing end tags, yet nothing of a malformed file may reach
    // the form.
    EXPECT_EQ(t.form.windowTitle(), "");
    WriteTestFile(TempPath("good.lng"),
                  "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Lang><FrmSort Caption=\"Tri&#xE9;\"/></Lang>\r\n");
    EXPECT_TRUE(Translator::ApplyFile(TempPath("good.lng"), &t.form));
    EXPECT_EQ(t.form.windowTitle(), "Trié");
}

TEST_F(TranslatorFileTest, DeepFilesApplyOrAreRefusedWithoutCrashing)
{
    TestForm t;
    const QString path = TempPath(QStringLiteral("Deep.lng"));
    // The form's element at the bottom of nearly as deep a file as may be read is found.
    const int depth = Xml::MaxDepth - 2;
    // MaxDepth - 2 wrappers plus the form's element make MaxDepth - 1 levels.
    WriteTestFile(path, QByteArray("<x>").repeated(depth) + "<FrmSort Caption=\"Deep\"/>" + QByteArray("</x>").repeated(depth));
    EXPECT_TRUE(Translator::ApplyFile(path, &t.form));
    EXPECT_EQ(t.form.windowTitle(), "Deep");
    // Deeper than that, the file is refused like any malformed one.
    WriteTestFile(path, QByteArray("<x>").repeated(67000) + "<FrmSort Caption=\"Too deep\"/>" + QByteArray("</x>").repeated(67000));
    EXPECT_FALSE(Translator::ApplyFile(path, &t.form));
    EXPECT_EQ(t.form.windowTitle(), "Deep");
}
