#pragma once
// The walk over a project's items: in each folder its files first, then its subfolders; each
// folder entered before and left after its content. Every "Values" element moves the progress
// on by one; the walk checks for a cancel before each element.

#include <functional>

class TXmlElement;

using TWalkCallback = std::function<bool(TXmlElement& element, int index)>;
struct TWalkHandlers {
    TWalkCallback OnFile, OnFolderEnter, OnFolderLeave;
};
struct TWalkProgress {
    int Total = 0;      // items to walk, for the percentage (NumberItems)
    int Step = 1;
    int StepCount = 1;
    int Counter = 0;    // items walked so far
};

// What the walk asks of the run it serves.
class IWalkControl {
public:
    virtual ~IWalkControl() = default;
    virtual bool Cancelled() const = 0;
    virtual void Progress(int step, int stepCount, int percent) = 0;  // -1: leave the gauge
};

// Walks Element (Index: its place among its parent's children). A cancel seen before an
// element, or a callback answering false, ends the walk with EAbort.
bool WalkItems(TXmlElement& element, TWalkProgress& progress, const TWalkHandlers& handlers, IWalkControl& control,
               int index = 0);

// Numbers every "Values" element of the subtree, parent before children, continuing from
// Counter (an added "ID" attribute); answers how many there are.
int NumberItems(TXmlElement& element, int& counter);
