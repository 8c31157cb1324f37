#include "core/jumplist/JumpListPlan.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/text/Text.h"
#include "core/tree/Tree.h"

namespace tarnlink {
namespace {

using enum TCheckState;

constexpr char16_t kFolder[] = u"C:\\Apps\\Tarn link\\";
constexpr char16_t kExe[] = u"C:\\Apps\\Tarn link\\tarnlink.exe";

// One node of a test tree, in pre-order: a node at level n becomes the last
// child of the latest node at level n - 1.
struct NodeRow {
    int level;
    const char16_t* name;
    const char16_t* path = u"";
    const char16_t* params = u"";
    std::int32_t iconIndex = 0;
    TCheckState check = csUncheckedNormal;
};

struct Link {
    std::u16string displayName;
    std::u16string arguments;
    std::u16string iconFilename;
    bool operator==(const Link&) const = default;
};
void PrintTo(const Link& link, std::ostream* os) {
    *os << "{" << ToUtf8(link.displayName) << " | " << ToUtf8(link.arguments) << " | " << ToUtf8(link.iconFilename)
        << "}";
}

struct Category {
    std::u16string title;
    std::vector<Link> links;
    bool operator==(const Category&) const = default;
};
void PrintTo(const Category& category, std::ostream* os) {
    *os << ToUtf8(category.title) << ": " << testing::PrintToString(category.links);
}

struct PlanCase {
    const char* name;
    std::vector<NodeRow> nodes;
    bool createTaskList;
    std::vector<std::u16string> iconNames;
    std::vector<Category> categories;
    std::vector<Link> tasks;
    std::vector<std::u16string> debugLines;
    std::optional<DefaultStartCandidate> defaultStart;
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

void BuildTree(Tree& tree, const std::vector<NodeRow>& rows) {
    std::vector<Node*> latest;  // latest node per level
    for (const NodeRow& row : rows) {
        Node* parent = row.level == 0 ? nullptr : latest.at(static_cast<std::size_t>(row.level - 1));
        Node* node = tree.AddChild(parent);
        node->Data() = TTreeData{row.name, row.path, row.params, 0, row.iconIndex};
        if (row.level > 0) node->SetCheckType(TCheckType::ctCheckBox);
        node->SetCheckState(row.check);
        latest.resize(static_cast<std::size_t>(row.level) + 1);
        latest[static_cast<std::size_t>(row.level)] = node;
    }
}

std::vector<Link> Links(const TvzLinkObjectList& list) {
    std::vector<Link> links;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TvzLinkObjectItem& item = list[i];
        EXPECT_EQ(item.ObjectType, TvzLinkObjectType::lotShellLink);
        EXPECT_EQ(item.ShellLink.IconIndex, 0);
        links.push_back({item.ShellLink.DisplayName, item.ShellLink.Arguments, item.ShellLink.IconFilename});
    }
    return links;
}

class PlanJumpListTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanJumpListTest, GivesTheCategoriesTasksDebugLinesAndDefaultStart) {
    const PlanCase& c = GetParam();
    Tree tree;
    BuildTree(tree, c.nodes);

    const JumpListBuildPlan plan = PlanJumpList(tree, {c.createTaskList, kFolder, kExe, c.iconNames});

    std::vector<Category> categories;
    for (std::size_t i = 0; i < plan.description.Categories.Count(); ++i) {
        categories.push_back({plan.description.Categories[i].Title, Links(plan.description.Categories[i].Items)});
    }
    EXPECT_EQ(categories, c.categories);
    EXPECT_EQ(Links(plan.description.Tasks), c.tasks);
    EXPECT_EQ(plan.debugLines, c.debugLines);
    EXPECT_EQ(plan.defaultStart, c.defaultStart);
    EXPECT_TRUE(plan.description.DisplayKnowCategories.Empty());

    // For a shell that refuses categories: the tasks the task-list option gives.
    Tree again;
    BuildTree(again, c.nodes);
    const JumpListBuildPlan asTasks = PlanJumpList(again, {true, kFolder, kExe, c.iconNames});
    EXPECT_EQ(Links(plan.description.TasksIfCategoriesRefused), Links(asTasks.description.Tasks));
    // Each entry link names the node it was made for, in walk order.
    std::vector<Link> entryLinks;
    for (const PlannedEntryLink& link : plan.entryLinks) {
        const TTreeData& data = link.entry->Data();
        entryLinks.push_back({data.Name, link.arguments, EntryIconFilename({false, kFolder, kExe, c.iconNames},
                                                                           data.IconIndex)});
    }
    std::vector<Link> taskLinks = Links(asTasks.description.Tasks);
    if (c.defaultStart) taskLinks.pop_back();  // the configuration task
    EXPECT_EQ(entryLinks, taskLinks);
}

const std::vector<std::u16string> kNames = {u"AAAAAAAA", u"BBBBBBBB", u"CCCCCCCC"};
const std::u16string kIconA = std::u16string(kFolder) + u"icons\\AAAAAAAA.ico";
const std::u16string kIconB = std::u16string(kFolder) + u"icons\\BBBBBBBB.ico";
const std::u16string kIconC = std::u16string(kFolder) + u"icons\\CCCCCCCC.ico";

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanJumpListTest,
    testing::Values(
        PlanCase{"QuotesInParamsBecomeSingleQuotesInTheLinkButNotInTheDebugLine",
                 {{0, u"Tools"}, {1, u"Edit", u"C:\\x\\ed.exe", u"-f \"a b.txt\" 'c'", 1}},
                 false,
                 kNames,
                 {{u"Tools", {{u"Edit", u"\"/openC:\\x\\ed.exe/par-f 'a b.txt' 'c'\"", kIconB}}}},
                 {},
                 {u"\"/openC:\\x\\ed.exe/par-f \"a b.txt\" 'c'\""},
                 std::nullopt},
        PlanCase{"TheTickedEntryGetsNoLinkAndKeepsItsEscapedParams",
                 {{0, u"G"},
                  {1, u"One", u"C:\\one.exe", u"", 0},
                  {1, u"Start", u"C:\\s.exe", u"\"q\" x", 2, csCheckedNormal}},
                 false,
                 kNames,
                 {{u"G", {{u"One", u"\"/openC:\\one.exe/par\"", kIconA}}},
                  {u"Tarnlink", {{u"Configuration", u"/normal", kExe}}}},
                 {},
                 {u"\"/openC:\\one.exe/par\""},
                 DefaultStartCandidate{u"C:\\s.exe", u"'q' x"}},
        PlanCase{"AGroupDraggedBelowAGroupAndItsEntriesLinkIntoTheCategoryAbove",
                 {{0, u"Top"},
                  {1, u"E1", u"C:\\e1.exe", u"-a", 0},
                  {1, u"Inner", u"", u"", 0},
                  {2, u"E2", u"C:\\e2.exe", u"", 1},
                  {0, u"Next"},
                  {1, u"E3", u"C:\\e3.exe", u"", 2}},
                 false,
                 kNames,
                 {{u"Top",
                   {{u"E1", u"\"/openC:\\e1.exe/par-a\"", kIconA},
                    {u"Inner", u"\"/open/par\"", kIconA},
                    {u"E2", u"\"/openC:\\e2.exe/par\"", kIconB}}},
                  {u"Next", {{u"E3", u"\"/openC:\\e3.exe/par\"", kIconC}}}},
                 {},
                 {u"\"/openC:\\e1.exe/par-a\"", u"\"/open/par\"", u"\"/openC:\\e2.exe/par\"",
                  u"\"/openC:\\e3.exe/par\""},
                 std::nullopt},
        PlanCase{"GroupsWithoutLinksStayEmptyCategories",
                 {{0, u"Empty"},
                  {0, u"OnlyStart"},
                  {1, u"S", u"C:\\s.exe", u"", 0, csCheckedNormal},
                  {0, u"Full"},
                  {1, u"F", u"C:\\f.exe", u"", 0}},
                 false,
                 kNames,
                 {{u"Empty", {}},
                  {u"OnlyStart", {}},
                  {u"Full", {{u"F", u"\"/openC:\\f.exe/par\"", kIconA}}},
                  {u"Tarnlink", {{u"Configuration", u"/normal", kExe}}}},
                 {},
                 {u"\"/openC:\\f.exe/par\""},
                 DefaultStartCandidate{u"C:\\s.exe", u""}},
        PlanCase{"TaskListModeSendsEveryLinkToTheTasksWithTheConfigurationTaskLast",
                 {{0, u"G1"},
                  {1, u"A", u"C:\\a.exe", u"1", 0},
                  {1, u"S", u"C:\\s.exe", u"", 0, csCheckedNormal},
                  {0, u"G2"},
                  {1, u"B", u"C:\\b.exe", u"2", 1}},
                 true,
                 kNames,
                 {{u"G1", {}}, {u"G2", {}}},
                 {{u"A", u"\"/openC:\\a.exe/par1\"", kIconA},
                  {u"B", u"\"/openC:\\b.exe/par2\"", kIconB},
                  {u"Tarnlink Configuration", u"/normal", kExe}},
                 {u"\"/openC:\\a.exe/par1\"", u"\"/openC:\\b.exe/par2\""},
                 DefaultStartCandidate{u"C:\\s.exe", u""}},
        PlanCase{"TaskListModeWithoutATickedEntryHasNoConfigurationTask",
                 {{0, u"G1"}, {1, u"A", u"C:\\a.exe", u"", 0}},
                 true,
                 kNames,
                 {{u"G1", {}}},
                 {{u"A", u"\"/openC:\\a.exe/par\"", kIconA}},
                 {u"\"/openC:\\a.exe/par\""},
                 std::nullopt},
        PlanCase{"OfSeveralTickedEntriesTheLastInWalkOrderWinsAndNoneGetsALink",
                 {{0, u"G1"},
                  {1, u"S1", u"C:\\s1.exe", u"1", 0, csCheckedNormal},
                  {0, u"G2"},
                  {1, u"S2", u"C:\\s2.exe", u"2", 0, csCheckedPressed},
                  {1, u"A", u"C:\\a.exe", u"", 0}},
                 false,
                 kNames,
                 {{u"G1", {}},
                  {u"G2", {{u"A", u"\"/openC:\\a.exe/par\"", kIconA}}},
                  {u"Tarnlink", {{u"Configuration", u"/normal", kExe}}}},
                 {},
                 {u"\"/openC:\\a.exe/par\""},
                 DefaultStartCandidate{u"C:\\s2.exe", u"2"}},
        // Every state but plainly unchecked counts as ticked.
        PlanCase{"AnyCheckStateButUncheckedNormalMakesTheDefaultStart",
                 {{0, u"G"},
                  {1, u"Mixed", u"C:\\m.exe", u"", 0, csMixedNormal},
                  {1, u"Pressed", u"C:\\p.exe", u"", 0, csUncheckedPressed}},
                 false,
                 kNames,
                 {{u"G", {}}, {u"Tarnlink", {{u"Configuration", u"/normal", kExe}}}},
                 {},
                 {},
                 DefaultStartCandidate{u"C:\\p.exe", u""}},
        PlanCase{"AnIconIndexWithoutANameGivesTheExecutablesOwnIcon",
                 {{0, u"G"},
                  {1, u"Past", u"C:\\p.exe", u"", 2},
                  {1, u"Negative", u"C:\\n.exe", u"", -1},
                  {1, u"Last", u"C:\\l.exe", u"", 1}},
                 false,
                 {u"AAAAAAAA", u"BBBBBBBB"},
                 {{u"G",
                   {{u"Past", u"\"/openC:\\p.exe/par\"", u""},
                    {u"Negative", u"\"/openC:\\n.exe/par\"", u""},
                    {u"Last", u"\"/openC:\\l.exe/par\"", kIconB}}}},
                 {},
                 {u"\"/openC:\\p.exe/par\"", u"\"/openC:\\n.exe/par\"", u"\"/openC:\\l.exe/par\""},
                 std::nullopt},
        PlanCase{"NoIconNamesAtAll",
                 {{0, u"G"}, {1, u"E", u"C:\\e.exe", u"", 0}},
                 false,
                 {},
                 {{u"G", {{u"E", u"\"/openC:\\e.exe/par\"", u""}}}},
                 {},
                 {u"\"/openC:\\e.exe/par\""},
                 std::nullopt},
        PlanCase{"AnEmptyTreeGivesNothing", {}, false, kNames, {}, {}, {}, std::nullopt}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST(PlanJumpListInitTest, EachNodeIsInitialisedBeforeItsDataIsRead) {
    Tree tree;
    int initialised = 0;
    tree.OnInitNode = [&initialised](Tree& t, Node& node) {
        ++initialised;
        if (t.Level(node) > 0) node.Data().Params = u"from-init";
    };
    Node* group = tree.AddChild(nullptr);
    group->Data().Name = u"G";
    tree.AddChild(group)->Data().Path = u"C:\\e.exe";

    const JumpListBuildPlan plan = PlanJumpList(tree, {false, kFolder, kExe, {}});

    EXPECT_EQ(initialised, 2);
    ASSERT_EQ(plan.description.Categories.Count(), 1u);
    ASSERT_EQ(plan.description.Categories[0].Items.Count(), 1u);
    EXPECT_EQ(plan.description.Categories[0].Items[0].ShellLink.Arguments, u"\"/openC:\\e.exe/parfrom-init\"");
}

}  // namespace
}  // namespace tarnlink
