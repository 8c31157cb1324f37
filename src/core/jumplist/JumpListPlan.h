#pragma once
// The jump-list build from the entry tree, without any side effect but the
// tree's own node initialisation: which categories and links the jump list
// gets, which debug lines are sent, and which entry becomes the default start.
// The window performs the plan (debug lines, default-start record, commit).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/jumplist/JumpListDescription.h"

namespace tarnlink {

class Node;
class Tree;

struct JumpListBuildInput {
    bool createTaskList = false;          // the CreateTaskList check box
    std::u16string executableFolder;      // with its trailing backslash
    std::u16string executableFileName;    // the executable's full path
    std::vector<std::u16string> iconNames;  // icon file base names by image index (TIconDateiNamen)
};

// The entry a bare start launches: its path and escaped parameters, exactly
// as the default-start record stores them.
struct DefaultStartCandidate {
    std::u16string path;
    std::u16string escapedParams;
    bool operator==(const DefaultStartCandidate&) const = default;
};

// The link made for one entry: which node it stands for, and the arguments by
// which the shell names it when the user removes it from the jump list.
struct PlannedEntryLink {
    Node* entry = nullptr;
    std::u16string arguments;
};

struct JumpListBuildPlan {
    // Categories (one per group, possibly empty), links and tasks, with the
    // configuration link when there is a default-start entry; and the tasks the
    // task-list option would give, for a shell that refuses categories. Its
    // DisplayKnowCategories stays empty: the component keeps its own.
    JumpListDescription description;
    // Every entry's link, in walk order (the configuration link is no entry's).
    std::vector<PlannedEntryLink> entryLinks;
    // One line per entry link, in walk order, with the parameters unescaped.
    std::vector<std::u16string> debugLines;
    // The last entry in walk order whose check box is not plainly unchecked.
    std::optional<DefaultStartCandidate> defaultStart;
};

inline constexpr char16_t kConfigurationTaskName[] = u"Tarnlink Configuration";
inline constexpr char16_t kConfigurationCategoryTitle[] = u"Tarnlink";
inline constexpr char16_t kConfigurationLinkName[] = u"Configuration";
inline constexpr char16_t kConfigurationArguments[] = u"/normal";

// Walks every node in pre-order (initialising each one first): a level-0 node
// opens a category titled with its name; any deeper node is an entry. A ticked
// entry becomes the default-start candidate and gets no link; every other entry
// gets a link (to the tasks with createTaskList, else to the current category;
// entries before the first group go to a detached category that is dropped).
// TasksIfCategoriesRefused holds every entry's link in walk order, then the
// configuration task "Tarnlink Configuration" when an entry is ticked.
JumpListBuildPlan PlanJumpList(Tree& tree, const JumpListBuildInput& input);

// The icon file of an entry's link: the icons folder's file for its image, or
// empty (the executable's own icon) when the icon names have no such index.
std::u16string EntryIconFilename(const JumpListBuildInput& input, std::int32_t iconIndex);

}  // namespace tarnlink
