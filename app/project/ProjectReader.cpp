#include "app/project/ProjectReader.h"
#include "app/project/FileLookup.h"
#include "app/project/ProjectXml.h"

using namespace ProjectXml;

namespace {

// What an open element is to the reader.
enum class TRole { Skip, Root, Items, Node };

struct TLevel {
    TRole role = TRole::Skip;
    TPhotoNode* node = nullptr;  // Items: the node the items belong to (nullptr: top level); Node: its node
    bool itemsSeen = false;      // Node: its Items child has been met
};

bool IsNamed(QStringView name, const QString& expected) { return name.compare(expected, Qt::CaseInsensitive) == 0; }

// The first attribute of that name, letter case ignored.
const QXmlStreamAttribute* Find(const QXmlStreamAttributes& attributes, const QString& name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (IsNamed(a.qualifiedName(), name))
            return &a;
    return nullptr;
}

QString ValueOf(const Xml::TXmlReader& reader, const QString& name)
{
    const QXmlStreamAttribute* a = Find(reader.Attributes(), name);
    return a ? reader.Value(*a) : QString();
}

// Hands over one name and value per attribute except the reserved ones; line breaks in a
// value become blanks.
template <class TAppend>
void ForEachValueLine(const Xml::TXmlReader& reader, TAppend&& append)
{
    QString storage;
    for (const QXmlStreamAttribute& a : reader.Attributes()) {
        const QStringView name = a.qualifiedName();
        if (IsReserved(name))
            continue;
        QStringView value = reader.Value(a, storage);
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
            QString flat = value.toString();
            flat.replace(QLatin1StringView("\r\n"), QLatin1StringView(" "));
            flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            storage = flat;
            value = storage;
        }
        append(name, value);
    }
}

TLevel ReadNode(const Xml::TXmlReader& reader, TPhotoNode* parent, const TProjectReadOptions& options,
                TFileLookup& files, TProjectContent& content)
{
    const bool isFolder = ValuesList::ReadBoolean(ValueOf(reader, MenuAttr), false);
    const QString path = ValueOf(reader, FileAttr);
    if (!isFolder && options.CheckMissing && !files.IsFile(path)) {
        content.MissingPaths << path;
        return {TRole::Skip};
    }
    TPhotoNode* node = content.Items.Insert(parent, TAttachMode::AddChildLast);
    TPhotoNodeData& d = node->Data;
    d.FileName = path;
    d.IsFolder = isFolder;
    d.CachedBytes = -1;
    bool ok = false;
    const int rotate = ValueOf(reader, RotateAttr).trimmed().toInt(&ok);
    d.Rotate = ok && !isFolder ? quint8(rotate & 0xFF) : quint8(RotateNone);  // folders have none, and none is written
    ForEachValueLine(reader, [&](QStringView name, QStringView value) {
        if (!d.Values.isEmpty())
            d.Values += QLatin1StringView("\r\n");
        d.Values += name;
        d.Values += QLatin1Char('=');
        d.Values += value;
    });
    return {TRole::Node, node};
}

} // namespace

void ReadProjectContent(Xml::TXmlReader& reader, const TProjectReadOptions& options, TProjectContent& content)
{
    TFileLookup files;
    std::vector<TLevel> open;  // the open elements, root first
    bool propertiesSeen = false, itemsSeen = false;
    for (;;) {
        switch (reader.Next()) {
        case Xml::TXmlReader::TToken::EndDocument:
            return;
        case Xml::TXmlReader::TToken::EndElement:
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
            TLevel& parent = open.back();
            TLevel level;
            if (parent.role == TRole::Root) {
                if (!propertiesSeen && IsNamed(name, PropertiesName)) {
                    propertiesSeen = true;
                    ForEachValueLine(reader, [&](QStringView n, QStringView value) {
                        content.Properties << n.toString() + QLatin1Char('=') + value.toString();
                    });
                } else if (!itemsSeen && IsNamed(name, ItemsName)) {
                    itemsSeen = true;
                    level = {TRole::Items, nullptr};
                }
            } else if (parent.role == TRole::Items) {
                level = ReadNode(reader, parent.node, options, files, content);
            } else if (parent.role == TRole::Node && !parent.itemsSeen && IsNamed(name, ItemsName)) {
                parent.itemsSeen = true;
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
