#pragma once
// The standard dialogs the window uses: open a file, choose a folder.
#include <windows.h>

#include <optional>
#include <string>

namespace tarnlink::win32 {

// A single existing file, no filter. The process's current folder stays as it
// was; the dialog starts in the folder of the file last chosen in it (none set
// before the first choice). None when cancelled.
std::optional<std::u16string> ChooseFileToOpen(HWND owner);

// Where the next dialog starts: the folder of the file last chosen with
// ChooseFileToOpen, or the current folder before any choice.
std::u16string DialogStartFolder();

inline constexpr char16_t kCreateFolderPrompt[] =
    u"Das angegebene Verzeichnis existiert nicht. Soll es angelegt werden?";

// A modal folder chooser starting at `start`. A typed folder that does not
// exist is accepted only after the user confirms kCreateFolderPrompt, and is
// then created with any missing parents. It shows a Help button for
// `helpContext`. None when cancelled.
std::optional<std::u16string> ChooseFolder(HWND owner, const std::u16string& start, int helpContext);

std::u16string CurrentFolder();

}  // namespace tarnlink::win32
