#pragma once
// The entry tree as the user sees it and the update stores it: names, paths,
// parameters, pictures, order and ticks. Selection and expansion do not count.
// The window compares the tree with the one it started with or last saved,
// and asks before closing when they differ.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture/PictureSet.h"
#include "core/tree/Tree.h"

namespace tarnlink {

inline constexpr std::u16string_view kUnsavedChangesQuestion =
    u"Your changes are not in the jump list yet. Update it now?";
inline constexpr std::u16string_view kUnsavedChangesCaption = u"Tarnlink";

struct SnapshotNode {
    int level = 0;
    std::u16string name;
    std::u16string path;
    std::u16string params;
    bool ticked = false;
    std::optional<PictureSet> picture;  // what the row shows; none without a picture
    bool operator==(const SnapshotNode&) const = default;
};

using TreeSnapshot = std::vector<SnapshotNode>;

// Every node in depth-first order, collapsed groups included. `pictureOf`
// answers the picture a node shows.
TreeSnapshot SnapshotOf(const Tree& tree, const std::function<std::optional<PictureSet>(const Node&)>& pictureOf);

}  // namespace tarnlink
