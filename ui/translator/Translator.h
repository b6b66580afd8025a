#pragma once
// Applies language files to QObject trees. A language file is XML whose elements are named
// after objects (their objectName, compared without regard to case):
//   - an element's attributes set the object's properties, by the names of the alias table
//     (Caption, Hint, Checked, Items ...); the objectName itself is never changed;
//   - a child element names a descendant object, else a string-list property of the object
//     (a CDATA section replaces the whole list; children with Index and Value set one line),
//     the column list of a tree widget (Columns: Index with Caption and Width), or the items
//     of a tree widget (Items: Index in tree order, optional Column, Value);
//   - the element of a message registry (TMessageRegistry) sets messages by key.
// Every attribute and every child is applied on its own: one that fails (unknown property,
// bad number, index out of range) is skipped and the others still apply.

#include <QList>
#include <QString>

class QObject;
class TXmlElement;

namespace Translator {

void ApplyElement(QObject* target, const TXmlElement& element);

// The children of Element applied to the objects of that name among Objects (the host's
// forms, whose language file root stands for the application).
void ApplyToObjects(const TXmlElement& element, const QList<QObject*>& objects);

// The first element, depth first from Root (Root included), named like ComponentName up to its
// first "_", without regard to case; nullptr when none.
const TXmlElement* FindComponentElement(const TXmlElement& root, const QString& componentName);

// Loads the language file and applies to Component the element found for its objectName.
// A missing, unreadable or malformed file changes nothing and answers false.
bool ApplyFile(const QString& path, QObject* component);

} // namespace Translator
