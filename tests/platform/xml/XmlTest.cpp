/*
 * Builds small element trees or literal documents, passes them through the Xml writer and reader,
 * and compares text, bytes or attributes with exact expectations. A parse returns an owning
 * pointer to the root, and child pointers taken from it stay valid only while that root lives.
 * Refusals arrive as EMarrowbyError, and most of the tests that catch one look for a fragment of
 * its French message, so rewording those messages breaks tests here. File tests work inside a
 * temporary folder, and the disk-full test mounts its own small file system there.
 */
#include "platform/errors/Errors.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <sys/mount.h>

TEST(XmlWriter, LaysOutElementsExactly)
{
    TXmlElement root(QStringLiteral("Root"));
    root.AddAttribute("A", "1");
    root.AddAttribute("B", "x");
    // AddChild hands back the child already placed in the tree, so attributes and text can be set
    // on it afterwards.
    TXmlElement* items = root.AddChild("Items");
    items->AddChild("Leaf")->AddAttribute("File", "c");
    root.AddChild("Empty");
    root.AddChild("Name")->Text = "texte";
    // The comparison fixes the layout: two blanks per level, CRLF after each line, a self-closed
    // tag for an element with neither text nor children, and text kept on one line with its tags.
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
    // References are written in upper-case hexadecimal with at least two digits: U+000D gives
    // &#x0D; and U+00E9 gives &#xE9;. U+1F600 occupies two UTF-16 units but must come out as one
    // reference, not as two surrogates.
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
    // The lookup ignores case: the attribute was written as "V" and is asked for as "v", and the
    // child "Formula" is found as "FORMULA".
    EXPECT_EQ(back->Attribute("v"), tricky);
    EXPECT_EQ(back->FindChild("FORMULA")->Text, tricky);
    // The conversion to Latin-1 loses nothing, because the writer has already turned the euro sign
    // and the emoji into ASCII references.
    auto fromBytes = Xml::ParseBytes(Xml::WriteDocument(root).toLatin1());
    EXPECT_EQ(fromBytes->Attribute("V"), tricky);
}

TEST(XmlReader, IsLenientWithReferences)
{
    struct Row { const char* name; QByteArray xml; QString value; };
    // What the reader cannot resolve stays as written instead of failing the document: "&nbsp;"
    // keeps its ampersand and semicolon, and a lone "&" stands for itself.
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

TEST(XmlReader, DecodesTheEncodingTheDeclarationNames)
{
    struct Row { const char* name; QByteArray xml; QString value; };
    // The first literal is split after \xA7 because a hexadecimal escape takes in every hex digit
    // that follows, and the "a" of "ais" is one. The Windows-1252 rows use bytes from 0x80 to
    // 0x9F, where that encoding differs from Latin-1: 0x80 is the euro sign there and a control
    // character in Latin-1.
    const Row rows[] = {
        {"no declaration is UTF-8", "<R V=\"Fran\xC3\xA7" "ais\"/>", QStringLiteral("Français")},
        {"declaration without encoding", "<?xml version=\"1.0\"?><R V=\"\xC3\xA9t\xC3\xA9\"/>", QStringLiteral("été")},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><R V=\"\xC3\xA0\"/>",
         QStringLiteral("à")},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R V=\"\xE7\xE0\"/>", QStringLiteral("çà")},
        {"Windows-1252 typographic range", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><R V=\"\x80 \x92\x9C\x85\"/>",
         QStringLiteral("€ \u2019œ…")},
        {"Windows-1252 in capitals, Latin-1 range and references",
         "<?xml version='1.0' encoding='WINDOWS-1252'?><R V=\"\xC9t\xE9 &amp; &#x153;\"/>", QStringLiteral("Été & œ")},
        {"cp1252 alias", "<?xml version=\"1.0\" encoding=\"cp1252\"?><R V=\"\x96\"/>", QStringLiteral("\u2013")},
    };
    for (const Row& r : rows) {
        // Catching inside the loop ties a refusal to its row and lets the remaining encodings
        // still be tried.
        try {
            EXPECT_EQ(Xml::ParseBytes(r.xml)->Attribute("V"), r.value) << r.name;
        } catch (const EMarrowbyError& e) {
            ADD_FAILURE() << r.name << ": " << e.Message().toStdString();
        }
    }
}

TEST(XmlReader, KeepsCdataAndDuplicateAttributes)
{
    auto root = Xml::ParseBytes("<R><Items><![CDATA[a & <b>]]></Items></R>");
    // Inside CDATA the ampersand and the angle brackets are plain text, so no entity is resolved
    // and no child <b> appears.
    EXPECT_EQ(root->FindChild("items")->Text, QStringLiteral("a & <b>"));
    TXmlElement e("Values");
    e.AddAttribute("ID", "1");
    // AddAttribute appends without looking for an existing name, so a tree built in memory can
    // hold "ID" twice. Parsing is stricter and refuses a repeated name.
    e.AddAttribute("ID", "2");
    EXPECT_EQ(e.Attribute("id"), QStringLiteral("1"));  // readers take the first
}

TEST(XmlReader, RefusesMalformedDocumentsWithAPosition)
{
    // One case each for a closing tag that does not match, an input with no bytes, and text with
    // no markup.
    for (const QByteArray& bad : {QByteArray("<R><A></R>"), QByteArray(""), QByteArray("not xml")}) {
        try {
            Xml::ParseBytes(bad);
            ADD_FAILURE() << "accepted " << bad.constData();
        } catch (const EMarrowbyError& e) {
            // "ligne" is the French word that introduces the position. The empty input must report
            // one too.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("ligne"))) << e.Message().toStdString();
        }
    }
}

namespace {

// Count attributes A0="v0" A1="v1" … each after a blank.
QByteArray WideAttributes(int count, char quote = '"')
{
    // Each attribute starts with its own blank, so the result can directly follow a tag name or
    // another attribute, and a count of 0 gives an empty text. The quote can be chosen so that the
    // attributes fit inside a value that is itself in double quotes, as in the entity declaration
    // below.
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " A" + QByteArray::number(i) + '=' + quote + 'v' + QByteArray::number(i) + quote;
    return text;
}

} // namespace

// A tag of thousands of attributes reaches the reader in pieces (it compares every attribute
// with every other): whatever surrounds it, the element comes back whole, in order.
TEST(XmlReader, ReadsWideTagsWhole)
{
    struct Row {
        const char* name;
        QByteArray xml;
        int attributes;     // of the root
        QString last;       // the root's last attribute, name=value
        QString text;       // the root's text
        int children;
    };
    // FF FE announces little-endian UTF-16, while utf16() gives the units in the machine's own
    // byte order, so this document is well formed on a little-endian machine.
    const QByteArray utf16 = [] {
        QByteArray bytes("\xFF\xFE");
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><R")
                             + QString::fromLatin1(WideAttributes(300)) + QStringLiteral(" B=\"\u00E9\"/>");
        // The length is passed explicitly, two bytes per unit, because ASCII characters in UTF-16
        // contain zero bytes that would end a C string early.
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return bytes;
    }();
    // The counts 64 and 65 sit on either side of the piece size. The tags <x, <y and <z are wide
    // too, but they stand in an entity value, a comment and CDATA, so they must not be cut up; the
    // apostrophe in "it's" must not be taken for the start of a quoted value. In the row that uses
    // the carriers' name, <mbt-carried1/> is a genuine child and has to be counted as one.
    const Row rows[] = {
        {"empty element", "<R" + WideAttributes(1000) + "/>", 1000, QStringLiteral("A999=v999"), {}, 0},
        {"exactly one piece", "<R" + WideAttributes(64) + "/>", 64, QStringLiteral("A63=v63"), {}, 0},
        {"one beyond a piece", "<R" + WideAttributes(65) + "/>", 65, QStringLiteral("A64=v64"), {}, 0},
        {"content kept", "<R" + WideAttributes(200) + ">texte<C" + WideAttributes(130) + "/></R>", 200,
         QStringLiteral("A199=v199"), QStringLiteral("texte"), 1},
        {"single quotes, markup characters in values",
         "<R" + WideAttributes(100, '\'') + " Z='a > \"b\" &amp; &#xE9;'\r\n\t/>", 101,
         QStringLiteral("Z=a > \"b\" & \u00E9"), {}, 0},
        {"the carriers' name taken", "<mbt-carried" + WideAttributes(100) + "><mbt-carried1/></mbt-carried>", 100,
         QStringLiteral("A99=v99"), {}, 1},
        {"markup in a declaration, a comment and CDATA left alone",
         "<!DOCTYPE R [<!ENTITY e \"<x" + WideAttributes(70, '\'') + "/>\"><!-- it's -->]><R><!-- <y" + WideAttributes(70) +
             "/> --><![CDATA[<z" + WideAttributes(70) + "/>]]></R>",
         0, {}, QString::fromLatin1("<z" + WideAttributes(70) + "/>"), 0},
        {"UTF-16", utf16, 301, QStringLiteral("B=\u00E9"), {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<TXmlElement> root;
        try {
            root = Xml::ParseBytes(r.xml);
        } catch (const EMarrowbyError& e) {
            ADD_FAILURE() << e.Message().toStdString();
            // Without a root there is nothing to inspect, so the loop goes on to the next row.
            continue;
        }
        const std::vector<TXmlAttribute>& attributes = root->Attributes();
        // A wrong count ends the whole test here, because the loop below indexes the vector up to
        // the expected count.
        ASSERT_EQ(int(attributes.size()), r.attributes);
        // The loop stops at the first name that does not start with "A". In the row of 101
        // attributes it checks A0 to A99, and the closing Z is left to the comparison with last.
        for (int i = 0; i < r.attributes && attributes[size_t(i)].Name.startsWith(QLatin1Char('A')); ++i) {
            EXPECT_EQ(attributes[size_t(i)].Name, QStringLiteral("A%1").arg(i));
        }
        // back() on an empty vector is undefined, and the row with markup in a declaration has no
        // attributes.
        if (r.attributes > 0) {
            EXPECT_EQ(attributes.back().Name + QLatin1Char('=') + attributes.back().Value, r.last);
        }
        EXPECT_EQ(root->Text, r.text);
        EXPECT_EQ(root->ChildCount(), r.children);
        // The same document handed over as a text.
        if (r.xml.startsWith('<')) {
            // The UTF-16 row starts with its byte order mark instead of "<" and is left out, since
            // its bytes are not UTF-8.
            EXPECT_EQ(int(Xml::ParseText(QString::fromUtf8(r.xml))->Attributes().size()), r.attributes);
        }
    }
}

// A name given twice is an error wherever the pieces put the two.
TEST(XmlReader, RefusesAWideTagThatRepeatsAName)
{
    // With 64 attributes to a piece, the first document has its two A7 at positions 7 and 500, in
    // different pieces; the second has them at 0 and 8, close together.
    for (const QByteArray& xml : {"<R" + WideAttributes(500) + " A7=\"x\"/>", "<R A7=\"x\"" + WideAttributes(500) + "/>"}) {
        try {
            Xml::ParseBytes(xml);
            ADD_FAILURE() << "accepted";
        } catch (const EMarrowbyError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String("A7"))) << e.Message().toStdString();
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
    // A file that is not there is an error, not an empty tree.
    EXPECT_THROW(Xml::LoadFile(TempPath("absent.xml")), EMarrowbyError);
}

namespace {

// Builds the string unit by unit, which keeps lone surrogates and embedded zeros that a conversion
// from UTF-8 could not deliver.
QString Chars(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t u : units)
        s += QChar(u);
    return s;
}

} // namespace

TEST(XmlReader, CarriesEveryCharacterTheWriterWrites)
{
    // Characters that XML 1.0 refuses even as references, the reader's own marker, and what
    // the marker's stand-ins look like on their own.
    struct Row { const char* name; QString value; };
    // Tab and line breaks belong here because an XML parser normalises raw ones in an attribute
    // value to blanks; only as references do they come back unchanged.
    const Row rows[] = {
        {"controls", Chars({0x1, 0x8, 0xB, 0xC, 0xE, 0x1B, 0x1F})},
        {"nul", Chars({'a', 0x0, 'b'})},
        {"tab and line breaks", QStringLiteral("a\tb\nc\rd")},
        {"noncharacters", Chars({0xFFFE, 'x', 0xFFFF})},
        {"lone high surrogate", Chars({'a', 0xD800, 'b'})},
        {"lone low surrogate", Chars({0xDFFF})},
        {"reversed pair", Chars({0xDC00, 0xD800})},
        {"marker", Chars({0xFDD0, 0xFDD0, 'm', 0xFDD0})},
        {"marker then stand-in", Chars({0xFDD0, 0xE01B, 0xE000})},
        {"private use", Chars({0xE01B, 0xE100, 0xE901})},
        {"the differing mark", ValuesList::DifferingMarker},
    };
    for (const Row& r : rows) {
        TXmlElement root(QStringLiteral("R"));
        root.AddAttribute("V", r.value);
        root.AddChild("T")->Text = QStringLiteral("t") + r.value;
        const QString text = Xml::WriteDocument(root);
        // Both ways back are tried, straight from the text and through encoded bytes. The loop
        // variable has to be a reference, because the list holds owning pointers that cannot be
        // copied.
        for (const auto& back : {Xml::ParseText(text), Xml::ParseBytes(Xml::DocumentBytes(text))}) {
            EXPECT_EQ(back->Attribute("V"), r.value) << r.name;
            EXPECT_EQ(back->FindChild("T")->Text, QStringLiteral("t") + r.value) << r.name;
        }
    }
    // A UTF-8 file may hold the marker raw, in a value, in text and in a CDATA section.
    const QByteArray raw = QStringLiteral("<R V=\"a%1b&#x1B;\"><T>%1</T><C><![CDATA[%1&#x1B;]]></C></R>")
                               .arg(QChar(0xFDD0))
                               .toUtf8();
    const auto back = Xml::ParseBytes(raw);
    EXPECT_EQ(back->Attribute("V"), Chars({'a', 0xFDD0, 'b', 0x1B}));
    EXPECT_EQ(back->FindChild("T")->Text, Chars({0xFDD0}));
    // In CDATA "&#x1B;" is no reference and comes back as its six characters, while the same
    // sequence in the attribute above became the single character 0x1B.
    EXPECT_EQ(back->FindChild("C")->Text, Chars({0xFDD0, '&', '#', 'x', '1', 'B', ';'}));
}

TEST(XmlNames, TellWhatAnAttributeNameMayBe)
{
    // The last name is U+1F600 in UTF-8, a surrogate pair once decoded, so a check of single units
    // would wrongly refuse it.
    for (const char* good : {"Mask", "_x", "a-b.c", "a:b", "xmlns", "Été", "Ω", "\xF0\x9F\x98\x80"})
        EXPECT_TRUE(Xml::IsName(QString::fromUtf8(good))) << good;
    // Position matters for the hyphen: "a-b.c" passes above and "-a" fails. The last entry is
    // U+FDD0, the reader's marker character.
    for (const char* bad : {"", "a b", "1a", "-a", "\xE2\x80\xB9", "a=b", "a\"", "a\tb", "\xEF\xB7\x90"})
        EXPECT_FALSE(Xml::IsName(QString::fromUtf8(bad))) << bad;
    // A lone surrogate has no valid UTF-8 form, so this name cannot go through the table above.
    EXPECT_FALSE(Xml::IsName(Chars({'a', 0xD800})));
    // Empty lines are passed over, and a line without "=" counts as a bare name.
    EXPECT_NO_THROW(Xml::CheckValueNames(QStringLiteral("A=1\r\n\r\nΩ=2\r\nB")));
    try {
        Xml::CheckValueNames(QStringLiteral("A=1\r\nMon masque=2"));
        ADD_FAILURE() << "a blank in a name";
    } catch (const EMarrowbyError& e) {
        // The name reported is everything before the "=", with its blank, in quotes.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"Mon masque\""))) << e.Message().toStdString();
    }
}

TEST(XmlWriter, NamesBeyondLatin1MakeAUtf8File)
{
    TXmlElement root(QStringLiteral("R"));
    root.AddAttribute(QStringLiteral("Été"), QStringLiteral("é"));
    // XML allows no references in names, so the name is written as the raw bytes C9 and E9, while
    // the same letter in the value becomes &#xE9;.
    EXPECT_EQ(Xml::DocumentBytes(Xml::WriteDocument(root)),
              QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<R \xC9t\xE9=\"&#xE9;\"/>\r\n"));
    // The omega has no Latin-1 byte and cannot be a reference in a name, so the whole document
    // changes to UTF-8 and its declaration with it. The euro sign in the value alone would not
    // have forced this.
    root.AddAttribute(QStringLiteral("Ω"), QStringLiteral("€"));
    const QByteArray bytes = Xml::DocumentBytes(Xml::WriteDocument(root));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << bytes.constData();
    const auto back = Xml::ParseBytes(bytes);
    ASSERT_EQ(back->Attributes().size(), 2u);
    EXPECT_EQ(back->Attributes()[0].Name, QStringLiteral("Été"));
    EXPECT_EQ(back->Attributes()[1].Name, QStringLiteral("Ω"));
    EXPECT_EQ(back->Attribute(QStringLiteral("Ω")), QStringLiteral("€"));
}

namespace {

// Gives depth elements one inside the other: 2 yields <a><a></a></a>.
QByteArray Nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

} // namespace

TEST(XmlReader, RefusesNestingBeyondTheLimitAndFreesDeepTrees)
{
    // The limit is inclusive: a document of exactly MaxDepth levels is accepted, with the root
    // counted as level 1.
    const auto deepest = Xml::ParseBytes(Nested(Xml::MaxDepth));
    const TXmlElement* e = deepest.get();
    int depth = 1;
    while (e->HasChildren()) {
        e = e->Child(0);
        ++depth;
    }
    EXPECT_EQ(depth, Xml::MaxDepth);
    EXPECT_EQ(Xml::WriteElement(*deepest).count(QStringLiteral("<a>")), Xml::MaxDepth - 1);  // the innermost is "<a/>"
    // One level past the limit, then far past it. The message is expected to contain 10000 in
    // digits while the loop uses MaxDepth, so a change of limit has to be carried into that text.
    for (int depth : {Xml::MaxDepth + 1, 400000}) {
        try {
            Xml::ParseBytes(Nested(depth));
            ADD_FAILURE() << depth;
        } catch (const EMarrowbyError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("10000 niveaux"))) << e.Message().toStdString();
        }
    }
    // A tree built in memory deeper than any file may be is freed without recursion.
    auto root = std::make_unique<TXmlElement>(QStringLiteral("a"));
    // A plain pointer that walks down the chain; root owns every element, so last dangles after
    // the reset.
    TXmlElement* last = root.get();
    for (int i = 0; i < 400000; ++i)
        last = last->AddChild(QStringLiteral("a"));
    // Destroying each child from within its parent's destructor would nest 400000 calls here and
    // could exhaust the stack.
    root.reset();
}

// A 64 KiB file system: a save that does not fit says that the disk is full. Mounting needs
// root; elsewhere the test is skipped.
class XmlFullDiskTest : public TempDirTest {
protected:
    QString mountPoint = TempPath(QStringLiteral("small"));
    // TearDown also runs after a skipped SetUp, so this flag is what keeps it from unmounting a
    // folder that was never mounted.
    bool mounted = false;
    void SetUp() override
    {
        // The folder has to exist before the mount, which needs a directory as its target.
        QDir().mkpath(mountPoint);
        const QByteArray target = QFile::encodeName(mountPoint);
        mounted = ::mount("tmpfs", target.constData(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted)
            GTEST_SKIP() << "cannot mount a small file system here";
    }
    void TearDown() override
    {
        // The unmount happens here because TearDown runs before the fixture, and with it the
        // temporary folder, is destroyed.
        if (mounted)
            ::umount(QFile::encodeName(mountPoint).constData());
    }
};

TEST_F(XmlFullDiskTest, SaysTheDiskIsFullAndKeepsTheOldFile)
{
    const QString path = mountPoint + QStringLiteral("/p.xml");
    // These 20000 bytes leave at most 45536 of the 65536 free. A save of 50000 would fit on the
    // empty file system but not beside the old file, which has to survive until the new one is
    // complete.
    Xml::SaveBytes(path, QByteArray(20000, 'o'));
    // One write larger than the room left, and one that fails only when it is flushed.
    for (int size : {200000, 50000}) {
        try {
            Xml::SaveBytes(path, QByteArray(size, 'x'));
            ADD_FAILURE() << size;
        } catch (const EMarrowbyError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("le disque est plein"))) << e.Message().toStdString();
        }
        // The old content must be intact after each failure, which also gives the second size the
        // same starting point as the first.
        EXPECT_EQ(ReadTestFile(path), QByteArray(20000, 'o')) << size;
    }
}
