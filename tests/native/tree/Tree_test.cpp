#include "core/tree/Tree.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/errors/Errors.h"
#include "tree/TreeText.h"

namespace tarnlink {
namespace {

using testing::Build;
using testing::Find;
using testing::Render;

std::string Names(const std::vector<Node*>& nodes) {
    std::string out;
    for (const Node* n : nodes) {
        if (!out.empty()) out += ' ';
        out += ToUtf8(n->Data().Name);
    }
    return out;
}

TEST(Tree, NewNodeStartsWithTheStoredDefaults) {
    Tree tree;
    const Node* node = tree.AddChild(nullptr);
    EXPECT_EQ(node->NodeHeight(), 18);
    EXPECT_EQ(node->Align(), 50);
    EXPECT_EQ(node->States(), nsVisible);
    EXPECT_EQ(node->CheckState(), TCheckState::csUncheckedNormal);
    EXPECT_EQ(node->CheckType(), TCheckType::ctNone);
    EXPECT_EQ(node->Data(), TTreeData{});
    EXPECT_EQ(node->Parent(), nullptr);
    EXPECT_EQ(tree.Level(*node), 0);
}

TEST(Tree, HasChildrenFollowsTheChildrenAndAnEmptiedNodeCollapses) {
    Tree tree;
    Build(tree, "G1[a]");
    Node* g1 = Find(tree, "G1");
    tree.SetExpanded(*g1, true);
    EXPECT_EQ(g1->States(), nsInitialized | nsVisible | nsHasChildren | nsExpanded);
    tree.DeleteNode(Find(tree, "a"));
    EXPECT_EQ(g1->States(), nsInitialized | nsVisible);
    tree.SetExpanded(*g1, true);  // nothing to show
    EXPECT_FALSE(g1->IsExpanded());
}

TEST(Tree, LoadedStateFlagsAreKeptWholesale) {
    Tree tree;
    Node* node = tree.AddChild(nullptr);
    node->SetStates(0xFFFF);
    EXPECT_EQ(node->States(), 0xFFFF);
    EXPECT_TRUE(node->IsSelected());
    EXPECT_EQ(tree.SelectedCount(), 1u);
}

TEST(Tree, DepthFirstWalksVisitEveryNodeInBothDirections) {
    Tree tree;
    Build(tree, "G1[a,b] G2[] G3[c[d,e]]");
    std::string forwards;
    for (Node* n = tree.GetFirst(); n != nullptr; n = tree.GetNext(n)) forwards += ToUtf8(n->Data().Name) + " ";
    std::string backwards;
    for (Node* n = tree.GetLast(); n != nullptr; n = tree.GetPrevious(n)) backwards += ToUtf8(n->Data().Name) + " ";
    EXPECT_EQ(forwards, "G1 a b G2 G3 c d e ");
    EXPECT_EQ(backwards, "e d c G3 G2 b a G1 ");
    EXPECT_EQ(tree.Level(*Find(tree, "d")), 2);
    EXPECT_EQ(Find(tree, "d")->Parent(), Find(tree, "c"));
}

TEST(Tree, LeavesAndSiblings) {
    Tree tree;
    Build(tree, "G1[a,b] G2[] G3[c]");
    struct Case {
        const char* node;
        const char* previousLeaf;
        const char* nextLeaf;
        const char* previousSibling;
        const char* nextSibling;
    };
    const Case cases[] = {
        {"G1", "", "a", "", "G2"}, {"a", "", "b", "", "b"},   {"b", "a", "G2", "a", ""},
        {"G2", "b", "c", "G1", "G3"}, {"c", "G2", "", "", ""}, {"G3", "G2", "c", "G2", ""},
    };
    const auto name = [](const Node* n) { return n == nullptr ? std::string() : ToUtf8(n->Data().Name); };
    for (const Case& c : cases) {
        const Node* node = Find(tree, c.node);
        EXPECT_EQ(name(tree.GetPreviousLeaf(node)), c.previousLeaf) << c.node;
        EXPECT_EQ(name(tree.GetNextLeaf(node)), c.nextLeaf) << c.node;
        EXPECT_EQ(name(node->PreviousSibling()), c.previousSibling) << c.node;
        EXPECT_EQ(name(node->NextSibling()), c.nextSibling) << c.node;
    }
}

TEST(Tree, SelectedNodesForwardsBackwardsAndCounted) {
    Tree tree;
    Build(tree, "G1[a*,b] G2*[] G3[c*]");
    std::vector<Node*> forwards;
    for (Node* n = tree.GetFirstSelected(); n != nullptr; n = tree.GetNextSelected(n)) forwards.push_back(n);
    std::vector<Node*> backwards;
    for (Node* n = tree.GetLastSelected(); n != nullptr; n = tree.GetPreviousSelected(n)) backwards.push_back(n);
    EXPECT_EQ(Names(forwards), "a G2 c");
    EXPECT_EQ(Names(backwards), "c G2 a");
    EXPECT_EQ(tree.SelectedCount(), 3u);
    tree.ClearSelection();
    EXPECT_EQ(tree.SelectedCount(), 0u);
    EXPECT_EQ(tree.GetFirstSelected(), nullptr);
}

struct MoveCase {
    const char* before;
    const char* node;
    const char* target;  // "" for none: the top level
    TAttachMode mode;
    const char* after;
};

TEST(Tree, MoveToPlacesTheNodeWithItsChildren) {
    const MoveCase cases[] = {
        {"G1[a,b,c]", "c", "a", TAttachMode::amInsertBefore, "G1[c,a,b]"},
        {"G1[a,b,c]", "a", "c", TAttachMode::amInsertAfter, "G1[b,c,a]"},
        {"G1[a,b] G2[c]", "b", "c", TAttachMode::amInsertBefore, "G1[a] G2[b,c]"},
        {"G1[a,b] G2[c]", "a", "G2", TAttachMode::amAddChildFirst, "G1[b] G2[a,c]"},
        {"G1[a,b] G2[c]", "a", "G2", TAttachMode::amAddChildLast, "G1[b] G2[c,a]"},
        {"G1[a] G2[b] G3[]", "G1", "G3", TAttachMode::amInsertAfter, "G2[b] G3[] G1[a]"},
        {"G1[a] G2[b]", "G2", "G1", TAttachMode::amAddChildLast, "G1[a,G2[b]]"},
        {"G1[a] G2[b]", "a", "", TAttachMode::amAddChildFirst, "a[] G1[] G2[b]"},
        {"G1[a] G2[b]", "a", "a", TAttachMode::amInsertAfter, "G1[a] G2[b]"},
    };
    for (const MoveCase& c : cases) {
        Tree tree;
        Build(tree, c.before);
        Node* target = std::string(c.target).empty() ? nullptr : Find(tree, c.target);
        tree.MoveTo(Find(tree, c.node), target, c.mode);
        EXPECT_EQ(Render(tree), c.after) << c.before << ": " << c.node << " to " << c.target;
    }
}

TEST(Tree, MovingANodeIntoItsOwnSubtreeIsRefused) {
    for (const char* target : {"G1", "a"}) {
        Tree tree;
        Build(tree, "G1[a] G2[b]");
        try {
            tree.MoveTo(Find(tree, "G1"), Find(tree, target), TAttachMode::amAddChildLast);
            ADD_FAILURE() << "moved into " << target;
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.ClassName(), u"EInvalidOperation");
            EXPECT_EQ(e.Message(), u"A node cannot be moved into its own subtree.");
        }
        EXPECT_EQ(Render(tree), "G1[a] G2[b]");
    }
    Tree tree;
    Build(tree, "G1[a] G2[b]");
    EXPECT_THROW(tree.MoveTo(Find(tree, "G1"), Find(tree, "a"), TAttachMode::amInsertBefore), EInvalidOperation);
}

TEST(Tree, MovingTheSelectionKeepsItsOrderAndSkipsNodesUnderSelectedOnes) {
    struct Case {
        const char* before;
        const char* target;
        TAttachMode mode;
        const char* after;
    };
    const Case cases[] = {
        {"G1[a*,b*] G2[c]", "c", TAttachMode::amInsertAfter, "G1[] G2[c,a*,b*]"},
        {"G1[a*,b*] G2[c]", "G2", TAttachMode::amAddChildLast, "G1[] G2[c,a*,b*]"},
        {"G1[a*,b*] G2[c]", "c", TAttachMode::amInsertBefore, "G1[] G2[a*,b*,c]"},
        {"G1[a*,b*] G2[c]", "G2", TAttachMode::amAddChildFirst, "G1[] G2[a*,b*,c]"},
        {"G1*[a*] G2*[b] G3[c]", "G3", TAttachMode::amInsertAfter, "G3[c] G1*[a*] G2*[b]"},
        {"G1*[a] G2*[b] G3[c]", "G2", TAttachMode::amInsertAfter, "G2*[b] G1*[a] G3[c]"},
    };
    for (const Case& c : cases) {
        Tree tree;
        Build(tree, c.before);
        tree.MoveSelectedTo(Find(tree, c.target), c.mode);
        EXPECT_EQ(Render(tree), c.after) << c.before << " -> " << c.target;
    }
}

TEST(Tree, MovingTheSelectionIntoItsOwnSubtreeMovesNothing) {
    Tree tree;
    Build(tree, "G1[a*] G2*[b,c]");
    EXPECT_THROW(tree.MoveSelectedTo(Find(tree, "c"), TAttachMode::amInsertAfter), EInvalidOperation);
    EXPECT_EQ(Render(tree), "G1[a*] G2*[b,c]");
}

TEST(Tree, DeletingTakesChildrenAlongAndDropsAFocusInsideThem) {
    Tree tree;
    Build(tree, "G1[a,b] G2[c]");
    tree.SetFocusedNode(Find(tree, "b"));
    tree.DeleteNode(Find(tree, "G1"));
    EXPECT_EQ(Render(tree), "G2[c]");
    EXPECT_EQ(tree.FocusedNode(), nullptr);

    tree.SetFocusedNode(Find(tree, "G2"));
    tree.DeleteNode(Find(tree, "c"));
    EXPECT_EQ(tree.FocusedNode(), Find(tree, "G2"));
}

TEST(Tree, DeletingTheSelectionDeletesTopmostSelectedNodesOnce) {
    Tree tree;
    Build(tree, "G1*[a*,b] G2[c*,d] G3[]");
    tree.DeleteSelectedNodes();
    EXPECT_EQ(Render(tree), "G2[d] G3[]");
}

TEST(Tree, InitializingRunsTheEventOnce) {
    Tree tree;
    int calls = 0;
    tree.OnInitNode = [&](Tree&, Node&) { ++calls; };
    Node* node = tree.AddChild(nullptr);
    EXPECT_FALSE(node->IsInitialized());
    tree.InitializeNode(*node);
    tree.InitializeNode(*node);
    EXPECT_TRUE(node->IsInitialized());
    EXPECT_EQ(calls, 1);
}

TEST(Tree, ClickingACheckBoxAsksTheCheckingEventFirst) {
    Tree tree;
    Node* node = tree.AddChild(nullptr);
    bool allow = false;
    tree.OnChecking = [&](Tree&, Node&, TCheckState& newState, bool& allowed) {
        EXPECT_EQ(newState, TCheckState::csCheckedNormal);
        allowed = allow;
    };
    tree.ToggleCheckState(*node);
    EXPECT_FALSE(node->IsChecked());
    allow = true;
    tree.ToggleCheckState(*node);
    EXPECT_EQ(node->CheckState(), TCheckState::csCheckedNormal);
    tree.OnChecking = nullptr;
    tree.ToggleCheckState(*node);
    EXPECT_EQ(node->CheckState(), TCheckState::csUncheckedNormal);
}

struct Reported {
    const Node* node;
    TChangeReason reason;
    bool operator==(const Reported&) const = default;
};

void PrintTo(const Reported& r, std::ostream* os) {
    *os << "{" << (r.node == nullptr ? std::string("none") : ToUtf8(r.node->Data().Name)) << ", "
        << static_cast<int>(r.reason) << "}";
}

class StructureChanges : public ::testing::Test {
protected:
    StructureChanges() {
        tree.OnStructureChange = [this](Tree&, Node* node, TChangeReason reason) {
            reported.push_back({node, reason});
        };
    }
    Node* Add(Node* parent, const char16_t* name) {
        Node* node = tree.AddChild(parent);
        node->Data().Name = name;
        return node;
    }
    Tree tree;
    std::vector<Reported> reported;
};

TEST_F(StructureChanges, OutsideABatchEveryChangeIsReportedWithItsNode) {
    Node* g1 = Add(nullptr, u"G1");
    Node* a = Add(g1, u"a");
    Node* g2 = Add(nullptr, u"G2");
    tree.MoveTo(a, g2, TAttachMode::amAddChildLast);
    tree.DeleteNode(a);
    tree.DeleteNode(g1);
    tree.Clear();
    EXPECT_EQ(reported, (std::vector<Reported>{{g1, TChangeReason::crNodeAdded},
                                               {a, TChangeReason::crNodeAdded},
                                               {g2, TChangeReason::crNodeAdded},
                                               {a, TChangeReason::crNodeMoved},
                                               {g2, TChangeReason::crChildDeleted},
                                               {nullptr, TChangeReason::crChildDeleted},
                                               {nullptr, TChangeReason::crCleared}}));
}

TEST_F(StructureChanges, ABatchReportsOnceAtItsOutermostEnd) {
    Node* g1 = Add(nullptr, u"G1");
    Node* a = nullptr;
    reported.clear();
    {
        UpdateBatch outer(tree);
        {
            UpdateBatch inner(tree);
            a = Add(g1, u"a");
        }
        EXPECT_TRUE(reported.empty());
    }
    EXPECT_EQ(reported, (std::vector<Reported>{{a, TChangeReason::crNodeAdded}}));

    reported.clear();
    {
        UpdateBatch batch(tree);
        Add(g1, u"b");
        Add(g1, u"c");
    }
    EXPECT_EQ(reported, (std::vector<Reported>{{nullptr, TChangeReason::crAccumulated}}));

    reported.clear();
    {
        UpdateBatch batch(tree);
        tree.DeleteNode(Add(g1, u"d"));
    }
    EXPECT_EQ(reported, (std::vector<Reported>{{nullptr, TChangeReason::crAccumulated}}));
}

TEST_F(StructureChanges, ABatchWithoutChangesReportsNothing) {
    { UpdateBatch batch(tree); }
    tree.EndUpdate();
    EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace tarnlink
