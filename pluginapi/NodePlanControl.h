#pragma once
// An optional extension of the contract for the project tree: what the next run would make of
// each node (its name with the real counter values, a clash, a taken target), worked out by
// the run's own plan so that the tree shows what the run will do. A plug-in offers it through
// IPlugInObject::QueryNodePlanControl; the host treats nullptr as "not supported" and keeps
// the plug-in's captions.

#include <QString>
#include <functional>
#include <vector>

// How the host marks a node.
enum class TNodeMark : quint8 {
    None,     // nothing to say
    Warning,  // the run goes on but not as the caption alone says (a name changed, a clash retried)
    Refused   // the run would stop on it, or leave it where it is
};

// What the plan found for one node of the project text.
struct TNodeOutcome {
    int Item = 0;     // the node's Values element in the project text, counted from 1, parent before children
    QString Caption;  // its caption as the run will name it; empty: the plug-in's caption stands
    TNodeMark Mark = TNodeMark::None;
    QString Hint;     // what the plan found for it, one problem a line
};

// Answers every node the plan has something to say of. Cancelled is polled between two nodes:
// once it answers true the job may end early (its answer is then dropped).
using TNodePlanJob = std::function<std::vector<TNodeOutcome>(const std::function<bool()>& Cancelled)>;

class INodePlanControl {
public:
    virtual ~INodePlanControl() = default;
    // Made on the UI thread from the project text as it stands (missing photos included, the
    // plug-in's settings as they are now); run once, on any one thread, while the UI thread
    // goes on. It reads the disk and writes nothing.
    virtual TNodePlanJob NodePlanJob(const QString& ProjectXml) = 0;
};
