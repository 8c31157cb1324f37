#pragma once
// The configuration window on a folder of its own, with scripted dialogs, and
// the clicks, presses and drags a user would make, sent as messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/Text.h"
#include "mainform/MainForm.h"
#include "support/DialogWatcher.h"
#include "support/SharedState.h"
#include "win32/ComApartment.h"
#include "win32/Files.h"
#include "win32/WideText.h"

namespace tarnlink::testing {

// A fresh, empty folder under the temporary folder, removed with its files.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // With its trailing backslash.
    const std::u16string& Path() const { return path_; }

private:
    std::u16string path_;
};

// Runs this thread's messages until `done` holds or `limit` has passed
// (posted clicks, out-of-context WinEvents and sent messages arrive through it).
template <typename Done>
void PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    MSG message{};
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(5);
    }
}
// Runs this thread's messages for `span`.
inline void Pump(std::chrono::milliseconds span) {
    PumpUntil([] { return false; }, span);
}

// A file's bytes; none read as empty.
inline std::vector<std::uint8_t> ReadAll(const std::u16string& path) {
    return win32::TryReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
}

inline std::u16string TextOf(HWND window) { return WindowText(window); }

inline RECT RectInParent(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The form with scripted dialogs: each chooser answers the next queued path.
struct FormFixture : ::testing::Test {
    // The window's start-up and builds write to the user's hive; put back last.
    SharedStateGuard sharedState;
    // The window thread's apartment, as the program's start sets it up.
    win32::ComApartment apartment{win32::ComApartment::Kind::Ole};
    ScratchFolder folder;
    std::vector<std::u16string> files;
    std::vector<std::u16string> folders;
    std::unique_ptr<TForm1> formHolder = MakeForm();
    TForm1& form = *formHolder;

    // A window on this fixture's folder and dialogs; its start-up runs in Create.
    std::unique_ptr<TForm1> MakeForm() {
        return std::make_unique<TForm1>(Dialogs(), folder.Path());
    }
    FormDialogs Dialogs() {
        return FormDialogs{
        [this](HWND) -> std::optional<std::u16string> {
            if (files.empty()) return std::nullopt;
            std::u16string next = files.front();
            files.erase(files.begin());
            return next;
        },
        [this](HWND, const std::u16string&) -> std::optional<std::u16string> {
            if (folders.empty()) return std::nullopt;
            std::u16string next = folders.front();
            folders.erase(folders.begin());
            return next;
        },
        };
    }

    void SetUp() override { form.Create(); }

    Tree& tree() { return form.Entries().VST; }
    Node* Entry(int group, int entry) {
        Node* node = tree().GetFirst();
        for (int g = 0; g < group; ++g) node = node->NextSibling();
        node = node->FirstChild();
        for (int e = 0; e < entry; ++e) node = node->NextSibling();
        return node;
    }
    void ClickRow(const Node& node, WPARAM keys = 0) {
        const RECT row = form.Grid().RowRect(node);
        ASSERT_LT(row.top, row.bottom);
        // Right of the texts' start, inside the name column but past the picture.
        const LPARAM point = MAKELPARAM(row.left + 120, (row.top + row.bottom) / 2);
        ::SendMessageW(form.Grid().Handle(), WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
        ::SendMessageW(form.Grid().Handle(), WM_LBUTTONUP, keys, point);
    }
    POINT RowMiddle(const Node& node) {
        const RECT row = form.Grid().RowRect(node);
        return POINT{row.left + 120, (row.top + row.bottom) / 2};
    }
    // Presses on `from`'s row, moves to `to`, releases there.
    void Drag(const Node& from, POINT to) {
        const POINT start = RowMiddle(from);
        const HWND grid = form.Grid().Handle();
        ::SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
        ::SendMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        ::SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    void Press(ControlId id) {
        ::SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(form.Control(id)));
    }
    std::u16string Field(ControlId id) { return TextOf(form.Control(id)); }
};

}  // namespace tarnlink::testing
