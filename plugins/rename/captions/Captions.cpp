#include "plugins/rename/captions/Captions.h"
#include "plugins/rename/engine/Naming.h"
#include "pluginapi/PhotoNode.h"
#include "platform/errors/Errors.h"
#include "platform/messages/MessageTexts.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"

namespace {

// The formula a node's pair chooses: its own, its parent's answer to the same question when it
// inherits, none otherwise.
QString InheritedFormula(const QString& ownValues, const TPhotoNode& node, const TMaskAttributes& attributes,
                         const TMaskFormula& maskFormula)
{
    QString values = ownValues;
    for (const TPhotoNode* n = &node; n;) {
        const QStringList lines = ValuesList::FromText(values);
        const TMaskChoice choice = ParseMaskChoice(ValuesList::Value(lines, attributes.Type));
        if (choice != TMaskChoice::Inherited)
            return ChosenFormula(choice, ValuesList::Value(lines, attributes.Name), maskFormula).value_or(QString());
        n = n->Parent();
        if (n)
            values = n->Data.Values;
    }
    return {};
}

} // namespace

QString NodeCaption(const QString& values, const TPhotoNode& node, const TMaskFormula& maskFormula,
                    const RegionalSettings& rs)
{
    const TPhotoNodeData& data = node.Data;
    const QString own = RunPath::Name(data.FileName);
    const QString formula = InheritedFormula(values, node, data.IsFolder ? FolderMask : FileMask, maskFormula);
    if (formula.isEmpty())
        return own;
    TXmlElement scratch(QStringLiteral("Values"));
    Xml::WriteValuesAsAttributes(scratch, values);
    scratch.SetAttribute(QStringLiteral("File"), data.FileName);
    QString newName;
    try {
        newName = NewName(QString(), scratch, formula, node.Index(), data.IsFolder ? FolderVariables : FileVariables,
                          QString(), true, rs);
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
