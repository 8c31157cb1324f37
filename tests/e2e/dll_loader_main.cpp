// The planting tests' control: a program that does what Windows does for a
// program that sets no DLL search path. It loads each DLL named on its command
// line (blank-separated bare names) by its bare name, so a DLL planted beside
// it is loaded when the system prefers it (under Wine: WINEDLLOVERRIDES=NAME=n,b).
// It imports nothing but kernel32 and the C runtime, so no name is loaded by
// a system DLL before it asks. Exit code: how many names could not be loaded.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    int failed = 0;
    std::wstring name;
    for (const wchar_t* c = arguments;; ++c) {
        if (*c == L' ' || *c == L'\0') {
            if (!name.empty() && !::LoadLibraryW(name.c_str())) ++failed;
            name.clear();
            if (*c == L'\0') break;
        } else {
            name += *c;
        }
    }
    return failed;
}
