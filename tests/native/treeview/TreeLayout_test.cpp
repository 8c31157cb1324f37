#include "core/treeview/TreeLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/TreeText.h"

namespace tarnlink {
namespace {

using testing::Build;
using testing::Find;

std::string Name(const Node* node) { return node ? ToUtf8(node->Data().Name) : "-"; }

// "G1[a,b] G2[c] G3[] G4[d[e]]" with entries holding check boxes, as the window gives them.
struct Fixture {
    Tree tree;
    explicit Fixture(const char* shape, std::vector<const char*> expanded = {}) {
        tree.OnInitNode = [](Tree& t, Node& n) {
            if (t.Level(n) == 1) n.SetCheckType(TCheckType::ctCheckBox);
        };
        Build(tree, shape);
        for (const char* name : expanded) tree.SetExpanded(*Find(tree, name), true);
    }
};

std::string Describe(const std::vector<VisibleRow>& rows) {
    std::string out;
    for (const VisibleRow& row : rows) {
        if (!out.empty()) out += ' ';
        out += Name(row.node) + ":" + std::to_string(row.level);
    }
    return out;
}

TEST(VisibleRows, FollowExpandedNodesOnly) {
    struct Case {
        std::vector<const char*> expanded;
        const char* rows;
    };
    const Case cases[] = {
        {{}, "G1:0 G2:0 G3:0 G4:0"},
        {{"G1"}, "G1:0 a:1 b:1 G2:0 G3:0 G4:0"},
        {{"G1", "G2", "G4"}, "G1:0 a:1 b:1 G2:0 c:1 G3:0 G4:0 d:1"},
        {{"G4", "d"}, "G1:0 G2:0 G3:0 G4:0 d:1 e:2"},
        {{"d"}, "G1:0 G2:0 G3:0 G4:0"},  // inside a collapsed group
    };
    for (const Case& c : cases) {
        Fixture f("G1[a,b] G2[c] G3[] G4[d[e]]", c.expanded);
        const auto rows = VisibleRows(f.tree);
        EXPECT_EQ(Describe(rows), c.rows);
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(RowIndexOf(rows, rows[i].node), static_cast<int>(i));
    }
    Fixture f("G1[a]");
    EXPECT_EQ(RowIndexOf(VisibleRows(f.tree), Find(f.tree, "a")), -1);
}

TEST(ColumnSpans, FollowTheDisplayOrder) {
    const std::vector<int> widths{180, 244, 137};
    EXPECT_EQ(ColumnSpans({0, 1, 2}, widths), (std::vector<ColumnSpan>{{0, 0, 180}, {1, 180, 244}, {2, 424, 137}}));
    EXPECT_EQ(ColumnSpans({2, 0, 1}, widths), (std::vector<ColumnSpan>{{2, 0, 137}, {0, 137, 180}, {1, 317, 244}}));
    EXPECT_EQ(ColumnSpans({0, 2, 1}, widths), (std::vector<ColumnSpan>{{0, 0, 180}, {2, 180, 137}, {1, 317, 244}}));
}

TEST(LayoutTreeCell, PartsFollowLevelCheckBoxAndPicture) {
    const TreeMetrics m{};  // 18-pixel slots
    struct Case {
        ColumnSpan span;
        int level;
        bool check, image;
        TreeCellLayout cell;
    };
    const Case cases[] = {
        // A group: button slot, picture, text.
        {{0, 0, 180}, 0, false, true, {0, 18, 18, 18, 18, 36, 36, 180}},
        // An entry: one level in, check box, picture.
        {{0, 0, 180}, 1, true, true, {18, 36, 36, 54, 54, 72, 72, 180}},
        // An entry without a picture.
        {{0, 0, 180}, 1, true, false, {18, 36, 36, 54, 54, 54, 54, 180}},
        // The tree column moved right of another column.
        {{0, 137, 180}, 1, true, true, {155, 173, 173, 191, 191, 209, 209, 317}},
        // A narrow column clips the parts at its right edge.
        {{0, 0, 40}, 1, true, true, {18, 36, 36, 40, 40, 40, 40, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutTreeCell(c.span, c.level, c.check, c.image, m), c.cell) << c.span.left << " " << c.level;
    }
}

TEST(HitTest, FindsNodeColumnAndPart) {
    Fixture f("G1[a,b] G2[]", {"G1"});  // rows: G1 a b G2
    const auto rows = VisibleRows(f.tree);
    const auto columns = ColumnSpans({0, 1, 2}, {180, 244, 137});
    const auto noPictureForB = [](const Node& n) { return ToUtf8(n.Data().Name) != "b"; };
    struct Case {
        int scrollY;
        int x, y;
        const char* node;
        int column;
        HitPart part;
    };
    // The header is 17 high: row r spans y 17 + 18r .. 17 + 18r + 17.
    const Case cases[] = {
        {0, 9, 17, "G1", 0, HitPart::hpButton},     // G1 has children
        {0, 27, 34, "G1", 0, HitPart::hpImage},
        {0, 40, 25, "G1", 0, HitPart::hpText},
        {0, 5, 40, "a", 0, HitPart::hpIndent},      // left of a's own level slot
        {0, 27, 40, "a", 0, HitPart::hpIndent},     // a has no children, so no button
        {0, 40, 40, "a", 0, HitPart::hpCheckBox},
        {0, 60, 40, "a", 0, HitPart::hpImage},
        {0, 72, 40, "a", 0, HitPart::hpText},
        {0, 60, 60, "b", 0, HitPart::hpText},       // no picture: text begins after the check box
        {0, 200, 60, "b", 1, HitPart::hpText},
        {0, 560, 60, "b", 2, HitPart::hpText},
        {0, 561, 60, "b", -1, HitPart::hpRightOfColumns},
        {0, 9, 80, "G2", 0, HitPart::hpIndent},     // G2 is empty
        {0, 40, 89, "-", 0, HitPart::hpNowhere},    // below the last row
        {0, 200, 5, "-", 1, HitPart::hpNowhere},    // in the header's band
        {18, 40, 17, "a", 0, HitPart::hpCheckBox},  // scrolled by one row
        {18, 40, 71, "-", 0, HitPart::hpNowhere},
    };
    for (const Case& c : cases) {
        const TreeMetrics m{18, 18, 18, 18, 4, 17, c.scrollY};
        const HitInfo hit = HitTest(rows, columns, m, c.x, c.y, noPictureForB);
        EXPECT_EQ(Name(hit.node), c.node) << c.x << "," << c.y;
        EXPECT_EQ(hit.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(hit.part, c.part) << c.x << "," << c.y;
        EXPECT_EQ(hit.row, RowIndexOf(rows, hit.node)) << c.x << "," << c.y;
    }
}

TEST(DropModeAt, QuartersOfARowAreTheGaps) {
    const TreeMetrics m{18, 18, 18, 18, 4, 17, 0};
    struct Case {
        int y;
        TDropMode mode;
    };
    const Case cases[] = {
        {17, TDropMode::dmAbove},   {20, TDropMode::dmAbove},  {21, TDropMode::dmOnNode}, {30, TDropMode::dmOnNode},
        {31, TDropMode::dmBelow},   {34, TDropMode::dmBelow},  {35, TDropMode::dmAbove},  // next row's top
        {43, TDropMode::dmOnNode},  {52, TDropMode::dmBelow},  {53, TDropMode::dmNowhere},  // below two rows
        {10, TDropMode::dmNowhere},  // the header
    };
    for (const Case& c : cases) EXPECT_EQ(DropModeAt(m, 2, c.y), c.mode) << c.y;
    // At 150 % a row is 27 high: 7 pixels above, 13 on the node, 7 below.
    const TreeMetrics big{27, 27, 27, 24, 6, 0, 0};
    EXPECT_EQ(DropModeAt(big, 1, 6), TDropMode::dmAbove);
    EXPECT_EQ(DropModeAt(big, 1, 7), TDropMode::dmOnNode);
    EXPECT_EQ(DropModeAt(big, 1, 19), TDropMode::dmOnNode);
    EXPECT_EQ(DropModeAt(big, 1, 20), TDropMode::dmBelow);
}

std::string Lines(const std::vector<TreeLine>& lines) {
    std::string out;
    for (TreeLine line : lines) out += " |T`r-"[static_cast<int>(line)];
    return out;
}

TEST(TreeLinesOf, JoinSiblingsAndAncestors) {
    Fixture f("G1[a,b] G2[c[d,e]] G3[f[g]]");
    // ' ' none, '|' through, 'T' tee, '`' corner, 'r' start, '-' lone
    struct Case {
        const char* node;
        const char* lines;
    };
    const Case cases[] = {
        {"G1", "r"}, {"a", "|T"}, {"b", "|`"}, {"G2", "T"}, {"c", "|`"}, {"d", "| T"},
        {"e", "| `"}, {"G3", "`"}, {"f", " `"}, {"g", "  `"},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(TreeLinesOf(f.tree, *Find(f.tree, c.node))), c.lines) << c.node;
    Fixture lone("G1[a]");
    EXPECT_EQ(Lines(TreeLinesOf(lone.tree, *Find(lone.tree, "G1"))), "-");
}

TEST(Navigate, KeysMoveTheFocusOrToggle) {
    Fixture f("G1[a,b] G2[c] G3[]", {"G1"});  // rows: G1 a b G2 G3
    const auto rows = VisibleRows(f.tree);
    using A = NavTarget::Action;
    struct Case {
        const char* focused;
        NavKey key;
        A action;
        const char* node;
    };
    const Case cases[] = {
        {"a", NavKey::nkDown, A::naFocus, "b"},      {"a", NavKey::nkUp, A::naFocus, "G1"},
        {"G1", NavKey::nkUp, A::naFocus, "G1"},      {"G3", NavKey::nkDown, A::naFocus, "G3"},
        {"G1", NavKey::nkPageDown, A::naFocus, "G2"}, {"G3", NavKey::nkPageUp, A::naFocus, "a"},
        {"b", NavKey::nkHome, A::naFocus, "G1"},     {"b", NavKey::nkEnd, A::naFocus, "G3"},
        {"b", NavKey::nkLeft, A::naFocus, "G1"},     {"G1", NavKey::nkLeft, A::naCollapse, "G1"},
        {"G2", NavKey::nkRight, A::naExpand, "G2"},  {"G1", NavKey::nkRight, A::naFocus, "a"},
        {"G3", NavKey::nkRight, A::naNone, "-"},     {"G2", NavKey::nkLeft, A::naNone, "-"},
        {"-", NavKey::nkDown, A::naFocus, "G1"},     {"-", NavKey::nkUp, A::naFocus, "G1"},
        {"-", NavKey::nkEnd, A::naFocus, "G3"},
        {"c", NavKey::nkDown, A::naFocus, "G1"},  // focus hidden in a collapsed group: start over
    };
    for (const Case& c : cases) {
        const Node* focused = std::string(c.focused) == "-" ? nullptr : Find(f.tree, c.focused);
        const NavTarget target = Navigate(rows, focused, c.key, 4);
        EXPECT_EQ(target.action, c.action) << c.focused << " " << static_cast<int>(c.key);
        EXPECT_EQ(Name(target.node), c.node) << c.focused << " " << static_cast<int>(c.key);
    }
    EXPECT_EQ(Navigate({}, nullptr, NavKey::nkDown, 4), NavTarget{});
}

}  // namespace
}  // namespace tarnlink
