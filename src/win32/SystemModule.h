#pragma once
// A system DLL loaded on first use and its functions looked up by name, for
// the DLLs only the window needs (visual styles, accessibility): the launch
// modes never load them, and a function a Windows version lacks is just absent.
#include <windows.h>

#include "win32/Handles.h"

namespace tarnlink::win32 {

struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle module) { ::FreeLibrary(module); }
};

class SystemModule {
public:
    // Loads `name` from the system folder only (never beside the executable).
    explicit SystemModule(const wchar_t* name);
    SystemModule(const SystemModule&) = delete;
    SystemModule& operator=(const SystemModule&) = delete;

    explicit operator bool() const { return static_cast<bool>(module_); }
    // The named function, or null when the module or the function is missing.
    template <typename Function>
    Function Find(const char* name) const {
        if (!module_) return nullptr;
        return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module_.Get(), name)));
    }

private:
    UniqueHandle<ModuleTraits> module_;
};

}  // namespace tarnlink::win32
