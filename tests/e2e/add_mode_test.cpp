// Add mode as a file dragged onto the executable runs it: tarnlink.exe "<path>".
// The path becomes an entry, the jump list is built (Wine refuses the commit
// with its two messages) and no window but those messages is shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../native/tree/TreeText.h"
#include "TarnlinkRun.h"
#include "core/defaultstart/DefaultStartRecord.h"
#include "core/entries/TreeHelpers.h"
#include "core/entrylist/EntryListFile.h"
#include "core/iconstore/IconStore.h"
#include "core/iconstore/Random.h"
#include "core/picture/Bitmap.h"
#include "support/DialogWatcher.h"
#include "win32/Files.h"
#include "win32/WideText.h"

namespace tarnlink::e2e {
namespace {

constexpr char16_t kOleRefusal[] = u"EOleException error raised, with message : Not implemented.";
constexpr char16_t kCommitFailed[] =
    u"Couldnt create the Jumplist.\rThis issue should be fixed by now.\n\rPlease post details about your system in my blog";
constexpr char16_t kLimit[] = u"The Jumplist can only contain 60 entries";

// "G1[e0,...,e29] G2[e30,...,e59]": a full list.
std::string SixtyEntries() {
    std::string shape;
    for (int group = 0; group < 2; ++group) {
        shape += group == 0 ? "G1[" : " G2[";
        for (int i = 0; i < 30; ++i) shape += (i ? "," : "") + std::string("e") + std::to_string(group * 30 + i);
        shape += "]";
    }
    return shape;
}

struct AddCase {
    const char* name;
    std::string before;               // the saved tree; empty: no settings.dat at all
    std::string after;                // the saved tree after the run
    std::vector<std::u16string> messages;
    bool defaultStart;                // the saved tree ticks "ticked"
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class AddModeTest : public TarnlinkSandbox, public ::testing::WithParamInterface<AddCase> {
protected:
    std::u16string Icons() const { return SandboxPath() + u"icons\\"; }
    std::u16string Dropped() const { return SpacedFolder() + u"recorder.exe"; }
    std::u16string TickedPath() const { return SandboxPath() + u"ticked.exe"; }

    // The state a build of the window leaves: the list, and one icon file per entry.
    void SaveState(const std::string& shape) {
        Tree tree;
        testing::Build(tree, shape);
        std::vector<PictureSet> pictures;
        for (Node* node = tree.GetFirst(); node != nullptr; node = tree.GetNext(node)) {
            if (tree.Level(*node) != 1) continue;
            node->Data().Path = SandboxPath() + node->Data().Name + u".exe";
            node->Data().IconIndex = static_cast<std::int32_t>(pictures.size()) + 1;
            pictures.push_back(PictureSet(AlphaBitmap::Opaque(Bitmap(16, 16))));
        }
        WriteFileBytes(SandboxPath() + u"settings.dat", SaveEntryList(tree));
        ::CreateDirectoryW(win32::Wide(Icons()), nullptr);
        LinearCongruentialRandom random(7);
        const IconStoreSavePlan plan = PlanIconStoreSave(pictures, {}, [&] { return DrawIconName(random); });
        for (const auto& write : plan.writes) WriteFileBytes(Icons() + write.fileName, write.bytes);
        WriteFileBytes(Icons() + u"IconInfo.dat", plan.indexFile);
        savedIconFiles_ = plan.writes.size();
    }
    std::size_t savedIconFiles_ = 0;
    void LoadSaved(Tree& tree) const {
        const auto bytes = win32::TryReadWholeFile(SandboxPath() + u"settings.dat");
        ASSERT_TRUE(bytes.has_value()) << "no settings.dat";
        LoadEntryList(tree, *bytes);
    }
};

TEST_P(AddModeTest, AddsThePathIntoTheRestoredGroupAndBuildsWithoutAWindow) {
    const AddCase& c = GetParam();
    if (!c.before.empty()) SaveState(c.before);
    const auto child = Start(u"\"" + Dropped() + u"\"");
    testing::DialogWatcher watcher(child->Id());
    child->Resume();
    const auto exitCode = child->WaitForExitWatchingWindows(kHardTimeout);
    ASSERT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end";
    EXPECT_EQ(*exitCode, 0u);
    // The message boxes are the only windows the run may show.
    for (const auto& window : child->WindowsSeen()) EXPECT_EQ(window.className, u"#32770");
    std::vector<std::u16string> texts;
    for (const auto& seen : watcher.Seen()) texts.push_back(seen.text);
    EXPECT_EQ(texts, c.messages);

    Tree saved;
    LoadSaved(saved);
    EXPECT_EQ(testing::Render(saved), c.after);
    const int entries = CountNodesAtLevel(saved, 1);
    if (c.after.find("recorder") != std::string::npos) {
        const Node* added = testing::Find(saved, "recorder");
        EXPECT_EQ(added->Data().Path, Dropped());
        EXPECT_EQ(added->Data().Params, u"");
        EXPECT_EQ(added->Data().IconIndex, entries);  // its picture appended behind the loaded ones
    }
    // The build wrote one icon file per entry and their index. Wine refuses
    // the commit, so the files of the saved state stay beside them: the jump
    // list still shown would point at them.
    EXPECT_TRUE(PathExists(Icons() + u"IconInfo.dat"));
    EXPECT_EQ(win32::FileNamesIn(Icons(), u"*.ico").size(), static_cast<std::size_t>(entries) + savedIconFiles_);
    const auto index = win32::TryReadWholeFile(Icons() + u"IconInfo.dat").value_or(std::vector<std::uint8_t>{});
    EXPECT_EQ(LoadIconPictures(index, [&](std::u16string_view name) {
                  return win32::TryReadWholeFile(Icons() + std::u16string(name));
              }).size(),
              static_cast<std::size_t>(entries));
    if (c.defaultStart) {
        EXPECT_EQ(win32::TryReadWholeFile(DefaultStartPath()), EncodeDefaultStartRecord(TickedPath(), u""));
    } else {
        EXPECT_FALSE(PathExists(DefaultStartPath()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, AddModeTest,
    ::testing::Values(
        // The selection saved with the list chooses the group.
        AddCase{"SelectionInTheSecondGroup", "G1[ticked+] G2[b*] G3[c]", "G1[ticked+] G2[b*,recorder] G3[c]",
                {kOleRefusal, kCommitFailed}, true},
        AddCase{"NoSelection", "G1[a] G2[b]", "G1[a] G2[b,recorder]", {kOleRefusal, kCommitFailed}, false},
        AddCase{"NoList", "", "Group 1[recorder]", {kOleRefusal, kCommitFailed}, false},
        // Refused: the build still runs, on the unchanged tree.
        AddCase{"AtTheLimit", SixtyEntries(), SixtyEntries(), {kLimit, kOleRefusal, kCommitFailed}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnlink::e2e
