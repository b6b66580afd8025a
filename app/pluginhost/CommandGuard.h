#pragma once
// The one guard around every command and every slot that may call into a plug-in: exceptions
// never cross a Qt event frame. The silent abort ends the command quietly; any other failure
// is shown in the error box and the window stays usable.

#include <functional>

// Runs Command; answers true when it ended normally.
bool RunGuarded(const std::function<void()>& command);
