#include "platform/xml/Xml.h"
#include "pluginapi/PluginErrors.h"
#include "tests/support/TestSupport.h"

#include <QFile>

TEST(XmlWriter, LaysOutElementsExactly)
{
    TXmlElement root(QStringLiteral("Root"));
    root.AddAttribute("A", "1");
    root.AddAttribute("B", "x");
    TXmlElement* items = root.AddChild("Items");
    items->AddChild("Leaf")->AddAttribute("File", "c");
    root.AddChild("Empty");
    root.AddChild("Name")->Text = "texte";
    EXPECT_EQ(Xml::WriteDocument(root),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                             "<Root A=\"1\" B=\"x\">\r\n"
                             "  <Items>\r\n"
                             "    <Leaf File=\"c\"/>\r\n"
                             "  </Items>\r\n"
                             "  <Empty/>\r\n"
                             "  <Name>texte</Name>\r\n"
                             "</Root>\r\n"));
}

TEST(XmlWriter, EscapesEntitiesAndNonAscii)
{
    struct Row { const char* name; QString in; QString out; };
    const Row rows[] = {
        {"five entities", QStringLiteral("\"&'<>"), QStringLiteral("&quot;&amp;&apos;&lt;&gt;")},
        {"e acute", QStringLiteral("é"), QStringLiteral("&#xE9;")},
        {"128", QString(QChar(0x80)), QStringLiteral("&#x80;")},
        {"beyond 255", QStringLiteral("€"), QStringLiteral("&#x20AC;")},
        {"beyond the BMP", QString::fromUcs4(U"\U0001F600"), QStringLiteral("&#x1F600;")},
        {"line break", QStringLiteral("a\r\nb"), QStringLiteral("a&#x0D;&#x0A;b")},
        {"plain", QStringLiteral("C:/a b=c"), QStringLiteral("C:/a b=c")},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Xml::Escape(r.in), r.out) << r.name;
}

TEST(XmlReader, RoundTripsWhatTheWriterWrites)
{
    TXmlElement root(QStringLiteral("MarrowbyTools"));
    const QString tricky = QStringLiteral("\"été\" & 'x' <y> € \U0001F600 a\r\nb");
    root.AddAttribute("V", tricky);
    root.AddChild("Formula")->Text = tricky;
    auto back = Xml::ParseText(Xml::WriteDocument(root));
    EXPECT_EQ(back->Attribute("v"), tricky);
    EXPECT_EQ(back->FindChild("FORMULA")->Text, tricky);
    auto fromBytes = Xml::ParseBytes(Xml::WriteDocument(root).toLatin1());
    EXPECT_EQ(fromBytes->Attribute("V"), tricky);
}

TEST(XmlReader, IsLenientWithReferences)
{
    struct Row { const char* name; QByteArray xml; QString value; };
    const Row rows[] = {
        {"named entity in capitals", "<R V=\"&QUOT;&Amp;\"/>", QStringLiteral("\"&")},
        {"unknown entity kept", "<R V=\"a &nbsp; b\"/>", QStringLiteral("a &nbsp; b")},
        {"bare ampersand kept", "<R V=\"a & b\"/>", QStringLiteral("a & b")},
        {"decimal reference", "<R V=\"&#233;\"/>", QStringLiteral("é")},
        {"latin-1 byte", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><R V=\"\xE9\"/>", QStringLiteral("é")},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Xml::ParseBytes(r.xml)->Attribute("V"), r.value) << r.name;
}

TEST(XmlReader, KeepsCdataAndDuplicateAttributes)
{
    auto root = Xml::ParseBytes("<R><Items><![CDATA[a & <b>]]></Items></R>");
    EXPECT_EQ(root->FindChild("items")->Text, QStringLiteral("a & <b>"));
    TXmlElement e("Values");
    e.AddAttribute("ID", "1");
    e.AddAttribute("ID", "2");
    EXPECT_EQ(e.Attribute("id"), QStringLiteral("1"));  // readers take the first
}

TEST(XmlReader, RefusesMalformedDocumentsWithAPosition)
{
    for (const QByteArray& bad : {QByteArray("<R><A></R>"), QByteArray(""), QByteArray("not xml")}) {
        try {
            Xml::ParseBytes(bad);
            ADD_FAILURE() << "accepted " << bad.constData();
        } catch (const EMarrowbyError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("ligne"))) << e.Message().toStdString();
        }
    }
}

class XmlFileTest : public TempDirTest {};

TEST_F(XmlFileTest, SaveReplacesTheFileOnlyWhenComplete)
{
    const QString path = TempPath("p.xml");
    TXmlElement root("R");
    Xml::SaveFile(path, root);
    EXPECT_EQ(ReadTestFile(path), QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<R/>\r\n"));
    // A folder that does not exist: the save fails and reports it.
    EXPECT_THROW(Xml::SaveFile(TempPath("missing/p.xml"), root), EMarrowbyError);
    EXPECT_THROW(Xml::LoadFile(TempPath("absent.xml")), EMarrowbyError);
}
