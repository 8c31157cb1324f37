// The DLLs tarnlink.exe names in its import table are loaded by Windows before
// any of its code runs, so before it can restrict the DLL search: each must be
// a KnownDLL, which Windows takes from the system folder whatever lies beside
// the executable. The window's other DLLs are delay-loaded (bound through the
// system folder at first use).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Sandbox.h"
#include "win32/Files.h"

namespace tarnlink::e2e {
namespace {

// The KnownDLLs that Windows 7, 8, 8.1, 10 and 11 all have (the registry key
// Session Manager\KnownDLLs), in lower case.
const std::set<std::string> kKnownDlls = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "gdi32.dll",  "imagehlp.dll", "imm32.dll",  "kernel32.dll",
    "msctf.dll",    "msvcrt.dll",  "normaliz.dll", "nsi.dll",    "ole32.dll",    "oleaut32.dll", "psapi.dll",
    "rpcrt4.dll",   "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "wldap32.dll",
    "ws2_32.dll"};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// The DLL names of a 64-bit PE file's import table, read from its bytes.
class PeFile {
public:
    explicit PeFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
        const auto* dos = At<IMAGE_DOS_HEADER>(0);
        if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return;
        nt_ = At<IMAGE_NT_HEADERS64>(static_cast<std::size_t>(dos->e_lfanew));
        if (!nt_ || nt_->Signature != IMAGE_NT_SIGNATURE ||
            nt_->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
            nt_ = nullptr;
        }
    }
    bool Valid() const { return nt_ != nullptr; }

    std::vector<std::string> Imports() const {
        std::vector<std::string> names;
        const auto& directory = nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (std::size_t offset = ToFile(directory.VirtualAddress);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            const auto* entry = At<IMAGE_IMPORT_DESCRIPTOR>(offset);
            if (!entry || entry->Name == 0) break;
            names.push_back(Lower(NameAt(entry->Name)));
        }
        return names;
    }

private:
    template <typename T>
    const T* At(std::size_t offset) const {
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return nullptr;
        return reinterpret_cast<const T*>(bytes_.data() + offset);
    }
    // The file offset of a relative virtual address, through the section
    // holding it; past the file's end when none holds it.
    std::size_t ToFile(DWORD rva) const {
        const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
            reinterpret_cast<const std::uint8_t*>(&nt_->OptionalHeader) + nt_->FileHeader.SizeOfOptionalHeader);
        for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& section = sections[i];
            const DWORD size = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + size) {
                return rva - section.VirtualAddress + section.PointerToRawData;
            }
        }
        return bytes_.size();
    }
    std::string NameAt(DWORD rva) const {
        const std::size_t offset = ToFile(rva);
        if (offset >= bytes_.size()) return {};
        const char* text = reinterpret_cast<const char*>(bytes_.data() + offset);
        return std::string(text, strnlen(text, bytes_.size() - offset));
    }

    std::vector<std::uint8_t> bytes_;
    const IMAGE_NT_HEADERS64* nt_ = nullptr;
};

TEST(ImportTableTest, TarnlinkImportsOnlyKnownDlls) {
    const auto bytes = win32::TryReadWholeFile(BuildOutputFolder() + u"tarnlink.exe");
    ASSERT_TRUE(bytes.has_value()) << "cannot read tarnlink.exe";
    const PeFile exe(*bytes);
    ASSERT_TRUE(exe.Valid());
    const std::vector<std::string> imports = exe.Imports();
    EXPECT_FALSE(imports.empty());
    for (const std::string& dll : imports) EXPECT_TRUE(kKnownDlls.count(dll)) << dll << " is no KnownDLL";
}

}  // namespace
}  // namespace tarnlink::e2e
