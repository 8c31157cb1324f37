#pragma once
// Reading a shell shortcut (.lnk) through the shell's own shell-link object.
#include <windows.h>
#include <shobjidl.h>

#include <string>

#include "core/entries/DroppedShortcut.h"
#include "core/picture/PictureSet.h"

namespace tarnlink::win32 {

using ShortcutInfo = ShortcutFields;

// Fills `info` from the shortcut at `path`: the target path (path flags 0, as
// the shell resolves it), the arguments whole, the working folder, the icon
// file with environment references expanded, whether it is advertised
// (SLDF_HAS_DARWINID) or runs as administrator (SLDF_RUNAS_USER), its show
// command, its app identity (PKEY_AppUserModel_ID) and whether its target is
// an ID list with no file-system path. What the system cannot read counts as
// absent. False, with every text empty, when the shortcut cannot be loaded, or
// its path cannot be asked for and it has neither an ID list nor an
// installer's advertisement. Needs COM on the calling thread.
bool ReadShortcut(const std::u16string& path, ShortcutInfo& info);

// The shortcut's own picture at every size, as the shell would show it
// without the shortcut arrow: its icon location (file and index), else its
// target's associated icon, else the shell's icon of its ID-list target.
// Empty when none can be had. Needs COM on the calling thread.
PictureSet ShortcutPictures(const std::u16string& path);

// Letters in upper case by the system's rules (the invariant locale), as
// file names are compared.
std::u16string SystemUpperCase(const std::u16string& text);

// The arguments of a loaded shell link, however long: the link's property
// store (PKEY_Link_Arguments) where it keeps them, else GetArguments into a
// buffer grown until the text fits.
std::u16string LinkArguments(IShellLinkW& link);

}  // namespace tarnlink::win32
