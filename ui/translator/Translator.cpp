/*
 * Walks an XML element and a QObject tree side by side and sets properties as it goes. ApplyFile
 * loads the file, FindComponentElement picks the element to start from, and ApplyElement applies
 * its attributes and then its children. ApplyChild either calls ApplyElement again for a
 * descendant object or fills a list of the current one. ApplyToObjects enters the same path for
 * several objects at once. Since attributes come before children, a child element has the last
 * word over an attribute that touches the same property.
 */
#include "ui/translator/Translator.h"
#include "platform/errors/Errors.h"
#include "platform/messages/MessageRegistry.h"
#include "platform/xml/Xml.h"
#include "ui/translator/PropertyText.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace Translator {

namespace {

QObject* FindOwned(QObject* owner, const QString& name)
{
    // Objects without a name are common, and an empty search name would match the first of them.
    if (name.isEmpty())
        return nullptr;
    // The name filter of findChildren respects case, so all descendants are fetched and compared
    // here. Depth does not matter; the first match in Qt's order wins.
    const QList<QObject*> all = owner->findChildren<QObject*>();
    for (QObject* o : all)
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

bool IndexOf(const TXmlElement& e, const QString& attribute, int& index)
{
    bool ok = false;
    // A failed conversion overwrites the index with 0, so callers must check the answer before
    // using it.
    index = e.Attribute(attribute).trimmed().toInt(&ok);
    return ok;
}

void ApplyAttributes(QObject* target, const TXmlElement& element)
{
    for (const TXmlAttribute& attribute : element.Attributes()) {
        if (attribute.Name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            continue;
        if (auto property = PropertyAliases::Find(target, attribute.Name))
            PropertyText::FromLanguageText(*property, attribute.Value);
    }
}

// A string list: the whole text of a CDATA section, or single lines by Index.
void ApplyStringList(const TPropertyRef& property, const TXmlElement& element)
{
    if (!element.HasChildren()) {
        // The pair CR LF stands first in the pattern so that it counts as one break: "a\r\nb"
        // gives two lines, not three with an empty one between.
        if (!element.Text.isEmpty())
            property.Write(element.Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))));
        return;
    }
    for (int i = 0; i < element.ChildCount(); ++i) {
        const TXmlElement& line = *element.Child(i);
        // Read again for each line because a write replaces the whole list; a copy taken once
        // before the loop would have to be kept in step with it.
        QStringList lines = property.Read().toStringList();
        int index = 0;
        if (IndexOf(line, QStringLiteral("Index"), index) && index >= 0 && index < lines.size()) {
            lines[index] = line.Attribute(QStringLiteral("Value"));
            property.Write(lines);
        }
    }
}

// The columns of a tree widget, a collection: Index selects a column, Caption and Width set it.
void ApplyColumns(QTreeWidget* tree, const TXmlElement& element)
{
    for (int i = 0; i < element.ChildCount(); ++i) {
        const TXmlElement& column = *element.Child(i);
        int index = 0;
        if (!IndexOf(column, QStringLiteral("Index"), index) || index < 0 || index >= tree->columnCount())
            continue;
        // Testing for the attribute keeps the caption of a column that gives only a Width, while
        // an empty Caption still clears it.
        if (column.HasAttribute(QStringLiteral("Caption")))
            tree->headerItem()->setText(index, column.Attribute(QStringLiteral("Caption")));
        int width = 0;
        if (IndexOf(column, QStringLiteral("Width"), width))
            tree->setColumnWidth(index, width);
    }
}

// The items of a tree widget: Index counts the items in tree order, Column (0 when absent)
// the column whose text Value replaces.
void ApplyTreeItems(QTreeWidget* tree, const TXmlElement& element)
{
    for (int i = 0; i < element.ChildCount(); ++i) {
        const TXmlElement& entry = *element.Child(i);
        int index = 0, column = 0;
        if (!IndexOf(entry, QStringLiteral("Index"), index) || index < 0)
            continue;
        // An absent Column leaves 0, but one that is present and not a number drops the entry.
        if (entry.HasAttribute(QStringLiteral("Column")) && !IndexOf(entry, QStringLiteral("Column"), column))
            continue;
        // Each entry counts from the top again, so entries may come in any order. Children count
        // right after their parent: if the first top item has one child, index 2 is the second top
        // item. Past the end the iterator yields null and nothing is set.
        QTreeWidgetItemIterator it(tree);
        for (int n = 0; *it && n < index; ++n)
            ++it;
        if (*it && column >= 0 && column < tree->columnCount())
            (*it)->setText(column, entry.Attribute(QStringLiteral("Value")));
    }
}

void ApplyChild(QObject* target, const TXmlElement& child)
{
    // Each step down goes to a descendant object, so the recursion is as deep as the object
    // tree at most, whatever the file's nesting.
    if (QObject* owned = FindOwned(target, child.Name)) {
        ApplyElement(owned, child);
        return;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(target)) {
        if (child.Name.compare(QLatin1String("Columns"), Qt::CaseInsensitive) == 0)
            return ApplyColumns(tree, child);
        if (child.Name.compare(QLatin1String("Items"), Qt::CaseInsensitive) == 0)
            return ApplyTreeItems(tree, child);
    }
    // Only string lists may be given as child elements; properties of other kinds are set through
    // attributes.
    if (auto property = PropertyAliases::Find(target, child.Name); property && property->Kind() == TPropertyKind::StringList)
        ApplyStringList(*property, child);
}

} // namespace

void ApplyElement(QObject* target, const TXmlElement& element)
{
    if (!target)
        return;
    // A registry handles the whole element itself, so neither attributes nor children are read as
    // properties.
    if (auto* registry = qobject_cast<TMessageRegistry*>(target)) {
        registry->Apply(element);
        return;
    }
    ApplyAttributes(target, element);
    for (int i = 0; i < element.ChildCount(); ++i) {
        // The guard is set per child. An exception from the attributes above is not caught here
        // and ends this element, to be caught by the caller one level up.
        try {
            ApplyChild(target, *element.Child(i));
        } catch (const std::exception&) {
            // A failing element is skipped; the next one still applies.
        }
    }
}

void ApplyToObjects(const TXmlElement& element, const QList<QObject*>& objects)
{
    for (int i = 0; i < element.ChildCount(); ++i) {
        const TXmlElement* child = element.Child(i);
        for (QObject* o : objects) {
            if (o && o->objectName().compare(child->Name, Qt::CaseInsensitive) == 0) {
                ApplyElement(o, *child);
                // When several objects share a name, the first in the list takes the element.
                break;
            }
        }
    }
}

const TXmlElement* FindComponentElement(const TXmlElement& root, const QString& componentName)
{
    // Depth first with an explicit stack: a language file may nest as deep as the reader allows.
    const QString name = componentName.section(QLatin1Char('_'), 0, 0);
    // The name ends at the first underscore, so a component called "MainForm_2" is looked up as
    // "MainForm".
    std::vector<const TXmlElement*> pending{&root};
    while (!pending.empty()) {
        const TXmlElement* e = pending.back();
        pending.pop_back();
        if (e->Name.compare(name, Qt::CaseInsensitive) == 0)
            return e;
        // Children are pushed last to first so that the first is popped next. With children A and
        // B, all of A's subtree is searched before B.
        for (int i = e->ChildCount() - 1; i >= 0; --i)
            pending.push_back(e->Child(i));
    }
    return nullptr;
}

bool ApplyFile(const QString& path, QObject* component)
{
    if (!component || !QFileInfo(path).isFile())
        return false;
    try {
        // The element found below points into this tree, so root must live until ApplyElement has
        // returned.
        const std::unique_ptr<TXmlElement> root = Xml::LoadFile(path);
        const TXmlElement* element = FindComponentElement(*root, component->objectName());
        if (!element)
            return false;
        ApplyElement(component, *element);
        // True means that an element was found and applied, not that each attribute in it was
        // accepted.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Translator
