// The stand-alone fake debug viewer: the program the debug channel starts when
// the registry names it. It appends every record it receives, as hex on a line
// of its own, to the file named by TARNLINK_FAKE_VIEWER_OUT (the starting
// test's own file; without it, nowhere), and ends on WM_CLOSE.
#include <windows.h>

#include <cstdio>
#include <string>

#include "support/FakeDebugViewer.h"

namespace {

std::wstring OutputPath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"TARNLINK_FAKE_VIEWER_OUT", path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

void AppendRecord(const tarnlink::testing::ReceivedRecord& record) {
    const std::wstring out = OutputPath();
    if (out.empty()) return;
    FILE* file = _wfopen(out.c_str(), L"ab");
    if (!file) return;
    for (unsigned char byte : record.bytes) std::fprintf(file, "%02x", byte);
    std::fprintf(file, "\n");
    std::fclose(file);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tarnlink::testing::FakeDebugViewer::RunStandalone(&AppendRecord);
    return 0;
}
