#include "app/OneWindow.h"

#include <algorithm>

#include "core/instance/FolderKey.h"
#include "win32/FolderIdentity.h"

namespace tarnlink {

namespace {

// The open window of the record, when the record names a live window of the
// process that wrote it; a window handle can be reused after its end.
std::optional<WindowRecord> LiveWindow(const std::u16string& recordName) {
    const auto bytes = win32::SharedBlock::Read(recordName, kWindowRecordSize);
    if (!bytes) return std::nullopt;
    const auto record = DecodeWindowRecord(*bytes);
    if (!record) return std::nullopt;
    const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(record->window));
    DWORD processId = 0;
    if (!::IsWindow(window) || ::GetWindowThreadProcessId(window, &processId) == 0) return std::nullopt;
    if (processId != record->processId) return std::nullopt;
    return record;
}

// Sends the request in parts of at most kMaxHandOverPaths paths.
bool Send(const WindowRecord& record, HandOver request, std::chrono::milliseconds patience) {
    const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(record.window));
    // The window may come to the front only if this process, which the user
    // just started, gives it the right to.
    ::AllowSetForegroundWindow(record.processId);
    request.secret = record.secret;
    std::vector<std::u16string> all = std::move(request.paths);
    std::size_t next = 0;
    do {
        const std::size_t count = std::min(kMaxHandOverPaths, all.size() - next);
        request.paths.assign(all.begin() + static_cast<std::ptrdiff_t>(next),
                             all.begin() + static_cast<std::ptrdiff_t>(next + count));
        next += count;
        std::vector<std::uint8_t> bytes = EncodeHandOver(request);
        COPYDATASTRUCT data{};
        data.dwData = kHandOverMagic;
        data.cbData = static_cast<DWORD>(bytes.size());
        data.lpData = bytes.data();
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                   SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT, static_cast<UINT>(patience.count()),
                                   &answer) ||
            answer != TRUE) {
            return false;
        }
    } while (next < all.size());
    return true;
}

}  // namespace

FolderLock::FolderLock(const std::u16string& folder)
    : key_(win32::FolderKeyOf(folder)),
      mutex_(FolderLockName(key_)),
      recordName_(WindowRecordName(key_)),
      secret_(win32::RandomSecret()) {}

FolderAccess FolderLock::TakeOrHandOver(HandOver request, std::chrono::milliseconds lockPatience,
                                        std::chrono::milliseconds handOverPatience) {
    // No lock at all (the system refused the object): work alone, as before.
    if (!mutex_) return FolderAccess::Taken;
    const auto deadline = std::chrono::steady_clock::now() + lockPatience;
    for (;;) {
        // A window that is open holds the lock: ask for its record first.
        if (const auto window = LiveWindow(recordName_)) {
            return Send(*window, std::move(request), handOverPatience) ? FolderAccess::HandedOver
                                                                       : FolderAccess::NotResponding;
        }
        // Short waits, so that a window that finishes its start-up meanwhile
        // is found by its record rather than waited out.
        if (mutex_.TryTake(100)) return FolderAccess::Taken;
        if (std::chrono::steady_clock::now() >= deadline) return FolderAccess::Busy;
    }
}

void FolderLock::PublishWindow(HWND window) {
    const WindowRecord record{::GetCurrentProcessId(), static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window)),
                              secret_};
    const std::vector<std::uint8_t> bytes = EncodeWindowRecord(record);
    record_ = std::make_unique<win32::SharedBlock>(recordName_, bytes);
}

}  // namespace tarnlink
