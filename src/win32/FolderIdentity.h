#pragma once
// Which folder a path names, as the file system sees it: the same key for
// every spelling of one folder (letter case, 8.3 names, a trailing
// separator, a junction or mapped drive that leads there).
#include <string>

namespace tarnlink::win32 {

// The folder's full, final path (GetFinalPathNameByHandleW). A folder that
// does not exist yet, such as the local folder before its first use, is
// resolved through its nearest existing parent, with the rest appended as given.
std::u16string FinalFolderPath(const std::u16string& folder);

// The folder's key (FolderKey) of its final path, upper-cased by the
// system's invariant rules.
std::u16string FolderKeyOf(const std::u16string& folder);

}  // namespace tarnlink::win32
