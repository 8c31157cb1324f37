#include "win32/DroppedFiles.h"

#include "win32/Files.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {
FORMATETC FilesFormat() { return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }
}  // namespace

std::vector<std::u16string> DroppedPaths(HDROP drop) {
    std::vector<std::u16string> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const UINT copied = ::DragQueryFileW(drop, index, text.data(), length + 1);
        paths.push_back(FromWide(text.data(), copied));
    }
    return paths;
}

bool OffersFiles(IDataObject& data) {
    FORMATETC format = FilesFormat();
    return data.QueryGetData(&format) == S_OK;
}

std::vector<std::u16string> DroppedPaths(IDataObject& data) {
    FORMATETC format = FilesFormat();
    StorageMedium medium;
    if (FAILED(data.GetData(&format, medium.Receive())) || medium.Get().tymed != TYMED_HGLOBAL) return {};
    // The medium's memory is a DROPFILES block, as the drop handle of WM_DROPFILES is.
    return DroppedPaths(static_cast<HDROP>(medium.Get().hGlobal));
}

std::vector<UINT> AllowFileDropsFromTheShell(HWND window) {
    constexpr UINT kCopyGlobalData = 0x0049;  // WM_COPYGLOBALDATA, not in the SDK's headers
    std::vector<UINT> allowed;
    for (const UINT message : {UINT{WM_DROPFILES}, UINT{WM_COPYDATA}, kCopyGlobalData}) {
        CHANGEFILTERSTRUCT status{};
        status.cbSize = sizeof(status);
        if (::ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, &status)) allowed.push_back(message);
    }
    return allowed;
}

bool FileSystemFolders::IsExistingFolder(std::u16string_view path) const {
    return FolderExists(std::u16string(path));
}

}  // namespace tarnlink::win32
