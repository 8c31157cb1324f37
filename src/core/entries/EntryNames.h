#pragma once
// How a path becomes an entry's display name. Three roads, three rules.
#include <string>
#include <string_view>

namespace tarnlink {

// Answers whether a path names an existing folder; the window asks the file
// system, tests fake it.
class IFolderQuery {
public:
    virtual ~IFolderQuery() = default;
    virtual bool IsExistingFolder(std::u16string_view path) const = 0;
};

// A chosen file: its file name up to the last dot; no dot gives an empty name.
std::u16string FileEntryName(std::u16string_view path);

// A chosen folder: a drive root (fewer than 4 code units) whole, else the text
// after the last backslash.
std::u16string FolderEntryName(std::u16string_view path);

// A dropped or command-line path: an existing folder gives the root whole or
// everything after the first backslash; anything else is named like a file.
std::u16string DroppedPathEntryName(std::u16string_view path, const IFolderQuery& folders);

}  // namespace tarnlink
