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

// The element and its subtree, starting at the given depth, without the prolog.
QString WriteElement(const TXmlElement& element, int depth = 0);
// The whole document: prolog and root element.
QString WriteDocument(const TXmlElement& root);
// Writes the document to a temporary file beside Path and renames it into place only when it
// is complete, so a failure never leaves a truncated file. Throws EMarrowbyError on failure.
void SaveFile(const QString& path, const TXmlElement& root);

std::unique_ptr<TXmlElement> ParseBytes(const QByteArray& data);
std::unique_ptr<TXmlElement> ParseText(const QString& text);
// Throws EMarrowbyError when the file cannot be read or is not well-formed.
std::unique_ptr<TXmlElement> LoadFile(const QString& path);

} // namespace Xml
