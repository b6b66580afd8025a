#pragma once
// Reading and writing XML documents in the layout of the program's files:
//   - a prolog line <?xml version="1.0" encoding="iso-8859-1"?>;
//   - two blanks of indentation per level, attributes in insertion order;
//   - "/>" for elements without children and text, text inline for elements without children;
//   - every line ending with CR LF;
//   - the five named entities, and character references (&#xE9;) for every character above
//     127 and every control character in values and text, so the files stay plain ASCII
//     whatever their content. Only a name (element or attribute) holding a character above
//     U+00FF cannot be written in ISO-8859-1: such a document is saved in UTF-8 instead and
//     its prolog says so.
// Reading decodes the encoding the XML declaration names (UTF-8 when none; Windows-1252 with a
// table of our own, as Qt knows it only when built with ICU) and accepts any well-formed
// document, with three allowances the files have always had:
// the five named entities in any letter case, a "&" that starts no reference taken as it
// stands, and character references to characters XML 1.0 refuses (&#x1B;, &#xFFFE;, a lone
// surrogate &#xD800;), which the writer produces for such characters in file names and which
// read back as those very characters. Documents nested deeper than MaxDepth elements are
// refused. Parse errors throw EMarrowbyError with the reader's message and position.

#include "platform/xml/XmlElement.h"

#include <QByteArray>
#include <QXmlStreamReader>

namespace Xml {

// The deepest element nesting a document may have: far beyond any real file (a project
// nests two elements per folder level), and low enough that nothing reading a document can
// run out of stack.
inline constexpr int MaxDepth = 10000;

QString Escape(const QString& text);

// Whether Name can be an element or attribute name (the Name rule of XML 1.0, a colon
// included): not empty, no blank, no "=", no quote, no character outside the name classes.
bool IsName(QStringView name);
// Checks that every line of a values text (name=value lines) has a name the files can carry
// as an attribute; throws EMarrowbyError naming the first one that cannot. Empty lines pass.
void CheckValueNames(QStringView valuesText);

// Writes elements straight into a text in the layout above, without building a tree: the
// project writer uses it for large projects. Calls must nest properly.
class TXmlWriter {
public:
    explicit TXmlWriter(QString& out, int depth = 0) : m_out(out), m_depth(depth) {}
    void StartDocument();
    void StartElement(const QString& name);
    void Attribute(QStringView name, QStringView value);  // right after StartElement
    void Text(const QString& text);                             // before any child
    void EndElement();

private:
    void CloseStartTag();
    struct Open {
        QString name;
        bool hasChildren = false;
        bool hasText = false;
    };
    QString& m_out;
    int m_depth;
    std::vector<Open> m_open;
    bool m_startTagOpen = false;
};


// The element and its subtree, starting at the given depth, without the prolog.
QString WriteElement(const TXmlElement& element, int depth = 0);
// The whole document: prolog and root element.
QString WriteDocument(const TXmlElement& root);
// The bytes of a document text as a file holds them: ISO-8859-1, or UTF-8 (with the prolog
// changed to say so) when a name holds a character beyond it.
QByteArray DocumentBytes(const QString& documentText);
// Writes the document to a temporary file beside Path and renames it into place only when it
// is complete, so a failure never leaves a truncated file. Throws EMarrowbyError on failure
// (saying so when the disk is full).
void SaveFile(const QString& path, const TXmlElement& root);
void SaveText(const QString& path, const QString& documentText);
void SaveBytes(const QString& path, const QByteArray& bytes);

// Adds one attribute per name=value line of a values text, in line order.
void WriteValuesAsAttributes(TXmlElement& element, const QString& valuesText);

// A pull reader over one document by the reading rules above. It reports elements and the
// text inside them; the prolog, comments and the blanks between elements are skipped.
class TXmlReader {
public:
    explicit TXmlReader(const QByteArray& bytes);  // a file's bytes, decoded by its declaration
    explicit TXmlReader(const QString& text);      // text already decoded (its declaration is not applied)
    TXmlReader(const TXmlReader&) = delete;
    TXmlReader& operator=(const TXmlReader&) = delete;

    enum class TToken { StartElement, EndElement, Text, EndDocument };
    // The next token. Throws EMarrowbyError when the document is not well-formed, is empty or
    // nests deeper than MaxDepth.
    TToken Next();

    int Depth() const { return m_depth; }  // of the current element: 1 for the root
    QStringView Name() const { return m_name.isNull() ? m_reader.qualifiedName() : QStringView(m_name); }
    // The current element's attributes; Value gives one's text with its references decoded.
    const QXmlStreamAttributes& Attributes() const { return m_attributes; }
    QString Value(const QXmlStreamAttribute& attribute) const;
    // The same without a copy where none is needed: a view valid until the next token, or
    // into Storage.
    QStringView Value(const QXmlStreamAttribute& attribute, QString& storage) const;
    QString Text() const;  // the current text (Next answered Text)

    [[noreturn]] void Fail(const QString& why) const;

private:
    void ReadText(const QString& text);
    void GatherCarried();

    bool m_marked = false;  // the pre-pass carried references the reader would refuse (set first)
    QByteArray m_bytes;     // the source after the reference pre-pass; the reader reads from it
    QString m_text;
    QXmlStreamReader m_reader;
    QXmlStreamAttributes m_attributes;
    QString m_carrier;  // the name of the elements carrying a wide tag's attributes; empty when none is
    QString m_name;     // a wide tag's name, once the reader has moved on to its carriers
    int m_depth = 0;
    bool m_seenRoot = false;
};

std::unique_ptr<TXmlElement> ParseBytes(const QByteArray& data);
std::unique_ptr<TXmlElement> ParseText(const QString& text);
// The whole content of a file; throws EMarrowbyError when it cannot be read.
QByteArray ReadFile(const QString& path);
// Throws EMarrowbyError when the file cannot be read or is not well-formed.
std::unique_ptr<TXmlElement> LoadFile(const QString& path);

} // namespace Xml
