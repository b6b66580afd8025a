// The quick reader reads the writer's plain layout exactly as the full reader does, and gives
// up on everything else, so that the full reader takes over.

#include "platform/xml/QuickReader.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XmlFuzz.h"

namespace {

const QByteArray Prolog = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";

// The tokens a reader reports, one line each.
template <class TReader>
QStringList Tokens(TReader& reader)
{
    QStringList log;
    for (;;) {
        switch (reader.Next()) {
        case Xml::TXmlReader::TToken::StartElement: {
            QString line = QLatin1Char('<') + reader.Name().toString();
            for (const auto& a : reader.Attributes())
                line += QLatin1Char(' ') + a.qualifiedName().toString() + QLatin1Char('=') + reader.Value(a);
            log << line;
            break;
        }
        case Xml::TXmlReader::TToken::EndElement:
            log << QStringLiteral(">");
            break;
        case Xml::TXmlReader::TToken::Text:
            log << QStringLiteral("text");
            break;
        case Xml::TXmlReader::TToken::EndDocument:
            return log;
        }
    }
}

// The quick reader's tokens, or nullopt when it gives up.
std::optional<QStringList> QuickTokens(const QByteArray& document)
{
    try {
        Xml::TQuickReader reader(document);
        return Tokens(reader);
    } catch (const Xml::TQuickReader::TGaveUp&) {
        return std::nullopt;
    }
}

QStringList FullTokens(const QByteArray& document)
{
    Xml::TXmlReader reader(document);
    return Tokens(reader);
}

// A document in the writer's own layout, with every kind of value it writes.
QByteArray WrittenDocument()
{
    QString text;
    Xml::TXmlWriter writer(text);
    writer.StartDocument();
    writer.StartElement(QStringLiteral("MarrowbyTools"));
    writer.Attribute(u"FileType", u"Fake-Type");
    writer.StartElement(QStringLiteral("Properties"));
    writer.Attribute(u"Target", u"/tmp/\u00E9t\u00E9 & \"co\" <'x'>");
    writer.Attribute(u"Empty", u"");
    writer.EndElement();
    writer.StartElement(QStringLiteral("Items"));
    writer.StartElement(QStringLiteral("Values"));
    writer.Attribute(u"File", u"Dossier \u03A9 \U0001F600");
    writer.Attribute(u"Menu", u"-1");
    writer.StartElement(QStringLiteral("Items"));
    writer.StartElement(QStringLiteral("Values"));
    writer.Attribute(u"File", u"/p/a.jpg");
    writer.Attribute(u"Rotate", u"3");
    writer.Attribute(u"Mask", u"x\ty");
    writer.EndElement();
    writer.EndElement();
    writer.EndElement();
    writer.EndElement();
    writer.EndElement();
    return Xml::DocumentBytes(text);
}

// Count attributes A0="v0" A1="v1" … each after a blank.
QByteArray WideAttributes(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " A" + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + '"';
    return text;
}

} // namespace

TEST(QuickReader, ReadsThePlainLayoutAsTheFullReaderDoes)
{
    const QByteArray cases[] = {
        WrittenDocument(),
        Prolog + "<a x='1' y = \"&lt;&#233;&#x10000;&gt;\" z=\"\xE9\x7F\x85\"/>",
        Prolog + "<a\r\n  b=\"&apos;&quot;&amp;\"><c></c><d/>\t</a>\r\n \r\n",
        Prolog + "<Items><Values File=\"a-b_c.d\" Menu=\"0\"/></Items>",
        Prolog + "<a" + WideAttributes(1000) + "><b" + WideAttributes(65) + "/></a>",  // wide tags
    };
    for (const QByteArray& document : cases) {
        SCOPED_TRACE(document.left(200).toStdString());
        const std::optional<QStringList> quick = QuickTokens(document);
        ASSERT_TRUE(quick.has_value());
        EXPECT_EQ(*quick, FullTokens(document));
    }
}

TEST(QuickReader, GivesUpOnAnythingBeyondThePlainLayout)
{
    const QByteArray cases[] = {
        "<a/>",                                             // no prolog
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>",   // another encoding
        Prolog,                                             // no root
        Prolog + "<a><!-- c --></a>",                       // comment
        Prolog + "<a><![CDATA[x]]></a>",                    // CDATA
        Prolog + "<!DOCTYPE a><a/>",                        // document type
        Prolog + "<a><?pi x?></a>",                         // processing instruction
        Prolog + "<a>text</a>",                             // text
        Prolog + "<a x=\"1\ny\"/>",                         // raw line break in a value
        Prolog + "<a x=\"1\ty\"/>",                         // raw tab in a value
        Prolog + "<a x=\"\x01\"/>",                         // control character
        Prolog + "<a x=\"<\"/>",                            // "<" in a value
        Prolog + "<a x=\"1\" x=\"2\"/>",                    // attribute given twice
        Prolog + "<a" + WideAttributes(40) + " A30=\"x\"/>",   // the same beyond the first few
        Prolog + "<a x=\"1\"y=\"2\"/>",                     // no blank between attributes
        Prolog + "<a x=1/>",                                // unquoted value
        Prolog + "<a x=\"1'/>",                             // unclosed value
        Prolog + "<a:b/>",                                  // colon in a name
        Prolog + "<\xE9t\xE9/>",                            // name beyond ASCII
        Prolog + "<a xmlns=\"u\"/>",                        // reserved name
        Prolog + "<1a/>",                                   // name starting with a digit
        Prolog + "<a x=\"&nbsp;\"/>",                       // unknown entity
        Prolog + "<a x=\"&AMP;\"/>",                        // entity in another letter case
        Prolog + "<a x=\"&#X41;\"/>",                       // upper-case X
        Prolog + "<a x=\"&#x1B;\"/>",                       // reference to a refused character
        Prolog + "<a x=\"&#xFFFE;\"/>",                     // reference to a noncharacter
        Prolog + "<a x=\"&#xFDD0;\"/>",                     // the full reader's marker
        Prolog + "<a x=\"&#x110000;\"/>",                   // beyond Unicode
        Prolog + "<a x=\"& b\"/>",                          // bare ampersand
        Prolog + "<a></b>",                                 // mismatched end tag
        Prolog + "<a>",                                     // unclosed element
        Prolog + "<a/><b/>",                                // second root
        Prolog + "<a/>x",                                   // text after the root
        Prolog + "</a>",                                    // end tag first
        Prolog + "<a x=\"1\"",                              // truncated tag
    };
    for (const QByteArray& document : cases) {
        SCOPED_TRACE(document.toStdString());
        EXPECT_FALSE(QuickTokens(document).has_value());
    }
}

TEST(QuickReader, RefusesNestingBeyondTheLimit)
{
    QByteArray deep = Prolog;
    for (int i = 0; i <= Xml::MaxDepth; ++i)
        deep += "<a>";
    EXPECT_FALSE(QuickTokens(deep).has_value());
}

// Whatever a mutated document holds: when the quick reader reads it to its end, the full
// reader reads it too, with the same tokens.
TEST(QuickReader, NeverAcceptsWhatTheFullReaderReadsOtherwise)
{
    const QByteArray seeds[] = {
        WrittenDocument(),
        Prolog + "<MarrowbyTools FileType=\"T\">\r\n  <Items>\r\n    <Values File=\"&#xE9;&amp;\" Menu=\"-1\">\r\n"
                 "      <Items>\r\n        <Values File=\"b\" Menu='0' Rotate=\"1\"/>\r\n      </Items>\r\n"
                 "    </Values>\r\n  </Items>\r\n</MarrowbyTools>\r\n",
        Prolog + "<a" + WideAttributes(70) + ">\r\n  <b" + WideAttributes(130) + "/>\r\n</a>\r\n",
    };
    QRandomGenerator random = XmlFuzz::Random();
    const int runs = XmlFuzz::Runs(2000);
    int accepted = 0;
    for (int run = 0; run < runs; ++run) {
        const QByteArray document = XmlFuzz::Mutate(seeds[run % std::size(seeds)], random);
        const std::optional<QStringList> quick = QuickTokens(document);
        if (!quick)
            continue;
        ++accepted;
        SCOPED_TRACE(document.toStdString());
        QStringList full;
        ASSERT_NO_THROW(full = FullTokens(document));
        ASSERT_EQ(*quick, full);
    }
    EXPECT_GT(accepted, 0);  // the mutations do reach the quick reader's own path
}
