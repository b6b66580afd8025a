#include "platform/xml/Xml.h"
#include "platform/errors/Errors.h"
#include "platform/xml/NameSet.h"
#include "platform/xml/XmlChars.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <utility>

namespace Xml {

namespace {

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == '.' || c == ':';
}

// Characters that XML 1.0 refuses even as references, and that the writer nevertheless has
// to write (they occur in file names): the controls other than tab, line feed and carriage
// return, the surrogates and U+FFFE/U+FFFF. The pre-pass hands them to the reader as the
// marker U+FDD0 followed by a stand-in from the private use area; a marker in the document
// itself is doubled. U+FDD0 is a noncharacter that no name may hold, so markers occur only
// in values and text, where the reader's Value and Text undo the mapping.
constexpr char16_t Marker = 0xFDD0;
constexpr char32_t StandInBase = 0xE000;

// The stand-in's offset for a refused character, -1 for one that cannot be carried.
int StandInOffset(char32_t c)
{
    if (c < 0x20)
        return int(c);
    if (c >= 0xD800 && c <= 0xDFFF)
        return 0x100 + int(c - 0xD800);
    if (c == 0xFFFE || c == 0xFFFF)
        return 0x900 + int(c - 0xFFFE);
    return -1;
}

// The character a stand-in stands for, -1 when it is none.
int StoodFor(char16_t standIn)
{
    if (standIn < StandInBase)
        return -1;
    const int offset = int(standIn - StandInBase);
    if (offset < 0x20)
        return offset;
    if (offset >= 0x100 && offset < 0x900)
        return 0xD800 + offset - 0x100;
    if (offset == 0x900 || offset == 0x901)
        return 0xFFFE + offset - 0x900;
    return -1;
}

QString Unmark(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == Marker && i + 1 < text.size()) {
            const char16_t next = text[i + 1].unicode();
            const int stood = next == Marker ? Marker : StoodFor(next);
            if (stood >= 0) {
                out += QChar(char16_t(stood));
                ++i;
                continue;
            }
        }
        out += QChar(c);
    }
    return out;
}

void AppendReference(QByteArray& out, char32_t code)
{
    out += "&#x";
    out += QByteArray::number(quint32(code), 16);
    out += ';';
}

// The marker as raw UTF-8 bytes.
const QByteArrayView RawMarker("\xEF\xB7\x90");

// Our files have always been read leniently: the five named entities in any letter case, and
// any other "&" that starts no known reference taken as it stands. A strict XML reader refuses
// both, so such references are rewritten into strict form first; references to characters
// the reader refuses are carried by the marker (above). CDATA sections and comments are
// copied untouched but for doubled markers. Utf8 says whether the text is UTF-8 (a marker
// cannot occur raw in a single-byte encoding). Marked tells whether any marker was written.
// Whether the pre-pass has anything to change: a raw marker, or a "&" that does not start a
// strict reference to a character the reader accepts. Files the program wrote have none, and
// then the text is read as it is, without a copy.
bool NeedsRewrite(const QByteArray& in, bool utf8)
{
    if (utf8 && in.contains(RawMarker))
        return true;
    static const QByteArrayView Strict[] = {"&quot;", "&amp;", "&apos;", "&lt;", "&gt;"};
    for (qsizetype i = in.indexOf('&'); i >= 0; i = in.indexOf('&', i + 1)) {
        if (i + 1 < in.size() && in.at(i + 1) == '#') {
            char32_t code = 0;
            qsizetype end = 0;
            if (!ReadCharReference(in, i, code, end) || code == Marker || !IsXmlChar(code))
                return true;
            continue;
        }
        const QByteArrayView rest = QByteArrayView(in).sliced(i);
        if (std::none_of(std::begin(Strict), std::end(Strict), [&](QByteArrayView e) { return rest.startsWith(e); }))
            return true;
    }
    return false;
}

QByteArray NormaliseReferences(const QByteArray& in, bool utf8, bool& marked)
{
    marked = false;
    if (!NeedsRewrite(in, utf8))
        return in;
    static const char* const Named[] = {"quot", "amp", "apos", "lt", "gt"};
    QByteArray out;
    out.reserve(in.size() + 64);
    // Copies raw bytes, doubling any marker among them.
    const auto appendRaw = [&](qsizetype from, qsizetype to) {
        while (utf8) {
            const qsizetype at = QByteArrayView(in).sliced(from, to - from).indexOf(RawMarker);
            if (at < 0)
                break;
            const qsizetype stop = from + at + RawMarker.size();
            out.append(in.constData() + from, stop - from);
            out.append(RawMarker);
            marked = true;
            from = stop;
        }
        out.append(in.constData() + from, to - from);
    };
    const qsizetype n = in.size();
    // The next "&" and the next "<!" (a CDATA section or a comment may start there), each
    // searched again only once passed, so the text is scanned in long runs.
    qsizetype nextAmpersand = -2, nextBang = -2;
    const auto next = [&](qsizetype& cached, auto needle, qsizetype from) {
        if (cached != -1 && cached < from)
            cached = in.indexOf(needle, from);
        return cached < 0 ? n : cached;
    };
    qsizetype i = 0;
    while (i < n) {
        const qsizetype ampersand = next(nextAmpersand, '&', i);
        const qsizetype bang = next(nextBang, QByteArrayView("<!"), i);
        const qsizetype stop = std::min(ampersand, bang);
        if (stop > i) {
            appendRaw(i, stop);
            i = stop;
            continue;
        }
        if (i == bang) {
            // CDATA sections and comments are copied as they stand, up to their end.
            static const std::pair<QByteArrayView, QByteArrayView> Verbatim[] = {{"<![CDATA[", "]]>"}, {"<!--", "-->"}};
            qsizetype end = i + 2;  // any other "<!" is the reader's
            for (const auto& [open, close] : Verbatim) {
                if (QByteArrayView(in).sliced(i).startsWith(open)) {
                    const qsizetype found = in.indexOf(close, i + open.size());
                    end = found < 0 ? n : found + close.size();
                    break;
                }
            }
            appendRaw(i, end);
            i = end;
            continue;
        }
        const char c = '&';
        qsizetype j = i + 1;
        if (j < n && in.at(j) == '#') {
            char32_t code = 0;
            qsizetype end = 0;
            if (!ReadCharReference(in, i, code, end)) {
                out.append(c);  // a malformed reference is the reader's to report
                ++i;
                continue;
            }
            const int offset = StandInOffset(code);
            if (code == Marker || (!IsXmlChar(code) && offset >= 0)) {
                AppendReference(out, Marker);
                AppendReference(out, code == Marker ? char32_t(Marker) : StandInBase + char32_t(offset));
                marked = true;
            } else {
                out.append(in.constData() + i, end - i);
            }
            i = end;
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

// QXmlStreamReader compares each attribute of a start tag with every one before it, so a tag
// of 100,000 attributes takes it half a minute. A tag holding more than CarriedFrom attributes
// is therefore handed to it in pieces: the tag keeps its first attributes and gains one named
// by the carrier (a name the document does not hold) that says how many empty carrier
// elements follow it, holding the rest in order. Next() gathers them back and tells a name
// given twice across the pieces itself. The text is scanned as bytes (UTF-8 or a single-byte
// encoding) or as UTF-16, the markup being ASCII in both.
constexpr int CarriedFrom = 64;

int Unit(const QByteArray& text, qsizetype i) { return uchar(text.at(i)); }
int Unit(const QString& text, qsizetype i) { return text.at(i).unicode(); }
void AppendAscii(QByteArray& out, QByteArrayView ascii) { out.append(ascii); }
void AppendAscii(QString& out, QByteArrayView ascii) { out.append(QLatin1StringView(ascii)); }

template <class TText>
class TWideTags {
public:
    explicit TWideTags(const TText& in) : m_in(in), m_n(in.size()) {}

    // The text with every wide tag cut, or the text itself when none is; Carrier receives the
    // carrier's name.
    TText Carry(QByteArray& carrier)
    {
        for (qsizetype i = Find('<', 0); i < m_n; i = Find('<', i)) {
            if (StartsWith(i, "<!--"))
                i = After(i + 4, "-->");
            else if (StartsWith(i, "<![CDATA["))
                i = After(i + 9, "]]>");
            else if (StartsWith(i, "<?"))
                i = After(i + 2, "?>");
            else if (StartsWith(i, "<!"))
                i = AfterDeclaration(i + 2);
            else if (StartsWith(i, "</"))
                i += 2;
            else
                i = StartTag(i, carrier);
        }
        if (m_copied == 0)
            return m_in;
        m_out.append(m_in.constData() + m_copied, m_n - m_copied);
        return m_out;
    }

private:
    static bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    qsizetype Find(int c, qsizetype from, qsizetype to = -1) const
    {
        if (to < 0)
            to = m_n;
        while (from < to && Unit(m_in, from) != c)
            ++from;
        return from;
    }
    bool StartsWith(qsizetype i, QByteArrayView ascii) const
    {
        if (m_n - i < ascii.size())
            return false;
        for (qsizetype k = 0; k < ascii.size(); ++k)
            if (Unit(m_in, i + k) != uchar(ascii[k]))
                return false;
        return true;
    }
    qsizetype After(qsizetype from, QByteArrayView end) const
    {
        for (qsizetype i = Find(uchar(end[0]), from); i < m_n; i = Find(uchar(end[0]), i + 1))
            if (StartsWith(i, end))
                return i + end.size();
        return m_n;
    }
    // After a declaration such as <!DOCTYPE …>, whose internal subset in brackets holds
    // declarations, comments and quoted texts that may contain any markup character.
    qsizetype AfterDeclaration(qsizetype i) const
    {
        int depth = 0;
        while (i < m_n) {
            const int c = Unit(m_in, i);
            if (c == '"' || c == '\'')
                i = Find(c, i + 1) + 1;
            else if (StartsWith(i, "<!--"))
                i = After(i + 4, "-->");
            else if (StartsWith(i, "<?"))
                i = After(i + 2, "?>");
            else if (c == '[')
                ++depth, ++i;
            else if (c == ']')
                --depth, ++i;
            else if (c == '>' && depth <= 0)
                return i + 1;
            else
                ++i;
        }
        return m_n;
    }
    qsizetype SkipBlanks(qsizetype i) const
    {
        while (i < m_n && IsBlank(Unit(m_in, i)))
            ++i;
        return i;
    }

    // The start tag at I; answers where the scan goes on. A tag this scan does not understand
    // is left to the reader, which reports what is wrong with it.
    qsizetype StartTag(qsizetype i, QByteArray& carrier)
    {
        const auto stops = [](int c) { return IsBlank(c) || c == '>' || c == '/' || c == '=' || c == '<'; };
        qsizetype j = i + 1;
        while (j < m_n && !stops(Unit(m_in, j)))
            ++j;
        const qsizetype nameEnd = j;
        std::vector<std::pair<qsizetype, qsizetype>> attributes;  // each from its name to its closing quote
        for (;;) {
            const qsizetype before = j;
            j = SkipBlanks(j);
            if (j >= m_n)
                return m_n;
            const int c = Unit(m_in, j);
            if (c == '>' || (c == '/' && j + 1 < m_n && Unit(m_in, j + 1) == '>')) {
                const qsizetype end = j + (c == '>' ? 1 : 2);
                if (attributes.size() > size_t(CarriedFrom))
                    Cut(i, nameEnd, attributes, c == '/', end, carrier);
                return end;
            }
            if (j == before || stops(c))
                return j;
            const qsizetype from = j;
            while (j < m_n && !stops(Unit(m_in, j)))
                ++j;
            j = SkipBlanks(j);
            if (j >= m_n || Unit(m_in, j) != '=')
                return j;
            j = SkipBlanks(j + 1);
            if (j >= m_n || (Unit(m_in, j) != '"' && Unit(m_in, j) != '\''))
                return j;
            const qsizetype close = Find(Unit(m_in, j), j + 1);
            if (close >= m_n || Find('<', j + 1, close) < close)
                return j;
            attributes.push_back({from, close + 1});
            j = close + 1;
        }
    }

    void Cut(qsizetype i, qsizetype nameEnd, const std::vector<std::pair<qsizetype, qsizetype>>& attributes,
             bool empty, qsizetype end, QByteArray& carrier)
    {
        if (carrier.isEmpty()) {
            carrier = "mbt-carried";
            for (int n = 1; Contains(carrier); ++n)
                carrier = "mbt-carried" + QByteArray::number(n);
        }
        const auto copy = [&](qsizetype from, qsizetype to) { m_out.append(m_in.constData() + from, to - from); };
        const qsizetype pieces = (qsizetype(attributes.size()) - 1) / CarriedFrom;
        copy(m_copied, nameEnd);
        AppendAscii(m_out, " " + carrier + "=\"" + QByteArray::number(pieces) + "\"");
        copy(nameEnd, attributes[CarriedFrom - 1].second);
        AppendAscii(m_out, ">");
        for (size_t a = CarriedFrom; a < attributes.size(); ++a) {
            if (a % CarriedFrom == 0)
                AppendAscii(m_out, "<" + carrier);
            AppendAscii(m_out, " ");
            copy(attributes[a].first, attributes[a].second);
            if (a % CarriedFrom == CarriedFrom - 1 || a + 1 == attributes.size())
                AppendAscii(m_out, "/>");
        }
        if (empty) {
            AppendAscii(m_out, "</");
            copy(i + 1, nameEnd);
            AppendAscii(m_out, ">");
        }
        m_copied = end;
    }
    bool Contains(const QByteArray& ascii) const
    {
        for (qsizetype i = Find(uchar(ascii[0]), 0); i < m_n; i = Find(uchar(ascii[0]), i + 1))
            if (StartsWith(i, ascii))
                return true;
        return false;
    }

    const TText& m_in;
    const qsizetype m_n;
    TText m_out;
    qsizetype m_copied = 0;
};

// The encoding the XML declaration names, in lower case; empty when none is named.
QString DeclaredEncoding(const QByteArray& bytes)
{
    static const QRegularExpression Declaration(QStringLiteral(R"(^\s*<\?xml[^>]*?encoding\s*=\s*["']([^"']*)["'])"));
    return Declaration.match(QString::fromLatin1(bytes.left(256))).captured(1).trimmed().toLower();
}

// Whether the reader decodes these bytes as UTF-8: no other encoding declared, and no
// UTF-16 or UTF-32 byte order mark.
bool IsUtf8Document(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArray("\0\0", 2)))
        return false;
    const QString encoding = DeclaredEncoding(bytes);
    return encoding.isEmpty() || encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8");
}

bool IsWindows1252(const QString& encoding)
{
    return encoding == QLatin1String("windows-1252") || encoding == QLatin1String("cp1252")
        || encoding == QLatin1String("x-cp1252");
}

// Windows-1252 is ISO-8859-1 but for 0x80-0x9F, where it has typographic characters. Qt
// decodes it only when built with ICU, so the table is ours. Its five unused codes stay the
// control characters of the same number, as Windows itself decodes them.
QString DecodeWindows1252(const QByteArray& bytes)
{
    static const char16_t High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : char16_t(byte));
    }
    return text;
}

} // namespace

bool ReadCharReference(const QByteArray& in, qsizetype i, char32_t& code, qsizetype& end)
{
    const qsizetype n = in.size();
    qsizetype j = i + 2;
    const bool hex = j < n && (in.at(j) == 'x' || in.at(j) == 'X');
    if (hex)
        ++j;
    const qsizetype digits = j;
    quint64 value = 0;
    while (j < n && j - digits < 9) {
        const char c = in.at(j);
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + quint64(digit);
        ++j;
    }
    if (j == digits || j >= n || in.at(j) != ';' || value > 0x10FFFF)
        return false;
    code = char32_t(value);
    end = j + 1;
    return true;
}

TXmlReader::TXmlReader(const QByteArray& bytes)
{
    // The wide tags are found in the markup, which is ASCII in UTF-8 and in the single-byte
    // encodings; a UTF-16 or UTF-32 document is decoded first and read as a text.
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes, u'<');
    if (encoding && *encoding != QStringConverter::Utf8) {
        ReadText(QStringDecoder(*encoding).decode(bytes));
        return;
    }
    const QByteArray normalised = NormaliseReferences(bytes, IsUtf8Document(bytes), m_marked);
    QByteArray carrier;
    m_bytes = TWideTags<QByteArray>(normalised).Carry(carrier);
    m_carrier = QString::fromLatin1(carrier);
    m_reader.addData(m_bytes);
    m_reader.setNamespaceProcessing(false);  // names are plain names; "a:b" and "xmlns" included
}

TXmlReader::TXmlReader(const QString& text) { ReadText(text); }

void TXmlReader::ReadText(const QString& text)
{
    // Text in memory is already decoded: the reader must not decode it again by the
    // declaration, so it is handed over as a string.
    const QString normalised = text.contains(QLatin1Char('&')) || text.contains(QChar(Marker))
                                   ? QString::fromUtf8(NormaliseReferences(text.toUtf8(), true, m_marked))
                                   : text;
    QByteArray carrier;
    m_text = TWideTags<QString>(normalised).Carry(carrier);
    m_carrier = QString::fromLatin1(carrier);
    m_reader.addData(m_text);
    m_reader.setNamespaceProcessing(false);
}

void TXmlReader::Fail(const QString& why) const
{
    throw EMarrowbyError(QStringLiteral("XML invalide (ligne %1, colonne %2) : %3")
                             .arg(m_reader.lineNumber())
                             .arg(m_reader.columnNumber())
                             .arg(why));
}

TXmlReader::TToken TXmlReader::Next()
{
    m_name.clear();
    while (!m_reader.atEnd()) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > MaxDepth)
                Fail(QStringLiteral("éléments imbriqués sur plus de %1 niveaux").arg(MaxDepth));
            m_seenRoot = true;
            m_attributes = m_reader.attributes();
            if (!m_carrier.isEmpty())
                GatherCarried();
            return TToken::StartElement;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return TToken::EndElement;
        case QXmlStreamReader::Characters:
            // Indentation between elements is not content; CDATA and real text are.
            if (m_depth > 0 && (m_reader.isCDATA() || !m_reader.isWhitespace()))
                return TToken::Text;
            break;
        default:
            break;
        }
    }
    if (m_reader.hasError())
        Fail(m_reader.errorString());
    if (!m_seenRoot)
        Fail(QStringLiteral("document vide"));
    return TToken::EndDocument;
}

void TXmlReader::GatherCarried()
{
    const auto flag = std::find_if(m_attributes.begin(), m_attributes.end(),
                                   [&](const QXmlStreamAttribute& a) { return a.qualifiedName() == m_carrier; });
    if (flag == m_attributes.end())
        return;
    const int pieces = flag->value().toInt();
    m_attributes.erase(flag);
    m_name = m_reader.qualifiedName().toString();  // the reader moves on to the carriers
    for (int piece = 0; piece < pieces; ++piece) {
        if (m_reader.readNext() != QXmlStreamReader::StartElement || m_reader.qualifiedName() != m_carrier)
            Fail(m_reader.errorString());
        m_attributes.append(m_reader.attributes());
        if (m_reader.readNext() != QXmlStreamReader::EndElement)
            Fail(m_reader.errorString());
    }
    TNameSet<QStringView> names;
    for (const QXmlStreamAttribute& a : std::as_const(m_attributes))
        if (!names.Add(a.qualifiedName()))
            Fail(QStringLiteral("l'attribut %1 est donné deux fois").arg(a.qualifiedName()));
}

QString TXmlReader::Value(const QXmlStreamAttribute& attribute) const
{
    return m_marked ? Unmark(attribute.value()) : attribute.value().toString();
}

QStringView TXmlReader::Value(const QXmlStreamAttribute& attribute, QString& storage) const
{
    if (!m_marked)
        return attribute.value();
    storage = Unmark(attribute.value());
    return storage;
}

QString TXmlReader::Text() const { return m_marked ? Unmark(m_reader.text()) : m_reader.text().toString(); }

namespace {

std::unique_ptr<TXmlElement> Parse(TXmlReader& reader)
{
    std::unique_ptr<TXmlElement> root;
    std::vector<TXmlElement*> open;
    for (;;) {
        switch (reader.Next()) {
        case TXmlReader::TToken::StartElement: {
            auto element = std::make_unique<TXmlElement>(reader.Name().toString());
            for (const QXmlStreamAttribute& a : reader.Attributes())
                element->AddAttribute(a.qualifiedName().toString(), reader.Value(a));
            TXmlElement* raw = element.get();
            if (open.empty())
                root = std::move(element);
            else
                open.back()->AddChild(std::move(element));
            open.push_back(raw);
            break;
        }
        case TXmlReader::TToken::EndElement:
            open.pop_back();
            break;
        case TXmlReader::TToken::Text:
            open.back()->Text += reader.Text();
            break;
        case TXmlReader::TToken::EndDocument:
            return root;
        }
    }
}

} // namespace

std::unique_ptr<TXmlElement> ParseBytes(const QByteArray& data)
{
    if (IsWindows1252(DeclaredEncoding(data)))
        return ParseText(DecodeWindows1252(data));
    TXmlReader reader(data);
    return Parse(reader);
}

std::unique_ptr<TXmlElement> ParseText(const QString& text)
{
    TXmlReader reader(text);
    return Parse(reader);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EMarrowbyError(QStringLiteral("Impossible de lire le fichier %1 : %2").arg(path, file.errorString()));
    return file.readAll();
}

std::unique_ptr<TXmlElement> LoadFile(const QString& path)
{
    const QByteArray bytes = ReadFile(path);
    try {
        return ParseBytes(bytes);
    } catch (const EMarrowbyError& e) {
        throw EMarrowbyError(path + QStringLiteral(" : ") + e.Message());
    }
}

} // namespace Xml
