#pragma once
// Small helpers over the entry tree that the editing commands share.
#include "core/tree/Tree.h"
#include "core/tree/TreeData.h"

namespace tarnlink {

// The group of the tree's last node in depth-first order (collapsed groups
// included): that node itself when it is a group, else its parent. None for an
// empty tree.
Node* LastGroupNode(const Tree& tree);

// How many nodes, over the whole tree, sit at `level`.
int CountNodesAtLevel(const Tree& tree, int level);

// Appends a node as the last child of `parent` (of the top level for none),
// initialises it at once so an entry gets its check box, then copies `data`.
Node* AddDataNode(Tree& tree, Node* parent, const TTreeData& data);

}  // namespace tarnlink
