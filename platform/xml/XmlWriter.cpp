/*
 * Turns an element tree, or a sequence of writer calls, into indented XML text and saves it.
 * AppendElement drives TXmlWriter through the tree, parent before children, and the writer appends
 * to a string owned by the caller. A start tag is left without its ">" until text, a first child
 * or the end of the element shows which ending it needs. The stack of open elements supplies the
 * indentation and the names for the end tags.
 */
#include "platform/xml/Xml.h"
#include "platform/errors/Errors.h"

#include <QSaveFile>

namespace Xml {

namespace {

const QLatin1StringView Prolog("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n");
const QLatin1StringView LineEnd("\r\n");

void AppendCharRef(QString& out, char32_t code)
{
    // Two upper-case hex digits at least, as many as the character needs.
    char16_t digits[8];
    // Digits come out lowest first and are then appended in reverse: 0xE9 stores "9", "E" and
    // gives &#xE9;, while 0xA is padded to &#x0A;. The do loop makes code 0 yield a digit too.
    int n = 0;
    do {
        digits[n++] = u"0123456789ABCDEF"[code & 0xF];
        code >>= 4;
    } while (code != 0);
    if (n < 2)
        digits[n++] = u'0';
    out += QLatin1StringView("&#x");
    while (n > 0)
        out += QChar(digits[--n]);
    out += QLatin1Char(';');
}

bool IsPlain(char16_t u)
{
    return u >= 0x20 && u < 0x80 && u != '"' && u != '&' && u != '\'' && u != '<' && u != '>';
}

// Both kinds of quote are escaped, so the same routine serves attribute values and element text.
void AppendEscaped(QString& out, QStringView text)
{
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Copy the longest run of characters that need no escape in one go.
        qsizetype run = i;
        while (run < n && IsPlain(data[run].unicode()))
            ++run;
        if (run > i)
            out.append(data + i, run - i);
        i = run;
        if (i >= n)
            break;
        const QChar c = data[i];
        switch (c.unicode()) {
        case '"': out += QLatin1StringView("&quot;"); break;
        case '&': out += QLatin1StringView("&amp;"); break;
        case '\'': out += QLatin1StringView("&apos;"); break;
        case '<': out += QLatin1StringView("&lt;"); break;
        case '>': out += QLatin1StringView("&gt;"); break;
        default:
            // A pair becomes one reference, D83D DE00 giving &#x1F600;, and the extra step skips
            // its second half. A lone half falls to the other branch and is written under its own
            // number.
            if (c.isHighSurrogate() && i + 1 < n && data[i + 1].isLowSurrogate()) {
                AppendCharRef(out, QChar::surrogateToUcs4(c, data[i + 1]));
                ++i;
            } else {
                // Above 127, and control characters too: a raw line break inside an attribute
                // would come back as a blank, so it travels as a reference as well.
                AppendCharRef(out, c.unicode());
            }
        }
        ++i;
    }
}

void AppendElement(TXmlWriter& writer, const TXmlElement& e)
{
    writer.StartElement(e.Name);
    for (const TXmlAttribute& a : e.Attributes())
        writer.Attribute(a.Name, a.Value);
    // An empty text must not reach Text, which would close the start tag and produce a separate
    // end tag instead of "/>".
    if (!e.Text.isEmpty())
        writer.Text(e.Text);
    for (int i = 0; i < e.ChildCount(); ++i)
        AppendElement(writer, *e.Child(i));
    writer.EndElement();
}

} // namespace

QString Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

void TXmlWriter::StartDocument() { m_out += Prolog; }

void TXmlWriter::CloseStartTag()
{
    if (!m_startTagOpen)
        return;
    m_out += QLatin1Char('>');
    m_startTagOpen = false;
}

void TXmlWriter::StartElement(const QString& name)
{
    if (!m_open.empty()) {
        Open& parent = m_open.back();
        // Only the first child closes the parent's start tag and breaks the line; later children
        // already start on a fresh line, left by the previous EndElement.
        if (!parent.hasChildren) {
            CloseStartTag();
            parent.hasChildren = true;
            m_out += LineEnd;
        }
    }
    // The size is taken before the push, so it counts ancestors only: a root at depth 0 gets no
    // blanks, its child two.
    m_out += QString((m_depth + int(m_open.size())) * 2, QLatin1Char(' '));
    m_out += QLatin1Char('<');
    m_out += name;
    m_open.push_back({name});
    m_startTagOpen = true;
}

// Only the value is escaped; the name goes out as given, so it must already be a valid one.
void TXmlWriter::Attribute(QStringView name, QStringView value)
{
    m_out += QLatin1Char(' ');
    m_out += name;
    m_out += QLatin1StringView("=\"");
    AppendEscaped(m_out, value);
    m_out += QLatin1Char('"');
}

void TXmlWriter::Text(const QString& text)
{
    CloseStartTag();
    AppendEscaped(m_out, text);
    m_open.back().hasText = true;
}

void TXmlWriter::EndElement()
{
    // Copied because the pop destroys the entry. Popping first also brings the stack back to the
    // size StartElement measured, which aligns the end tag with its start tag.
    const Open e = m_open.back();
    m_open.pop_back();
    if (m_startTagOpen) {
        m_out += QLatin1StringView("/>");
        m_startTagOpen = false;
    } else {
        // Without children the end tag follows the text on the same line, so indenting here would
        // add blanks to the content.
        if (e.hasChildren)
            m_out += QString((m_depth + int(m_open.size())) * 2, QLatin1Char(' '));
        m_out += QLatin1StringView("</") + e.name + QLatin1Char('>');
    }
    m_out += LineEnd;
}

QString WriteElement(const TXmlElement& element, int depth)
{
    QString out;
    TXmlWriter writer(out, depth);
    AppendElement(writer, element);
    return out;
}

QString WriteDocument(const TXmlElement& root)
{
    QString out;
    TXmlWriter writer(out);
    writer.StartDocument();
    AppendElement(writer, root);
    return out;
}

void SaveFile(const QString& path, const TXmlElement& root) { SaveText(path, WriteDocument(root)); }

void SaveText(const QString& path, const QString& documentText)
{
    // The text is plain ASCII (everything else is escaped), so Latin-1 is byte for byte.
    const QByteArray bytes = documentText.toLatin1();
    QSaveFile file(path);
    // The target is replaced only by commit, reached once every byte has been accepted; a failure
    // earlier in the chain leaves the existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EMarrowbyError(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString()));
}

} // namespace Xml
