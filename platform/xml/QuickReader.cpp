/*
 * Walks once over a document's bytes with the cursor m_at and hands out start and end tokens. Next
 * decides by the character after "<": an end tag is checked against the innermost open name, and
 * the rest goes to ScanStartTag. That gathers the decoded name, attribute names and values in
 * m_text, which is reused from tag to tag, and m_name and m_attributes are views into it. Input
 * outside the accepted layout leaves through the TGaveUp exception, so the code after a check can
 * rely on it.
 */
#include "platform/xml/QuickReader.h"
#include "platform/xml/XmlChars.h"

#include <algorithm>

namespace Xml {

namespace {

const QByteArrayView Prolog("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

} // namespace

TQuickReader::TQuickReader(const QByteArray& bytes)
    : m_bytes(bytes), m_at(bytes.constData()), m_end(bytes.constData() + bytes.size())
{
    if (!QByteArrayView(bytes).startsWith(Prolog))
        GiveUp();
    // Reached only when the prolog matched byte for byte, so the cursor cannot pass m_end. The
    // match also settles the encoding: from here one byte is one Latin-1 character.
    m_at += Prolog.size();
}

bool TQuickReader::SkipBlanks()
{
    const char* from = m_at;
    while (m_at < m_end && IsBlank(*m_at))
        ++m_at;
    // ScanStartTag needs to know whether a blank was there, as one must stand before an attribute.
    return m_at != from;
}

// Plain ASCII names only; names starting with "xml" are the XML rules' own.
QByteArrayView TQuickReader::ScanName()
{
    const char* from = m_at;
    if (m_at == m_end || !IsNameStart(*m_at))
        GiveUp();
    while (m_at < m_end && IsNamePart(*m_at))
        ++m_at;
    const QByteArrayView name(from, m_at - from);
    if (name.size() >= 3 && name.first(3).compare("xml", Qt::CaseInsensitive) == 0)
        GiveUp();
    return name;
}

void TQuickReader::ScanReference()
{
    static const std::pair<QByteArrayView, char> Named[] = {
        {"&quot;", '"'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    const QByteArrayView rest(m_at, m_end - m_at);
    // Matched in exact letter case: "&QUOT;" passes through this loop and ends in GiveUp below.
    for (const auto& [entity, c] : Named) {
        if (rest.startsWith(entity)) {
            m_text += QLatin1Char(c);
            m_at += entity.size();
            return;
        }
    }
    char32_t code = 0;
    qsizetype end = 0;
    const qsizetype at = m_at - m_bytes.constData();
    // "&#X" is no reference; the marker character is TXmlReader's own business.
    if (!rest.startsWith("&#") || rest.startsWith("&#X") || !ReadCharReference(m_bytes, at, code, end) || !IsXmlChar(code) || code == 0xFDD0)
        GiveUp();
    m_text += QStringView(QChar::fromUcs4(code));
    // ReadCharReference counts in positions of m_bytes, so the cursor moves by the difference: 6
    // for "&#xE9;".
    m_at += end - at;
}

void TQuickReader::ScanValue(char quote)
{
    for (;;) {
        const char* run = m_at;
        // A raw line break or tab would be normalised by the XML rules: TXmlReader's case.
        while (m_at < m_end && *m_at != quote && *m_at != '&' && *m_at != '<' && uchar(*m_at) >= 0x20)
            ++m_at;
        m_text += QLatin1StringView(run, m_at - run);
        if (m_at == m_end || *m_at == '<' || uchar(*m_at) < 0x20)
            GiveUp();
        if (*m_at == quote) {
            ++m_at;
            return;
        }
        ScanReference();
    }
}

void TQuickReader::ScanStartTag()
{
    std::vector<TSpan>& spans = m_spans;
    spans.clear();
    m_names.Clear();
    m_text.clear();
    const QByteArrayView name = ScanName();
    m_text += QLatin1StringView(name);
    for (;;) {
        const bool blank = SkipBlanks();
        if (m_at < m_end && *m_at == '>') {
            ++m_at;
            break;
        }
        if (m_end - m_at >= 2 && m_at[0] == '/' && m_at[1] == '>') {
            m_at += 2;
            m_pendingEnd = true;
            break;
        }
        if (!blank)
            GiveUp();
        // Offsets are kept because m_text may reallocate while it grows. For <a b="x"> the text
        // becomes "abx", with nameAt 1, valueAt 2 and valueEnd 3.
        TSpan span{ScanName(), m_text.size(), 0, 0};
        if (!m_names.Add(span.name))
            GiveUp();  // an attribute given twice is an error
        m_text += QLatin1StringView(span.name);
        SkipBlanks();
        if (m_at == m_end || *m_at != '=')
            GiveUp();
        ++m_at;
        SkipBlanks();
        if (m_at == m_end || (*m_at != '"' && *m_at != '\''))
            GiveUp();
        const char quote = *m_at++;
        span.valueAt = m_text.size();
        ScanValue(quote);
        span.valueEnd = m_text.size();
        spans.push_back(span);
    }
    // Refuses a second root element. The depth is tested before the push, so MaxDepth open
    // elements are allowed and one more is not.
    if (m_rootDone || m_open.size() >= size_t(MaxDepth))
        GiveUp();
    m_open.push_back(name);
    // The views are taken once the text stops growing.
    const QStringView text(m_text);
    m_name = text.first(name.size());
    m_attributes.clear();
    for (const TSpan& s : spans)
        m_attributes.push_back({text.sliced(s.nameAt, s.name.size()), text.sliced(s.valueAt, s.valueEnd - s.valueAt)});
}

void TQuickReader::Close()
{
    // The stack must not be empty here: Next checks that for an end tag, and a pending end follows
    // the push of its own start tag.
    m_open.pop_back();
    m_rootDone = m_open.empty();
}

TQuickReader::TToken TQuickReader::Next()
{
    // The second half of an empty-element tag: "<a/>" gives StartElement, then EndElement here
    // without reading a byte.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        Close();
        return TToken::EndElement;
    }
    SkipBlanks();
    if (m_at == m_end) {
        // Also catches a document holding nothing after its prolog, since m_rootDone starts false.
        if (!m_rootDone)
            GiveUp();
        return TToken::EndDocument;
    }
    if (*m_at++ != '<')
        GiveUp();  // text
    if (m_at < m_end && *m_at == '/') {
        ++m_at;
        const QByteArrayView name = ScanName();
        SkipBlanks();
        // The empty test must come before back(), which needs an open element.
        if (m_at == m_end || *m_at++ != '>' || m_open.empty() || m_open.back() != name)
            GiveUp();
        Close();
        return TToken::EndElement;
    }
    // The cursor is just past "<". A comment or CDATA section fails in ScanName, as "!" cannot
    // start a name.
    ScanStartTag();
    return TToken::StartElement;
}

} // namespace Xml
