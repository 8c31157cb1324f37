#pragma once
// The storage choice's questions, answered by the file system and the shell.
#include <functional>
#include <optional>
#include <string>

#include "core/storage/StorageFolder.h"

namespace tarnlink::win32 {

class SystemStorageQueries final : public IStorageQueries {
public:
    using LocalAppDataLookup = std::function<std::optional<std::u16string>()>;
    // By default the shell's known folder; tests name a folder of their own.
    explicit SystemStorageQueries(LocalAppDataLookup localAppData = {});

    bool CanWriteIn(const std::u16string& folder) override;
    std::optional<std::u16string> LocalAppData() override;
    bool FileExists(const std::u16string& path) override;

private:
    LocalAppDataLookup localAppData_;
};

}  // namespace tarnlink::win32
