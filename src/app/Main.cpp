#include <windows.h>

#include "app/Tarnlink.h"
#include "win32/DllSearch.h"
#include "win32/WideText.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // First: no DLL may come from the executable's folder.
    tarnlink::win32::RestrictDllSearchToSystemFolder();
    return tarnlink::RunTarnlink(tarnlink::win32::FromWide(::GetCommandLineW()));
}
