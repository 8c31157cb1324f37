#pragma once
// Reading a shell shortcut (.lnk) through the shell's own shell-link object.
#include <string>

namespace tarnlink::win32 {

struct ShortcutInfo {
    std::u16string target;         // the network (UNC) form where there is one
    std::u16string arguments;
    std::u16string workingFolder;
    std::u16string iconPath;       // the target when the shortcut names no icon file
    bool operator==(const ShortcutInfo&) const = default;
};

// Fills `info` from the shortcut at `path`; each text is cut to 259 units.
// False, with every text empty, when the shortcut cannot be loaded or its
// target cannot be asked for. A target that is no file-system object reads
// as true with an empty target. Needs COM on the calling thread.
bool ReadShortcut(const std::u16string& path, ShortcutInfo& info);

}  // namespace tarnlink::win32
