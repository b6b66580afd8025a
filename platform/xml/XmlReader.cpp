#include "platform/xml/Xml.h"
#include "platform/errors/Errors.h"

#include <QFile>
#include <QXmlStreamReader>
#include <utility>

namespace Xml {

namespace {

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == '.' || c == ':';
}

// Our files have always been read leniently: the five named entities in any letter case, and
// any other "&" that starts no known reference taken as it stands. A strict XML reader refuses
// both, so such references are rewritten into strict form first. CDATA sections and comments
// are copied untouched.
QByteArray NormaliseReferences(const QByteArray& in)
{
    if (!in.contains('&'))
        return in;
    static const char* const Named[] = {"quot", "amp", "apos", "lt", "gt"};
    QByteArray out;
    out.reserve(in.size() + 64);
    const qsizetype n = in.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = in.at(i);
        // CDATA sections and comments are copied as they stand, up to their end.
        static const std::pair<QByteArrayView, QByteArrayView> Verbatim[] = {{"<![CDATA[", "]]>"}, {"<!--", "-->"}};
        bool copied = false;
        for (const auto& [open, close] : Verbatim) {
            if (c == '<' && QByteArrayView(in).sliced(i).startsWith(open)) {
                const qsizetype end = in.indexOf(close, i);
                const qsizetype stop = end < 0 ? n : end + close.size();
                out.append(in.constData() + i, stop - i);
                i = stop;
                copied = true;
                break;
            }
        }
        if (copied)
            continue;
        if (c != '&') {
            // Copy up to the next place that may need attention in one go.
            qsizetype j = i + 1;
            while (j < n && in.at(j) != '&' && in.at(j) != '<')
                ++j;
            out.append(in.constData() + i, j - i);
            i = j;
            continue;
        }
        qsizetype j = i + 1;
        if (j < n && in.at(j) == '#') {
            out.append(c);  // character references are the reader's business
            ++i;
            continue;
        }
        while (j < n && IsNameChar(in.at(j)))
            ++j;
        const QByteArray name = in.mid(i + 1, j - i - 1);
        bool known = false;
        if (j < n && in.at(j) == ';') {
            for (const char* named : Named) {
                if (name.compare(named, Qt::CaseInsensitive) == 0) {
                    out.append('&').append(named).append(';');
                    i = j + 1;
                    known = true;
                    break;
                }
            }
        }
        if (!known) {
            out.append("&amp;");
            ++i;
        }
    }
    return out;
}

std::unique_ptr<TXmlElement> Parse(QXmlStreamReader& reader)
{
    std::unique_ptr<TXmlElement> root;
    std::vector<TXmlElement*> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto element = std::make_unique<TXmlElement>(reader.name().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& a : attributes)
                element->AddAttribute(a.qualifiedName().toString(), a.value().toString());
            TXmlElement* raw = element.get();
            if (open.empty())
                root = std::move(element);
            else
                open.back()->AddChild(std::move(element));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Indentation between elements is not content; CDATA and real text are.
            if (!open.empty() && (reader.isCDATA() || !reader.isWhitespace()))
                open.back()->Text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || !root) {
        const QString why = reader.hasError() ? reader.errorString() : QStringLiteral("document vide");
        throw EMarrowbyError(QStringLiteral("XML invalide (ligne %1, colonne %2) : %3")
                                 .arg(reader.lineNumber())
                                 .arg(reader.columnNumber())
                                 .arg(why));
    }
    return root;
}

} // namespace

std::unique_ptr<TXmlElement> ParseBytes(const QByteArray& data)
{
    const QByteArray normalised = NormaliseReferences(data);
    QXmlStreamReader reader(normalised);
    return Parse(reader);
}

std::unique_ptr<TXmlElement> ParseText(const QString& text)
{
    // Text in memory is already decoded: the reader must not decode it again by the
    // declaration, so it is handed over as a string.
    QXmlStreamReader reader(text.contains(QLatin1Char('&')) ? QString::fromUtf8(NormaliseReferences(text.toUtf8()))
                                                            : text);
    return Parse(reader);
}

std::unique_ptr<TXmlElement> LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EMarrowbyError(QStringLiteral("Impossible de lire le fichier %1 : %2").arg(path, file.errorString()));
    try {
        return ParseBytes(file.readAll());
    } catch (const EMarrowbyError& e) {
        throw EMarrowbyError(path + QStringLiteral(" : ") + e.Message());
    }
}

} // namespace Xml
