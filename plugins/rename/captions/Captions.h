#pragma once
// The captions of the project tree: a node's "name -> new name" (the parser's message in place
// of the new name when its mask does not parse; just the name without a mask), and the
// project root's "Copie vers %s", "Deplace vers %s" or "Renomme".

#include "plugins/rename/engine/MaskChoice.h"
#include "plugins/rename/engine/RunSettings.h"
#include "platform/regional/RegionalSettings.h"

#include <QString>

class TMessageTexts;
class TPhotoNode;

QString NodeCaption(const QString& values, const TPhotoNode& node, const TMaskFormula& maskFormula,
                    const RegionalSettings& rs);
QString RootCaption(const TRunSettings& settings, const TMessageTexts& messages);
