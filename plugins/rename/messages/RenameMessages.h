#pragma once
// The rename plug-in's messages: every key with its built-in French default, registered in
// the plug-in's message registry so that its language files can replace them.

#include "platform/messages/MessageTexts.h"

class TMessageRegistry;

void RegisterRenameMessages(TMessageRegistry& registry);
// The messages' built-in texts.
TMessageTexts RenameMessageTexts();

// The formula errors' texts as the registry holds them (after a language file was applied).
void TakeFormulaMessages(const TMessageRegistry& registry);
