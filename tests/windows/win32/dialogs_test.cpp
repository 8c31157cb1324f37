#include "win32/Dialogs.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "support/DialogWatcher.h"
#include "win32/Files.h"
#include "core/text/Text.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {
namespace {

using namespace std::chrono_literals;
using tarnlink::testing::DialogWatcher;
using tarnlink::testing::FindChildOfClass;
using tarnlink::testing::SeenDialog;

// A fresh folder name under the temporary folder, not created yet.
std::u16string NewFolderPath() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    return FromWide(temp) + u"tarnlink-chooser-" + ToDecimal(::GetTickCount64()) + u"\\deeper\\new";
}

void RemoveTree(const std::u16string& path) {
    for (std::u16string folder = path; folder.find(u"tarnlink-chooser-") != std::u16string::npos;
         folder = folder.substr(0, folder.find_last_of(u'\\'))) {
        ::RemoveDirectoryW(Wide(folder));
    }
}

// Leaves the box as typing `text` leaves it: that text, marked modified. (Keys
// sent one by one would race the box's autocompletion.)
void TypeInto(HWND edit, const std::u16string& text) {
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text)));
    ::SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
}

// Types `path` into the chooser and presses OK; answers the creation prompt with `answer`.
DialogWatcher::Responder TypeAndConfirm(const std::u16string& path, int answer, std::u16string* prompt) {
    return [path, answer, prompt](HWND dialog, const SeenDialog& seen) {
        if (!seen.text.empty()) {  // a message box: the prompt
            *prompt = seen.text;
            const HWND chooser = ::GetWindow(dialog, GW_OWNER);
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
            if (answer == IDNO) {
                // The chooser stays open; then leave it.
                std::this_thread::sleep_for(300ms);
                ::PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
            return;
        }
        std::this_thread::sleep_for(300ms);  // let the chooser fill its tree first
        const HWND edit = FindChildOfClass(dialog, L"Edit");
        if (!edit) {  // no edit box: leave, and let the test fail on the result
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        TypeInto(edit, path);
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
}

// What the shell does on a selection change: the box shows the item's display
// name, set as window text (not typed); then OK is pressed.
DialogWatcher::Responder ShowDisplayNameAndPressOk(const std::u16string& displayName, std::u16string* prompt) {
    return [displayName, prompt](HWND dialog, const SeenDialog& seen) {
        if (!seen.text.empty()) {  // a prompt would be a fault: answer No, then leave
            *prompt = seen.text;
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
            std::this_thread::sleep_for(300ms);
            ::PostMessageW(::GetWindow(dialog, GW_OWNER), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        std::this_thread::sleep_for(300ms);
        const HWND edit = FindChildOfClass(dialog, L"Edit");
        if (edit) ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(displayName)));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
}

TEST(ChooseFolderTest, ATypedNewFolderIsCreatedAfterConfirmingThePrompt) {
    const std::u16string path = NewFolderPath();
    std::u16string prompt;
    DialogWatcher watcher;
    watcher.RespondWith(TypeAndConfirm(path, IDYES, &prompt));
    const auto chosen = ChooseFolder(nullptr, u"C:\\", 1000);
    EXPECT_EQ(prompt, kCreateFolderPrompt);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, path);
    EXPECT_TRUE(FolderExists(path));
    RemoveTree(path);
}

TEST(ChooseFolderTest, DecliningThePromptCreatesNothing) {
    const std::u16string path = NewFolderPath();
    std::u16string prompt;
    DialogWatcher watcher;
    watcher.RespondWith(TypeAndConfirm(path, IDNO, &prompt));
    const auto chosen = ChooseFolder(nullptr, u"C:\\", 1000);
    EXPECT_EQ(prompt, kCreateFolderPrompt);
    EXPECT_FALSE(chosen.has_value());
    EXPECT_FALSE(FolderExists(path));
}

TEST(ChooseFolderTest, AnExistingTypedFolderNeedsNoPrompt) {
    std::u16string prompt;
    DialogWatcher watcher;
    watcher.RespondWith(TypeAndConfirm(u"C:\\windows", IDYES, &prompt));
    const auto chosen = ChooseFolder(nullptr, u"C:\\", 1000);
    EXPECT_EQ(prompt, u"");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, u"C:\\windows");
}

TEST(ChooseFolderTest, OkOnADisplayNameTakesTheSelectedFolder) {
    // A drive and a localised folder: the box shows a name, not a path.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"C:\\", u"本地磁盘 (C:)"},
        {u"C:\\windows\\system32", u"系统"},
    };
    for (const auto& [start, displayName] : cases) {
        std::u16string prompt;
        DialogWatcher watcher;
        watcher.RespondWith(ShowDisplayNameAndPressOk(displayName, &prompt));
        const auto chosen = ChooseFolder(nullptr, start, 1000);
        EXPECT_EQ(prompt, u"") << ToUtf8(start);
        ASSERT_TRUE(chosen.has_value()) << ToUtf8(start);
        EXPECT_EQ(*chosen, start);
    }
}

TEST(ChooseFolderTest, ATypedRelativeNameCountsFromTheSelectedFolder) {
    std::u16string prompt;
    DialogWatcher watcher;
    watcher.RespondWith(TypeAndConfirm(u"system32", IDYES, &prompt));
    const auto chosen = ChooseFolder(nullptr, u"C:\\windows", 1000);
    EXPECT_EQ(prompt, u"");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, u"C:\\windows\\system32");
}

}  // namespace
}  // namespace tarnlink::win32
