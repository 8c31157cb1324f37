#pragma once
// Which icon files a jump-list build deletes once its commit has answered.
// The jump list the shell shows points at the icon files of the build that
// committed it, so none of them may go before a new list has replaced it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnlink {

// Whether `fileName` has the form of Tarnlink's own icon files: 8 characters of
// the name alphabet and ".ico", compared exactly (a name only a short 8.3 name
// or another letter case would match is someone else's file).
bool IsIconFileName(std::u16string_view fileName);

// `existingFiles`: the names of the files now in the icons folder; only those
// of Tarnlink's own form (IsIconFileName) are ever answered.
// `newIndex`: the IconInfo.dat this build wrote; `previousIndex`: the one it
// replaced (empty when there was none). After a commit that succeeded, every
// file the new index does not name goes. After a failed one the list still
// shown may use the previous build's files, so the files of both indexes stay
// and only those named by neither go (without this, systems where no commit
// ever succeeds would gather a set of files per build).
std::vector<std::u16string> IconFilesToDelete(std::span<const std::u16string> existingFiles,
                                              std::span<const std::uint8_t> newIndex,
                                              std::span<const std::uint8_t> previousIndex, bool committed);

}  // namespace tarnlink
