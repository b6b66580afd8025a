/*
 * Writes tree nodes as XML text through a streaming writer, where each started element must be
 * ended in the right order. One routine opens a node's element and another walks the subtree and
 * closes what was opened; the items text is built on that walk. Stored values pass through the
 * same filter everywhere, so the text form and the written attributes agree on which lines
 * survive.
 */
#include "app/project/ProjectXml.h"

namespace ProjectXml {

namespace {

// Leaves the element open, so that the caller can put Items inside before ending it. The filter
// drops reserved names, so none of the attributes written first can occur twice.
void StartValues(Xml::TXmlWriter& writer, const TPhotoNodeData& d)
{
    writer.StartElement(ValuesName);
    writer.Attribute(FileAttr, d.FileName);
    writer.Attribute(MenuAttr, d.IsFolder ? QStringLiteral("-1") : QStringLiteral("0"));
    if (!d.IsFolder)
        writer.Attribute(RotateAttr, QString::number(d.Rotate));
    ForEachStoredValue(d.Values, [&](QStringView name, QStringView value) { writer.Attribute(name, value); });
}

} // namespace

// For example, the lines A=1, File=x, A=2, B=3 come back as A=1, B=3.
QString StoredValues(QStringView values)
{
    QString text;
    ForEachStoredValue(values, [&](QStringView name, QStringView value) {
        if (!text.isEmpty())
            text += QLatin1StringView("\r\n");
        text += name;
        text += QLatin1Char('=');
        text += value;
    });
    return text;
}

void WriteSubtree(Xml::TXmlWriter& writer, const TPhotoNode* node, const TSkipNode& skip)
{
    if (skip && skip(*node))
        return;
    // An explicit stack of the folders being written, so any depth is written.
    struct Open {
        const TPhotoNode* node;
        int next;
    };
    std::vector<Open> open;
    const auto start = [&](const TPhotoNode* n) {
        StartValues(writer, n->Data);
        // Decided before skip is asked about the children: a folder whose children are all skipped
        // still gets an empty Items element.
        if (n->HasChildren()) {
            writer.StartElement(ItemsName);
            open.push_back({n, 0});
        } else {
            writer.EndElement();
        }
    };
    start(node);
    while (!open.empty()) {
        Open& folder = open.back();
        if (folder.next == folder.node->ChildCount()) {
            writer.EndElement();  // Items
            writer.EndElement();  // Values
            open.pop_back();
            continue;
        }
        // The index advances before start runs, because start may push to the vector and leave
        // folder dangling.
        const TPhotoNode* child = folder.node->Child(folder.next++);
        if (!skip || !skip(*child))
            start(child);
    }
}

} // namespace ProjectXml

QString BuildItemsXml(const TPhotoNode* node, TItemsMode mode)
{
    if (!node || !node->HasChildren())
        return {};
    QString text;
    Xml::TXmlWriter writer(text);
    writer.StartElement(ProjectXml::ItemsName);
    if (mode == TItemsMode::Children) {
        for (int i = 0; i < node->ChildCount(); ++i)
            ProjectXml::WriteSubtree(writer, node->Child(i));
    } else {
        ProjectXml::WriteSubtree(writer, node);
    }
    writer.EndElement();
    return text;
}

// The elements stand side by side without a common root, so the text is a fragment. For a photo in
// folder A inside folder B it holds A's element, then B's; a null node gives empty text.
QString BuildAncestorsXml(const TPhotoNode* node)
{
    QString text;
    Xml::TXmlWriter writer(text);
    for (const TPhotoNode* n = node; n; n = n->Parent()) {
        if (!n->Data.IsFolder)
            continue;
        writer.StartElement(ProjectXml::PropertiesName);
        ProjectXml::ForEachStoredValue(n->Data.Values, [&](QStringView name, QStringView value) {
            writer.Attribute(name, value);
        });
        writer.Attribute(ProjectXml::FileAttr, n->Data.FileName);
        writer.EndElement();
    }
    return text;
}
