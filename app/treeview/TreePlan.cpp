/*
 * Turns bursts of tree changes into one background plan and keeps its outcomes by node. Invalidate
 * drops the old outcomes and restarts the timer; Start takes the job and a node list on the
 * object's thread, and the pool's thread runs the job. The answer returns through a queued call to
 * Finished, which keeps it only if the generation still matches.
 */
#include "app/treeview/TreePlan.h"

namespace {
// Long enough that a burst of changes (a drop's slices, typing in the panel) makes one plan.
constexpr int SettleMs = 250;
} // namespace

TTreePlan::TTreePlan(const TPhotoTree& tree, TJobSource source, QObject* parent)
    : QObject(parent), m_tree(tree), m_source(std::move(source))
{
    m_pool.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    m_timer.setInterval(SettleMs);
    connect(&m_timer, &QTimer::timeout, this, &TTreePlan::Start);
}

TTreePlan::~TTreePlan()
{
    if (m_cancel)
        *m_cancel = true;
    // The worker uses this object to post its answer, so it must end before the members go.
    m_pool.waitForDone();
}

void TTreePlan::Invalidate()
{
    ++m_generation;
    if (m_cancel)
        *m_cancel = true;
    const bool shown = !m_outcomes.isEmpty();
    m_outcomes.clear();
    m_timer.start();
    if (shown)
        emit Changed();
}

// The pointer holds only until the outcomes next change, so don't keep it across Invalidate or
// Finished.
const TNodeOutcome* TTreePlan::OutcomeOf(const TPhotoNode* node) const
{
    const auto it = m_outcomes.constFind(node);
    return it == m_outcomes.constEnd() ? nullptr : &*it;
}

void TTreePlan::Start()
{
    TNodePlanJob job = m_source ? m_source() : TNodePlanJob();
    if (!job)
        return;
    // The job's items are the tree's nodes in this order, counted from 1.
    std::vector<const TPhotoNode*> nodes;
    for (TPhotoNode* n = m_tree.FirstTopLevel(); n; n = m_tree.Next(n))
        nodes.push_back(n);
    // Each run has its own flag, so cancelling an old run can't stop a newer one.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    ++m_running;
    const quint64 generation = m_generation;
    m_pool.start([this, job = std::move(job), cancel, generation, nodes = std::move(nodes)]() mutable {
        std::vector<TNodeOutcome> outcomes;
        try {
            outcomes = job([cancel] { return cancel->load(); });
        } catch (...) {
            outcomes.clear();  // no plan: the plug-in's captions stand
        }
        QMetaObject::invokeMethod(
            this, [this, generation, outcomes = std::move(outcomes), nodes = std::move(nodes)]() mutable {
                Finished(generation, std::move(outcomes), std::move(nodes));
            }, Qt::QueuedConnection);
    });
}

void TTreePlan::Finished(quint64 generation, std::vector<TNodeOutcome> outcomes, std::vector<const TPhotoNode*> nodes)
{
    // Counted down before the generation check, since dropped answers end a run too; otherwise
    // Pending would stay true.
    --m_running;
    if (generation != m_generation)
        return;  // the tree changed meanwhile: its nodes may be gone
    m_outcomes.clear();
    // Item 1 is nodes[0]; 0 or a number past the list is skipped.
    for (TNodeOutcome& outcome : outcomes)
        if (outcome.Item >= 1 && size_t(outcome.Item) <= nodes.size())
            m_outcomes.insert(nodes[size_t(outcome.Item) - 1], std::move(outcome));
    emit Changed();
}
