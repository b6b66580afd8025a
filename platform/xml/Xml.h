#pragma once
// Reading and writing XML documents in the layout of the program's files:
//   - a prolog line <?xml version="1.0" encoding="iso-8859-1"?>;
//   - two blanks of indentation per level, attributes in insertion order;
//   - "/>" for elements without children and text, text inline for elements without children;
//   - every line ending with CR LF;
//   - the five named entities, and character references (&#xE9;) for every character above
//     127, so the files stay plain ASCII whatever their content.
// Reading accepts any well-formed document; parse errors throw EMarrowbyError with the
// reader's message and position.

#include "platform/xml/XmlElement.h"

#include <QByteArray>

namespace Xml {

QString Escape(const QString& text);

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
// Writes the document to a temporary file beside Path and renames it into place only when it
// is complete, so a failure never leaves a truncated file. Throws EMarrowbyError on failure.
void SaveFile(const QString& path, const TXmlElement& root);
void SaveText(const QString& path, const QString& documentText);

// Adds one attribute per name=value line of a values text, in line order.
void WriteValuesAsAttributes(TXmlElement& element, const QString& valuesText);

std::unique_ptr<TXmlElement> ParseBytes(const QByteArray& data);
std::unique_ptr<TXmlElement> ParseText(const QString& text);
// Throws EMarrowbyError when the file cannot be read or is not well-formed.
std::unique_ptr<TXmlElement> LoadFile(const QString& path);

} // namespace Xml
