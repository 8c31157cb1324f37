#include "core/entries/ShortcutCopies.h"

#include <gtest/gtest.h>

#include "core/text/Text.h"

namespace tarnlink {
namespace {

using Names = std::vector<std::u16string>;

TEST(ShortcutCopyNames, EightCharactersOfTheAlphabetAndLnkExactly) {
    for (const char16_t* name : {u"0a1b2c3d.lnk", u"12345678.lnk", u"ffffffff.lnk"}) {
        EXPECT_TRUE(IsShortcutCopyName(name)) << ToUtf8(name);
    }
    for (const char16_t* name : {u"0A1B2C3D.lnk", u"0a1b2c3d.LNK", u"0a1b2c3.lnk", u"0a1b2c3d0.lnk", u"0a1b2c3g.lnk",
                                 u"0a1b2c3d.lnk.bak", u"0A1B2~1.LNK", u"0a1b2c3d.ico", u"0a1b2c3d", u"Word.lnk", u""}) {
        EXPECT_FALSE(IsShortcutCopyName(name)) << ToUtf8(name);
    }
}

TEST(ShortcutCopyNames, DrawnAfreshInTheirForm) {
    LinearCongruentialRandom random(42);
    const std::u16string first = DrawShortcutCopyName(random);
    const std::u16string second = DrawShortcutCopyName(random);
    EXPECT_TRUE(IsShortcutCopyName(first)) << ToUtf8(first);
    EXPECT_TRUE(IsShortcutCopyName(second)) << ToUtf8(second);
    EXPECT_NE(first, second);
}

TEST(ShortcutCopyPaths, OnlyInTheGivenFolderSpelledAsTheWindowWritesIt) {
    const std::u16string folder = u"C:\\Tarnlink\\shortcuts\\";
    EXPECT_TRUE(IsShortcutCopyPath(folder + u"0a1b2c3d.lnk", folder));
    EXPECT_FALSE(IsShortcutCopyPath(u"D:\\Other\\shortcuts\\0a1b2c3d.lnk", folder));
    EXPECT_FALSE(IsShortcutCopyPath(folder + u"Word.lnk", folder));
    EXPECT_FALSE(IsShortcutCopyPath(folder + u"sub\\0a1b2c3d.lnk", folder));
    EXPECT_FALSE(IsShortcutCopyPath(u"0a1b2c3d.lnk", folder));
}

TEST(ShortcutCopiesToDelete, CopiesNoPathNamesGoAndNothingElse) {
    const Names existing = {u"11111111.lnk", u"22222222.lnk", u"33333333.lnk", u"44444444.lnk",
                            u"notes.lnk",    u"ABCDEF12.lnk", u"55555555.ico", u"66666666.lnk.bak"};
    const Names paths = {
        u"C:\\Tarnlink\\shortcuts\\11111111.lnk",
        // Retyped by the user in another case.
        u"C:\\TARNLINK\\SHORTCUTS\\22222222.LNK",
        u"C:\\Windows\\notepad.exe",
        u"",
        u"D:\\Music",
    };
    EXPECT_EQ(ShortcutCopiesToDelete(existing, paths), (Names{u"33333333.lnk", u"44444444.lnk"}));
    EXPECT_EQ(ShortcutCopiesToDelete(existing, Names{}), (Names{u"11111111.lnk", u"22222222.lnk", u"33333333.lnk",
                                                                u"44444444.lnk"}));
    EXPECT_EQ(ShortcutCopiesToDelete(Names{}, paths), Names{});
}

}  // namespace
}  // namespace tarnlink
