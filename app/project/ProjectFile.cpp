#include "app/project/ProjectFile.h"
#include "app/project/WaitCursor.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString RootName = QStringLiteral("MarrowbyTools");
const QString FileAttr = QStringLiteral("File");
const QString MenuAttr = QStringLiteral("Menu");
const QString RotateAttr = QStringLiteral("Rotate");

// The three names the project file keeps for itself (exact spelling).
bool IsReserved(const QString& name) { return name == FileAttr || name == MenuAttr || name == RotateAttr; }

bool FileExists(const QString& path) { return QFileInfo(path).isFile(); }

} // namespace

QStringList AttributesAsValues(const TXmlElement& element)
{
    QStringList lines;
    for (const TXmlAttribute& a : element.Attributes())
        if (!IsReserved(a.Name))
            lines << a.Name + QLatin1Char('=') + a.Value;
    return lines;
}

namespace {

// The same lines joined as one values text, built in place: loading a large project makes
// one of these per node.
QString AttributesAsValuesText(const TXmlElement& element)
{
    QString text;
    for (const TXmlAttribute& a : element.Attributes()) {
        if (IsReserved(a.Name))
            continue;
        if (!text.isEmpty())
            text += QLatin1StringView("\r\n");
        text += a.Name;
        text += QLatin1Char('=');
        text += a.Value;
    }
    return text;
}

} // namespace

QString TProjectFile::MissingLine(const QString& path) const
{
    return FormatMessage(m_project.Messages().ErrorFileMissing, {path});
}

// ---- writing -------------------------------------------------------------------------------

void TProjectFile::WriteNodes(Xml::TXmlWriter& writer, TPhotoNode* node, bool checkMissing, bool withSiblings) const
{
    const TPhotoNode* container = node->Parent();
    const int last = withSiblings ? (container ? container->ChildCount() : m_project.Tree().TopLevelCount()) - 1
                                  : node->Index();
    for (int i = node->Index(); i <= last; ++i) {
        TPhotoNode* n = container ? container->Child(i) : m_project.Tree().TopLevel(i);
        const TPhotoNodeData& d = n->Data;
        if (checkMissing && !d.IsFolder && !FileExists(d.FileName)) {
            m_project.MissingFiles << MissingLine(d.FileName);
            continue;
        }
        writer.StartElement(QStringLiteral("Values"));
        writer.Attribute(FileAttr, d.FileName);
        writer.Attribute(MenuAttr, d.IsFolder ? QStringLiteral("-1") : QStringLiteral("0"));
        if (!d.IsFolder)
            writer.Attribute(RotateAttr, QString::number(d.Rotate));
        for (QStringView line : ValuesList::LineViews(d.Values)) {
            const QStringView name = ValuesList::NameOf(line);
            if (!name.isEmpty())
                writer.Attribute(name, ValuesList::ValueOf(line));
        }
        if (n->HasChildren()) {
            writer.StartElement(QStringLiteral("Items"));
            WriteNodes(writer, n->Child(0), checkMissing, true);
            writer.EndElement();
        }
        writer.EndElement();
    }
}

QString TProjectFile::BuildProjectXml(bool checkMissing)
{
    ITesseraPlugIn* plugin = m_project.Plugin();
    if (!plugin)
        return {};
    QString text;
    {
        TWaitCursor wait;
        Xml::TXmlWriter writer(text);
        writer.StartDocument();
        writer.StartElement(RootName);
        writer.Attribute(QStringLiteral("FileType"), plugin->GetFileType());
        writer.StartElement(QStringLiteral("Properties"));
        for (const QString& line : plugin->GetProjectValues()) {
            const QString name = ValuesList::NameOf(line);
            if (!name.isEmpty())
                writer.Attribute(name, ValuesList::ValueOf(line));
        }
        writer.EndElement();
        m_project.MissingFiles.clear();
        writer.StartElement(QStringLiteral("Items"));
        if (TPhotoNode* first = m_project.Tree().FirstTopLevel())
            WriteNodes(writer, first, checkMissing, true);
        writer.EndElement();
        writer.EndElement();
    }
    if (!m_project.MissingFiles.isEmpty() && m_host
        && m_host->ShowMissingFiles(m_project.MissingFiles, TMissingFilesMode::ContinueOrAbort) == mrAbort)
        throw EAbort();
    return text;
}

void TProjectFile::SaveToProjectFile(const QString& fileName)
{
    Xml::SaveText(fileName, BuildProjectXml(false));
    CurrentFileName = fileName;
    AddRecentFile(fileName);
}

void TProjectFile::AddRecentFile(const QString& fileName)
{
    if (RecentFiles.contains(fileName))
        return;
    RecentFiles.prepend(fileName);
    while (RecentFiles.size() > RecentFilesMaximum)
        RecentFiles.removeLast();
}

QString TProjectFile::BuildItemsXml(TPhotoNode* node, TItemsMode mode) const
{
    if (!node || !node->HasChildren())
        return {};
    QString text;
    Xml::TXmlWriter writer(text);
    writer.StartElement(QStringLiteral("Items"));
    if (mode == TItemsMode::Children)
        WriteNodes(writer, node->Child(0), false, true);
    else
        WriteNodes(writer, node, false, false);
    writer.EndElement();
    return text;
}

QString TProjectFile::BuildAncestorsXml(TPhotoNode* node) const
{
    QString text;
    for (TPhotoNode* n = node; n; n = n->Parent()) {
        if (!n->Data.IsFolder)
            continue;
        TXmlElement properties(QStringLiteral("Properties"));
        Xml::WriteValuesAsAttributes(properties, n->Data.Values);
        properties.AddAttribute(FileAttr, n->Data.FileName);
        text += Xml::WriteElement(properties);
    }
    return text;
}

// ---- reading -------------------------------------------------------------------------------

ITesseraPlugIn* TProjectFile::FindPluginByFileType(const QString& fileType) const
{
    if (!m_host)
        return nullptr;
    for (ITesseraPlugIn* plugin : m_host->LoadedPlugins())
        if (plugin && plugin->GetFileType() == fileType)
            return plugin;
    return nullptr;
}

void TProjectFile::ReadProjectFile(const QString& fileName)
{
    std::unique_ptr<TXmlElement> root;
    ITesseraPlugIn* plugin = nullptr;
    {
        TWaitCursor wait;
        root = Xml::LoadFile(fileName);
        if (root->Name != RootName)
            throw EMarrowbyError(m_project.Messages().FileNotAvailable);
        plugin = FindPluginByFileType(root->Attribute(QStringLiteral("FileType")));
        if (!plugin)
            throw EMarrowbyError(m_project.Messages().UnknwownPlugin);

        m_host->BindPlugin(plugin);
        const TXmlElement* properties = root->FindChild(QStringLiteral("Properties"));
        plugin->SetProjectValues(QString(), properties ? AttributesAsValues(*properties) : QStringList());
        const TXmlElement* items = root->FindChild(QStringLiteral("Items"));
        const TTreeUpdate update(m_project.Tree());
        LoadItems(items, nullptr, false, true);
    }
    if (!m_project.MissingFiles.isEmpty()
        && m_host->ShowMissingFiles(m_project.MissingFiles, TMissingFilesMode::CorrectOrIgnore) == mrAbort) {
        // "Ignore": keep the missing photos in the tree after all.
        TWaitCursor wait;
        const TTreeUpdate update(m_project.Tree());
        m_project.Tree().Clear();
        LoadItems(root->FindChild(QStringLiteral("Items")), nullptr, false, false);
    }
    CurrentFileName = fileName;
    QCoreApplication::processEvents();
    m_project.RecountProject();
}

void TProjectFile::LoadItems(const TXmlElement* items, TPhotoNode* parent, bool merge, bool checkMissing)
{
    m_project.MissingFiles.clear();
    LoadLevel(items, parent, merge, checkMissing);
}

QString TProjectFile::MergedValues(const TXmlElement& element, bool isFolder) const
{
    QStringList lines =
        ValuesList::FromText(m_project.Plugin()->GetDefaultNodeValues(isFolder, element.Attribute(FileAttr)));
    for (QString& line : lines) {
        const QString name = ValuesList::NameOf(line);
        if (IsReserved(name))
            continue;
        if (const TXmlAttribute* own = element.FindAttribute(name))
            line = name + QLatin1Char('=') + own->Value;
    }
    return ValuesList::ToText(lines);
}

void TProjectFile::LoadLevel(const TXmlElement* items, TPhotoNode* parent, bool merge, bool checkMissing)
{
    if (!items)
        return;
    TPhotoTree& tree = m_project.Tree();
    for (int i = 0; i < items->ChildCount(); ++i) {
        const TXmlElement& e = *items->Child(i);
        const bool isFolder = ValuesList::ReadBoolean(e.Attribute(MenuAttr), false);
        const QString file = e.Attribute(FileAttr);
        if (!isFolder && checkMissing && !FileExists(file)) {
            m_project.MissingFiles << MissingLine(file);
            continue;
        }
        TPhotoNode* node = tree.Insert(parent, TAttachMode::AddChildLast);
        TPhotoNodeData& d = node->Data;
        d.FileName = file;
        bool ok = false;
        const int rotate = e.Attribute(RotateAttr).trimmed().toInt(&ok);
        d.Rotate = ok ? quint8(rotate & 0xFF) : quint8(0);
        d.CachedBytes = -1;
        d.IsFolder = isFolder;
        d.Values = merge ? MergedValues(e, isFolder) : AttributesAsValuesText(e);
        if (const TXmlElement* children = e.FindChild(QStringLiteral("Items")))
            LoadLevel(children, node, merge, checkMissing);
    }
}

void TProjectFile::ImportItems(const QString& xmlText)
{
    if (!m_project.Plugin() || !m_project.ProjectRoot())
        return;
    const std::unique_ptr<TXmlElement> root = Xml::ParseText(xmlText);
    const TXmlElement* items = root->FindChild(QStringLiteral("Items"));
    const TXmlElement* first = items && items->HasChildren() ? items->Child(0) : nullptr;
    const TXmlElement* content = first && first->HasChildren() ? first->Child(0) : nullptr;
    if (!content)
        return;
    TPhotoNode* projectRoot = m_project.ProjectRoot();
    projectRoot->Data.Values = MergedValues(*first, ValuesList::ReadBoolean(first->Attribute(MenuAttr), false));
    const TTreeUpdate update(m_project.Tree());
    LoadItems(content, projectRoot, true, false);
}
