#pragma once
// Which icon files a jump-list build deletes once its commit has answered.
// The jump list the shell shows points at the icon files of the build that
// committed it, so none of them may go before a new list has replaced it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarnlink {

// `existingFiles`: the names of the ".ico" files now in the icons folder.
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
