#pragma once
// A group box that is a real parent: it draws the etched frame with its
// caption and passes its children's notifications (commands, notifications,
// colour requests) on to its own parent, so a group's controls behave like
// the window's own. Tabbing goes into it (WS_EX_CONTROLPARENT).
#include <windows.h>

#include <string>

namespace tarnlink::win32 {

class GroupPanel {
public:
    // `place`: where it goes in the parent (none: moved there later).
    static HWND Create(HWND parent, int id, const std::u16string& caption, const RECT& place = {});
};

}  // namespace tarnlink::win32
