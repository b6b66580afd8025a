#pragma once
// Mask templates: a named rename formula with its comment and up to nine user variables, one
// XML file per mask in a templates folder: the user's own (Plugins/REN/Templates/ under the
// user's data folder), then those shipped with the program (the same path in its data tree).

#include "platform/xml/XmlElement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

inline constexpr int MaskVarCount = 9;

struct TMaskVar {
    QString Code;          // VAR1 to VAR9
    QString Name;          // the caption shown for the variable; empty = unused
    QString DefaultValue;
};

struct TMaskTemplate {
    QString Name;
    QStringList Comments;  // one entry per comment line
    QString Formula;
    QList<TMaskVar> Vars;  // VAR1 to VAR9 in order; written only when captioned
};

// Where masks are found: the user's own folder, the only one the wizard writes and deletes in,
// and the folder of the masks shipped with the program, which is only read. A user mask hides
// a shipped one of the same name.
struct TMaskFolders {
    QString User;
    QString Shipped;
};

namespace MaskTemplates {

inline const QString FileType = QStringLiteral("MarrowbyTools-Rename-Template");

// Plugins/REN/Templates under the data folder.
QString TemplatesFolder(const QString& dataFolder);
// The user's own masks (Plugins/REN/Templates under QStandardPaths::AppDataLocation) and the
// shipped ones of the program's data folder.
TMaskFolders Folders(const QString& dataFolder);

// The nine variables VAR1 to VAR9, captions and defaults empty.
QList<TMaskVar> EmptyVars();

std::unique_ptr<TXmlElement> BuildDocument(const TMaskTemplate& mask);

// Whether a loaded document is a mask: a root with children, FileType exactly as above and a
// "Name" child. Error receives why not ("File type not ok!", "Property name not found").
bool IsMaskDocument(const TXmlElement& root, QString* error = nullptr);

// Reads a mask document; a missing Formula, Comments or Vars child reads as empty. The nine
// variables are matched in order: a "Var" child fills the row of its code only while the
// children come in the order of the codes.
TMaskTemplate ReadDocument(const TXmlElement& root);
// The matching rule of ReadDocument over rows already filled: a matched row takes the
// child's caption and default, every other row keeps its texts.
void MatchVars(const TXmlElement& vars, QList<TMaskVar>& rows);

// The file of a mask: its name plus ".xml" in Folder. A name that is empty or holds a path
// separator is refused with EMarrowbyError, so no file outside the folder is ever touched.
QString MaskFilePath(const QString& folder, const QString& name);

// Creates the folder when missing and writes (or replaces) the mask's file, atomically.
// Throws EMarrowbyError when the name is refused or the file cannot be written.
void WriteMask(const QString& folder, const TMaskTemplate& mask);

// Deletes the mask's file; a file that is not there changes nothing (answers false).
bool DeleteMask(const QString& folder, const QString& name);

} // namespace MaskTemplates
