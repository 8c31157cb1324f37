#pragma once
// Reading a shell shortcut (.lnk) through the shell's own shell-link object.
#include <windows.h>
#include <shobjidl.h>

#include <string>

#include "core/entries/DroppedShortcut.h"

namespace tarnlink::win32 {

using ShortcutInfo = ShortcutFields;

// Fills `info` from the shortcut at `path`: the target path (path flags 0, as
// the shell resolves it), the arguments whole, the working folder, the icon
// file with environment references expanded, and whether it is advertised
// (SLDF_HAS_DARWINID). False, with every text empty, when the shortcut cannot
// be loaded or its target cannot be asked for. A target that is no file-system
// object reads as true with an empty target. Needs COM on the calling thread.
bool ReadShortcut(const std::u16string& path, ShortcutInfo& info);

// The arguments of a loaded shell link, however long: the link's property
// store (PKEY_Link_Arguments) where it keeps them, else GetArguments into a
// buffer grown until the text fits.
std::u16string LinkArguments(IShellLinkW& link);

}  // namespace tarnlink::win32
