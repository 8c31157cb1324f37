#include "core/controls/FolderChooserRules.h"

#include <gtest/gtest.h>

#include "core/text/Text.h"

namespace tarnlink {
namespace {

TEST(FolderChooserRulesTest, TheBoxCountsOnlyWhenTheUserEditedIt) {
    struct Case {
        const char16_t* box;
        bool edited;
        const char16_t* selected;
        std::optional<std::u16string> typed;
    };
    const Case cases[] = {
        // Display names the shell puts into the box: the selection stands.
        {u"本地磁盘 (C:)", false, u"C:\\", std::nullopt},
        {u"下载", false, u"C:\\Users\\me\\Downloads", std::nullopt},
        {u"D:\\Elsewhere", false, u"C:\\", std::nullopt},
        // Edited: judged as typed.
        {u"D:\\Elsewhere", true, u"C:\\", u"D:\\Elsewhere"},
        {u"\\\\server\\share\\x", true, u"C:\\", u"\\\\server\\share\\x"},
        {u"  new  ", true, u"C:\\data", u"C:\\data\\new"},
        {u"new", true, u"C:\\", u"C:\\new"},
        {u"a\\b", true, u"C:\\data\\", u"C:\\data\\a\\b"},
        // Edited back to what names the selection, or emptied.
        {u"data", true, u"C:\\data", std::nullopt},
        {u"C:\\data", true, u"C:\\data", std::nullopt},
        {u"   ", true, u"C:\\data", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypedFolder(c.box, c.edited, c.selected), c.typed) << ToUtf8(c.box) << " edited " << c.edited;
    }
}

}  // namespace
}  // namespace tarnlink
