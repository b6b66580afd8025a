#pragma once
// What the next run would make of each node, as the plug-in's plan says (its name with the
// counters the run gives, a clash, a taken target), kept for the tree's captions, colours and
// hints. The plan runs as a job on a thread of its own, started a moment after the tree last
// changed; a change while it runs cancels it, and an answer about a tree that changed since is
// dropped, so no answer ever names a node that is gone.

#include "app/project/PhotoTree.h"
#include "pluginapi/NodePlanControl.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

class TTreePlan : public QObject {
    Q_OBJECT
public:
    // Source makes the job for the project as it stands now, its Values elements in the tree's
    // order (an empty job: no plan offered).
    using TJobSource = std::function<TNodePlanJob()>;
    TTreePlan(const TPhotoTree& tree, TJobSource source, QObject* parent = nullptr);
    ~TTreePlan() override;

    // The tree, the values or the settings changed: what was known is dropped and the plan is
    // made again shortly.
    void Invalidate();
    // What the plan says of Node; nullptr when it says nothing (or is not made yet).
    const TNodeOutcome* OutcomeOf(const TPhotoNode* node) const;
    // True while a plan is due or under way.
    bool Pending() const { return m_timer.isActive() || m_running > 0; }

signals:
    // New answers are in: the nodes on screen are painted again.
    void Changed();

private:
    void Start();
    void Finished(quint64 generation, std::vector<TNodeOutcome> outcomes, std::vector<const TPhotoNode*> nodes);

    const TPhotoTree& m_tree;
    TJobSource m_source;
    QTimer m_timer;
    QThreadPool m_pool;
    quint64 m_generation = 0;
    int m_running = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel;  // the running job's
    QHash<const TPhotoNode*, TNodeOutcome> m_outcomes;  // keys only compared, never followed
};
