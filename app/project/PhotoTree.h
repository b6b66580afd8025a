#pragma once
// The project tree: owns every node, keeps children ordered, and tells an observer (the
// view's model) what changes. Bulk changes between BeginUpdate and EndUpdate reach the
// observer as one reset.

#include "pluginapi/PhotoNode.h"

#include <functional>
#include <vector>

// Where a new node goes relative to its reference node.
enum class TAttachMode { InsertBefore, InsertAfter, AddChildFirst, AddChildLast };

class ITreeObserver {
public:
    virtual ~ITreeObserver() = default;
    // parent == nullptr means the top level.
    virtual void NodesAboutToBeInserted(TPhotoNode* parent, int first, int last) = 0;
    virtual void NodesInserted() = 0;
    virtual void NodesAboutToBeRemoved(TPhotoNode* parent, int first, int last) = 0;
    virtual void NodesRemoved() = 0;
    virtual void AboutToReset() = 0;
    virtual void ResetDone() = 0;
    // One notice for every node a change touched (their data, not their place).
    virtual void NodesChanged(const std::vector<TPhotoNode*>& nodes) = 0;
    virtual void ExpandRequested(TPhotoNode* node) = 0;
};

class TPhotoTree {
public:
    TPhotoTree() = default;
    ~TPhotoTree();
    TPhotoTree(const TPhotoTree&) = delete;
    TPhotoTree& operator=(const TPhotoTree&) = delete;

    void SetObserver(ITreeObserver* observer) { m_observer = observer; }

    int TopLevelCount() const { return m_root.ChildCount(); }
    TPhotoNode* TopLevel(int index) const { return m_root.Child(index); }
    TPhotoNode* FirstTopLevel() const { return m_root.HasChildren() ? m_root.Child(0) : nullptr; }
    // The node whose children Node is among: its parent, or the hidden root for the top level.
    const TPhotoNode* ContainerOf(const TPhotoNode* node) const { return node->Parent() ? node->Parent() : &m_root; }
    const TPhotoNode* TopLevelContainer() const { return &m_root; }
    bool IsEmpty() const { return !m_root.HasChildren(); }

    // A new node relative to Reference; a null reference adds at the end of the top level.
    TPhotoNode* Insert(TPhotoNode* reference, TAttachMode mode);
    // Frees the node and its subtree.
    void Delete(TPhotoNode* node);
    // Moves a node (with its subtree) relative to Target; moving into its own subtree is refused.
    bool Move(TPhotoNode* node, TPhotoNode* target, TAttachMode mode);
    void Clear();
    // Moves the children of From (the top level when nullptr) out of Source, with their
    // subtrees, to the end of Parent's children here (the top level when nullptr).
    void TakeChildren(TPhotoTree& source, TPhotoNode* from, TPhotoNode* parent);
    // Puts Parent's children in the given order (a permutation of them). True when it changed.
    bool Reorder(TPhotoNode* parent, const std::vector<TPhotoNode*>& order);

    // Nodes in tree order (each node before its children), stopping when Visit answers false.
    void ForEach(const std::function<bool(TPhotoNode*)>& visit) const;
    // The next node in tree order after Node (nullptr at the end).
    TPhotoNode* Next(TPhotoNode* node) const;

    void BeginUpdate();
    void EndUpdate();
    void NotifyChanged(TPhotoNode* node) { NotifyChanged(std::vector<TPhotoNode*>{node}); }
    void NotifyChanged(const std::vector<TPhotoNode*>& nodes);
    void RequestExpand(TPhotoNode* node);

private:
    TPhotoNode* Container(TPhotoNode* parent) const { return parent ? parent : const_cast<TPhotoNode*>(&m_root); }
    static void Renumber(TPhotoNode* container, int from);
    std::unique_ptr<TPhotoNode> Take(TPhotoNode* node);
    // Frees nodes with their subtrees without recursion, so any depth can be freed.
    static void Free(std::vector<std::unique_ptr<TPhotoNode>> nodes);
    void Place(std::unique_ptr<TPhotoNode> node, TPhotoNode* reference, TAttachMode mode);
    bool Notifying() const { return m_observer && m_updateCount == 0; }

    TPhotoNode m_root;  // hidden: its children are the top-level nodes, whose Parent() is null
    ITreeObserver* m_observer = nullptr;
    int m_updateCount = 0;
};

// BeginUpdate for the length of a scope; the matching EndUpdate runs on every exit, so a
// failure halfway never leaves the view detached from the tree.
class TTreeUpdate {
public:
    explicit TTreeUpdate(TPhotoTree& tree) : m_tree(tree) { m_tree.BeginUpdate(); }
    ~TTreeUpdate() { m_tree.EndUpdate(); }
    TTreeUpdate(const TTreeUpdate&) = delete;
    TTreeUpdate& operator=(const TTreeUpdate&) = delete;

private:
    TPhotoTree& m_tree;
};

// The photo node of Path among Container's children, nullptr when there is none: a folder
// holds a photo once.
const TPhotoNode* PhotoAmong(const TPhotoNode* container, const QString& path);
