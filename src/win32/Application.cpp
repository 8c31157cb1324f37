#include "win32/Application.h"

#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {
HWND g_applicationWindow = nullptr;
std::u16string g_title;

const std::u16string& Caption() {
    static const std::u16string kFallback = u"Tarnlink";
    return g_title.empty() ? kFallback : g_title;
}
}  // namespace

HWND ApplicationWindow() { return g_applicationWindow; }
void SetApplicationWindow(HWND window) { g_applicationWindow = window; }

const std::u16string& ApplicationTitle() { return g_title; }
void SetApplicationTitle(std::u16string title) { g_title = std::move(title); }

void ShowMessage(const std::u16string& text) {
    ::MessageBoxW(g_applicationWindow, Wide(text), Wide(Caption()), MB_OK);
}

int Ask(const std::u16string& text, const std::u16string& caption, UINT buttons) {
    return ::MessageBoxW(g_applicationWindow, Wide(text), Wide(caption), buttons);
}

void ShowError(const Error& error) {
    ::MessageBoxW(g_applicationWindow, Wide(error.Message()), Wide(Caption()), MB_OK | MB_ICONERROR);
}

}  // namespace tarnlink::win32
