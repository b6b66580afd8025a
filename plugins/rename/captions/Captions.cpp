#include "plugins/rename/captions/Captions.h"
#include "plugins/rename/engine/Naming.h"
#include "plugins/rename/engine/SubFolders.h"
#include "pluginapi/PhotoNode.h"
#include "platform/errors/Errors.h"
#include "platform/messages/MessageTexts.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"

namespace {

// The mask name a node's pair chooses: its own, its parent's answer to the same question when
// it inherits, none otherwise.
QString InheritedMask(const QString& ownValues, const TPhotoNode& node, const TMaskAttributes& attributes)
{
    QString values = ownValues;
    for (const TPhotoNode* n = &node; n;) {
        const QStringList lines = ValuesList::FromText(values);
        switch (ParseMaskChoice(ValuesList::Value(lines, attributes.Type))) {
        case TMaskChoice::Own:
            return ValuesList::Value(lines, attributes.Name);
        case TMaskChoice::None:
        case TMaskChoice::Unknown:
            return {};
        case TMaskChoice::Inherited:
            break;
        }
        n = n->Parent();
        if (n)
            values = n->Data.Values;
    }
    return {};
}

} // namespace

QString NodeCaption(const QString& values, const TPhotoNode& node, const TMaskFormula& maskFormula,
                    const RegionalSettings& rs, const TSourceLinesFn& sourceLines, const QString& subFolderFormula,
                    const std::function<TMessageTexts()>& messages)
{
    const TPhotoNodeData& data = node.Data;
    const QString own = RunPath::Name(data.FileName);
    const QString mask = InheritedMask(values, node, data.IsFolder ? FolderMask : FileMask);
    const QString formula = mask.isEmpty() || !maskFormula ? QString() : maskFormula(mask);
    const bool inSubFolders = !data.IsFolder && !subFolderFormula.trimmed().isEmpty();
    if (formula.isEmpty() && !inSubFolders)
        return own;
    TXmlElement scratch(QStringLiteral("Values"));
    Xml::WriteValuesAsAttributes(scratch, values);
    scratch.SetAttribute(QStringLiteral("File"), data.FileName);
    QString newName;
    try {
        QString folders;
        if (inSubFolders) {
            const TSubFolderPath path =
                TSubFolderFormula(subFolderFormula, rs).Path(scratch, node.Index(), QString(), true, TNameRules{}, sourceLines);
            if (!path.Ok())
                return own + QStringLiteral(" -> \"") + path.Refused + QStringLiteral("\" : ") +
                       (messages ? path.Reason(TNameRules{}.NameMax, messages()) : QString());
            folders = path.Levels.join(QLatin1Char('/'));
        }
        newName = NewName(QString(), scratch, formula, node.Index(), data.IsFolder ? FolderVariables : FileVariables,
                          QString(), true, rs, nullptr, sourceLines);
        if (!folders.isEmpty())
            newName = folders + QLatin1Char('/') + newName;
    } catch (const EMarrowbyError& e) {
        newName = e.Message();
    }
    return own + QStringLiteral(" -> ") + newName;
}

QString RootCaption(const TRunSettings& settings, const TMessageTexts& messages)
{
    const QString key = QLatin1String(Words(settings.Action).RootKey);
    return settings.ToTarget() ? messages.Format(key, {settings.TargetDir}) : messages.Text(key);
}
