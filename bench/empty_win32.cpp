// The yardstick for the open-mode benchmark: a Windows program that does
// nothing, built with the same toolchain and flags as tarnlink.exe, so the
// difference between the two is what open mode itself costs.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
