// Mutated language files: whatever a file holds, applying it to a form changes what it
// names or ends in a clean error; it never throws anything else, crashes or hangs.

#include "platform/errors/Errors.h"
#include "platform/messages/MessageRegistry.h"
#include "platform/xml/Xml.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XmlFuzz.h"
#include "ui/translator/Translator.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <QWidget>

class LanguageFuzz : public TempDirTest {};

TEST_F(LanguageFuzz, AnyFileAppliesOrFailsCleanly)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmSort"));
    // The form owns the widgets made here and the registry, so they go with it. Their object names
    // match the element names in the seed; without that the file would have nothing to act on.
    auto* label = new QLabel(&form);
    label->setObjectName(QStringLiteral("LblTitle"));
    auto* combo = new QComboBox(&form);
    combo->setObjectName(QStringLiteral("CmbCriteria"));
    auto* tree = new QTreeWidget(&form);
    tree->setObjectName(QStringLiteral("LstFiles"));
    tree->setColumnCount(2);
    new QTreeWidgetItem(tree, {QStringLiteral("a"), QStringLiteral("b")});
    auto* messages = new TMessageRegistry(&form);
    messages->setObjectName(QStringLiteral("Variables"));
    messages->Register(QStringLiteral("Photos"), QStringLiteral("Photos"));

    // In this raw string a backslash followed by n stays two characters, as a language file holds
    // it, while the CDATA part has a real line break. The seed also names indexes out of range,
    // such as item 7 of a combo box with two.
    const QByteArray seed = R"(<?xml version="1.0" encoding="utf-8"?>
<Lang><FrmSort Caption="Tri &amp; classement" Width="300">
  <LblTitle Caption="Crit&#xE8;res\nde tri" Visible="-1" Font.Size="9"/>
  <CmbCriteria ItemIndex="1"><Items><Item Index="0" Value="Nom"/><Item Index="7" Value="x"/></Items></CmbCriteria>
  <CmbCriteria><Items><![CDATA[Un
Deux]]></Items></CmbCriteria>
  <LstFiles><Columns><Item Index="1" Caption="Taille" Width="40"/></Columns>
    <Items><Item Index="0" Column="1" Value="c"/></Items></LstFiles>
  <Variables><Item Name="Photos" Value="Images\n&#x1B;"/></Variables>
</FrmSort></Lang>)";
    const QString path = TempPath(QStringLiteral("Fuzz.lng"));
    QRandomGenerator random = XmlFuzz::Random();
    const int runs = XmlFuzz::Runs(600);
    int applied = 0, errors = 0;
    for (int i = 0; i < runs; ++i) {
        const QByteArray text = XmlFuzz::Mutate(seed, random);
        // Earlier mutations may have changed the items, so each run starts from the same two. The
        // other widgets keep what previous runs gave them.
        combo->clear();
        combo->addItems({QStringLiteral("Nom"), QStringLiteral("Date")});
        try {
            const auto root = Xml::ParseBytes(text);
            // A file that parses but no longer names the form counts neither as applied nor as an
            // error.
            if (const TXmlElement* element = Translator::FindComponentElement(*root, form.objectName())) {
                Translator::ApplyElement(&form, *element);
                ++applied;
            }
        } catch (const EMarrowbyError&) {
            // Reached from parsing and from applying alike; a run that throws while applying is
            // not counted as applied.
            ++errors;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "run " << i << ": not a clean error: " << e.what() << "\n" << text.constData();
        }
        // Every tenth text also goes through a real file, where even a broken one must not throw.
        if (i % 10 == 0) {
            WriteTestFile(path, text);
            EXPECT_NO_THROW(Translator::ApplyFile(path, &form)) << "run " << i;
        }
    }
    // Guards against a test that proves nothing: with 600 runs, more than 30 must be applied and
    // more than 30 refused.
    EXPECT_GT(applied, runs / 20);
    EXPECT_GT(errors, runs / 20);
}
