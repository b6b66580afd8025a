/*
 * Turns the open project into XML and back. Saving builds the text, parses it again, compares it
 * with the live tree, and only then writes to disk. Opening and restoring share ReadProjectBytes,
 * which fills a separate TProjectContent before it touches settings, binding or tree; imports are
 * staged in the same way by StageItems. CurrentFileName and m_onDisk belong together: the stamp
 * tells a later save whether the file still holds what was last read or written.
 */
#include "app/project/ProjectFile.h"
#include "app/project/FileLookup.h"
#include "app/project/WaitCursor.h"
#include "platform/clock/ClockXml.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/values/ValuesList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>


using namespace ProjectXml;

QString TProjectFile::MissingLine(const QString& path) const
{
    return FormatMessage(m_project.Messages().ErrorFileMissing, {path});
}

// ---- writing -------------------------------------------------------------------------------

QString TProjectFile::WriteProjectText(const TSkipNode& skip) const
{
    ITesseraPlugIn* plugin = m_project.Plugin();
    if (!plugin)
        return {};
    QString text;
    const QString settings = ValuesList::ToText(plugin->GetProjectValues());
    // Checked before the first element is written, so a bad name throws without building the rest.
    Xml::CheckValueNames(settings);
    Xml::TXmlWriter writer(text);
    writer.StartDocument();
    writer.StartElement(RootName);
    writer.Attribute(FileTypeAttr, plugin->GetFileType());
    writer.StartElement(PropertiesName);
    ForEachStoredValue(settings, [&](QStringView name, QStringView value) { writer.Attribute(name, value); });
    writer.EndElement();
    ClockXml::Write(writer, m_project.ClockCorrections());
    writer.StartElement(ItemsName);
    for (int i = 0; i < m_project.Tree().TopLevelCount(); ++i)
        WriteSubtree(writer, m_project.Tree().TopLevel(i), skip);
    writer.EndElement();
    writer.EndElement();
    return text;
}

QString TProjectFile::ProjectText() const { return WriteProjectText({}); }

QString TProjectFile::BuildProjectXml(bool checkMissing)
{
    if (!m_project.Plugin())
        return {};
    QString text;
    {
        TWaitCursor wait;
        // Cleared whatever checkMissing says, so a save, which passes false, empties the list too.
        m_project.MissingFiles.clear();
        TFileLookup files;
        // Folders are kept without a lookup; each missing photo adds its line and is left out by
        // the same answer.
        const TSkipNode skipMissing = [&](const TPhotoNode& n) {
            if (n.Data.IsFolder || files.IsFile(n.Data.FileName))
                return false;
            m_project.MissingFiles << MissingLine(n.Data.FileName);
            return true;
        };
        text = WriteProjectText(checkMissing ? skipMissing : TSkipNode());
    }
    // The wait cursor's scope has ended before the host shows its list. Without a host the build
    // goes on without the missing photos.
    if (!m_project.MissingFiles.isEmpty() && m_host
        && m_host->ShowMissingFiles(m_project.MissingFiles, TMissingFilesMode::ContinueOrAbort) == mrAbort)
        throw EAbort();
    return text;
}

void TProjectFile::CheckReadsBack(const QByteArray& bytes) const
{
    const QString refused = QStringLiteral("Le projet n'a pas été enregistré : ");
    TProjectContent content;
    try {
        ReadProjectContent(bytes, {}, content);
    } catch (const EMarrowbyError& e) {
        throw EMarrowbyError(refused + e.Message());
    }
    // Both trees are walked in step. Equal child counts at every node mean equal shapes, so a flat
    // walk is enough and no recursion is needed.
    const TPhotoTree& tree = m_project.Tree();
    TPhotoNode* a = tree.FirstTopLevel();
    TPhotoNode* b = content.Items.FirstTopLevel();
    for (; a && b; a = tree.Next(a), b = content.Items.Next(b)) {
        const TPhotoNodeData &x = a->Data, &y = b->Data;
        // Rotation counts for photos alone. The live values pass through StoredValues first,
        // because the read node holds them in the form the file keeps.
        if (a->ChildCount() != b->ChildCount() || x.FileName != y.FileName || x.IsFolder != y.IsFolder
            || (!x.IsFolder && x.Rotate != y.Rotate) || StoredValues(x.Values) != y.Values)
            break;
    }
    // Both pointers are null only when every pair matched and the trees ended together; a mismatch
    // or a longer tree leaves at least one set.
    if (a || b)
        throw EMarrowbyError(refused + QStringLiteral("le texte écrit ne se relit pas à l'identique (%1)")
                                           .arg(a ? a->Data.FileName : b->Data.FileName));
    if (content.ClockCorrections != m_project.ClockCorrections())
        throw EMarrowbyError(refused + QStringLiteral("les corrections d'horloge ne se relisent pas à l'identique"));
}

QString TProjectFile::SaveToProjectFile(const QString& fileName)
{
    // A folder at level L nests 2L + 1 elements deep; deeper than a file may be is refused
    // before the (quadratically indented) text is even built.
    int deepest = 0;
    std::vector<std::pair<const TPhotoNode*, int>> pending;
    for (int i = 0; i < m_project.Tree().TopLevelCount(); ++i)
        pending.push_back({m_project.Tree().TopLevel(i), 1});
    while (!pending.empty()) {
        // A copy, not a reference: pop_back destroys the element it was taken from.
        const auto [node, level] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, level);
        for (int i = 0; i < node->ChildCount(); ++i)
            pending.push_back({node->Child(i), level + 1});
    }
    // Level 3 needs 2 * 3 + 1 = 7 nested elements. Were MaxDepth 101, level 50 would just fit with
    // 101 and level 51 would be refused with 103; the message gives (101 - 1) / 2 = 50.
    if (2 * deepest + 1 > Xml::MaxDepth)
        throw EMarrowbyError(QStringLiteral("Le projet n'a pas été enregistré : ses dossiers sont imbriqués sur plus "
                                            "de %1 niveaux")
                                 .arg((Xml::MaxDepth - 1) / 2));
    const QByteArray bytes = Xml::DocumentBytes(BuildProjectXml(false));
    CheckReadsBack(bytes);
    QString written = fileName;
    // Only a save over the current file is compared with the stamp; another name is written as
    // given.
    if (fileName == CurrentFileName && ChangedOnDisk(fileName)) {
        const QFileInfo file(fileName);
        // When "trip.mrn" has changed, "trip (2).mrn" is tried, then "trip (3).mrn". The isSymLink
        // test also passes over a link whose target is gone, for which exists answers false.
        for (int n = 2; QFileInfo::exists(written) || QFileInfo(written).isSymLink(); ++n)
            written = file.dir().filePath(QStringLiteral("%1 (%2).%3").arg(file.completeBaseName()).arg(n).arg(file.suffix()));
    }
    Xml::SaveBytes(written, bytes);
    // Name, stamp and recent list change only after SaveBytes has returned, so a failed write
    // leaves all three as they were.
    CurrentFileName = written;
    m_onDisk = TFileStamp::Of(bytes);
    AddRecentFile(written);
    return written;
}

TProjectFile::TFileStamp TProjectFile::TFileStamp::Of(const QByteArray& bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

bool TProjectFile::ChangedOnDisk(const QString& fileName) const
{
    // Without a stamp there is nothing to compare with, and the file counts as unchanged.
    if (m_onDisk.Size < 0)
        return false;
    QFile file(fileName);
    if (!file.exists())
        return false;  // nothing there to write over
    // A different size settles it without reading the file; with equal sizes the hash decides. A
    // file that cannot be opened counts as changed, which sends the save to a free name.
    if (file.size() != m_onDisk.Size || !file.open(QIODevice::ReadOnly))
        return true;
    return TFileStamp::Of(file.readAll()) != m_onDisk;
}

void TProjectFile::NoteCurrentFileOnDisk()
{
    QFile file(CurrentFileName);
    // A file that cannot be read leaves the empty stamp, with Size -1.
    m_onDisk = file.open(QIODevice::ReadOnly) ? TFileStamp::Of(file.readAll()) : TFileStamp();
}

void TProjectFile::AddRecentFile(const QString& fileName)
{
    if (RecentFiles.contains(fileName))
        return;
    RecentFiles.prepend(fileName);
    // A loop rather than one removal, because RecentFiles is public and may have been filled
    // beyond the maximum.
    while (RecentFiles.size() > RecentFilesMaximum)
        RecentFiles.removeLast();
}

// ---- reading -------------------------------------------------------------------------------

ITesseraPlugIn* TProjectFile::FindPluginByFileType(const QString& fileType) const
{
    if (!m_host)
        return nullptr;
    // The first match in load order wins when two plug-ins share a file type.
    for (ITesseraPlugIn* plugin : m_host->LoadedPlugins())
        if (plugin && plugin->GetFileType() == fileType)
            return plugin;
    return nullptr;
}

void TProjectFile::ReadContent(const QString& fileName, const QByteArray& bytes, bool checkMissing,
                               ITesseraPlugIn*& plugin, TProjectContent& content) const
{
    // Tells CheckRoot's own errors from reading errors. It is true only while CheckRoot is running
    // or after it threw: those messages pass unchanged, while others get the file name in front.
    bool refused = false;
    TProjectReadOptions options;
    options.CheckMissing = checkMissing;
    options.CheckRoot = [&](QStringView rootName, const QString& fileType) {
        refused = true;
        if (rootName != RootName)
            throw EMarrowbyError(m_project.Messages().FileNotAvailable);
        plugin = FindPluginByFileType(fileType);
        if (!plugin)
            throw EMarrowbyError(m_project.Messages().UnknwownPlugin);
        refused = false;
    };
    try {
        ReadProjectContent(bytes, options, content);
    } catch (const EMarrowbyError& e) {
        if (refused)
            throw;
        throw EMarrowbyError(fileName + QStringLiteral(" : ") + e.Message());
    }
}

void TProjectFile::ReadProjectFile(const QString& fileName)
{
    QByteArray bytes;
    {
        TWaitCursor wait;
        bytes = Xml::ReadFile(fileName);
    }
    ReadProjectBytes(fileName, bytes, true);
    CurrentFileName = fileName;
    // The stamp comes from the very bytes that were parsed, so a change made to the file since
    // then shows at the next save.
    m_onDisk = TFileStamp::Of(bytes);
    m_project.RecountProject();
}

void TProjectFile::RestoreProject(const QString& projectText)
{
    // Put back after the read, so the name holds whatever the host does to CurrentFileName while
    // binding. m_onDisk is left alone, since nothing was read from disk.
    const QString fileName = CurrentFileName;
    ReadProjectBytes(fileName, Xml::DocumentBytes(projectText), false);
    CurrentFileName = fileName;
    m_project.RecountProject();
}

void TProjectFile::ReadProjectBytes(const QString& fileName, const QByteArray& bytes, bool checkMissing)
{
    // Everything that can fail happens before the open project changes.
    ITesseraPlugIn* plugin = nullptr;
    auto content = std::make_unique<TProjectContent>();
    {
        TWaitCursor wait;
        ReadContent(fileName, bytes, checkMissing, plugin, *content);
    }
    QStringList missing;
    for (const QString& path : content->MissingPaths)
        missing << MissingLine(path);
    // In this mode mrAbort means "ignore". The same bytes are read again into fresh content
    // without the check, so the missing photos stay. With any other answer they are left out and
    // their lines go to MissingFiles.
    if (!missing.isEmpty() && m_host->ShowMissingFiles(missing, TMissingFilesMode::CorrectOrIgnore) == mrAbort) {
        // "Ignore": keep the missing photos in the tree after all.
        TWaitCursor wait;
        content = std::make_unique<TProjectContent>();
        ReadContent(fileName, bytes, false, plugin, *content);
        missing.clear();
    }
    {
        TWaitCursor wait;
        // The settings go first: a plug-in that refuses them leaves the open project bound,
        // and when it is the bound one, it gets its own settings back.
        const bool rebinding = plugin == m_project.Plugin();
        const QStringList previous = rebinding ? plugin->GetProjectValues() : QStringList();
        try {
            plugin->SetProjectValues(QString(), content->Properties);
        } catch (...) {
            if (rebinding) {
                try {
                    plugin->SetProjectValues(QString(), previous);
                } catch (...) {
                    // The first failure is the one to report.
                }
            }
            // The inner handler has finished by now, so this rethrows the plug-in's first
            // exception.
            throw;
        }
        m_host->BindPlugin(plugin);
        m_project.MissingFiles = missing;
        // Has to follow the binding, because AttachPlugin empties the corrections; the nodes come
        // after it too, as it clears the tree.
        m_project.SetClockCorrections(content->ClockCorrections);
        const TTreeUpdate update(m_project.Tree());
        m_project.Tree().TakeChildren(content->Items, nullptr, nullptr);
    }
}

QString TProjectFile::MergedValues(const TPhotoNodeData& item) const
{
    // The defaults fix which names exist and their order; the item only supplies values. Defaults
    // "Width=1", "Height=2" with an item's "Height=5", "Depth=9" give "Width=1", "Height=5",
    // provided neither default name is reserved.
    QStringList lines = ValuesList::FromText(m_project.DefaultValues(item.IsFolder, item.FileName));
    const QStringList own = ValuesList::FromText(item.Values);
    for (QString& line : lines) {
        const QString name = ValuesList::NameOf(line);
        if (IsReserved(name))
            continue;
        const int found = ValuesList::IndexOfName(own, name);
        if (found >= 0)
            line = name + QLatin1Char('=') + ValuesList::ValueOf(own.at(found));
    }
    return ValuesList::ToText(lines);
}

TPhotoNode* TProjectFile::StageItems(const QString& xmlText, TProjectContent& content, QString& rootValues) const
{
    Xml::TXmlReader reader(xmlText);
    ReadProjectContent(reader, {}, content);
    TPhotoNode* first = content.Items.FirstTopLevel();
    if (!first || !content.FirstItemHasItems)
        return nullptr;
    rootValues = MergedValues(first->Data);
    // Next runs on from the last descendant to the following top-level item, whose Parent is null;
    // that ends the loop, so only the first item's descendants are merged.
    for (TPhotoNode* n = first->HasChildren() ? first->Child(0) : nullptr; n && n->Parent(); n = content.Items.Next(n))
        n->Data.Values = MergedValues(n->Data);
    // The node still belongs to content, which must outlive its use by the caller.
    return first;
}

void TProjectFile::ImportItems(const QString& xmlText)
{
    TPhotoNode* projectRoot = m_project.ProjectRoot();
    if (!m_project.Plugin() || !projectRoot)
        return;
    TProjectContent content;
    QString rootValues;
    // All the reading and asking for values happens here, so a throw leaves the project unchanged.
    // The gauge is not recounted afterwards; that is left to the caller.
    TPhotoNode* first = StageItems(xmlText, content, rootValues);
    if (!first)
        return;
    m_project.MissingFiles.clear();
    projectRoot->Data.Values = rootValues;
    const TTreeUpdate update(m_project.Tree());
    m_project.Tree().TakeChildren(content.Items, first, projectRoot);
}

void TProjectFile::ReplaceItems(const QString& xmlText)
{
    if (!m_project.Plugin())
        return;
    TPhotoTree staged;
    TPhotoNode* root = m_project.InitProjectRoot(staged.Insert(nullptr, TAttachMode::AddChildLast));
    TProjectContent content;
    QString rootValues;
    // A text that imports nothing still replaces the tree, with a bare root holding the defaults,
    // and MissingFiles then stays as it is.
    if (TPhotoNode* first = StageItems(xmlText, content, rootValues)) {
        root->Data.Values = rootValues;
        staged.TakeChildren(content.Items, first, root);
        m_project.MissingFiles.clear();
    }
    TPhotoTree& tree = m_project.Tree();
    const TTreeUpdate update(tree);
    // The old nodes go only now, when the staged tree is complete and the plug-in has no more
    // values to give.
    tree.Clear();
    tree.TakeChildren(staged, nullptr, nullptr);
}
