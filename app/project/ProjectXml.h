#pragma once
// The project file's vocabulary and the writing of tree nodes as its Values elements: the
// project file, the text handed to Generate and the fragments handed to the plug-in. It
// needs the tree only, so the project model and the project file both build on it.

#include "app/project/PhotoTree.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/NameSet.h"
#include "platform/xml/Xml.h"

#include <functional>

namespace ProjectXml {

inline const QString RootName = QStringLiteral("MarrowbyTools");
inline const QString FileTypeAttr = QStringLiteral("FileType");
inline const QString PropertiesName = QStringLiteral("Properties");
inline const QString ItemsName = QStringLiteral("Items");
inline const QString ValuesName = QStringLiteral("Values");
inline const QString FileAttr = QStringLiteral("File");
inline const QString MenuAttr = QStringLiteral("Menu");
inline const QString RotateAttr = QStringLiteral("Rotate");

// The three names the project file keeps for itself (exact spelling).
inline bool IsReserved(QStringView name) { return name == FileAttr || name == MenuAttr || name == RotateAttr; }

// What would keep a values line from coming back unchanged from a project file: a line break
// (lines are joined by CR LF), no "=" (it would come back with one), or a reserved name (the
// file keeps those for itself and drops the value).
enum class TValueFault { None, LineBreak, NoEquals, Reserved };
inline TValueFault ValueFault(QStringView line)
{
    if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
        return TValueFault::LineBreak;
    if (!line.contains(QLatin1Char('=')))
        return TValueFault::NoEquals;
    return IsReserved(ValuesList::NameOf(line)) ? TValueFault::Reserved : TValueFault::None;
}

// Calls Store(name, value) for each line of a values text that an element keeps as an
// attribute: lines with a name, other than the reserved ones (a reader never takes them for
// values), and only the first line of a name (an element holds an attribute once).
template <class TStore>
void ForEachStoredValue(QStringView values, TStore&& store)
{
    Xml::TNameSet<QStringView> seen;
    for (QStringView line : ValuesList::LineViews(values)) {
        const QStringView name = ValuesList::NameOf(line);
        if (name.isEmpty() || IsReserved(name) || !seen.Add(name))
            continue;
        store(name, ValuesList::ValueOf(line));
    }
}

// The values text as a reader gets it back from the file.
QString StoredValues(QStringView values);

// Writes Node's Values element with its subtree. Nodes for which Skip answers true are left
// out with everything below them.
using TSkipNode = std::function<bool(const TPhotoNode&)>;
void WriteSubtree(Xml::TXmlWriter& writer, const TPhotoNode* node, const TSkipNode& skip = {});

} // namespace ProjectXml

enum class TItemsMode { Children, Subtree };

// The text of one Items element: in Children mode the Values elements of Node's children with
// their subtrees, in Subtree mode Node's own Values element with its subtree. Empty when Node
// has no children.
QString BuildItemsXml(const TPhotoNode* node, TItemsMode mode);

// For Node and each of its ancestors that is a folder, nearest first, a Properties element
// holding the folder's values and File = its name.
QString BuildAncestorsXml(const TPhotoNode* node);
