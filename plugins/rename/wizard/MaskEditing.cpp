/*
 * Holds the mask editing steps that need no widgets: filling fields from a mask document, splicing
 * a code into the formula, computing the sample's name, and saving or deleting a mask file.
 * ShowResult wraps ComputeResult for the live display, and ComputeResult passes the variables on
 * through VarLines. SaveMask and DeleteMaskAsked work on the templates folder through
 * MaskTemplates and report to the user in message boxes, their texts built by Message. No state is
 * kept between calls.
 */
#include "plugins/rename/wizard/MaskEditing.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/messages/FormatMessage.h"
#include "platform/messages/MessageRegistry.h"
#include "platform/xml/XmlElement.h"
#include "pluginapi/PluginErrors.h"
#include "plugins/rename/formula/ClockLines.h"
#include "plugins/rename/formula/VariableSubstitution.h"

#include <QFileInfo>

namespace MaskEditing {

QString Message(const TMessageRegistry& messages, const char* key, const QString& name)
{
    return FormatMessage(messages.Text(QLatin1String(key)), {name});
}

void FillFromMask(TMaskTemplate& fields, const TXmlElement& document)
{
    const TMaskTemplate mask = MaskTemplates::ReadDocument(document);
    if (fields.Name.isEmpty())
        fields.Name = mask.Name;
    if (fields.Comments.isEmpty())
        fields.Comments = mask.Comments;
    if (fields.Formula.isEmpty())
        fields.Formula = mask.Formula;
    // A document without a Vars child leaves the variables as they are.
    if (const TXmlElement* vars = document.FindChild(QStringLiteral("Vars")))
        MaskTemplates::MatchVars(*vars, fields.Vars);
}

QString InsertCode(const QString& formula, const TFormulaSelection& selection, const QString& code)
{
    // Both ends are cut to the text, the end against the start already cut, so a negative length
    // counts as none. For formula "AB" and a selection of start 5, length 3, start and end both
    // become 2 and the code is appended.
    const qsizetype start = qBound(qsizetype(0), qsizetype(selection.Start), formula.size());
    const qsizetype end = qBound(start, start + selection.Length, formula.size());
    return formula.left(start) + code + formula.mid(end);
}

QStringList VarLines(const QList<TMaskVar>& vars)
{
    QStringList lines;
    for (const TMaskVar& var : vars)
        lines << var.Code + QLatin1Char('=') + var.DefaultValue;
    return lines;
}

QString ComputeResult(const TResultContext& context, const QString& formula, const QList<TMaskVar>& vars)
{
    return ComputeNewName(context.TargetFolder, formula, context.SourceFile, VarLines(vars), true, true, QString(),
                          context.Regional, nullptr, CorrectedSourceLines(context.Clock, context.Regional));
}

QString ShowResult(const TResultContext& context, const QString& formula, const QList<TMaskVar>& vars)
{
    try {
        return ComputeResult(context, formula, vars);
    } catch (const EMarrowbyError& error) {
        // A formula being written is often wrong for a while: its fault is the result.
        return error.Message();
    }
}

void SaveMask(const QString& folder, const TMaskTemplate& mask, const QString& replacing,
              const TMessageRegistry& messages)
{
    MaskTemplates::WriteMask(folder, mask);
    const QString written = MaskTemplates::MaskFilePath(folder, mask.Name);
    if (!replacing.isEmpty() && replacing != mask.Name) {
        try {
            const QString old = MaskTemplates::MaskFilePath(folder, replacing);
            // Two different names can lead to one file, for instance when they differ in case on a
            // file system that ignores it; deleting the old name would then remove the mask just
            // written. The canonical paths are compared to catch this.
            if (QFileInfo(old).canonicalFilePath() != QFileInfo(written).canonicalFilePath())
                MaskTemplates::DeleteMask(folder, replacing);
        } catch (const EMarrowbyError&) {
            // A name no file can carry has no file to replace.
        }
    }
    if (QFileInfo(written).isFile())
        Dialogs().MessageDlg(Message(messages, "MaskSaved", mask.Name), TMsgDlgType::Information, mbOK);
}

bool DeleteMaskAsked(const QString& folder, const QString& name, bool shipped, const TMessageRegistry& messages)
{
    if (shipped) {
        Dialogs().MessageDlg(Message(messages, "ErrorShippedMaskDelete", name), TMsgDlgType::Error, mbOK);
        return false;
    }
    if (Dialogs().MessageDlg(Message(messages, "IsDeleteMask", name), TMsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
        return false;
    bool deleted = false;
    try {
        deleted = MaskTemplates::DeleteMask(folder, name);
    } catch (const EMarrowbyError&) {
        // A name no file can carry has no file to delete.
    }
    if (deleted)
        Dialogs().MessageDlg(Message(messages, "MaskDeleted", name), TMsgDlgType::Information, mbOK);
    // True means the user agreed, even when no file was deleted.
    return true;
}

} // namespace MaskEditing
