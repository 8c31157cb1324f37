#include "core/jumplist/CommitOutcome.h"

#include <algorithm>
#include <set>

#include "core/tree/Tree.h"

namespace tarnlink {

namespace {

// True when every node below `node` is in `doomed`.
bool AllDescendantsIn(const Node& node, const std::set<const Node*>& doomed) {
    for (const Node* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (!doomed.count(child) || !AllDescendantsIn(*child, doomed)) return false;
    }
    return true;
}

}  // namespace

std::vector<Node*> EntriesOfRemovedLinks(std::span<const PlannedEntryLink> entryLinks,
                                         std::span<const std::u16string> removedArguments) {
    std::vector<Node*> matched;
    for (const PlannedEntryLink& link : entryLinks) {
        const bool removed = std::find(removedArguments.begin(), removedArguments.end(), link.arguments) !=
                             removedArguments.end();
        if (removed && link.entry && std::find(matched.begin(), matched.end(), link.entry) == matched.end()) {
            matched.push_back(link.entry);
        }
    }
    const std::set<const Node*> doomed(matched.begin(), matched.end());
    std::vector<Node*> entries;
    for (Node* entry : matched) {
        if (AllDescendantsIn(*entry, doomed)) entries.push_back(entry);
    }
    return entries;
}

std::u16string RemovedEntriesMessage(std::span<const std::u16string> names) {
    std::u16string message(kRemovedEntriesMessagePrefix);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) message += u", ";
        message += names[i];
    }
    return message;
}

}  // namespace tarnlink
