#pragma once
// The new name of one item from its mask, the same for the run, the plan and the tree's
// captions, and the rules a name must keep to be given to a file.

#include "plugins/rename/engine/MaskChoice.h"
#include "plugins/rename/engine/RunReport.h"
#include "plugins/rename/formula/VariableSubstitution.h"
#include "platform/messages/MessageTexts.h"
#include "platform/fsnames/FileSystemNames.h"
#include "platform/regional/RegionalSettings.h"

#include <QString>

class TXmlElement;

// Element's place in the run's numbering (its ID; -1 without one): what its masks count with.
qint64 ItemNumber(const TXmlElement& element);

// The new name of Element (its File attribute) from Mask (its formula and the values of its
// variables, see MaskOf): the counters from its ID and Index. No formula keeps the own name.
// Formula errors pass through. Notes, when given, tell what the mask gave and whether it cleaned to nothing (the
// own name is then kept); without a formula they stay empty.
QString NewName(const QString& targetDir, const TXmlElement& element, const TMaskInForce& mask, int index,
                const QString& previousName, bool preview, const RegionalSettings& rs,
                TNameNotes* notes = nullptr, const TSourceLinesFn& sourceLines = {});

// What a target file system accepts as a name. Every one refuses "." and "..", control
// characters and "/", and names longer than NameMax bytes; a file system with rules of its own
// (FAT, NTFS: reserved characters and names, letter case, lengths in UTF-16 units) brings them
// in Target: names are fitted to those first (FileSystemNames::Fit), and NameProblem checks
// the length.
struct TNameRules {
    qint64 NameMax = 255;
    TFileNameRules Target{};
};

// Why Name cannot be given to a file under these rules: None when it can, else EmptyName,
// DotName ("." or ".."), Control (a control character or "/") or TooLong.
TProblem NameProblem(const QString& name, const TNameRules& rules);
TProblem NameProblem(const QString& name, const QString& folder);
// The same for a name a mask gave in place of OwnName: besides, a name that would hide the
// file (a leading dot) is Hidden, unless it is the own name.
TProblem MaskNameProblem(const QString& name, const QString& ownName, const TNameRules& rules);

// Why a name is refused (a problem of MaskNameProblem), in Messages' words.
QString NameReason(TProblem problem, qint64 nameMax, const TMessageTexts& messages);

// The characters of a mask's value that no name may hold, which the cleaning dropped, each
// once, in the order met.
QString DroppedCharacters(const QString& value);
// Whether a file's new Name ends with the extension of Source (letter case aside); a source
// without an extension has none to lose.
bool KeepsExtension(const QString& name, const QString& source);

namespace RunPath {
// The last part of a path, and the folder part ("/" for an entry of the root).
QString Name(const QString& path);
QString Folder(const QString& path);
QString Join(const QString& folder, const QString& name);
// Folders, cleaned, each once, without those inside another of them.
QStringList Roots(const QStringList& folders);
} // namespace RunPath
