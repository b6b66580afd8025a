#pragma once
// What one progress report of a run changes in the generation window. -1 in a number of the
// report leaves the matching display as it was.

#include "pluginapi/PluginEvents.h"

#include <optional>

struct TProgressUpdate {
    int Done = 0;                    // finished steps
    std::optional<int> StepBar;      // new position of the step bar
    std::optional<int> MainBar;      // new position of the whole-run bar
    int Current = 0;                 // the step the label names: the one under way, or the last done
    std::optional<int> LabelCount;   // step label shows "Current / LabelCount" when set
    bool Finished = false;           // last step at 100 %: "Terminé" replaces "Abandon"
};

TProgressUpdate ProgressUpdate(const TInformationGenerate& info);
