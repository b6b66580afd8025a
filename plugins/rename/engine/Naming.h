#pragma once
// The new name of one item from its mask, the same for the run, the plan and the tree's
// captions, and the rules a name must keep to be given to a file.

#include "plugins/rename/engine/RunReport.h"
#include "plugins/rename/formula/VariableSubstitution.h"
#include "platform/regional/RegionalSettings.h"

#include <QString>

class TXmlElement;

// The variables of a file's mask ("VAR1".."VAR9") and of a folder's own mask ("VARDIR1"..),
// which the folder's mask reads under the names VAR1 to VAR9.
extern const QString FileVariables;
extern const QString FolderVariables;

// The new name of Element (its File attribute) from Formula: the counters from its ID and
// Index, its variables under VarPrefix. No formula keeps the own name. Formula errors pass
// through. CleanedToNothing, when given, tells whether the mask gave a name that cleaned to
// nothing (the own name is then kept).
QString NewName(const QString& targetDir, const TXmlElement& element, const QString& formula, int index,
                const QString& varPrefix, const QString& previousName, bool preview, const RegionalSettings& rs,
                bool* cleanedToNothing = nullptr, const TSourceLinesFn& sourceLines = {});

// Why Name cannot be given to a file in a folder that accepts names of NameMax bytes: None
// when it can, else EmptyName, DotName ("." or ".."), Control (a control character or "/")
// or TooLong.
TProblem NameProblem(const QString& name, qint64 nameMax);
TProblem NameProblem(const QString& name, const QString& folder);

namespace RunPath {
// The last part of a path, and the folder part ("/" for an entry of the root).
QString Name(const QString& path);
QString Folder(const QString& path);
QString Join(const QString& folder, const QString& name);
// Folders, cleaned, each once, without those inside another of them.
QStringList Roots(const QStringList& folders);
} // namespace RunPath
