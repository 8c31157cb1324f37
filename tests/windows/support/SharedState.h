#pragma once
// What the program and its tests change outside their own folders: values in
// the user's hive (the jump-list size, the tracking of recent items, the
// debug viewer's key, the local application data folder). Tests save it and
// put it back; a listener in each test binary checks that they did.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace tarnlink::testing {

// One registry value as it stands: absent, or its type and bytes.
struct RegistryValueState {
    bool keyPresent = false;
    bool present = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    bool operator==(const RegistryValueState&) const = default;
};

// A key with all its values and subkeys.
struct RegistryTreeState {
    bool present = false;
    std::map<std::wstring, RegistryValueState> values;
    std::map<std::wstring, RegistryTreeState> subkeys;
    bool operator==(const RegistryTreeState&) const = default;
};

RegistryValueState ReadRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name);
// Puts the value back as it was; a key that did not exist goes again once it is empty.
void RestoreRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name,
                          const RegistryValueState& state);
RegistryTreeState ReadRegistryTree(HKEY root, const std::wstring& key);
void RestoreRegistryTree(HKEY root, const std::wstring& key, const RegistryTreeState& state);

// HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Advanced, which the
// jump-list size (also reached through HKEY_USERS\<SID>) and the build write.
inline constexpr wchar_t kExplorerAdvancedKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
// Created by the debug channel's first line, deleted by its tests.
inline constexpr wchar_t kGExpertsKey[] = L"Software\\GExperts";
// The end-to-end tests point the local application data folder elsewhere.
inline constexpr wchar_t kUserShellFoldersKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
inline constexpr wchar_t kLocalAppDataValue[] = L"Local AppData";

// Every value above, read at one moment.
struct SharedState {
    std::map<std::wstring, RegistryValueState> values;  // by "key\value"
    RegistryTreeState gexperts;
    bool operator==(const SharedState&) const = default;
};
SharedState ReadSharedState();
void RestoreSharedState(const SharedState& state);
// Names of what differs between two readings, one per line.
std::string SharedStateDifferences(const SharedState& before, const SharedState& after);

// Saves the shared state when made and puts it back when it goes: a member
// of each fixture that runs the program or changes these values, declared
// first so it goes last.
class SharedStateGuard {
public:
    SharedStateGuard() : saved_(ReadSharedState()) {}
    ~SharedStateGuard() { RestoreSharedState(saved_); }
    SharedStateGuard(const SharedStateGuard&) = delete;
    SharedStateGuard& operator=(const SharedStateGuard&) = delete;

private:
    SharedState saved_;
};

}  // namespace tarnlink::testing
