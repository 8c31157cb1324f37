#pragma once
// The standard dialogs the window uses: open a file, choose a folder.
#include <windows.h>

#include <optional>
#include <string>

namespace tarnlink::win32 {

// A single existing file, no filter and no initial folder. The dialog is not
// told to keep the current folder, so a confirmed choice makes the file's
// folder the process's current folder. None when cancelled.
std::optional<std::u16string> ChooseFileToOpen(HWND owner);

inline constexpr char16_t kCreateFolderPrompt[] =
    u"Das angegebene Verzeichnis existiert nicht. Soll es angelegt werden?";

// A modal folder chooser starting at `start`. A typed folder that does not
// exist is accepted only after the user confirms kCreateFolderPrompt, and is
// then created with any missing parents. It shows a Help button for
// `helpContext`. None when cancelled.
std::optional<std::u16string> ChooseFolder(HWND owner, const std::u16string& start, int helpContext);

std::u16string CurrentFolder();

}  // namespace tarnlink::win32
