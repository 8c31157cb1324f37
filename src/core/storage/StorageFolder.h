#pragma once
// Where Tarnlink keeps settings.dat, defaultstart.dat and the folder "icons":
// beside the executable, or, when that folder cannot be written (Program
// Files, a read-only share), in the user's local application data folder,
// "%LOCALAPPDATA%\Tarnlink\".
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnlink {

inline constexpr std::u16string_view kLocalStorageFolderName = u"Tarnlink";

// What the choice needs to know of the system; the window asks the file
// system and the shell's known folders, tests fake it.
class IStorageQueries {
public:
    virtual ~IStorageQueries() = default;
    // Whether a file can be created and deleted in `folder` (trailing backslash).
    virtual bool CanWriteIn(const std::u16string& folder) = 0;
    // The user's local application data folder (FOLDERID_LocalAppData), or
    // none when the system cannot name it. Never creates anything.
    virtual std::optional<std::u16string> LocalAppData() = 0;
    virtual bool FileExists(const std::u16string& path) = 0;
};

// "<localAppData>\Tarnlink\", whether or not the known folder's path ends in
// a backslash.
std::u16string LocalStorageFolder(std::u16string_view localAppData);

struct StorageChoice {
    std::u16string folder;  // with its trailing backslash
    // The folder is the local one, it holds no settings.dat yet, and the
    // executable's folder does: the window starts from a copy of its files.
    bool copyFromExecutableFolder = false;
    // The executable's folder cannot be written and the system named no local
    // folder: the executable's folder stays in use (saving will fail there).
    bool localFolderUnknown = false;
    bool operator==(const StorageChoice&) const = default;
};

// The window's choice (configuration and add mode). A writable executable
// folder is used as it always was, without asking for the local folder.
StorageChoice ChooseStorageFolder(const std::u16string& executableFolder, IStorageQueries& queries);

// The files a first copy brings over, as paths relative to the two folders,
// in the order copied: the icon files (names in the executable's "icons"
// folder), the icon index, the default-start record, and settings.dat last, so
// that a copy cut short is made again at the next start.
std::vector<std::u16string> FilesToCopy(std::span<const std::u16string> iconFileNames);

// Default-start mode: the record where the window keeps its files, so that
// what the window last published (a record, or none) is what a bare start
// does. Beside the executable when that folder can be written (the window's
// probe); otherwise in the local folder once it holds a settings.dat (the
// window has used it), and beside the executable before that (the files the
// window's first copy starts from). Nothing but the probe's own file is
// created.
std::optional<std::u16string> FindDefaultStartRecord(const std::u16string& executableFolder, IStorageQueries& queries);

}  // namespace tarnlink
