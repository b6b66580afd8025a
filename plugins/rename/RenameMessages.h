#pragma once
// The rename plug-in's messages: every key with its built-in French default, registered in
// the plug-in's message registry so that its language files can replace them.

class TMessageRegistry;

void RegisterRenameMessages(TMessageRegistry& registry);
