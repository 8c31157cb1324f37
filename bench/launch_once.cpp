// The yardstick of the launch modes: one launch of a target, with its
// parameters and working folder, done as Microsoft documents a correct launch
// (COM initialised in a single-threaded apartment first, ShellExecuteExW told
// to finish before it returns, since the process ends right after), then the
// end. Built with the same toolchain and flags as tarnlink.exe, so the
// difference is what Tarnlink adds around the launch a launcher cannot do
// without.
//
//   launch_once.exe <file> <parameters> <folder>
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments || count != 4) return 2;
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC;
    info.lpFile = arguments[1];
    info.lpParameters = arguments[2];
    info.lpDirectory = arguments[3];
    info.nShow = SW_SHOWNORMAL;
    const bool launched = ::ShellExecuteExW(&info) != FALSE;
    if (SUCCEEDED(com)) ::CoUninitialize();
    return launched ? 0 : 1;
}
