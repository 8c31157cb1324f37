#pragma once
// What OK in the folder chooser chooses. The chooser's edit box shows the
// selected item's display name ("本地磁盘 (C:)", a localised "下载"), not a
// path, so its text counts only when the user edited it.
#include <optional>
#include <string>
#include <string_view>

namespace tarnlink {

// The folder that text typed into the box names: an absolute path (a drive
// or a UNC name) as it is, anything else below the selected folder. None when
// the selection stands: the box was not edited, holds only blanks, or still
// names the selected folder (its name or its path).
std::optional<std::u16string> TypedFolder(std::u16string_view boxText, bool edited, std::u16string_view selected);

}  // namespace tarnlink
