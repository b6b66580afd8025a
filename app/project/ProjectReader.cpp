/*
 * Turns a project document into tree nodes and lists in one forward pass, driven by the tokens of
 * a pull reader. ReadContent keeps a stack with one level per open element, and the role on top
 * decides what a newly started element means. ReadNode makes the tree node for an element directly
 * below an Items element, and that node travels on the stack so that nested items find their
 * parent. Both public overloads fill the caller's content through this one loop; the one taking
 * bytes may run it twice.
 */
#include "app/project/ProjectReader.h"
#include "app/project/FileLookup.h"
#include "app/project/ProjectXml.h"
#include "platform/clock/ClockXml.h"
#include "platform/xml/QuickReader.h"

using namespace ProjectXml;

namespace {

// What an open element is to the reader.
enum class TRole { Skip, Root, Items, Node, Clock };

// The default role matters: ReadContent has no branch for a Skip parent, so whatever lies below a
// skipped element is skipped too, while still being pushed and popped.
struct TLevel {
    TRole role = TRole::Skip;
    TPhotoNode* node = nullptr;  // Items: the node the items belong to (nullptr: top level); Node: its node
    bool itemsSeen = false;      // Node: its Items child has been met
};

bool IsNamed(QStringView name, const QString& expected) { return name.compare(expected, Qt::CaseInsensitive) == 0; }

// The reading below serves both readers: Xml::TQuickReader for the files the program wrote,
// Xml::TXmlReader for every other document.

// The value of the first attribute of that name, letter case ignored.
template <class TReader>
QString ValueOf(const TReader& reader, const QString& name)
{
    for (const auto& a : reader.Attributes())
        if (IsNamed(a.qualifiedName(), name))
            return reader.Value(a);
    return {};
}

// Hands over one name and value per attribute except the reserved ones; line breaks in a
// value become blanks.
template <class TReader, class TAppend>
void ForEachValueLine(const TReader& reader, TAppend&& append)
{
    QString storage;
    for (const auto& a : reader.Attributes()) {
        const QStringView name = a.qualifiedName();
        if (IsReserved(name))
            continue;
        // The view may point into storage, which the next attribute can overwrite, so append must
        // copy whatever it keeps.
        QStringView value = reader.Value(a, storage);
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
            // Built in a separate string because value may still be looking at storage; value is
            // pointed at the new text only once storage holds it.
            QString flat = value.toString();
            // CR LF goes first so that a pair gives one blank: "a\r\nb" becomes "a b", where
            // replacing the characters singly would give two.
            flat.replace(QLatin1StringView("\r\n"), QLatin1StringView(" "));
            flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            storage = flat;
            value = storage;
        }
        append(name, value);
    }
}

template <class TReader>
TLevel ReadNode(const TReader& reader, TPhotoNode* parent, const TProjectReadOptions& options,
                TFileLookup& files, TProjectContent& content)
{
    const bool isFolder = ValuesList::ReadBoolean(ValueOf(reader, MenuAttr), false);
    const QString path = ValueOf(reader, FileAttr);
    if (!isFolder && options.CheckMissing && !files.IsFile(path)) {
        // The photo gets no node, and its Skip level drops any children with it. Folders are not
        // looked up on disk.
        content.MissingPaths << path;
        return {TRole::Skip};
    }
    TPhotoNode* node = content.Items.Insert(parent, TAttachMode::AddChildLast);
    TPhotoNodeData& d = node->Data;
    d.FileName = path;
    d.IsFolder = isFolder;
    d.CachedBytes = -1;
    bool ok = false;
    // An absent or non-numeric attribute leaves ok false and gives RotateNone. A number keeps its
    // low eight bits only: 3 stays 3, 259 also becomes 3.
    const int rotate = ValueOf(reader, RotateAttr).trimmed().toInt(&ok);
    d.Rotate = ok && !isFolder ? quint8(rotate & 0xFF) : quint8(RotateNone);  // folders have none, and none is written
    ForEachValueLine(reader, [&](QStringView name, QStringView value) {
        // The separator goes between lines only: attributes a="1" and b="2" give "a=1\r\nb=2".
        if (!d.Values.isEmpty())
            d.Values += QLatin1StringView("\r\n");
        d.Values += name;
        d.Values += QLatin1Char('=');
        d.Values += value;
    });
    return {TRole::Node, node};
}

template <class TReader>
void ReadContent(TReader& reader, const TProjectReadOptions& options, TFileLookup& files, TProjectContent& content)
{
    std::vector<TLevel> open;  // the open elements, root first
    bool propertiesSeen = false, itemsSeen = false, clockSeen = false;
    for (;;) {
        switch (reader.Next()) {
        case Xml::TXmlReader::TToken::EndDocument:
            return;
        case Xml::TXmlReader::TToken::EndElement:
            // Each StartElement pushes exactly one level, ignored elements included, so this pop
            // always removes the level of the element being closed.
            open.pop_back();
            break;
        case Xml::TXmlReader::TToken::Text:
            break;
        case Xml::TXmlReader::TToken::StartElement: {
            const QStringView name = reader.Name();
            if (open.empty()) {
                content.FileType = ValueOf(reader, FileTypeAttr);
                if (options.CheckRoot)
                    options.CheckRoot(name, content.FileType);
                open.push_back({TRole::Root});
                break;
            }
            // A reference into the vector: the push_back at the end of this case may reallocate
            // it, so itemsSeen has to be set through it before then.
            TLevel& parent = open.back();
            TLevel level;
            if (parent.role == TRole::Root) {
                // A second element of one of these three names matches no branch and keeps the
                // Skip role, so the first one wins.
                if (!propertiesSeen && IsNamed(name, PropertiesName)) {
                    propertiesSeen = true;
                    ForEachValueLine(reader, [&](QStringView n, QStringView value) {
                        content.Properties << n.toString() + QLatin1Char('=') + value.toString();
                    });
                } else if (!itemsSeen && IsNamed(name, ItemsName)) {
                    itemsSeen = true;
                    level = {TRole::Items, nullptr};
                } else if (!clockSeen && IsNamed(name, ClockXml::ElementName)) {
                    clockSeen = true;
                    level = {TRole::Clock};
                }
            } else if (parent.role == TRole::Clock) {
                // A Camera element for which ReadCamera returns nothing adds no correction;
                // reading goes on.
                if (IsNamed(name, ClockXml::CameraName))
                    if (const auto c = ClockXml::ReadCamera([&](const QString& n) { return ValueOf(reader, n); }))
                        content.ClockCorrections.Add(*c);
            } else if (parent.role == TRole::Items) {
                level = ReadNode(reader, parent.node, options, files, content);
            } else if (parent.role == TRole::Node && !parent.itemsSeen && IsNamed(name, ItemsName)) {
                parent.itemsSeen = true;
                // Judged among the nodes kept: when the first photo was left out as missing, the
                // next item counts as the first.
                if (parent.node == content.Items.FirstTopLevel())
                    content.FirstItemHasItems = true;
                level = {TRole::Items, parent.node};
            }
            open.push_back(level);
            break;
        }
        }
    }
}

} // namespace

// Nothing is cleared beforehand: nodes and lines are added to what content already holds.
void ReadProjectContent(Xml::TXmlReader& reader, const TProjectReadOptions& options, TProjectContent& content)
{
    TFileLookup files;
    ReadContent(reader, options, files, content);
}

void ReadProjectContent(const QByteArray& bytes, const TProjectReadOptions& options, TProjectContent& content)
{
    TFileLookup files;  // kept for the second reading: the folders are the same
    try {
        Xml::TQuickReader reader(bytes);
        ReadContent(reader, options, files, content);
        return;
    } catch (const Xml::TQuickReader::TGaveUp&) {
        // The fast reader may have filled part of content before giving up, and the second pass
        // appends, so each field of TProjectContent is reset or entries would appear twice. A
        // field added there needs its reset here. CheckRoot may also be called a second time.
        content.FileType.clear();
        content.Properties.clear();
        content.Items.Clear();
        content.FirstItemHasItems = false;
        content.MissingPaths.clear();
        content.ClockCorrections = {};
    }
    Xml::TXmlReader reader(bytes);
    ReadContent(reader, options, files, content);
}
