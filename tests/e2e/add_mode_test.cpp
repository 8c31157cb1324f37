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
#include "core/errors/Errors.h"
#include "core/entries/TreeHelpers.h"
#include "core/entrylist/EntryListFile.h"
#include "core/iconstore/IconStore.h"
#include "core/iconstore/Random.h"
#include "core/picture/Bitmap.h"
#include "support/DialogWatcher.h"
#include "win32/Files.h"
#include "win32/Handles.h"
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

// A sandbox with the saved state a build of the window leaves.
class AddModeSandbox : public TarnlinkSandbox {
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

class AddModeTest : public AddModeSandbox, public ::testing::WithParamInterface<AddCase> {};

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

// A list that start-up could not read is not replaced by one holding the new
// path alone: the run shows the load's message, adds and writes nothing, and
// ends with exit code 1.
struct FailedLoadCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    bool held;  // held open, without sharing, by another program for the run
};
void PrintTo(const FailedLoadCase& c, std::ostream* os) { *os << c.name; }

class AddModeAfterFailedLoadTest : public AddModeSandbox, public ::testing::WithParamInterface<FailedLoadCase> {};

std::vector<std::uint8_t> Bytes(const std::u16string& path) {
    return win32::TryReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
}

TEST_P(AddModeAfterFailedLoadTest, ShowsTheLoadsMessageWritesNothingAndEndsWithExitCodeOne) {
    const FailedLoadCase& c = GetParam();
    SaveState("G1[ticked+] G2[b*]");
    const std::u16string list = SandboxPath() + u"settings.dat";
    std::vector<std::uint8_t> before = Bytes(list);
    c.damage(before);
    WriteFileBytes(list, before);
    const std::vector<std::uint8_t> index = Bytes(Icons() + u"IconInfo.dat");
    const auto iconFiles = win32::FileNamesIn(Icons(), u"*");
    std::u16string expected;
    win32::FileHandle holder;
    if (c.held) {
        holder.Reset(::CreateFileW(win32::Wide(list), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        const std::u16string reason = win32::SystemErrorMessage(ERROR_SHARING_VIOLATION);
        expected = u"Cannot open file \"" + list + u"\". " + reason + u"\r\n\r\nCannot copy file \"" + list +
                   u"\" to \"" + list + u".damaged-1\". " + reason +
                   u"\r\n\r\nTarnlink does not save over this file before a copy of it could be kept.";
    } else {
        // What the loader says about these bytes.
        Tree probe;
        try {
            LoadEntryList(probe, before);
            FAIL() << "the damaged list loads";
        } catch (const Error& error) {
            expected = error.Message();
        }
    }

    const auto child = Start(u"\"" + Dropped() + u"\"");
    testing::DialogWatcher watcher(child->Id());
    child->Resume();
    const auto exitCode = child->WaitForExitWatchingWindows(kHardTimeout);
    holder.Reset();
    ASSERT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end";
    EXPECT_EQ(*exitCode, 1u);
    for (const auto& window : child->WindowsSeen()) EXPECT_EQ(window.className, u"#32770");
    std::vector<std::u16string> texts;
    for (const auto& seen : watcher.Seen()) texts.push_back(seen.text);
    EXPECT_EQ(texts, std::vector<std::u16string>{expected});

    // Byte for byte as before: the list, the icon store, no record written.
    EXPECT_EQ(Bytes(list), before);
    EXPECT_EQ(Bytes(Icons() + u"IconInfo.dat"), index);
    EXPECT_EQ(win32::FileNamesIn(Icons(), u"*"), iconFiles);
    EXPECT_FALSE(PathExists(DefaultStartPath()));
    // A list that could be read at all is kept aside too.
    if (c.held) {
        EXPECT_FALSE(PathExists(list + u".damaged-1"));
    } else {
        EXPECT_EQ(Bytes(list + u".damaged-1"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, AddModeAfterFailedLoadTest,
    ::testing::Values(FailedLoadCase{"Damaged", [](auto& bytes) { bytes.resize(bytes.size() - 7); }, false},
                      // The version character of the signature: a list of a later Tarnlink.
                      FailedLoadCase{"NewerVersion", [](auto& bytes) { bytes[6] = '3'; }, false},
                      FailedLoadCase{"HeldByAnotherProgram", [](auto&) {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// tarnlink.exe <relative path> from a command prompt: the entry keeps the
// absolute path, so it launches the same file from anywhere.
TEST_F(AddModeSandbox, ARelativePathIsStoredAbsolute) {
    WriteFileBytes(SpacedFolder() + u"relative.txt", std::vector<std::uint8_t>{'x'});
    struct Case {
        std::u16string argument;
        std::u16string currentFolder;
    };
    const Case cases[] = {{u"relative.txt", SpacedFolder()}, {u"\"..\\rec dir\\.\\relative.txt\"", EnvFolder()}};
    for (const Case& c : cases) {
        ::DeleteFileW(win32::Wide(SandboxPath() + u"settings.dat"));
        const auto child = Start(c.argument, c.currentFolder);
        testing::DialogWatcher watcher(child->Id());
        child->Resume();
        const auto exitCode = child->WaitForExitWatchingWindows(kHardTimeout);
        ASSERT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end";
        Tree saved;
        LoadSaved(saved);
        ASSERT_EQ(testing::Render(saved), "Group 1[relative]");
        EXPECT_EQ(testing::Find(saved, "relative")->Data().Path, SpacedFolder() + u"relative.txt");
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
