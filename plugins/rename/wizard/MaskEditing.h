#pragma once
// The wizard's editing rules, without widgets: filling the fields from a mask, inserting a
// code at the remembered selection, the live result, and the finish's save and delete.

#include "platform/clock/ClockCorrections.h"
#include "platform/regional/RegionalSettings.h"
#include "plugins/rename/masks/MaskTemplate.h"

#include <QString>
#include <QStringList>

class TMessageRegistry;
class TXmlElement;

// The formula box's selection as it was when the box last lost the focus.
struct TFormulaSelection {
    int Start = 0;
    int Length = 0;
};

namespace MaskEditing {

// The message of Key with the mask's name in place of its "%s".
QString Message(const TMessageRegistry& messages, const char* key, const QString& name = {});

// Fills only what is still empty: the name, the comment, the formula; the variables by the
// matching rule of the templates (rows without a matching child keep their texts).
void FillFromMask(TMaskTemplate& fields, const TXmlElement& document);

// The formula with Code in place of the selected text (Code may be empty: the selection is
// removed). A selection beyond the text is cut to it.
QString InsertCode(const QString& formula, const TFormulaSelection& selection, const QString& code);

// One line per variable, all nine, captioned or not: "VARn=default value".
QStringList VarLines(const QList<TMaskVar>& vars);

struct TResultContext {
    QString SourceFile, TargetFolder;
    RegionalSettings Regional;
    TClockCorrections Clock;  // the project's: the sample is named by its camera's corrected clock
};
// The name Formula gives the sample file (a strict preview). Formula errors pass through.
QString ComputeResult(const TResultContext& context, const QString& formula, const QList<TMaskVar>& vars);
// The same, with a formula error's message in place of the name.
QString ShowResult(const TResultContext& context, const QString& formula, const QList<TMaskVar>& vars);

// Writes the mask and tells the user when the file is there. Replacing names the mask being
// changed: its file goes once the new one is written (not before, so a failed write loses
// nothing). Write errors pass through.
void SaveMask(const QString& folder, const TMaskTemplate& mask, const QString& replacing,
              const TMessageRegistry& messages);
// Asks before deleting the mask's file in Folder (the user's); false when the user says No. A
// deleted file is reported; a file that could not be deleted is not. A shipped mask is never
// deleted: the user is told so, and the answer is false.
bool DeleteMaskAsked(const QString& folder, const QString& name, bool shipped, const TMessageRegistry& messages);

} // namespace MaskEditing
