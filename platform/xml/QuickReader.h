#pragma once
// A fast pull reader for the plain layout the program's own writer produces: the ISO-8859-1
// prolog, elements with attributes and blanks between them, the five named entities and
// character references. It reads such a document several times faster than TXmlReader and
// reports the same tokens. Anything else (comments, CDATA, text, another encoding, a name
// beyond plain ASCII, a raw line break or an unusual reference in a value, any fault) makes
// it give up with TGaveUp: the caller then reads the document again with TXmlReader, which
// applies every reading rule and reports the errors.

#include "platform/xml/NameSet.h"
#include "platform/xml/Xml.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace Xml {

class TQuickReader {
public:
    struct TGaveUp {};

    struct TAttribute {
        QStringView Name;
        QStringView Text;
        QStringView qualifiedName() const { return Name; }
    };

    // Bytes must outlive the reader.
    explicit TQuickReader(const QByteArray& bytes);
    TQuickReader(const TQuickReader&) = delete;
    TQuickReader& operator=(const TQuickReader&) = delete;

    using TToken = TXmlReader::TToken;
    // The next token (never Text). Throws TGaveUp as above.
    TToken Next();

    // As TXmlReader's: views valid until the next token.
    QStringView Name() const { return m_name; }
    const std::vector<TAttribute>& Attributes() const { return m_attributes; }
    QString Value(const TAttribute& attribute) const { return attribute.Text.toString(); }
    QStringView Value(const TAttribute& attribute, QString&) const { return attribute.Text; }

private:
    [[noreturn]] static void GiveUp() { throw TGaveUp(); }
    bool SkipBlanks();
    QByteArrayView ScanName();
    void ScanValue(char quote);
    void ScanReference();
    void ScanStartTag();
    void Close();

    struct TSpan {  // where an attribute's name and value are in m_text
        QByteArrayView name;
        qsizetype nameAt, valueAt, valueEnd;
    };

    const QByteArray& m_bytes;
    const char* m_at;
    const char* m_end;
    std::vector<QByteArrayView> m_open;  // names of the open elements, root first
    bool m_rootDone = false;
    bool m_pendingEnd = false;  // the last start tag was an empty-element tag
    QString m_text;             // the current tag's name, attribute names and values, decoded
    QStringView m_name;
    std::vector<TAttribute> m_attributes;
    std::vector<TSpan> m_spans;
    TNameSet<QByteArrayView> m_names;  // of the current tag's attributes
};

} // namespace Xml
