#include "win32/SystemModule.h"

#include <string>

namespace tarnlink::win32 {

SystemModule::SystemModule(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    module_.Reset(::LoadLibraryExW(path.c_str(), nullptr, 0));
}

}  // namespace tarnlink::win32
