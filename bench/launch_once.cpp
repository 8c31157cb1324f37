// The yardstick of the launch modes: one ShellExecuteW of a target, with its
// parameters and working folder, then the end. Built with the same toolchain
// and flags as tarnlink.exe, so the difference is what Tarnlink adds around
// the one call a launcher cannot do without.
//
//   launch_once.exe <file name> <parameters> <folder>
#include <windows.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments || count != 4) return 2;
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, nullptr, arguments[1], arguments[2], arguments[3], SW_SHOWNORMAL));
    return result > 32 ? 0 : 1;
}
