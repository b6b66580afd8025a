#include "platform/xml/Xml.h"
#include "pluginapi/PluginErrors.h"

#include <QSaveFile>

namespace Xml {

namespace {

const QLatin1StringView Prolog("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n");
const QLatin1StringView LineEnd("\r\n");

void AppendCharRef(QString& out, char32_t code)
{
    // Two upper-case hex digits at least, as many as the character needs.
    out += QLatin1StringView("&#x");
    out += QString::number(uint(code), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    out += QLatin1Char(';');
}

void AppendEscaped(QString& out, const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '"': out += QLatin1StringView("&quot;"); continue;
        case '&': out += QLatin1StringView("&amp;"); continue;
        case '\'': out += QLatin1StringView("&apos;"); continue;
        case '<': out += QLatin1StringView("&lt;"); continue;
        case '>': out += QLatin1StringView("&gt;"); continue;
        default: break;
        }
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x80) {
            out += c;
        } else if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            AppendCharRef(out, QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            // Above 127, and control characters too: a raw line break inside an attribute
            // would come back as a blank, so it travels as a reference as well.
            AppendCharRef(out, u);
        }
    }
}

void AppendElement(QString& out, const TXmlElement& e, int depth)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    out += indent;
    out += QLatin1Char('<');
    out += e.Name;
    for (const TXmlAttribute& a : e.Attributes()) {
        out += QLatin1Char(' ');
        out += a.Name;
        out += QLatin1StringView("=\"");
        AppendEscaped(out, a.Value);
        out += QLatin1Char('"');
    }
    if (!e.HasChildren()) {
        if (e.Text.isEmpty()) {
            out += QLatin1StringView("/>");
        } else {
            out += QLatin1Char('>');
            AppendEscaped(out, e.Text);
            out += QLatin1StringView("</") + e.Name + QLatin1Char('>');
        }
        out += LineEnd;
        return;
    }
    out += QLatin1Char('>');
    AppendEscaped(out, e.Text);
    out += LineEnd;
    for (int i = 0; i < e.ChildCount(); ++i)
        AppendElement(out, *e.Child(i), depth + 1);
    out += indent;
    out += QLatin1StringView("</") + e.Name + QLatin1Char('>');
    out += LineEnd;
}

} // namespace

QString Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

QString WriteElement(const TXmlElement& element, int depth)
{
    QString out;
    AppendElement(out, element, depth);
    return out;
}

QString WriteDocument(const TXmlElement& root)
{
    QString out = Prolog;
    AppendElement(out, root, 0);
    return out;
}

void SaveFile(const QString& path, const TXmlElement& root)
{
    // The text is plain ASCII (everything else is escaped), so Latin-1 is byte for byte.
    const QByteArray bytes = WriteDocument(root).toLatin1();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EMarrowbyError(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString()));
}

} // namespace Xml
