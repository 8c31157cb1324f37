#pragma once
// The process-wide application state the window toolkit keeps: the main
// window (owner of message boxes and sender of debug records) and the title.
#include <windows.h>

#include <string>

#include "core/errors/Errors.h"

namespace tarnlink::win32 {

// The application's own top-level window, or null while none exists (the
// launch modes never create one).
HWND ApplicationWindow();
void SetApplicationWindow(HWND window);

const std::u16string& ApplicationTitle();
void SetApplicationTitle(std::u16string title);

// A plain message box with one OK button, owned by the application window.
// The caption is the application title, or "Tarnlink" when none is set.
void ShowMessage(const std::u16string& text);

// A question in a message box owned by the application window; `buttons` as
// MessageBox takes them. Answers the button pressed (IDYES, IDNO, IDCANCEL…).
int Ask(const std::u16string& text, const std::u16string& caption, UINT buttons);

// The default display of an error that ended a command: its message in a box.
void ShowError(const Error& error);

}  // namespace tarnlink::win32
