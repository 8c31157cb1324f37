#include "core/tree/Tree.h"

#include <algorithm>

#include "core/errors/Errors.h"

namespace tarnlink {

Node* Node::Parent() const {
    // The hidden root is nobody's visible parent.
    return parent_ != nullptr && parent_->parent_ != nullptr ? parent_ : nullptr;
}

Node* Node::PreviousSibling() const {
    if (parent_ == nullptr || index_ == 0) return nullptr;
    return parent_->children_[index_ - 1].get();
}

Node* Node::NextSibling() const {
    if (parent_ == nullptr || index_ + 1 >= parent_->children_.size()) return nullptr;
    return parent_->children_[index_ + 1].get();
}

bool Node::IsInSubtreeOf(const Node& ancestor) const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (n == &ancestor) return true;
    }
    return false;
}

Tree::Tree() : root_(new Node()) {}

Tree::~Tree() = default;

Node* Tree::AddChild(Node* parent) {
    Node& into = parent != nullptr ? *parent : *root_;
    std::unique_ptr<Node> node(new Node());
    Node* added = node.get();
    Attach(std::move(node), into, into.children_.size());
    StructureChanged(added, TChangeReason::crNodeAdded);
    return added;
}

void Tree::DeleteNode(Node* node) {
    if (node == nullptr) return;
    Node* parent = node->Parent();
    ForgetNodesIn(*node);
    Detach(*node);  // the returned owner frees the subtree here
    StructureChanged(parent, TChangeReason::crChildDeleted);
}

void Tree::DeleteSelectedNodes() {
    const std::vector<Node*> doomed = TopmostSelected();
    UpdateBatch batch(*this);
    for (Node* node : doomed) DeleteNode(node);
}

void Tree::Clear() {
    if (root_->children_.empty()) return;
    ForgetNodesIn(*root_);
    root_->children_.clear();
    StructureChanged(nullptr, TChangeReason::crCleared);
}

void Tree::MoveTo(Node* node, Node* target, TAttachMode mode) {
    if (node == nullptr) return;
    const bool asSibling = mode == TAttachMode::amInsertBefore || mode == TAttachMode::amInsertAfter;
    if (asSibling) {
        if (target == nullptr || target == node) return;
    }
    Node& anchor = target != nullptr ? *target : *root_;
    if (anchor.IsInSubtreeOf(*node)) {
        throw EInvalidOperation(u"A node cannot be moved into its own subtree.");
    }

    std::unique_ptr<Node> owned = Detach(*node);
    switch (mode) {
        case TAttachMode::amInsertBefore: Attach(std::move(owned), *anchor.parent_, anchor.index_); break;
        case TAttachMode::amInsertAfter: Attach(std::move(owned), *anchor.parent_, anchor.index_ + 1); break;
        case TAttachMode::amAddChildFirst: Attach(std::move(owned), anchor, 0); break;
        case TAttachMode::amAddChildLast: Attach(std::move(owned), anchor, anchor.children_.size()); break;
    }
    StructureChanged(node, TChangeReason::crNodeMoved);
}

void Tree::MoveSelectedTo(Node* target, TAttachMode mode) {
    std::vector<Node*> moving = TopmostSelected();
    const bool asSibling = mode == TAttachMode::amInsertBefore || mode == TAttachMode::amInsertAfter;
    if (asSibling && target == nullptr) return;
    if (target != nullptr) {
        for (const Node* node : moving) {
            if (asSibling && target == node) continue;
            if (target->IsInSubtreeOf(*node)) {
                throw EInvalidOperation(u"A node cannot be moved into its own subtree.");
            }
        }
    }
    // Each node is placed right at the anchor, so the modes that place at the
    // anchor's far side take the nodes last to first to keep their order.
    if (mode == TAttachMode::amInsertAfter || mode == TAttachMode::amAddChildFirst) {
        std::reverse(moving.begin(), moving.end());
    }
    for (Node* node : moving) MoveTo(node, target, mode);
}

void Tree::InitializeNode(Node& node) {
    if (node.IsInitialized()) return;
    node.SetFlag(nsInitialized, true);
    if (OnInitNode) OnInitNode(*this, node);
}

Node* Tree::GetFirst() const { return root_->FirstChild(); }

Node* Tree::GetLast() const {
    Node* node = root_->LastChild();
    while (node != nullptr && !node->children_.empty()) node = node->LastChild();
    return node;
}

Node* Tree::GetNext(const Node* node) const {
    if (node == nullptr) return nullptr;
    if (!node->children_.empty()) return node->FirstChild();
    for (; node != nullptr && node != root_.get(); node = node->parent_) {
        if (Node* next = node->NextSibling()) return next;
    }
    return nullptr;
}

Node* Tree::GetPrevious(const Node* node) const {
    if (node == nullptr) return nullptr;
    Node* previous = node->PreviousSibling();
    if (previous == nullptr) return node->Parent();
    while (!previous->children_.empty()) previous = previous->LastChild();
    return previous;
}

Node* Tree::GetPreviousLeaf(const Node* node) const {
    Node* n = GetPrevious(node);
    while (n != nullptr && !n->children_.empty()) n = GetPrevious(n);
    return n;
}

Node* Tree::GetNextLeaf(const Node* node) const {
    Node* n = GetNext(node);
    while (n != nullptr && !n->children_.empty()) n = GetNext(n);
    return n;
}

int Tree::Level(const Node& node) const {
    int level = 0;
    for (const Node* n = node.Parent(); n != nullptr; n = n->Parent()) ++level;
    return level;
}

Node* Tree::GetFirstSelected() const {
    Node* n = GetFirst();
    while (n != nullptr && !n->IsSelected()) n = GetNext(n);
    return n;
}

Node* Tree::GetNextSelected(const Node* node) const {
    Node* n = GetNext(node);
    while (n != nullptr && !n->IsSelected()) n = GetNext(n);
    return n;
}

Node* Tree::GetLastSelected() const {
    Node* n = GetLast();
    while (n != nullptr && !n->IsSelected()) n = GetPrevious(n);
    return n;
}

Node* Tree::GetPreviousSelected(const Node* node) const {
    Node* n = GetPrevious(node);
    while (n != nullptr && !n->IsSelected()) n = GetPrevious(n);
    return n;
}

std::size_t Tree::SelectedCount() const {
    std::size_t count = 0;
    for (Node* n = GetFirst(); n != nullptr; n = GetNext(n)) count += n->IsSelected() ? 1 : 0;
    return count;
}

void Tree::ClearSelection() {
    for (Node* n = GetFirst(); n != nullptr; n = GetNext(n)) n->SetFlag(nsSelected, false);
}

void Tree::SetExpanded(Node& node, bool expanded) {
    node.SetFlag(nsExpanded, expanded && !node.children_.empty());
}

void Tree::ToggleCheckState(Node& node) {
    TCheckState newState = node.IsChecked() ? TCheckState::csUncheckedNormal : TCheckState::csCheckedNormal;
    bool allowed = true;
    if (OnChecking) OnChecking(*this, node, newState, allowed);
    if (allowed) node.SetCheckState(newState);
}

void Tree::EndUpdate() {
    if (updateCount_ == 0 || --updateCount_ > 0 || pendingChanges_ == 0) return;
    Node* node = pendingChanges_ == 1 ? pendingNode_ : nullptr;
    const TChangeReason reason = pendingChanges_ == 1 ? pendingReason_ : TChangeReason::crAccumulated;
    pendingChanges_ = 0;
    pendingNode_ = nullptr;
    if (OnStructureChange) OnStructureChange(*this, node, reason);
}

void Tree::StructureChanged(Node* node, TChangeReason reason) {
    if (updateCount_ > 0) {
        ++pendingChanges_;
        pendingNode_ = node;
        pendingReason_ = reason;
        return;
    }
    if (OnStructureChange) OnStructureChange(*this, node, reason);
}

void Tree::ForgetNodesIn(const Node& subtree) {
    if (focused_ != nullptr && focused_->IsInSubtreeOf(subtree)) focused_ = nullptr;
    if (pendingNode_ != nullptr && pendingNode_->IsInSubtreeOf(subtree)) pendingNode_ = nullptr;
}

std::unique_ptr<Node> Tree::Detach(Node& node) {
    Node& parent = *node.parent_;
    std::unique_ptr<Node> owned = std::move(parent.children_[node.index_]);
    parent.children_.erase(parent.children_.begin() + static_cast<std::ptrdiff_t>(node.index_));
    Renumber(parent, node.index_);
    if (parent.children_.empty()) {
        parent.SetFlag(nsHasChildren, false);
        parent.SetFlag(nsExpanded, false);
    }
    owned->parent_ = nullptr;
    return owned;
}

void Tree::Attach(std::unique_ptr<Node> node, Node& parent, std::size_t position) {
    node->parent_ = &parent;
    parent.children_.insert(parent.children_.begin() + static_cast<std::ptrdiff_t>(position), std::move(node));
    Renumber(parent, position);
    parent.SetFlag(nsHasChildren, true);
}

void Tree::Renumber(Node& parent, std::size_t from) {
    // Siblings before `from` kept their places; appending renumbers one node,
    // so loading a long list stays linear.
    for (std::size_t i = from; i < parent.children_.size(); ++i) parent.children_[i]->index_ = i;
}

std::vector<Node*> Tree::TopmostSelected() const {
    std::vector<Node*> nodes;
    for (Node* n = GetFirstSelected(); n != nullptr; n = GetNextSelected(n)) {
        bool underSelected = false;
        for (Node* p = n->Parent(); p != nullptr && !underSelected; p = p->Parent()) underSelected = p->IsSelected();
        if (!underSelected) nodes.push_back(n);
    }
    return nodes;
}

}  // namespace tarnlink
