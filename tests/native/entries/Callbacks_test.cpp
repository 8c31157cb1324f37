#include <gtest/gtest.h>

#include <string>

#include "core/entries/EntryForm.h"
#include "core/entries/TreeHelpers.h"
#include "entries/Fakes.h"
#include "tree/TreeText.h"

namespace tarnlink {
namespace {

using testing::Build;
using testing::Find;
using testing::FormFixture;
using testing::Render;

class Callbacks : public FormFixture, public ::testing::Test {};

void AddEntries(Tree& tree, Node* group, int count) {
    for (int i = 0; i < count; ++i) AddDataNode(tree, group, TTreeData{u"e", u"C:\\e.exe", {}, 0, 1});
}

TEST(TreeHelpers, LastGroupNodeAndCountNodesAtLevel) {
    Tree tree;
    EXPECT_EQ(LastGroupNode(tree), nullptr);
    EXPECT_EQ(CountNodesAtLevel(tree, 1), 0);
    Build(tree, "G1[a,b] G2[c[d]] G3[e]");
    EXPECT_EQ(LastGroupNode(tree), Find(tree, "G3"));  // the last node is G3's entry
    EXPECT_EQ(CountNodesAtLevel(tree, 0), 3);
    EXPECT_EQ(CountNodesAtLevel(tree, 1), 4);
    EXPECT_EQ(CountNodesAtLevel(tree, 2), 1);
    tree.DeleteNode(Find(tree, "e"));
    EXPECT_EQ(LastGroupNode(tree), Find(tree, "G3"));  // an empty last group
    tree.DeleteNode(Find(tree, "G3"));
    EXPECT_EQ(LastGroupNode(tree), Find(tree, "c"));  // a level-2 last node gives its level-1 parent
}

TEST_F(Callbacks, AddedEntriesGetACheckBoxAndGroupsNone) {
    Node* group = AddDataNode(tree, nullptr, TTreeData{u"G", {}, {}, 0, 0});
    Node* entry = AddDataNode(tree, group, TTreeData{u"e", u"C:\\e.exe", u"-x", 0, 4});
    Node* deeper = AddDataNode(tree, entry, TTreeData{u"d", {}, {}, 0, 0});
    EXPECT_EQ(group->CheckType(), TCheckType::ctNone);
    EXPECT_EQ(entry->CheckType(), TCheckType::ctCheckBox);
    EXPECT_EQ(deeper->CheckType(), TCheckType::ctNone);
    EXPECT_TRUE(entry->IsInitialized());
    EXPECT_EQ(entry->Data(), (TTreeData{u"e", u"C:\\e.exe", u"-x", 0, 4}));
}

TEST_F(Callbacks, TextsByColumnAndOtherColumnsUntouched) {
    Build(tree, "G[e]");
    Node* e = Find(tree, "e");
    e->Data() = TTreeData{u"e", u"C:\\e.exe", u"-x", 0, 4};
    const char16_t* expected[] = {u"e", u"C:\\e.exe", u"-x", u"keep", u"keep"};
    const int columns[] = {0, 1, 2, 3, -1};
    for (int i = 0; i < 5; ++i) {
        std::u16string text = u"keep";
        form.VSTGetText(*e, columns[i], text);
        EXPECT_EQ(text, expected[i]) << columns[i];
    }
    std::u16string text = u"keep";
    form.VSTGetText(*Find(tree, "G"), 1, text);
    EXPECT_EQ(text, u"");
}

TEST_F(Callbacks, PicturesByNodeKindImageKindAndColumn) {
    Build(tree, "G[e]");
    Find(tree, "G")->Data().IconIndex = 9;
    Find(tree, "e")->Data().IconIndex = 4;
    struct Case {
        const char* node;
        TVTImageKind kind;
        int column;
        int index;  // 77: left untouched
    };
    const Case cases[] = {
        {"G", TVTImageKind::ikNormal, 0, 0},    {"G", TVTImageKind::ikSelected, 0, 0},
        {"G", TVTImageKind::ikState, 0, 0},     {"G", TVTImageKind::ikOverlay, 0, 0},
        {"G", TVTImageKind::ikNormal, 1, 77},   {"e", TVTImageKind::ikNormal, 0, 4},
        {"e", TVTImageKind::ikSelected, 0, 4},  {"e", TVTImageKind::ikState, 0, -1},
        {"e", TVTImageKind::ikOverlay, 0, 77},  {"e", TVTImageKind::ikNormal, 2, 77},
    };
    for (const Case& c : cases) {
        int index = 77;
        form.VSTGetImageIndex(*Find(tree, c.node), c.kind, c.column, index);
        EXPECT_EQ(index, c.index) << c.node << " kind " << static_cast<int>(c.kind) << " column " << c.column;
    }
}

TEST_F(Callbacks, InPlaceEditingIsAllowedAndRenamesOnly) {
    Build(tree, "G[e]");
    Node* e = Find(tree, "e");
    e->Data() = TTreeData{u"e", u"C:\\e.exe", u"-x", 0, 4};
    bool allowed = false;
    form.VSTEditing(*e, 1, allowed);
    EXPECT_TRUE(allowed);
    form.VSTNewText(*e, 1, u"renamed");
    EXPECT_EQ(e->Data(), (TTreeData{u"renamed", u"C:\\e.exe", u"-x", 0, 4}));
    form.VSTNewText(*Find(tree, "G"), 0, u"Tools");
    EXPECT_EQ(Find(tree, "Tools")->Data(), (TTreeData{u"Tools", {}, {}, 0, 0}));
}

TEST_F(Callbacks, OneTickAtMostAlsoAcrossCollapsedGroups) {
    Build(tree, "G1[a+] G2[b,c]");
    tree.SetExpanded(*Find(tree, "G1"), false);
    tree.ToggleCheckState(*Find(tree, "b"));
    EXPECT_EQ(Render(tree), "G1[a] G2[b+,c]");
    tree.ToggleCheckState(*Find(tree, "c"));
    EXPECT_EQ(Render(tree), "G1[a] G2[b,c+]");
    tree.ToggleCheckState(*Find(tree, "c"));  // clicking the tick clears it
    EXPECT_EQ(Render(tree), "G1[a] G2[b,c]");
}

TEST_F(Callbacks, TheDeleteKeyDeletesTheSelection) {
    Build(tree, "G1[a*,b] G2*[c]");
    form.VSTKeyDown(45);
    EXPECT_EQ(Render(tree), "G1[a*,b] G2*[c]");
    form.VSTKeyDown(kDeleteKey, true);
    EXPECT_EQ(Render(tree), "G1[b]");
}

TEST_F(Callbacks, CtrlUpAndCtrlDownMoveTheSelectionAsTheButtonsDo) {
    Build(tree, "G1[a,b*,c] G2[d]");
    EXPECT_FALSE(form.VSTKeyDown(kUpKey));  // plain arrows are the tree's
    EXPECT_EQ(Render(tree), "G1[a,b*,c] G2[d]");
    EXPECT_TRUE(form.VSTKeyDown(kUpKey, true));
    EXPECT_EQ(Render(tree), "G1[b*,a,c] G2[d]");
    EXPECT_TRUE(form.VSTKeyDown(kDownKey, true));
    EXPECT_TRUE(form.VSTKeyDown(kDownKey, true));
    EXPECT_TRUE(form.VSTKeyDown(kDownKey, true));
    EXPECT_EQ(Render(tree), "G1[a,c] G2[d,b*]");
}

TEST_F(Callbacks, AClickOnASingleEntryFillsTheEditPanel) {
    Build(tree, "G1[a*,b] G2[c]");
    Find(tree, "a")->Data() = TTreeData{u"a", u"C:\\a.exe", u"-x", 0, 3};
    tree.SetFocusedNode(Find(tree, "a"));
    form.VSTColumnClick();
    EXPECT_TRUE(form.Panel.ChangeNodeEnabled);
    EXPECT_EQ(form.Panel.newEntry, u"a");
    EXPECT_EQ(form.Panel.FilePath, u"C:\\a.exe");
    EXPECT_EQ(form.Panel.Parameter, u"-x");
    EXPECT_EQ(pictures.calls, std::vector<std::string>{"pending image 3"});
}

TEST_F(Callbacks, AClickThatLeavesNoSingleEntryClearsThePanelButTheParameters) {
    struct Case {
        const char* shape;
        const char* focused;
    };
    const Case cases[] = {{"G1[a*,b*] G2[c]", "b"}, {"G1*[a,b] G2[c]", "G1"}, {"G1[a,b] G2[c]", "a"}};
    for (const Case& c : cases) {
        FormFixture f;
        Build(f.tree, c.shape);
        f.form.Panel = EditPanel{u"name", u"C:\\path", u"-p", true, true};
        f.tree.SetFocusedNode(Find(f.tree, c.focused));
        f.form.VSTColumnClick();
        EXPECT_FALSE(f.form.Panel.ChangeNodeEnabled) << c.shape;
        EXPECT_EQ(f.form.Panel.newEntry, u"") << c.shape;
        EXPECT_EQ(f.form.Panel.FilePath, u"") << c.shape;
        EXPECT_EQ(f.form.Panel.Parameter, u"-p") << c.shape;
        EXPECT_EQ(f.pictures.calls, std::vector<std::string>{"pending blank"}) << c.shape;
    }
}

TEST_F(Callbacks, TheAddFileButtonIsOnUpTo60EntriesAndOffFrom61) {
    Build(tree, "G1[] G2[]");
    AddEntries(tree, Find(tree, "G1"), 59);
    AddEntries(tree, Find(tree, "G2"), 1);
    EXPECT_TRUE(form.Panel.addEntryEnabled);
    AddEntries(tree, Find(tree, "G2"), 1);  // only a loaded list gets here
    EXPECT_FALSE(form.Panel.addEntryEnabled);
    tree.DeleteNode(Find(tree, "G2")->LastChild());
    EXPECT_TRUE(form.Panel.addEntryEnabled);
}

TEST_F(Callbacks, AStructureChangeOpensTheGroupConcerned) {
    Build(tree, "G1[a] G2[b] G3[c[d]]");
    for (Node* n = tree.GetFirst(); n != nullptr; n = tree.GetNext(n)) tree.SetExpanded(*n, false);
    tree.MoveTo(Find(tree, "a"), Find(tree, "G2"), TAttachMode::amAddChildLast);
    EXPECT_TRUE(Find(tree, "G2")->IsExpanded());
    form.VSTStructureChange(Find(tree, "G3"));
    EXPECT_TRUE(Find(tree, "G3")->IsExpanded());
    tree.SetExpanded(*Find(tree, "G3"), false);
    form.VSTStructureChange(Find(tree, "d"));  // deeper nodes open nothing
    form.VSTStructureChange(nullptr);
    EXPECT_FALSE(Find(tree, "G3")->IsExpanded());
    EXPECT_FALSE(Find(tree, "c")->IsExpanded());
}

}  // namespace
}  // namespace tarnlink
