// The keyboard focus of the shown window: in the tree at start, and back on
// the control that had it whenever the window is active again (after another
// window, after a message box), or on the tree when that control cannot take it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

#include "FormFixture.h"
#include "support/DialogWatcher.h"
#include "win32/Application.h"
#include "win32/controls/SpinEdit.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::FormFixture;
using testing::Pump;


struct FocusTest : FormFixture {
    void SetUp() override {
        FormFixture::SetUp();
        form.Show();
        Pump(100ms);
    }
    // Another top-level window of this thread takes the activation, as Alt+Tab would.
    void ActivateAnotherWindow() {
        other_ = ::CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, nullptr,
                                   nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SetForegroundWindow(other_);
        Pump(50ms);
    }
    void ActivateTheForm() {
        ::SetForegroundWindow(form.Handle());
        Pump(50ms);
    }
    void TearDown() override {
        if (other_) ::DestroyWindow(other_);
    }
    HWND other_ = nullptr;
};

TEST_F(FocusTest, TheWindowStartsWithTheFocusInTheTree) {
    EXPECT_EQ(::GetActiveWindow(), form.Handle());
    EXPECT_EQ(::GetFocus(), form.Grid().Handle());
}

TEST_F(FocusTest, AfterAnotherWindowWasActiveTheFocusIsBackWhereItWasOrInTheTree) {
    const auto grid = [this] { return form.Grid().Handle(); };
    struct Step {
        const char* name;
        std::function<HWND()> focusFirst;   // where the user was
        std::function<void()> meanwhile;    // what happens while another window is active
        std::function<HWND()> expected;
    };
    const Step steps[] = {
        {"name field", [&] { return form.Control(idnewEntry); }, [] {}, [&] { return form.Control(idnewEntry); }},
        {"spin edit's field", [&] { return win32::SpinEdit::EditOf(form.Control(idMaxJumplistItemsSpinEdit)); }, [] {},
         [&] { return win32::SpinEdit::EditOf(form.Control(idMaxJumplistItemsSpinEdit)); }},
        {"tree", grid, [] {}, grid},
        {"check box disabled meanwhile", [&] { return form.Control(idCreateTaskList); },
         [&] { ::EnableWindow(form.Control(idCreateTaskList), FALSE); }, grid},
        {"in-place edit, gone meanwhile", [&] { return form.Grid().BeginEdit(*tree().GetFirst(), 0); }, [] {}, grid},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const HWND first = step.focusFirst();
        ASSERT_NE(first, nullptr);
        ::SetFocus(first);
        ASSERT_EQ(::GetFocus(), first);
        ActivateAnotherWindow();
        ASSERT_EQ(::GetActiveWindow(), other_);
        EXPECT_FALSE(::GetFocus() == first);
        step.meanwhile();
        ActivateTheForm();
        EXPECT_EQ(::GetActiveWindow(), form.Handle());
        EXPECT_EQ(::GetFocus(), step.expected());
        ::DestroyWindow(other_);
        other_ = nullptr;
        ::EnableWindow(form.Control(idCreateTaskList), TRUE);
    }
}

TEST_F(FocusTest, AfterAMessageBoxTheFocusIsBackInTheFieldTheUserWasIn) {
    testing::DialogWatcher watcher;
    ::SetFocus(form.Control(idFilePath));
    win32::ShowMessage(u"a message");  // modal: returns once the watcher pressed OK
    Pump(50ms);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(::GetActiveWindow(), form.Handle());
    EXPECT_EQ(::GetFocus(), form.Control(idFilePath));
}

TEST_F(FocusTest, FocusGivenToTheFrameGoesOnToTheControl) {
    ::SetFocus(form.Control(idParameter));
    ::SetFocus(form.Handle());  // as the system does after a restore from the taskbar
    EXPECT_EQ(::GetFocus(), form.Control(idParameter));
}

}  // namespace
}  // namespace tarnlink
