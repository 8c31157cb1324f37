#include <gtest/gtest.h>

#include "core/entries/EntryForm.h"
#include "core/errors/Errors.h"
#include "entries/Fakes.h"
#include "tree/TreeText.h"

namespace tarnlink {
namespace {

using testing::Build;
using testing::Find;
using testing::FormFixture;
using testing::Render;

struct MoveCase {
    const char* before;  // '*' marks the selection
    const char* after;
};

TEST(MoveItemUp, FollowsTheGroupAndPreviousLeafRules) {
    const MoveCase cases[] = {
        // single entries
        {"G1[a,b*,c]", "G1[b*,a,c]"},
        {"G1[A,B] G2[c*,d]", "G1[A,c*,B] G2[d]"},  // into the previous group, before its last entry
        {"G1[] G2[c*]", "G1[c*] G2[]"},            // an empty previous group takes it as its only entry
        {"G1[a] G2[] G3[b*]", "G1[a] G2[b*] G3[]"},
        {"G1[a*,b]", "G1[a*,b]"},                  // the first entry of the first group stays
        // groups
        {"G1[a] G2*[b] G3[]", "G2*[b] G1[a] G3[]"},
        {"G1*[a] G2[]", "G1*[a] G2[]"},            // the first group stays first
        // selected blocks
        {"G1[x,a*,b*]", "G1[a*,b*,x]"},
        {"G1[x] G2[a*,b*]", "G1[a*,b*,x] G2[]"},
        {"G1[] G2*[] G3*[a]", "G2*[] G3*[a] G1[]"},
        // A selected node never passes another selected node: a block at the top stays as it is.
        {"G1[a*,b*,c]", "G1[a*,b*,c]"},
        {"G1[a*,b*,c*]", "G1[a*,b*,c*]"},
        {"G1[a*] G2[b*]", "G1[a*] G2[b*]"},        // b would pass its group and a
        {"G1[a*] G2*[b]", "G1[a*] G2*[b]"},        // G2 would pass a
        {"G1*[a] G2*[b*]", "G1*[a] G2*[b*]"},
        {"G1[a*] G2[] G3[b*]", "G1[a*] G2[b*] G3[]"},  // unselected nodes are still passed
        {"G1[a] G2*[b*]", "G2*[b*] G1[a]"},        // b then has no leaf before it in its group's new place
        {"G1[a]", "G1[a]"},                        // nothing selected
    };
    for (const MoveCase& c : cases) {
        FormFixture f;
        Build(f.tree, c.before);
        f.form.MoveItemUpClick();
        EXPECT_EQ(Render(f.tree), c.after) << c.before;
    }
}

TEST(MoveItemDown, MirrorsMovingUp) {
    const MoveCase cases[] = {
        {"G1[a,b*,c]", "G1[a,c,b*]"},
        {"G1[a,b*] G2[C,D]", "G1[a] G2[C,b*,D]"},  // into the next group, behind its first entry
        {"G1[a*] G2[]", "G1[] G2[a*]"},
        {"G1[a*] G2[] G3[b]", "G1[] G2[a*] G3[b]"},
        {"G1[a] G2[b*]", "G1[a] G2[b*]"},          // the last entry of the last group stays
        {"G1*[a] G2[b] G3[]", "G2[b] G1*[a] G3[]"},
        {"G1[a] G2*[b]", "G1[a] G2*[b]"},          // the last group stays last
        {"G1[a*,b*,x]", "G1[x,a*,b*]"},
        {"G1[a*,b*] G2[x]", "G1[] G2[x,a*,b*]"},
        // ...and a block at the bottom stays as it is.
        {"G1[c,a*,b*]", "G1[c,a*,b*]"},
        {"G1[a*] G2[b*]", "G1[a*] G2[b*]"},
        {"G1[a] G2*[b*]", "G1[a] G2*[b*]"},
        {"G1*[a*] G2[b]", "G1*[] G2[b,a*]"},       // a goes first; G1 would then pass it
        {"G1[a*] G2[] G3[b*]", "G1[] G2[a*] G3[b*]"},
    };
    for (const MoveCase& c : cases) {
        FormFixture f;
        Build(f.tree, c.before);
        f.form.MoveItemDownClick();
        EXPECT_EQ(Render(f.tree), c.after) << c.before;
    }
}

TEST(MoveItemDown, ANodeWhoseNextLeafIsItsOwnChildIsRefused) {
    // Only a mixed drag makes such a tree: a group below a group.
    FormFixture f;
    Build(f.tree, "G1[a,G2*[b]]");
    EXPECT_THROW(f.form.MoveItemDownClick(), EInvalidOperation);
    EXPECT_EQ(Render(f.tree), "G1[a,G2*[b]]");
    f.form.MoveItemUpClick();
    EXPECT_EQ(Render(f.tree), "G1[G2*[b],a]");
}

struct DragOverCase {
    const char* focused;  // "" for none
    const char* under;
    TDropMode mode;
    bool accepted;
};

TEST(VSTDragOver, AcceptsOnNodeDropsOnlyAndNoGroupOntoAnEntry) {
    const DragOverCase cases[] = {
        {"a", "G2", TDropMode::dmOnNode, true},     {"a", "c", TDropMode::dmOnNode, true},
        {"G1", "G2", TDropMode::dmOnNode, true},    {"G1", "c", TDropMode::dmOnNode, false},
        {"G1", "a", TDropMode::dmOnNode, false},    {"a", "c", TDropMode::dmAbove, false},
        {"a", "c", TDropMode::dmBelow, false},      {"a", "G2", TDropMode::dmNowhere, false},
        {"", "c", TDropMode::dmOnNode, true},
    };
    for (const DragOverCase& c : cases) {
        FormFixture f;
        Build(f.tree, "G1[a,b] G2[c]");
        f.tree.SetFocusedNode(std::string(c.focused).empty() ? nullptr : Find(f.tree, c.focused));
        EXPECT_EQ(f.form.VSTDragOver(Find(f.tree, c.under), c.mode), c.accepted)
            << c.focused << " over " << c.under << " mode " << static_cast<int>(c.mode);
    }
    FormFixture f;
    EXPECT_FALSE(f.form.VSTDragOver(nullptr, TDropMode::dmOnNode));
}

struct DropCase {
    const char* before;
    const char* focused;
    const char* target;
    const char* after;
};

TEST(VSTDragDrop, MovesTheSelectionByTheFocusedNodesKind) {
    const DropCase cases[] = {
        {"G1[a*,b] G2[c]", "a", "G2", "G1[b] G2[c,a*]"},               // entry on group: its last entry
        {"G1[a*,b] G2[c,d]", "a", "c", "G1[b] G2[c,a*,d]"},            // entry on entry: behind it
        {"G1[a*,b,x]", "a", "b", "G1[b,a*,x]"},
        {"G1[a*,b*] G2[c]", "a", "c", "G1[] G2[c,a*,b*]"},             // a block keeps its order
        {"G1*[a] G2[b] G3[]", "G1", "G2", "G2[b] G1*[a] G3[]"},        // group on group: behind it
        {"G1*[a] G2*[b] G3[]", "G1", "G3", "G3[] G1*[a] G2*[b]"},
        {"G1*[a] G2[b*] G3[]", "b", "G3", "G2[] G3[G1*[a],b*]"},       // mixed: judged by the focus
    };
    for (const DropCase& c : cases) {
        FormFixture f;
        Build(f.tree, c.before);
        f.tree.SetFocusedNode(Find(f.tree, c.focused));
        f.form.VSTDragDrop(Find(f.tree, c.target));
        EXPECT_EQ(Render(f.tree), c.after) << c.before << ": " << c.focused << " onto " << c.target;
    }
}

TEST(VSTDragDrop, AnEntryDroppedOnACollapsedGroupOpensIt) {
    FormFixture f;
    Build(f.tree, "G1[a*] G2[c]");
    f.tree.SetExpanded(*Find(f.tree, "G2"), false);
    f.tree.SetFocusedNode(Find(f.tree, "a"));
    f.form.VSTDragDrop(Find(f.tree, "G2"));
    EXPECT_TRUE(Find(f.tree, "G2")->IsExpanded());
}

}  // namespace
}  // namespace tarnlink
