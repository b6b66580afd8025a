/*
 * Works out what the project tree shows for a node without touching a file. NodeCaption walks up
 * the node's folders to settle the mask in force, copies the values into a scratch XML element and
 * has the engine compute sub-folders and name from it. RootCaption only picks a message by the
 * run's action. Neither keeps state between calls.
 */
#include "plugins/rename/captions/Captions.h"
#include "plugins/rename/engine/Naming.h"
#include "plugins/rename/engine/SubFolders.h"
#include "pluginapi/PhotoNode.h"
#include "platform/errors/Errors.h"
#include "platform/messages/MessageTexts.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"

namespace {

// The mask a node takes, from its values and its enclosing folders' values.
TMaskInForce NodeMask(const QString& ownValues, const TPhotoNode& node, const TMaskAttributes& attributes,
                      const TMaskFormula& maskFormula)
{
    // Filled completely before the lookups below are built: they hold references to its elements,
    // which a later push_back could move.
    std::vector<QStringList> folders;
    for (const TPhotoNode* n = node.Parent(); n; n = n->Parent())
        folders.push_back(ValuesList::FromText(n->Data.Values));
    std::vector<TItemValues> outermostFirst;
    outermostFirst.reserve(folders.size());
    // The walk up went from the nearest folder outwards, so it is read backwards: for
    // Trip/Day/photo, Folders holds Day, Trip and the lookups come out as Trip, Day.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        outermostFirst.push_back([&lines = *it](const QString& name) { return ValuesList::Value(lines, name); });
    const QStringList own = ValuesList::FromText(ownValues);
    return MaskOf(WithinFolders(outermostFirst, attributes, maskFormula),
                  [&own](const QString& name) { return ValuesList::Value(own, name); }, attributes, maskFormula);
}

} // namespace

QString NodeCaption(const QString& values, const TPhotoNode& node, const TMaskFormula& maskFormula,
                    const RegionalSettings& rs, const TSourceLinesFn& sourceLines, const QString& subFolderFormula,
                    const std::function<TMessageTexts()>& messages)
{
    const TPhotoNodeData& data = node.Data;
    const QString own = RunPath::Name(data.FileName);
    const TMaskInForce mask = NodeMask(values, node, data.IsFolder ? FolderMask : FileMask, maskFormula);
    // A photo without a mask still gets a caption when a sub-folder formula is in force, since its
    // path changes; a folder never does.
    const bool inSubFolders = !data.IsFolder && !subFolderFormula.trimmed().isEmpty();
    if (mask.Formula.isEmpty() && !inSubFolders)
        return own;
    TXmlElement scratch(QStringLiteral("Values"));
    Xml::WriteValuesAsAttributes(scratch, values);
    scratch.SetAttribute(QStringLiteral("File"), data.FileName);
    QString newName;
    try {
        QString folders;
        if (inSubFolders) {
            // A refused level ends the caption here with the refused text and, if Messages was
            // given, its reason; no new name is computed.
            const TSubFolderPath path = TSubFolderFormula(subFolderFormula, rs)
                                            .Path(scratch, node.Index(), QString(), true, mask.VariableLines(), TNameRules{}, sourceLines);
            if (!path.Ok())
                return own + QStringLiteral(" -> \"") + path.Refused + QStringLiteral("\" : ") +
                       (messages ? path.Reason(TNameRules{}.NameMax, messages()) : QString());
            folders = path.Levels.join(QLatin1Char('/'));
        }
        newName = NewName(QString(), scratch, mask, node.Index(), QString(), true, rs, nullptr, sourceLines);
        if (!folders.isEmpty())
            newName = folders + QLatin1Char('/') + newName;
    } catch (const EMarrowbyError& e) {
        // The message replaces the whole new path, so sub-folders already worked out are not shown
        // before it.
        newName = e.Message();
    }
    return own + QStringLiteral(" -> ") + newName;
}

QString RootCaption(const TRunSettings& settings, const TMessageTexts& messages)
{
    // The target folder is passed only for actions that have one; the other text takes no
    // argument.
    const QString key = QLatin1String(Words(settings.Action).RootKey);
    return settings.ToTarget() ? messages.Format(key, {settings.TargetDir}) : messages.Text(key);
}
