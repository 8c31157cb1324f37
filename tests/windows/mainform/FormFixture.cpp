#include "FormFixture.h"

#include <atomic>

namespace tarnlink::testing {

namespace {
void RemoveTree(const std::u16string& folder) {
    for (const std::u16string& name : win32::FileNamesIn(folder, u"*")) {
        ::SetFileAttributesW(win32::Wide(folder + name), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(win32::Wide(folder + name));
    }
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(win32::Wide(folder + u"*"), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::u16string name = win32::FromWide(found.cFileName);
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != u"." && name != u"..") {
                RemoveTree(folder + name + u"\\");
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(win32::Wide(folder));
}
}  // namespace

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    path_ = win32::FromWide(temp) + u"tarnlink-test-" + ToDecimal(::GetCurrentProcessId()) + u"-" +
            ToDecimal(++counter) + u"\\";
    RemoveTree(path_);
    ::CreateDirectoryW(win32::Wide(path_), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

}  // namespace tarnlink::testing
