#include "support/SharedState.h"

#include <cstring>

#include "win32/Handles.h"

namespace tarnlink::testing {

namespace {

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

std::string Describe(const RegistryValueState& state) {
    if (!state.keyPresent) return "no key";
    if (!state.present) return "absent";
    if (state.type == REG_DWORD && state.data.size() == sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, state.data.data(), sizeof(number));
        return "dword " + std::to_string(number);
    }
    if (state.type == REG_SZ || state.type == REG_EXPAND_SZ) {
        std::wstring text(state.data.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), state.data.data(), text.size() * sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0') text.pop_back();
        return "\"" + Narrow(text) + "\"";
    }
    return "type " + std::to_string(state.type) + ", " + std::to_string(state.data.size()) + " bytes";
}

void ReadValues(HKEY key, RegistryTreeState& tree) {
    DWORD subkeys = 0;
    DWORD longestSubkey = 0;
    DWORD values = 0;
    DWORD longestName = 0;
    DWORD longestData = 0;
    if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, &values, &longestName,
                           &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
        return;
    }
    for (DWORD i = 0; i < values; ++i) {
        std::wstring name(longestName + 1, L'\0');
        DWORD nameLength = longestName + 1;
        RegistryValueState value{true, true};
        value.data.resize(longestData);
        DWORD size = longestData;
        if (::RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &value.type, value.data.data(), &size) !=
            ERROR_SUCCESS) {
            continue;
        }
        name.resize(nameLength);
        value.data.resize(size);
        tree.values[name] = std::move(value);
    }
    for (DWORD i = 0; i < subkeys; ++i) {
        std::wstring name(longestSubkey + 1, L'\0');
        DWORD nameLength = longestSubkey + 1;
        if (::RegEnumKeyExW(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            continue;
        }
        name.resize(nameLength);
        win32::RegistryKey subkey;
        if (::RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, subkey.Receive()) != ERROR_SUCCESS) continue;
        RegistryTreeState& child = tree.subkeys[name];
        child.present = true;
        ReadValues(subkey.Get(), child);
    }
}

void WriteTree(HKEY parent, const std::wstring& key, const RegistryTreeState& tree) {
    win32::RegistryKey created;
    if (::RegCreateKeyExW(parent, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, created.Receive(), nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    for (const auto& [name, value] : tree.values) {
        ::RegSetValueExW(created.Get(), name.c_str(), 0, value.type, value.data.data(),
                         static_cast<DWORD>(value.data.size()));
    }
    for (const auto& [name, child] : tree.subkeys) WriteTree(created.Get(), name, child);
}

struct WatchedValue {
    const wchar_t* key;
    const wchar_t* name;
};
constexpr WatchedValue kWatchedValues[] = {
    {kExplorerAdvancedKey, L"Start_JumpListItems"},
    {kExplorerAdvancedKey, L"JumpListItems_Maximum"},
    {kExplorerAdvancedKey, L"Start_TrackDocs"},
    {kUserShellFoldersKey, kLocalAppDataValue},
};

std::wstring Label(const WatchedValue& watched) { return std::wstring(watched.key) + L"\\" + watched.name; }

}  // namespace

RegistryValueState ReadRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    RegistryValueState state;
    win32::RegistryKey opened;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, opened.Receive()) != ERROR_SUCCESS) return state;
    state.keyPresent = true;
    DWORD size = 0;
    if (::RegQueryValueExW(opened.Get(), name.c_str(), nullptr, &state.type, nullptr, &size) != ERROR_SUCCESS) {
        state.type = REG_NONE;
        return state;
    }
    state.data.resize(size);
    if (::RegQueryValueExW(opened.Get(), name.c_str(), nullptr, &state.type, state.data.data(), &size) !=
        ERROR_SUCCESS) {
        state.type = REG_NONE;
        state.data.clear();
        return state;
    }
    state.data.resize(size);
    state.present = true;
    return state;
}

void RestoreRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name,
                          const RegistryValueState& state) {
    if (ReadRegistryValue(root, key, name) == state) return;
    if (state.present) {
        win32::RegistryKey opened;
        if (::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, opened.Receive(), nullptr) ==
            ERROR_SUCCESS) {
            ::RegSetValueExW(opened.Get(), name.c_str(), 0, state.type, state.data.data(),
                             static_cast<DWORD>(state.data.size()));
        }
        return;
    }
    {
        win32::RegistryKey opened;
        if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_SET_VALUE, opened.Receive()) == ERROR_SUCCESS) {
            ::RegDeleteValueW(opened.Get(), name.c_str());
        }
    }
    // A key the test made goes once nothing is left in it.
    if (!state.keyPresent) {
        win32::RegistryKey opened;
        DWORD subkeys = 0;
        DWORD values = 0;
        if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Receive()) == ERROR_SUCCESS &&
            ::RegQueryInfoKeyW(opened.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
            subkeys == 0 && values == 0) {
            opened.Reset();
            ::RegDeleteKeyW(root, key.c_str());
        }
    }
}

RegistryTreeState ReadRegistryTree(HKEY root, const std::wstring& key) {
    RegistryTreeState tree;
    win32::RegistryKey opened;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Receive()) != ERROR_SUCCESS) return tree;
    tree.present = true;
    ReadValues(opened.Get(), tree);
    return tree;
}

void RestoreRegistryTree(HKEY root, const std::wstring& key, const RegistryTreeState& state) {
    if (ReadRegistryTree(root, key) == state) return;
    ::RegDeleteTreeW(root, key.c_str());
    if (state.present) WriteTree(root, key, state);
}

SharedState ReadSharedState() {
    SharedState state;
    for (const WatchedValue& watched : kWatchedValues) {
        state.values[Label(watched)] = ReadRegistryValue(HKEY_CURRENT_USER, watched.key, watched.name);
    }
    state.gexperts = ReadRegistryTree(HKEY_CURRENT_USER, kGExpertsKey);
    return state;
}

void RestoreSharedState(const SharedState& state) {
    for (const WatchedValue& watched : kWatchedValues) {
        const auto saved = state.values.find(Label(watched));
        if (saved != state.values.end()) {
            RestoreRegistryValue(HKEY_CURRENT_USER, watched.key, watched.name, saved->second);
        }
    }
    RestoreRegistryTree(HKEY_CURRENT_USER, kGExpertsKey, state.gexperts);
}

std::string SharedStateDifferences(const SharedState& before, const SharedState& after) {
    std::string differences;
    for (const auto& [label, was] : before.values) {
        const auto now = after.values.find(label);
        if (now == after.values.end() || now->second == was) continue;
        differences +=
            "HKCU\\" + Narrow(label) + ": " + Describe(was) + " before, " + Describe(now->second) + " after\n";
    }
    if (before.gexperts != after.gexperts) {
        differences += "HKCU\\" + Narrow(kGExpertsKey) + ": " +
                       (before.gexperts.present && after.gexperts.present
                            ? std::string("its values or subkeys changed")
                            : std::string(before.gexperts.present ? "present" : "absent") + " before, " +
                                  (after.gexperts.present ? "present" : "absent") + " after") +
                       "\n";
    }
    return differences;
}

}  // namespace tarnlink::testing
