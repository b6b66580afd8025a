/*
 * Carries values and captions between tree nodes and the bound plug-in, and picks what the preview
 * shows. SelectionChanged merges the selected nodes' values and hands them over; Apply fetches the
 * form's values back and writes them into the nodes. Caption edits run through CanEdit, EditText
 * and StoreEditText. The plug-in is looked up anew in each operation and may be absent, which
 * leaves the nodes untouched. m_lastFocused and m_lastPreviewFile remember the last state, so that
 * a repeat can be recognised.
 */
#include "app/photopanel/PhotoPanel.h"

#include "app/project/ProjectXml.h"
#include "app/tools/PhotoFacts.h"
#include "platform/values/ValuesList.h"

#include <QScopeGuard>

namespace {

// The most characters a node's path keeps.
constexpr int MaxFileNameLength = 255;

} // namespace

QStringList MergeNodeValues(const QList<TPhotoNode*>& nodes)
{
    // With City=Rome in one node and City=Oslo in the next, the first line is appended and the
    // second turns it into "City=" plus the marker. A name missing from some nodes keeps its value
    // unmarked.
    QStringList merged;
    for (const TPhotoNode* node : nodes)
        for (const QString& line : ValuesList::FromText(node->Data.Values)) {
            const QString name = ValuesList::NameOf(line);
            const int at = ValuesList::IndexOfName(merged, name);
            if (at < 0)
                merged << line;
            else if (ValuesList::ValueOf(merged.at(at)) != ValuesList::ValueOf(line))
                // Once marked, a name stays marked: the marker differs from every real value.
                merged[at] = ValuesList::NameOf(merged.at(at)) + QLatin1Char('=') + ValuesList::DifferingMarker;
        }
    return merged;
}

QString ApplyReportedValues(const QString& values, const QStringList& reported)
{
    // For the values A=1, B=2 and the reported lines "A=" and "B=3", A is removed and appended as
    // "A=", then B is found at its new position, giving B=3, A=. Positions are looked up again for
    // each line because a removal shifts them.
    QStringList lines = ValuesList::FromText(values);
    for (const QString& line : reported) {
        const QString name = ValuesList::NameOf(line);
        const int at = ValuesList::IndexOfName(lines, name);
        if (at < 0) {
            lines << line;
            continue;
        }
        const QString value = ValuesList::ValueOf(line);
        if (value.isEmpty()) {
            // The emptied name is kept, last, with an empty value.
            lines.removeAt(at);
            lines << name + QLatin1Char('=');
        } else {
            lines[at] = ValuesList::NameOf(lines.at(at)) + QLatin1Char('=') + value;
        }
    }
    return ValuesList::ToText(lines);
}

TPhotoPanel::TPhotoPanel(TProject& project) : m_project(project) {}

bool TPhotoPanel::SelectionChanged(const QList<TPhotoNode*>& selected, TPhotoNode* focused)
{
    ITesseraPlugIn* plugin = Plugin ? Plugin() : nullptr;
    if (plugin && !selected.isEmpty()) {
        const TPhotoNode* first = selected.first();
        plugin->SetNodeValues(first->Data.FileName, first->Data.IsFolder, MergeNodeValues(selected),
                              BuildItemsXml(first, TItemsMode::Children), BuildAncestorsXml(first->Parent()));
    }
    // Reached only if the plug-in did not throw; after a failure the old focus stays remembered,
    // so a repeated call still reports the move.
    const bool moved = focused != m_lastFocused;
    m_lastFocused = focused;
    return moved;
}

void TPhotoPanel::Apply(const QList<TPhotoNode*>& selected)
{
    ITesseraPlugIn* plugin = Plugin ? Plugin() : nullptr;
    if (!plugin)
        return;
    const bool captionsFollow = plugin->CaptionsFollowValues();
    // Declared outside the inner block because the guard reads it as that block ends. The notice
    // thus goes out before the recount, which a failure skips.
    std::vector<TPhotoNode*> done;
    {
        // One notice for the nodes written, also for those done before a failure.
        const auto announce = qScopeGuard([&] { m_project.Tree().NotifyChanged(done); });
        for (TPhotoNode* node : selected) {
            TProject::InvalidateNodeSize(node);
            node->Data.CaptionCached = false;
            if (captionsFollow)
                TProject::ClearCaptions(node);
            const QStringList reported = plugin->GetNodeValues(node->Data.FileName, node->Data.IsFolder);
            node->Data.Values = ApplyReportedValues(node->Data.Values, reported);
            done.push_back(node);
        }
    }
    m_project.RecountProject();
}

TPreviewSource TPhotoPanel::Preview(TPhotoNode* focused, bool force)
{
    if (!focused)
        return {};
    const TPhotoNodeData& data = focused->Data;
    // A default-constructed source has the kind Unchanged, so the widget leaves its picture alone.
    if (!force && data.FileName == m_lastPreviewFile)
        return {};
    TPreviewSource source;
    try {
        ITesseraPlugIn* plugin = Plugin ? Plugin() : nullptr;
        QImage drawn;
        if (plugin && plugin->GetPreview(drawn, data.FileName, data.IsFolder, data.Rotate, focused)) {
            source.kind = TPreviewSource::PluginImage;
            source.image = drawn;
        } else if (!data.IsFolder && IsImageFile(data.FileName)) {
            source.kind = TPreviewSource::PictureFile;
            source.path = data.FileName;
            source.rotation = data.Rotate;
        } else {
            source.kind = TPreviewSource::Empty;
        }
    } catch (...) {
        return {};  // a preview never bothers the user: the picture stays as it was
    }
    // Set only once a source was chosen, so a preview that threw is tried again on the next call.
    m_lastPreviewFile = data.FileName;
    return source;
}

void TPhotoPanel::Forget()
{
    // A stale address could match a new node created at the same place and hide a focus change.
    m_lastFocused = nullptr;
    m_lastPreviewFile.clear();
}

bool TPhotoPanel::CanEdit(const TPhotoNode* node) const
{
    ITesseraPlugIn* plugin = Plugin ? Plugin() : nullptr;
    return plugin && node &&
           plugin->CanEditNode(node->Data.FileName, node->Data.IsFolder, node->Data.Values,
                               node == m_project.ProjectRoot());
}

QString TPhotoPanel::EditText(const TPhotoNode* node) const
{
    ITesseraPlugIn* plugin = Plugin ? Plugin() : nullptr;
    return plugin && node ? plugin->GetEditText(node->Data.FileName, node->Data.IsFolder, node->Data.Values)
                          : QString();
}

bool TPhotoPanel::StoreEditText(TPhotoNode* node, const QString& text)
{
    ITesseraPlugIn* plugin = Plugin ? Plugin() : nullptr;
    if (!plugin || !node || text == EditText(node))
        return false;
    // The plug-in works on copies, so if it throws, the node keeps its old path and values.
    QString path = node->Data.FileName;
    QString values = node->Data.Values;
    plugin->SetEditText(path, node->Data.IsFolder, values, text);
    node->Data.FileName = path.left(MaxFileNameLength);
    node->Data.Values = values;
    node->Data.CaptionCached = false;
    m_project.Tree().NotifyChanged(node);
    return true;
}
