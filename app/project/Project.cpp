/*
 * Keeps a photo tree, the plug-in bound to it and a size gauge in step. Node creation asks the
 * plug-in for default values and marks the new size unknown with CachedBytes at -1. MeasureNodes
 * later has the plug-in fill such sizes in, and RecountProject sums them, adds FixedSize and sets
 * the gauge. AttachPlugin comes first: DefaultValues and MeasureNode use m_plugin without a check
 * and rely on their callers for it.
 */
#include "app/project/Project.h"
#include "app/project/ProjectXml.h"
#include "app/project/WaitCursor.h"
#include "platform/clock/ClockXml.h"
#include "pluginapi/GenerationControl.h"
#include "platform/regional/Pictures.h"

TProject::TProject(const TMainMessages& messages, RegionalSettings regional)
    : m_messages(messages), m_regional(std::move(regional))
{
}

void TProject::AttachPlugin(ITesseraPlugIn* plugin, IRecountControl* recount, IGenerationControl* control)
{
    m_tree.Clear();
    m_plugin = plugin;
    m_recount = plugin ? recount : nullptr;
    m_control = plugin ? control : nullptr;
    // The plug-in may have named another project's photos with that project's corrections.
    m_clock = {};
    if (m_control)
        m_control->SetClockCorrections(QString());
    // With MaximumSize at 0, ApplyLimits holds the gauge at position 0 until RefreshSpaceLimits
    // brings the new plug-in's limits.
    FixedSize = WarningSize = MaximumSize = 0;
    emit PluginAttached();
}

void TProject::SetClockCorrections(TClockCorrections corrections)
{
    // Equal corrections stop here, so the plug-in is not handed the same text again.
    if (corrections == m_clock)
        return;
    m_clock = std::move(corrections);
    if (m_control)
        m_control->SetClockCorrections(ClockXml::ToText(m_clock));
}

void TProject::RefreshSpaceLimits()
{
    if (m_plugin)
        m_plugin->GetSpaceLimits(FixedSize, WarningSize, MaximumSize);
}

TPhotoNode* TProject::AddRootPhotoNode()
{
    if (!m_plugin)
        return nullptr;
    // An existing root is reused: its children and FileName stay, while its values go back to the
    // defaults.
    TPhotoNode* root = m_tree.FirstTopLevel();
    if (!root)
        root = m_tree.Insert(nullptr, TAttachMode::AddChildLast);
    InitProjectRoot(root);
    m_tree.NotifyChanged(root);
    return root;
}

TPhotoNode* TProject::InitProjectRoot(TPhotoNode* node) const
{
    // The node may belong to a tree other than m_tree: ReplaceItems prepares its new root aside
    // this way.
    node->Data.CachedBytes = -1;
    node->Data.IsFolder = true;
    node->Data.Values = DefaultValues(true, QString());
    return node;
}

QString TProject::DefaultValues(bool isFolder, const QString& path) const
{
    QString values = m_plugin->GetDefaultNodeValues(isFolder, path);
    // Text equal to the last accepted one skips both checks. m_checkedDefaults is set only after
    // they pass, so a refused text is checked, and refused, again the next time.
    if (values != m_checkedDefaults) {
        Xml::CheckValueNames(values);
        QStringList lines = ValuesList::FromText(values);
        lines.removeAll(QString());  // an empty line is no value
        CheckValueLines(lines);
        m_checkedDefaults = values;
    }
    return values;
}

void TProject::CheckValueLines(const QStringList& lines) const
{
    for (const QString& line : lines) {
        switch (ProjectXml::ValueFault(line)) {
        case ProjectXml::TValueFault::None:
            break;
        case ProjectXml::TValueFault::LineBreak:
            throw EMarrowbyError(FormatMessage(m_messages.ValueLineBreak, {ValuesList::NameOf(line)}));
        case ProjectXml::TValueFault::NoEquals:
            // Without "=" there is no name to cut out, so the whole line goes into the message.
            throw EMarrowbyError(FormatMessage(m_messages.ValueWithoutEquals, {line}));
        case ProjectXml::TValueFault::Reserved:
            throw EMarrowbyError(FormatMessage(m_messages.ValueReservedName, {ValuesList::NameOf(line)}));
        }
    }
}

TPhotoNode* TProject::NewNode(const QString& path, bool isFolder, TPhotoNode* reference, TAttachMode mode)
{
    // The plug-in is asked first: a failure there leaves the tree as it was.
    const QString values = DefaultValues(isFolder, path);
    TPhotoNode* node = m_tree.Insert(reference, mode);
    node->Data.FileName = path;
    node->Data.Values = values;
    node->Data.IsFolder = isFolder;
    // -1 means not measured, which is different from a known size of 0; the next recount asks the
    // plug-in for it.
    node->Data.CachedBytes = -1;
    node->Data.Rotate = isFolder ? RotateNone : RotateAuto;
    return node;
}

TPhotoNode* TProject::CreateFolderNode(const QString& name, TPhotoNode* reference, TAttachMode mode)
{
    if (!m_plugin)
        return nullptr;
    TPhotoNode* node = NewNode(name, true, reference, mode);
    // The plug-in may compute a folder's size from its children's XML, so the size held for the
    // reference no longer counts.
    if (reference)
        InvalidateNodeSize(reference);
    return node;
}

TPhotoNode* TProject::AddFolderNode(const QString& name, TPhotoNode* reference, TAttachMode mode)
{
    TPhotoNode* node = CreateFolderNode(name, reference, mode);
    if (!node)
        return nullptr;
    RecountProject();
    m_tree.RequestExpand(reference);
    return node;
}

TPhotoNode* TProject::AddPhotoNode(const QString& path, TPhotoNode* reference, TAttachMode mode)
{
    if (!m_plugin)
        return nullptr;
    // No recount here: the gauge leaves the photo out until RecountProject runs, so adding many
    // photos costs one recount.
    TPhotoNode* node = NewNode(path, false, reference, mode);
    m_tree.RequestExpand(reference);
    return node;
}

void TProject::InvalidateNodeSize(TPhotoNode* node)
{
    node->Data.CachedBytes = -1;
    node->Data.CachedCount = 0;
    // The reset goes one level up at most: a photo also resets the folder holding it, a folder
    // resets itself alone.
    if (!node->Data.IsFolder && node->Parent()) {
        node->Parent()->Data.CachedBytes = -1;
        node->Parent()->Data.CachedCount = 0;
    }
}

void TProject::InvalidateAllSizes()
{
    m_tree.ForEach([](TPhotoNode* n) {
        n->Data.CachedBytes = -1;
        n->Data.CachedCount = 0;
        return true;
    });
}

void TProject::ClearCaptions(TPhotoNode* node)
{
    std::vector<TPhotoNode*> pending{node};  // no recursion: a tree may be deep
    while (!pending.empty()) {
        TPhotoNode* n = pending.back();
        pending.pop_back();
        n->Data.CaptionCached = false;
        n->Data.Caption.clear();
        for (int i = 0; i < n->ChildCount(); ++i)
            pending.push_back(n->Child(i));
    }
}

QString FileNamePart(const QString& path)
{
    // lastIndexOf gives -1 for a missing separator, so "c.jpg" is cut at 0 and stays whole. In
    // "a/b\c.jpg" the separators are at 1 and 3, and the text from 4 on is "c.jpg".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString TProject::NodeCaption(TPhotoNode* node)
{
    QString text;
    if (m_plugin && node == ProjectRoot()) {
        text = m_plugin->GetRootCaption();  // never cached: it follows the project settings
    } else if (node->Data.CaptionCached) {
        text = node->Data.Caption;
    } else if (m_plugin) {
        text = m_plugin->GetNodeCaption(node->Data.Values, node);
        node->Data.Caption = text;
        // An empty answer is cached too, so the plug-in is not asked again; the file name below
        // then stands in for it each time.
        node->Data.CaptionCached = true;
    }
    return text.isEmpty() ? FileNamePart(node->Data.FileName) : text;
}

namespace {

// The plug-in's recount bracket for the length of a scope: EndRecount on every exit.
class TRecountBracket {
public:
    // If BeginRecount throws, the object was never built and its destructor does not run, so
    // EndRecount is not called.
    explicit TRecountBracket(IRecountControl* control) : m_control(control)
    {
        if (m_control)
            m_control->BeginRecount();
    }
    ~TRecountBracket()
    {
        try {
            if (m_control)
                m_control->EndRecount();
        } catch (...) {
            // Must not throw; a faulty plug-in must not end the program either.
        }
    }
    // A copy would call EndRecount a second time for one BeginRecount.
    TRecountBracket(const TRecountBracket&) = delete;
    TRecountBracket& operator=(const TRecountBracket&) = delete;

private:
    IRecountControl* m_control;
};

} // namespace

// Adds to both arguments, so the caller starts them at 0. The unknown sizes are collected in a
// first walk, so that one bracket and one announcement cover them all.
void TProject::SumNodeSizes(qint64& bytes, qint64& photos)
{
    std::vector<TPhotoNode*> unmeasured;
    for (TPhotoNode* node = m_tree.FirstTopLevel(); node; node = m_tree.Next(node))
        if (node->Data.CachedBytes == -1)
            unmeasured.push_back(node);
    MeasureNodes(unmeasured);
    for (TPhotoNode* node = m_tree.FirstTopLevel(); node; node = m_tree.Next(node)) {
        const TPhotoNodeData& d = node->Data;
        // An unknown size (-1, no such file) must not shrink the sum of the others.
        if (d.CachedBytes > 0)
            bytes += d.CachedBytes;
        photos += d.CachedCount;
    }
}

void TProject::MeasureNode(TPhotoNode* node, bool childrenXml)
{
    TPhotoNodeData& d = node->Data;
    // Also covers a node listed twice: the second time its size is already known.
    if (d.CachedBytes != -1)
        return;
    TNodeSize size;
    m_plugin->GetNodeSize(d.FileName, d.Values, childrenXml ? BuildItemsXml(node, TItemsMode::Subtree) : QString(),
                          d.IsFolder, size);
    // A plug-in that answers -1 leaves the node unmeasured, and the next recount asks again.
    d.CachedBytes = size.Bytes;
    d.CachedCount = size.Count;
}

void TProject::MeasureNodes(const std::vector<TPhotoNode*>& nodes)
{
    // Leaving before the bracket spares the plug-in an empty recount.
    if (nodes.empty() || !m_plugin)
        return;
    const TRecountBracket bracket(m_recount);
    // Building a subtree's XML for every node costs more than the whole recount: only for a
    // plug-in that reads it.
    const bool childrenXml = m_recount && m_recount->SizeNeedsChildrenXml();
    if (m_recount) {
        QStringList photos;
        photos.reserve(qsizetype(nodes.size()));
        for (const TPhotoNode* node : nodes)
            if (!node->Data.IsFolder && node->Data.CachedBytes == -1)
                photos << node->Data.FileName;
        if (!photos.isEmpty())
            m_recount->AnnounceFiles(photos);
    }
    for (TPhotoNode* node : nodes)
        MeasureNode(node, childrenXml);
}

QString TProject::GaugeCaption(qint64 photos, qint64 totalBytes) const
{
    // 0 and 1 both take the singular word, 2 and more the plural.
    const QString& word = photos <= 1 ? m_messages.Photo : m_messages.Photos;
    // 3670016 bytes / 1048576 gives 3.50 megabytes, written with the regional settings.
    return QString::number(photos) + QLatin1Char(' ') + word + QStringLiteral(" - ")
        + FormatFloat(QStringLiteral("#0.00 "), double(totalBytes) / 1048576.0, m_regional) + m_messages.MegaBytes;
}

void TProject::ApplyLimits(TGaugeState& gauge, qint64 total) const
{
    if (MaximumSize <= 0) {
        gauge.Position = 0;
        return;
    }
    // A whole percentage that may pass 100: a total of 1050 against a maximum of 700 gives 150.
    gauge.Position = total * 100 / MaximumSize;
    // Each limit belongs to the band above it. With a warning at 600 and a maximum of 700, 599 is
    // green, 600 yellow to orange, and 700 orange to red.
    if (total < WarningSize) {
        gauge.StartColor = QColor(0, 255, 0);
        gauge.EndColor = QColor(0, 128, 64);
    } else if (total < MaximumSize) {
        gauge.StartColor = QColor(255, 255, 0);
        gauge.EndColor = QColor(255, 128, 0);
    } else {
        gauge.StartColor = QColor(255, 128, 0);
        gauge.EndColor = QColor(255, 0, 0);
    }
}

const TGaugeState& TProject::RecountProject()
{
    TWaitCursor wait;
    qint64 bytes = 0, photos = 0;
    // m_gauge is untouched until every size is in, so a plug-in that throws here leaves the
    // previous gauge whole. The signal goes out last, when its receivers can read the finished
    // state.
    SumNodeSizes(bytes, photos);
    const qint64 total = bytes + FixedSize;
    m_gauge.Photos = photos;
    m_gauge.TotalBytes = total;
    m_gauge.Caption = GaugeCaption(photos, total);
    ApplyLimits(m_gauge, total);
    emit GaugeChanged();
    return m_gauge;
}
