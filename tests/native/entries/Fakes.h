#pragma once
// Recording fakes of the platform services the entry rules use.
#include <functional>
#include <string>
#include <vector>

#include "core/entries/EntryForm.h"
#include "core/entries/EntryNames.h"
#include "core/entries/Services.h"
#include "core/text/Text.h"

namespace tarnlink::testing {

class FakeMessages : public IMessageService {
public:
    void ShowMessage(std::u16string_view text) override { shown.push_back(ToUtf8(text)); }
    std::vector<std::string> shown;
};

// Records every call as one line, e.g. "append C:\a.exe -> 1".
class FakePictures : public IEntryPictures {
public:
    int AppendPicture(std::u16string_view source) override {
        if (beforeAppend) beforeAppend();
        const int index = imageCount++;
        calls.push_back("append " + ToUtf8(source) + " -> " + std::to_string(index));
        return index;
    }
    void ReplaceImageWithPending(int index) override { calls.push_back("replace " + std::to_string(index)); }
    void SetPendingFromFile(std::u16string_view source) override { calls.push_back("pending file " + ToUtf8(source)); }
    void SetPendingFromImage(int index) override { calls.push_back("pending image " + std::to_string(index)); }
    void BlankPending() override { calls.push_back("pending blank"); }

    std::function<void()> beforeAppend;
    int imageCount = 1;  // image 0, the group picture, is always there
    std::vector<std::string> calls;
};

class FakeFolders : public IFolderQuery {
public:
    explicit FakeFolders(std::vector<std::u16string> folders) : folders_(std::move(folders)) {}
    bool IsExistingFolder(std::u16string_view path) const override {
        for (const auto& f : folders_) {
            if (f == path) return true;
        }
        return false;
    }

private:
    std::vector<std::u16string> folders_;
};

// The entry rules with recording services, as the window would hold them.
struct FormFixture {
    FakeMessages messages;
    FakePictures pictures;
    EntryForm form{messages, pictures};
    Tree& tree = form.VST;
};

}  // namespace tarnlink::testing
