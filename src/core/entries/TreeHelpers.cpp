#include "core/entries/TreeHelpers.h"

namespace tarnlink {

Node* LastGroupNode(const Tree& tree) {
    Node* node = tree.GetLast();
    if (node != nullptr && tree.Level(*node) != 0) node = node->Parent();
    return node;
}

int CountNodesAtLevel(const Tree& tree, int level) {
    int count = 0;
    for (Node* n = tree.GetFirst(); n != nullptr; n = tree.GetNext(n)) {
        if (tree.Level(*n) == level) ++count;
    }
    return count;
}

Node* AddDataNode(Tree& tree, Node* parent, const TTreeData& data) {
    Node* node = tree.AddChild(parent);
    tree.InitializeNode(*node);
    node->Data() = data;
    return node;
}

}  // namespace tarnlink
