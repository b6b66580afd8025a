#pragma once
// The captions of the project tree: a node's "name -> new name" (the parser's message in place
// of the new name when its mask does not parse; just the name without a mask), and the
// project root's "Copie vers %s", "Deplace vers %s" or "Renomme".

#include "plugins/rename/engine/MaskChoice.h"
#include "plugins/rename/engine/RunSettings.h"
#include "platform/regional/RegionalSettings.h"
#include "plugins/rename/formula/VariableSubstitution.h"

#include <QString>

class TMessageTexts;
class TPhotoNode;

// SourceLines, when given, reads a photo's facts (the project's clock corrections applied).
QString NodeCaption(const QString& values, const TPhotoNode& node, const TMaskFormula& maskFormula,
                    const RegionalSettings& rs, const TSourceLinesFn& sourceLines = {});
QString RootCaption(const TRunSettings& settings, const TMessageTexts& messages);
