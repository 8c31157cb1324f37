#include <gtest/gtest.h>

#include <string>
#include <vector>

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
using Lines = std::vector<std::string>;

class Commands : public FormFixture, public ::testing::Test {
protected:
    void AddEntries(const char* group, int count) {
        for (int i = 0; i < count; ++i) AddDataNode(tree, Find(tree, group), TTreeData{u"e", u"C:\\e.exe", {}, 0, 1});
    }
};

TEST_F(Commands, RootErzeugenCreatesGroup1OnlyInAnEmptyTree) {
    form.RootErzeugen();
    EXPECT_EQ(Render(tree), "Group 1[]");
    EXPECT_EQ(tree.GetFirst()->Data(), (TTreeData{u"Group 1", {}, {}, 0, 0}));
    EXPECT_EQ(tree.GetFirst()->CheckType(), TCheckType::ctNone);
    form.RootErzeugen();
    EXPECT_EQ(Render(tree), "Group 1[]");
}

TEST_F(Commands, DeletingEverythingLeavesAFreshGroup1) {
    Build(tree, "Tools*[a,b]");
    form.deleteSelectedClick();
    EXPECT_EQ(Render(tree), "Group 1[]");
    Build(tree, "G2*[] G3[c*]");
    form.deleteSelectedClick();
    EXPECT_EQ(Render(tree), "Group 1[] G3[]");
}

TEST_F(Commands, ANewGroupIsNamedFromTheFieldOrByCountingGroups) {
    struct Case {
        const char* before;
        const char16_t* field;
        const char* after;
    };
    const Case cases[] = {
        {"Group 1[a] G[] X[]", u"", "Group 1[a] G[] X[] Group 4[]"},
        {"Group 1[] Group 3[]", u"", "Group 1[] Group 3[] Group 3[]"},  // a count, not a serial
        {"Group 1[]", u"Games", "Group 1[] Games[]"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        Build(f.tree, c.before);
        f.tree.SetSelected(*f.tree.GetFirst(), true);
        f.form.Panel.newEntry = c.field;
        f.form.AddGroupClick();
        f.tree.ClearSelection();
        EXPECT_EQ(Render(f.tree), c.after);
        EXPECT_EQ(f.tree.GetLast()->Data().Path, u"");
        EXPECT_EQ(f.form.Panel.newEntry, c.field);  // the field is not cleared
    }
}

TEST_F(Commands, AnEntryGoesIntoTheGroupOfTheFirstSelectedNodeElseTheLastGroup) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"G1[]", "G1[new]"},
        {"G1[a] G2[b] G3[]", "G1[a] G2[b] G3[new]"},
        {"G1[a] G2[b*] G3[c]", "G1[a] G2[b*,new] G3[c]"},
        {"G1*[a] G2[b*] G3[c]", "G1*[a,new] G2[b*] G3[c]"},
        {"G1[a] G2[b[deep*]] G3[]", "G1[a] G2[b[deep*],new] G3[]"},
        {"", "Group 1[new]"},  // a list without groups gets its first group
    };
    for (const Case& c : cases) {
        FormFixture f;
        Build(f.tree, c.before);
        EXPECT_TRUE(f.form.eintragHinzufuegen(u"new", u"C:\\new.exe", u"", u"")) << c.before;
        EXPECT_EQ(Render(f.tree), c.after) << c.before;
    }
}

TEST_F(Commands, AnEntryPlacedAtANodeGoesIntoItsGroupElseTheLastGroupWhateverIsSelected) {
    struct Case {
        const char* before;
        const char* place;  // null: no row under the pointer
        const char* after;
    };
    const Case cases[] = {
        {"G1[a] G2[b*] G3[c]", "a", "G1[a,new] G2[b*] G3[c]"},
        {"G1[a] G2[b*] G3[c]", "G3", "G1[a] G2[b*] G3[c,new]"},
        {"G1[a] G2[b[deep]] G3[]", "deep", "G1[a] G2[b[deep],new] G3[]"},
        {"G1*[a] G2[b*] G3[c]", nullptr, "G1*[a] G2[b*] G3[c,new]"},
        {"", nullptr, "Group 1[new]"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        Build(f.tree, c.before);
        Node* place = c.place ? Find(f.tree, c.place) : nullptr;
        EXPECT_TRUE(f.form.AddEntryToGroupOf(place, u"new", u"C:\\new.exe", u"-p", u"C:\\new.ico")) << c.before;
        EXPECT_EQ(Render(f.tree), c.after) << c.before;
        EXPECT_EQ(Find(f.tree, "new")->Data(), (TTreeData{u"new", u"C:\\new.exe", u"-p", 0, 1})) << c.before;
        EXPECT_EQ(f.pictures.calls, Lines{"append C:\\new.ico -> 1"}) << c.before;
    }
    Build(tree, "G1[] G2[]");
    AddEntries("G1", 60);
    EXPECT_FALSE(form.AddEntryToGroupOf(Find(tree, "G2"), u"more", u"C:\\61.exe", u"", u""));
    EXPECT_EQ(messages.shown, Lines{"The Jumplist can only contain 60 entries"});
    EXPECT_EQ(CountNodesAtLevel(tree, 1), 60);
}

TEST_F(Commands, AnEntryGetsItsRecordAndAPictureMadeBeforeItIsAdded) {
    Build(tree, "G1[a]");
    tree.SetExpanded(*Find(tree, "G1"), false);
    std::vector<int> entriesWhenPictured;
    pictures.beforeAppend = [&] { entriesWhenPictured.push_back(CountNodesAtLevel(tree, 1)); };
    EXPECT_TRUE(form.eintragHinzufuegen(u"app", u"C:\\Tools\\app.exe", u"-x \"y\"", u""));
    EXPECT_TRUE(form.eintragHinzufuegen(u"doc", u"C:\\doc.txt", u"", u"C:\\icons\\doc.ico"));
    const Node* app = Find(tree, "app");
    EXPECT_EQ(app->Data(), (TTreeData{u"app", u"C:\\Tools\\app.exe", u"-x \"y\"", 0, 1}));
    EXPECT_EQ(Find(tree, "doc")->Data().IconIndex, 2);
    EXPECT_EQ(app->CheckType(), TCheckType::ctCheckBox);
    EXPECT_EQ(app->CheckState(), TCheckState::csUncheckedNormal);
    EXPECT_EQ(pictures.calls, (Lines{"append C:\\Tools\\app.exe -> 1", "append C:\\icons\\doc.ico -> 2"}));
    EXPECT_EQ(entriesWhenPictured, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Find(tree, "G1")->IsExpanded());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(tree.SelectedCount(), 0u);
}

TEST_F(Commands, The61stEntryIsRefusedOnceWithAMessage) {
    Build(tree, "G1[] G2[]");
    AddEntries("G1", 30);
    AddEntries("G2", 29);
    EXPECT_TRUE(form.eintragHinzufuegen(u"sixtieth", u"C:\\60.exe", u"", u""));
    pictures.calls.clear();
    EXPECT_FALSE(form.eintragHinzufuegen(u"more", u"C:\\61.exe", u"", u""));
    EXPECT_EQ(messages.shown, Lines{"The Jumplist can only contain 60 entries"});
    EXPECT_TRUE(pictures.calls.empty());
    EXPECT_EQ(CountNodesAtLevel(tree, 1), 60);
    EXPECT_TRUE(form.Panel.addEntryEnabled);
}

TEST_F(Commands, AddingAFileFillsThePanelAndSelectsTheNewEntry) {
    Build(tree, "G1[a] G2[b*]");
    form.Panel = EditPanel{u"old", u"C:\\old", u"-old", false, true};
    form.addEntryClick(u"C:\\Setup\\setup.x86.exe");
    EXPECT_EQ(Render(tree), "G1[a] G2[b,setup.x86*]");
    EXPECT_EQ(form.Panel.newEntry, u"setup.x86");
    EXPECT_EQ(form.Panel.FilePath, u"C:\\Setup\\setup.x86.exe");
    EXPECT_EQ(form.Panel.Parameter, u"");
    EXPECT_TRUE(form.Panel.ChangeNodeEnabled);
    EXPECT_EQ(pictures.calls, (Lines{"pending file C:\\Setup\\setup.x86.exe", "append C:\\Setup\\setup.x86.exe -> 1"}));
}

TEST_F(Commands, AddingAFileBeyondTheLimitSelectsTheLastNode) {
    Build(tree, "G1[] G2[a*]");
    AddEntries("G1", 59);
    form.addEntryClick(u"C:\\readme");
    EXPECT_EQ(messages.shown, Lines{"The Jumplist can only contain 60 entries"});
    EXPECT_EQ(tree.SelectedCount(), 1u);
    EXPECT_TRUE(Find(tree, "a")->IsSelected());
    EXPECT_EQ(form.Panel.newEntry, u"");  // readme has no dot
    EXPECT_EQ(form.Panel.FilePath, u"C:\\readme");
    EXPECT_TRUE(form.Panel.ChangeNodeEnabled);
}

TEST_F(Commands, AddingAFolderNamesItAndLeavesPanelAndSelectionAlone) {
    Build(tree, "G1[a*]");
    form.Panel = EditPanel{u"n", u"p", u"-p", false, true};
    form.AddFolderClick(u"C:\\");
    form.AddFolderClick(u"D:\\Games\\Tools");
    EXPECT_EQ(Render(tree), "G1[a*,C:\\,Tools]");
    EXPECT_EQ(Find(tree, "Tools")->Data(), (TTreeData{u"Tools", u"D:\\Games\\Tools", {}, 0, 2}));
    EXPECT_EQ(form.Panel, (EditPanel{u"n", u"p", u"-p", false, true}));
}

TEST_F(Commands, SavingChangesWritesThePanelIntoTheFirstSelectedNode) {
    Build(tree, "G1[a,b*] G2*[c]");
    Find(tree, "b")->Data().IconIndex = 5;
    form.Panel = EditPanel{u"B", u"C:\\b.exe", u"-b", true, true};
    form.ChangeNodeClick();
    EXPECT_EQ(Find(tree, "B")->Data(), (TTreeData{u"B", u"C:\\b.exe", u"-b", 0, 5}));
    EXPECT_EQ(Find(tree, "G2")->Data(), (TTreeData{u"G2", {}, {}, 0, 0}));
    EXPECT_EQ(pictures.calls, Lines{"replace 5"});
}

TEST_F(Commands, SavingChangesOnAGroupReplacesTheGroupPictureAndWithoutSelectionDoesNothing) {
    Build(tree, "G1*[a]");
    form.Panel = EditPanel{u"Tools", u"C:\\x", u"", true, true};
    form.ChangeNodeClick();
    EXPECT_EQ(Find(tree, "Tools")->Data(), (TTreeData{u"Tools", u"C:\\x", {}, 0, 0}));
    EXPECT_EQ(pictures.calls, Lines{"replace 0"});

    tree.ClearSelection();
    form.Panel.newEntry = u"Other";
    form.ChangeNodeClick();
    EXPECT_EQ(Render(tree), "Tools[a]");
    EXPECT_EQ(pictures.calls, Lines{"replace 0"});
}

TEST_F(Commands, ChoosingAPictureOnlyChangesThePendingPicture) {
    Build(tree, "G1[a*]");
    form.ChangeIconClick(u"C:\\icons\\x.ico");
    EXPECT_EQ(pictures.calls, Lines{"pending file C:\\icons\\x.ico"});
    EXPECT_EQ(Render(tree), "G1[a*]");
}

}  // namespace
}  // namespace tarnlink

namespace tarnlink {
namespace {

// Paths from the command line, to add mode or handed over to the open window.
TEST(CommandLinePaths, EachBecomesAnEntryInOrderUntilTheLimitRefusesOne) {
    struct Case {
        const char* name;
        const char* before;
        int fill;  // entries added to G1 first
        const char* afterAdd;         // AddCommandLinePaths
        const char* afterHandedOver;  // AddHandedOverPaths: the last one added selected alone
        bool allAdded;
        Lines messages;
        Lines pictures;
    };
    const std::vector<std::u16string> paths{u"C:\\Tools\\app.exe", u"D:\\Music", u"C:\\b.lnk"};
    const Case cases[] = {
        {"selected group", "G1[] G2[x*]", 0, "G1[] G2[x*,app,Music,b]", "G1[] G2[x,app,Music,b*]", true, {},
         {"append C:\\Tools\\app.exe -> 1", "append D:\\Music -> 2", "append C:\\b.lnk -> 3"}},
        {"no selection: the last group", "G1[] G2[]", 0, "G1[] G2[app,Music,b]", "G1[] G2[app,Music,b*]",
         true, {}, {"append C:\\Tools\\app.exe -> 1", "append D:\\Music -> 2", "append C:\\b.lnk -> 3"}},
        {"an empty tree gets its first group", "", 0, "Group 1[app,Music,b]", "Group 1[app,Music,b*]", true,
         {}, {"append C:\\Tools\\app.exe -> 1", "append D:\\Music -> 2", "append C:\\b.lnk -> 3"}},
    };
    for (const Case& c : cases) {
        for (const bool handedOver : {false, true}) {
            testing::FormFixture f;
            Build(f.tree, c.before);
            const testing::FakeFolders folders({u"D:\\Music"});
            EXPECT_EQ(handedOver ? f.form.AddHandedOverPaths(paths, folders) : f.form.AddCommandLinePaths(paths, folders),
                      c.allAdded)
                << c.name;
            // Named by the dropped-path rule (a folder by its last part, a file
            // without its extension); a shortcut is not read.
            EXPECT_EQ(Render(f.tree), handedOver ? c.afterHandedOver : c.afterAdd) << c.name;
            EXPECT_EQ(f.messages.shown, c.messages) << c.name;
            EXPECT_EQ(f.pictures.calls, c.pictures) << c.name;
        }
    }
}

TEST(CommandLinePaths, StopAtTheLimitWithOneMessageAndKeepWhatWasAdded) {
    for (const bool handedOver : {false, true}) {
        testing::FormFixture f;
        Build(f.tree, "G1[] G2[x*]");
        for (int i = 0; i < 58; ++i) AddDataNode(f.tree, Find(f.tree, "G1"), TTreeData{u"e", u"C:\\e.exe", {}, 0, 1});
        const std::vector<std::u16string> paths{u"C:\\60.exe", u"C:\\61.exe", u"C:\\62.exe"};
        const testing::FakeFolders folders({});
        EXPECT_FALSE(handedOver ? f.form.AddHandedOverPaths(paths, folders) : f.form.AddCommandLinePaths(paths, folders));
        EXPECT_EQ(CountNodesAtLevel(f.tree, 1), 60);
        EXPECT_EQ(f.messages.shown, Lines{"The Jumplist can only contain 60 entries"});
        const Node* last = Find(f.tree, "60");
        EXPECT_EQ(last->Data().Path, u"C:\\60.exe");
        EXPECT_EQ(last->IsSelected(), handedOver);
        EXPECT_EQ(Find(f.tree, "x")->IsSelected(), !handedOver);
    }
}

}  // namespace
}  // namespace tarnlink
