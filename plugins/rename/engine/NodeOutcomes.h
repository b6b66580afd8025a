#pragma once
// What a plan says of each node of the project tree: the name the run gives it (the counters
// as the run counts them) and the problems it meets there, as the contract's TNodeOutcome.

#include "pluginapi/GenerationControl.h"
#include "pluginapi/NodePlanControl.h"

#include <vector>

// One outcome per item the plan has something to say of, in the order of the items. A photo
// whose name changes gets "name -> new name"; a problem marks the item it was met at (the first item
// when met before any: the whole run's) and every item whose file it names (both photos of a clash).
std::vector<TNodeOutcome> NodeOutcomes(const TGenerationPlan& plan);
