#include "core/jumplist/CommitOutcome.h"

#include <gtest/gtest.h>

#include "core/text/Text.h"
#include "core/tree/Tree.h"
#include "tree/TreeText.h"

namespace tarnlink {
namespace {

constexpr char16_t kFolder[] = u"C:\\T\\";
constexpr char16_t kExe[] = u"C:\\T\\tarnlink.exe";

std::vector<std::string> Names(const std::vector<Node*>& nodes) {
    std::vector<std::string> names;
    for (const Node* node : nodes) names.push_back(ToUtf8(node->Data().Name));
    return names;
}

// Each entry's path is its name, so its link's arguments are "/open<name>/par".
void Paths(Tree& tree) {
    for (Node* node = tree.GetFirst(); node; node = tree.GetNext(node)) node->Data().Path = node->Data().Name;
}

struct RemovedCase {
    const char* name;
    const char* tree;
    std::vector<std::u16string> removed;
    std::vector<std::string> deleted;
};
void PrintTo(const RemovedCase& c, std::ostream* os) { *os << c.name; }

class EntriesOfRemovedLinksTest : public ::testing::TestWithParam<RemovedCase> {};

TEST_P(EntriesOfRemovedLinksTest, MapsEachRemovedLinkBackToItsEntries) {
    const RemovedCase& c = GetParam();
    Tree tree;
    testing::Build(tree, c.tree);
    Paths(tree);
    const JumpListBuildPlan plan = PlanJumpList(tree, {false, kFolder, kExe, {}});
    EXPECT_EQ(Names(EntriesOfRemovedLinks(plan.entryLinks, c.removed)), c.deleted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntriesOfRemovedLinksTest,
    ::testing::Values(
        RemovedCase{"NothingRemoved", "G[a,b]", {}, {}},
        RemovedCase{"InTreeOrderWhateverTheShellsOrder", "G[a,b] H[c]", {u"\"/openc/par\"", u"\"/opena/par\""},
                    {"a", "c"}},
        // The configuration link is no entry's; the ticked entry has no link.
        RemovedCase{"TheConfigurationLinkMapsToNothing", "G[a,s+]", {u"/normal", u"\"/opens/par\""}, {}},
        // Arguments compare exactly.
        RemovedCase{"CaseAndBlanksCount", "G[a,A]", {u"\"/openA/par\"", u"\"/opena/par \""}, {"A"}},
        RemovedCase{"AnEntryWithChildrenGoesOnlyWithAllOfThem", "G[a,inner[b,c]] H[inner2[d]]",
                    {u"\"/openinner/par\"", u"\"/openb/par\"", u"\"/openinner2/par\"", u"\"/opend/par\""},
                    {"b", "inner2", "d"}},
        RemovedCase{"ALinkNamedTwiceIsOneEntry", "G[a]", {u"\"/opena/par\"", u"\"/opena/par\""}, {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntriesOfRemovedLinks, EntriesWithOneTargetAreAllDeleted) {
    Tree tree;
    testing::Build(tree, "G[x,y] H[z]");
    for (Node* node = tree.GetFirst(); node; node = tree.GetNext(node)) node->Data().Path = u"C:\\same.exe";
    const JumpListBuildPlan plan = PlanJumpList(tree, {false, kFolder, kExe, {}});
    const std::u16string removed[] = {u"\"/openC:\\same.exe/par\""};
    EXPECT_EQ(Names(EntriesOfRemovedLinks(plan.entryLinks, removed)), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(RemovedEntriesMessage, NamesTheEntriesJoinedByCommas) {
    const std::u16string one[] = {u"Editor"};
    EXPECT_EQ(RemovedEntriesMessage(one),
              u"These entries were removed from the jump list, so Tarnlink removes them too: Editor");
    const std::u16string three[] = {u"a", u"b c", u""};
    EXPECT_EQ(RemovedEntriesMessage(three),
              u"These entries were removed from the jump list, so Tarnlink removes them too: a, b c, ");
}

}  // namespace
}  // namespace tarnlink
