#pragma once
// Ctrl+C and termination requests of a run without a window: the first one is noted, so a run
// cancels like "Abandon" (the project still follows the files already moved) and a watch stops
// after its current batch; a second one ends the process at once. Catching nests: the watch
// catches around its batches, each batch's run inside.

void CatchInterrupts();
void ReleaseInterrupts();  // the last release gives the signals their default action back
bool Interrupted();
