#pragma once
// The configuration window.
#include <windows.h>

#include <string>

namespace tarnlink {

class TForm1 {
public:
    TForm1() = default;
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Creates the window (hidden) and runs its start-up.
    void Create();
    void Show();
    // Runs until the window closes; returns the exit code.
    int RunMessageLoop();

    // Add mode: adds `path` as an entry and publishes the jump list.
    void AddAfterDragStart(const std::u16string& path);

    HWND Handle() const { return window_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
};

}  // namespace tarnlink
