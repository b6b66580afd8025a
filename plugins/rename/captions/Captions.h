#pragma once
// The captions of the project tree: a node's "name -> new name" (the parser's message in place
// of the new name when its mask does not parse; just the name without a mask), a photo's new
// name after its sub-folders when a sub-folder formula is in force ("name -> 2024/07/12/new"),
// and the project root's "Copie vers %s", "Deplace vers %s" or "Renomme".

#include "plugins/rename/engine/MaskChoice.h"
#include "plugins/rename/engine/RunSettings.h"
#include "platform/regional/RegionalSettings.h"
#include "plugins/rename/formula/VariableSubstitution.h"

#include <QString>
#include <functional>

class TMessageTexts;
class TPhotoNode;

// SourceLines, when given, reads a photo's facts (the project's clock corrections applied).
// SubFolderFormula: the run's (none: the photos go where their folders do); Messages (asked
// only then) word a level it refuses.
QString NodeCaption(const QString& values, const TPhotoNode& node, const TMaskFormula& maskFormula,
                    const RegionalSettings& rs, const TSourceLinesFn& sourceLines = {},
                    const QString& subFolderFormula = {}, const std::function<TMessageTexts()>& messages = {});
QString RootCaption(const TRunSettings& settings, const TMessageTexts& messages);
