#include "core/jumplist/JumpListPlan.h"

#include "core/launch/CommandLine.h"
#include "core/tree/Tree.h"

namespace tarnlink {

std::u16string EntryIconFilename(const JumpListBuildInput& input, std::int32_t iconIndex) {
    if (iconIndex < 0 || static_cast<std::size_t>(iconIndex) >= input.iconNames.size()) return {};
    return input.executableFolder + u"icons\\" + input.iconNames[static_cast<std::size_t>(iconIndex)] + u".ico";
}

JumpListBuildPlan PlanJumpList(Tree& tree, const JumpListBuildInput& input) {
    JumpListBuildPlan plan;
    // Entries met before the first group land here and are never committed.
    TvzLinkCategoryItem detached;
    TvzLinkCategoryItem* current = &detached;

    for (Node* node = tree.GetFirst(); node; node = tree.GetNext(node)) {
        tree.InitializeNode(*node);
        const TTreeData& data = node->Data();
        if (tree.Level(*node) == 0) {
            current = &plan.description.Categories.Add();
            current->Title = data.Name;
            continue;
        }
        // A group dragged below another group is an entry like any other.
        if (node->CheckState() != TCheckState::csUncheckedNormal) {
            plan.defaultStart = DefaultStartCandidate{data.Path, EscapeParams(data.Params)};
            continue;
        }
        plan.debugLines.push_back(EntryLinkDebugLine(data.Path, data.Params));
        TvzLinkObjectList& target = input.createTaskList ? plan.description.Tasks : current->Items;
        const TvzLinkObjectItem& link = target.AddShellLink(data.Name, EntryLinkArguments(data.Path, data.Params),
                                                            EntryIconFilename(input, data.IconIndex), 0);
        plan.description.TasksIfCategoriesRefused.Add().Assign(link);
        plan.entryLinks.push_back({node, link.ShellLink.Arguments});
    }

    if (plan.defaultStart) {
        plan.description.TasksIfCategoriesRefused.AddShellLink(kConfigurationTaskName, kConfigurationArguments,
                                                               input.executableFileName, 0);
        if (input.createTaskList) {
            plan.description.Tasks.AddShellLink(kConfigurationTaskName, kConfigurationArguments,
                                                input.executableFileName, 0);
        } else {
            TvzLinkCategoryItem& category = plan.description.Categories.Add();
            category.Title = kConfigurationCategoryTitle;
            category.Items.AddShellLink(kConfigurationLinkName, kConfigurationArguments, input.executableFileName, 0);
        }
    }
    return plan;
}

}  // namespace tarnlink
