// The stand-alone fake debug viewer: the program the debug channel starts when
// the registry names it. It appends every record it receives, as hex on a line
// of its own, to "fake_viewer_received.txt" beside itself, and ends on WM_CLOSE.
#include <windows.h>

#include <cstdio>
#include <string>

#include "support/FakeDebugViewer.h"

namespace {

std::wstring OutputPath() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path);
    return text.substr(0, text.find_last_of(L'\\') + 1) + L"fake_viewer_received.txt";
}

void AppendRecord(const tarnlink::testing::ReceivedRecord& record) {
    FILE* file = _wfopen(OutputPath().c_str(), L"ab");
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
