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

struct JumpListBuildPlan {
    // Categories (one per group, possibly empty), links and tasks, with the
    // configuration link when there is a default-start entry. Its
    // DisplayKnowCategories stays empty: the component keeps its own.
    JumpListDescription description;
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
JumpListBuildPlan PlanJumpList(Tree& tree, const JumpListBuildInput& input);

// The icon file of an entry's link: the icons folder's file for its image, or
// empty (the executable's own icon) when the icon names have no such index.
std::u16string EntryIconFilename(const JumpListBuildInput& input, std::int32_t iconIndex);

}  // namespace tarnlink
