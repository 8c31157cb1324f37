#include "core/settings/TrackDocs.h"

#include "core/errors/Errors.h"

namespace tarnlink {

void EnsureRecentItemsTracked(IRegistry& registry, IMessageService& messages) {
    try {
        registry.OpenKey(kCurrentUserAdvancedKey, true, RegistryAccess::ReadWrite);  // judged by the read below
        if (registry.ReadInteger(kTrackDocsValueName) == 0) registry.WriteInteger(kTrackDocsValueName, 1);
        registry.CloseKey();
    } catch (const Error& error) {
        if (error.ClassName() != u"ERegistryException") return;
        try {
            registry.WriteInteger(kTrackDocsValueName, 1);
        } catch (const Error&) {
            messages.ShowMessage(kPrivacyMessage);
        }
        registry.CloseKey();
    }
}

}  // namespace tarnlink
