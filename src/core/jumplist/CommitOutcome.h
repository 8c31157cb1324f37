#pragma once
// What a commit's answers mean for the user's list: entries whose links the
// user removed from the jump list leave the tree too, and the messages that
// tell the user so, or that the shell refused the categories.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/jumplist/JumpListPlan.h"

namespace tarnlink {

inline constexpr std::u16string_view kCategoriesRefusedMessage =
    u"Your privacy settings do not allow categories in jump lists, so the entries are shown as tasks.";
inline constexpr std::u16string_view kRemovedEntriesMessagePrefix =
    u"These entries were removed from the jump list, so Tarnlink removes them too: ";

// The entries to delete because the shell reported their links as removed:
// each planned entry link whose arguments equal (exactly) those of a removed
// link, in walk order, each entry once. Entries with the same arguments make
// the same link, so they go together. An entry that has children (a group
// dragged below another) goes only when all of them go too, so no entry the
// user kept is lost with it. Delete them from the back: no node is then
// deleted after its parent.
std::vector<Node*> EntriesOfRemovedLinks(std::span<const PlannedEntryLink> entryLinks,
                                         std::span<const std::u16string> removedArguments);

// The message naming the removed entries, joined by ", ".
std::u16string RemovedEntriesMessage(std::span<const std::u16string> names);

}  // namespace tarnlink
