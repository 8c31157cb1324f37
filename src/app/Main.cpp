#include <windows.h>

#include "app/Tarnlink.h"
#include "win32/WideText.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return tarnlink::RunTarnlink(tarnlink::win32::FromWide(::GetCommandLineW()));
}
