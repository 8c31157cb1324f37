#pragma once
// The entry tree as a plain model. The window's tree-with-columns control is a
// view of it: it asks a node's text, picture, check state, selection, focus,
// expansion and level, and forwards clicks, keys and drags to the handlers.
// settings.dat reads and writes exactly the per-node state held here.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/tree/TreeData.h"

namespace tarnlink {

enum class TCheckState : std::uint8_t {
    csUncheckedNormal = 0,
    csUncheckedPressed = 1,
    csCheckedNormal = 2,
    csCheckedPressed = 3,
    csMixedNormal = 4,
    csMixedPressed = 5,
};

enum class TCheckType : std::uint8_t {
    ctNone = 0,  // no check box shown
    ctTriStateCheckBox = 1,
    ctCheckBox = 2,
    ctRadioButton = 3,
    ctButton = 4,
};

// Node state flags, bit for bit as settings.dat stores them. Bits not named
// here are kept as loaded and written back unchanged.
enum TNodeStateFlag : std::uint16_t {
    nsInitialized = 1u << 0,
    nsDisabled = 1u << 3,
    nsExpanded = 1u << 5,
    nsHasChildren = 1u << 6,
    nsVisible = 1u << 7,
    nsSelected = 1u << 8,
    nsMultiline = 1u << 12,
};

enum class TAttachMode { amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast };

// Why the structure changed. The entry rules do not look at it; it is there for
// the view and for tests.
enum class TChangeReason {
    crAccumulated,   // several changes inside one update batch
    crNodeAdded,     // node: the new node
    crChildDeleted,  // node: the parent of the deleted node, or none at the top level
    crNodeMoved,     // node: the moved node at its new place
    crCleared,       // node: none
};

inline constexpr std::uint16_t kDefaultNodeHeight = 18;
inline constexpr std::uint8_t kDefaultAlign = 50;

class Tree;

class Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    TTreeData& Data() { return data_; }
    const TTreeData& Data() const { return data_; }

    // Navigation. Parent() is none for top-level nodes.
    Node* Parent() const;
    Node* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    Node* LastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    Node* PreviousSibling() const;
    Node* NextSibling() const;
    std::size_t ChildCount() const { return children_.size(); }
    std::size_t Index() const { return index_; }  // position among its siblings

    // Per-node state as the file stores it.
    std::uint16_t States() const { return states_; }
    void SetStates(std::uint16_t states) { states_ = states; }  // wholesale, for the loader
    bool Has(TNodeStateFlag flag) const { return (states_ & flag) != 0; }
    bool IsInitialized() const { return Has(nsInitialized); }
    bool IsSelected() const { return Has(nsSelected); }
    bool IsExpanded() const { return Has(nsExpanded); }

    TCheckState CheckState() const { return checkState_; }
    void SetCheckState(TCheckState state) { checkState_ = state; }  // directly, no checking event
    bool IsChecked() const {
        return checkState_ == TCheckState::csCheckedNormal || checkState_ == TCheckState::csCheckedPressed;
    }
    TCheckType CheckType() const { return checkType_; }
    void SetCheckType(TCheckType type) { checkType_ = type; }
    bool HasCheckBox() const { return checkType_ != TCheckType::ctNone; }

    std::uint16_t NodeHeight() const { return nodeHeight_; }
    void SetNodeHeight(std::uint16_t height) { nodeHeight_ = height; }
    std::uint8_t Align() const { return align_; }
    void SetAlign(std::uint8_t align) { align_ = align; }

private:
    friend class Tree;
    Node() = default;

    void SetFlag(TNodeStateFlag flag, bool on) {
        states_ = static_cast<std::uint16_t>(on ? (states_ | flag) : (states_ & ~flag));
    }
    bool IsInSubtreeOf(const Node& ancestor) const;  // true also for the node itself

    Node* parent_ = nullptr;
    std::size_t index_ = 0;
    std::vector<std::unique_ptr<Node>> children_;
    TTreeData data_;
    std::uint16_t states_ = nsVisible;
    std::uint16_t nodeHeight_ = kDefaultNodeHeight;
    std::uint8_t align_ = kDefaultAlign;
    TCheckState checkState_ = TCheckState::csUncheckedNormal;
    TCheckType checkType_ = TCheckType::ctNone;
};

class Tree {
public:
    Tree();
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // Events. OnInitNode runs once per node, from InitializeNode. OnStructureChange
    // runs after every append, delete, move and clear; inside an update batch the
    // changes are held back and delivered once when the outermost batch ends:
    // with the node concerned when the batch made exactly one change, else with
    // none. A view that wants to observe it as well wraps the installed handler.
    std::function<void(Tree&, Node&)> OnInitNode;
    std::function<void(Tree&, Node*, TChangeReason)> OnStructureChange;
    // The user is about to change a check box to `newState`; the handler may
    // change the new state or refuse by clearing `allowed`.
    std::function<void(Tree&, Node&, TCheckState& newState, bool& allowed)> OnChecking;

    // Structure.
    Node* AddChild(Node* parent);  // last child of `parent`, or of the top level for none
    void DeleteNode(Node* node);   // with its children
    void DeleteSelectedNodes();
    void Clear();
    // Raises EInvalidOperation when `target` lies in `node`'s own subtree.
    // Moving a node before or after itself changes nothing. For the child modes
    // a target of none means the top level.
    void MoveTo(Node* node, Node* target, TAttachMode mode);
    // Moves the selected nodes (those without a selected ancestor) together, in
    // tree order, to `target`. Refuses as a whole, before moving anything, when
    // `target` lies in the subtree of one of them.
    void MoveSelectedTo(Node* target, TAttachMode mode);

    // Calls OnInitNode for a node not initialised yet.
    void InitializeNode(Node& node);

    // Depth-first walks over all nodes, collapsed ones included.
    Node* GetFirst() const;
    Node* GetLast() const;
    Node* GetNext(const Node* node) const;
    Node* GetPrevious(const Node* node) const;
    Node* GetPreviousLeaf(const Node* node) const;  // nearest node before it without children
    Node* GetNextLeaf(const Node* node) const;      // nearest node after it without children
    std::size_t TopLevelCount() const { return root_->ChildCount(); }
    int Level(const Node& node) const;  // 0 for top-level nodes

    // Selection, in tree order.
    Node* GetFirstSelected() const;
    Node* GetNextSelected(const Node* node) const;
    Node* GetLastSelected() const;
    Node* GetPreviousSelected(const Node* node) const;
    std::size_t SelectedCount() const;
    void SetSelected(Node& node, bool selected) { node.SetFlag(nsSelected, selected); }
    void ClearSelection();

    Node* FocusedNode() const { return focused_; }
    void SetFocusedNode(Node* node) { focused_ = node; }

    // Expanding a node without children does nothing; a node that loses its
    // last child is collapsed.
    void SetExpanded(Node& node, bool expanded);

    // The user clicked a check box: the checking event decides, then the new
    // state is applied.
    void ToggleCheckState(Node& node);

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    bool IsUpdating() const { return updateCount_ > 0; }

private:
    void StructureChanged(Node* node, TChangeReason reason);
    void ForgetNodesIn(const Node& subtree);
    std::unique_ptr<Node> Detach(Node& node);
    void Attach(std::unique_ptr<Node> node, Node& parent, std::size_t position);
    static void Renumber(Node& parent, std::size_t from);
    std::vector<Node*> TopmostSelected() const;

    std::unique_ptr<Node> root_;  // hidden; its children are the top-level nodes
    Node* focused_ = nullptr;
    int updateCount_ = 0;
    int pendingChanges_ = 0;
    Node* pendingNode_ = nullptr;
    TChangeReason pendingReason_ = TChangeReason::crAccumulated;
};

// Keeps an update batch open for the lifetime of the object.
class UpdateBatch {
public:
    explicit UpdateBatch(Tree& tree) : tree_(tree) { tree_.BeginUpdate(); }
    ~UpdateBatch() { tree_.EndUpdate(); }
    UpdateBatch(const UpdateBatch&) = delete;
    UpdateBatch& operator=(const UpdateBatch&) = delete;

private:
    Tree& tree_;
};

}  // namespace tarnlink
