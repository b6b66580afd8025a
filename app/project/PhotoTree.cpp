/*
 * Holds the project nodes as a hierarchy of owning child vectors and keeps each node's parent link
 * and index in step with its position. New nodes and moved ones go through Place, while Take
 * detaches one with its subtree intact, so Move is a Take followed by a Place. Structural changes
 * are bracketed by a pair of observer calls, one before the vectors change and one after. Between
 * BeginUpdate and EndUpdate those calls are held back, and a single reset stands for them.
 */
#include "app/project/PhotoTree.h"

#include <QDir>

TPhotoTree::~TPhotoTree() { Free(std::move(m_root.m_children)); }

void TPhotoTree::Free(std::vector<std::unique_ptr<TPhotoNode>> nodes)
{
    // A node is destroyed only once its children have been moved out.
    while (!nodes.empty()) {
        std::unique_ptr<TPhotoNode> node = std::move(nodes.back());
        // The emptied slot must go before the children are appended, or pop_back would drop a
        // child instead.
        nodes.pop_back();
        for (auto& child : node->m_children)
            nodes.push_back(std::move(child));
        node->m_children.clear();
    }
}

// Every insertion or removal shifts the later siblings, so their stored indices are rewritten from
// the first affected row; earlier ones stay valid.
void TPhotoTree::Renumber(TPhotoNode* container, int from)
{
    for (int i = from; i < container->ChildCount(); ++i)
        container->m_children[size_t(i)]->m_index = i;
}

void TPhotoTree::Place(std::unique_ptr<TPhotoNode> node, TPhotoNode* reference, TAttachMode mode)
{
    TPhotoNode* parent = nullptr;
    int row = 0;
    if (!reference) {
        row = TopLevelCount();
    } else if (mode == TAttachMode::AddChildFirst || mode == TAttachMode::AddChildLast) {
        parent = reference;
        row = mode == TAttachMode::AddChildFirst ? 0 : reference->ChildCount();
    } else {
        parent = reference->Parent();
        // With a reference at index 2, InsertBefore gives row 2 and InsertAfter row 3.
        row = reference->Index() + (mode == TAttachMode::InsertAfter ? 1 : 0);
    }
    TPhotoNode* container = Container(parent);
    if (Notifying())
        m_observer->NodesAboutToBeInserted(parent, row, row);
    node->m_parent = parent;
    container->m_children.insert(container->m_children.begin() + row, std::move(node));
    Renumber(container, row);
    if (Notifying())
        m_observer->NodesInserted();
}

TPhotoNode* TPhotoTree::Insert(TPhotoNode* reference, TAttachMode mode)
{
    auto node = std::make_unique<TPhotoNode>();
    TPhotoNode* raw = node.get();
    Place(std::move(node), reference, mode);
    return raw;
}

// The returned node still carries its old parent and index until Place sets them.
std::unique_ptr<TPhotoNode> TPhotoTree::Take(TPhotoNode* node)
{
    TPhotoNode* container = Container(node->Parent());
    const int row = node->Index();
    if (Notifying())
        m_observer->NodesAboutToBeRemoved(node->Parent(), row, row);
    std::unique_ptr<TPhotoNode> taken = std::move(container->m_children[size_t(row)]);
    container->m_children.erase(container->m_children.begin() + row);
    Renumber(container, row);
    if (Notifying())
        m_observer->NodesRemoved();
    return taken;
}

void TPhotoTree::Delete(TPhotoNode* node)
{
    std::vector<std::unique_ptr<TPhotoNode>> taken;
    taken.push_back(Take(node));
    Free(std::move(taken));
}

bool TPhotoTree::Move(TPhotoNode* node, TPhotoNode* target, TAttachMode mode)
{
    // Climbing from the target finds the node when the target is the node itself or lies below it.
    // A null target skips the loop and means the end of the top level.
    for (TPhotoNode* n = target; n; n = n->Parent())
        if (n == node)
            return false;
    // Place reads the target's index after Take has renumbered: moving the child at 0 after the
    // sibling at 2 finds that sibling at 1 and inserts at row 2.
    Place(Take(node), target, mode);
    return true;
}

void TPhotoTree::Clear()
{
    if (Notifying())
        m_observer->AboutToReset();
    Free(std::move(m_root.m_children));
    m_root.m_children.clear();
    if (Notifying())
        m_observer->ResetDone();
}

void TPhotoTree::TakeChildren(TPhotoTree& source, TPhotoNode* from, TPhotoNode* parent)
{
    TPhotoNode* origin = source.Container(from);
    if (!origin->HasChildren())
        return;
    TPhotoNode* container = Container(parent);
    const int first = container->ChildCount();
    // With 3 children here and 2 arriving, the new rows are 3 to 4; the early return above keeps
    // this range from being empty.
    const int last = first + origin->ChildCount() - 1;
    if (Notifying())
        m_observer->NodesAboutToBeInserted(parent, first, last);
    if (source.Notifying())
        source.m_observer->AboutToReset();
    for (auto& node : origin->m_children) {
        node->m_parent = parent;
        container->m_children.push_back(std::move(node));
    }
    origin->m_children.clear();
    Renumber(container, first);
    if (source.Notifying())
        source.m_observer->ResetDone();
    if (Notifying())
        m_observer->NodesInserted();
}

bool TPhotoTree::Reorder(TPhotoNode* parent, const std::vector<TPhotoNode*>& order)
{
    TPhotoNode* container = Container(parent);
    if (order.size() != container->m_children.size())
        return false;
    bool changed = false;
    for (size_t i = 0; i < order.size() && !changed; ++i)
        changed = container->m_children[i].get() != order[i];
    if (!changed)
        return false;
    if (Notifying())
        m_observer->AboutToReset();
    std::vector<std::unique_ptr<TPhotoNode>> reordered(order.size());
    // The stored index still names the old slot, so renumbering has to wait. For A, B, C reordered
    // as C, A, B, slots 2, 0, 1 are moved out; each child must appear once, since a slot can be
    // emptied only once.
    for (size_t i = 0; i < order.size(); ++i)
        reordered[i] = std::move(container->m_children[size_t(order[i]->m_index)]);
    container->m_children = std::move(reordered);
    Renumber(container, 0);
    if (Notifying())
        m_observer->ResetDone();
    return true;
}

TPhotoNode* TPhotoTree::Next(TPhotoNode* node) const
{
    if (node->HasChildren())
        return node->Child(0);
    // Without children, the walk climbs until some level has a following sibling; running past the
    // top level ends it.
    for (TPhotoNode* n = node; n; n = n->Parent()) {
        const TPhotoNode* container = Container(n->Parent());
        if (n->Index() + 1 < container->ChildCount())
            return container->Child(n->Index() + 1);
    }
    return nullptr;
}

void TPhotoTree::ForEach(const std::function<bool(TPhotoNode*)>& visit) const
{
    // Next runs after the visit, so the visitor must not delete the node it was given, and
    // children it adds there are visited too.
    for (TPhotoNode* n = FirstTopLevel(); n; n = Next(n))
        if (!visit(n))
            return;
}

void TPhotoTree::BeginUpdate()
{
    // Updates nest: only the outermost pair reaches the observer.
    if (m_updateCount++ == 0 && m_observer)
        m_observer->AboutToReset();
}

void TPhotoTree::EndUpdate()
{
    if (--m_updateCount == 0 && m_observer)
        m_observer->ResetDone();
}

void TPhotoTree::NotifyChanged(const std::vector<TPhotoNode*>& nodes)
{
    if (Notifying() && !nodes.empty())
        m_observer->NodesChanged(nodes);
}

void TPhotoTree::RequestExpand(TPhotoNode* node)
{
    if (Notifying() && node)
        m_observer->ExpandRequested(node);
}

const TPhotoNode* PhotoAmong(const TPhotoNode* container, const QString& path)
{
    // Both paths are cleaned before comparing, so "a//b.jpg" matches "a/b.jpg"; letter case still
    // counts.
    const QString wanted = QDir::cleanPath(path);
    for (int i = 0; i < container->ChildCount(); ++i) {
        const TPhotoNode* child = container->Child(i);
        if (!child->Data.IsFolder && QDir::cleanPath(child->Data.FileName) == wanted)
            return child;
    }
    return nullptr;
}
