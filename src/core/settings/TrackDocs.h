#pragma once
// Jump lists show recent items only while the shell tracks them: the build
// makes sure "Start_TrackDocs" under the current user's advanced Explorer
// settings is not 0.
#include <string_view>

#include "core/entries/Services.h"
#include "core/settings/JumpListSize.h"

namespace tarnlink {

inline constexpr std::u16string_view kCurrentUserAdvancedKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced\\";
inline constexpr std::u16string_view kTrackDocsValueName = u"Start_TrackDocs";

inline constexpr std::u16string_view kPrivacyMessage =
    u"Couldnt change privacy settings.\n\r1. Please right-click on the Start-button\n\r2. Click on Preferences\n\r"
    u"3. Switch to the 2nd tab (start menu)\n\r4. Check the 2nd option in the data privacy-box\n\r"
    u"5. Try again creating a Jumplist";

// `registry` is rooted at HKEY_CURRENT_USER. 0 becomes 1, other numbers stay;
// a missing or non-integer value (a registry error) is written as 1 once more,
// and when that write fails too the user is told how to switch tracking on.
// Errors of other kinds are dropped. Never raises.
void EnsureRecentItemsTracked(IRegistry& registry, IMessageService& messages);

}  // namespace tarnlink
