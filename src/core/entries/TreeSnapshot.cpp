#include "core/entries/TreeSnapshot.h"

namespace tarnlink {

TreeSnapshot SnapshotOf(const Tree& tree, const std::function<std::optional<PictureSet>(const Node&)>& pictureOf) {
    TreeSnapshot snapshot;
    for (const Node* n = tree.GetFirst(); n != nullptr; n = tree.GetNext(n)) {
        const TTreeData& data = n->Data();
        snapshot.push_back(SnapshotNode{tree.Level(*n), data.Name, data.Path, data.Params, n->IsChecked(),
                                        pictureOf(*n)});
    }
    return snapshot;
}

}  // namespace tarnlink
