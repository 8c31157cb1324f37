#include "core/text/Text.h"

#include <gtest/gtest.h>


namespace tarnlink {
namespace {

struct PathCase {
    const char16_t* path;
    const char16_t* folder;
    const char16_t* name;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << ToUtf8(c.path); }

class PathPartsTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, SplitsAtTheLastBackslashOrColon) {
    EXPECT_EQ(std::u16string(FolderPart(GetParam().path)), GetParam().folder);
    EXPECT_EQ(std::u16string(NamePart(GetParam().path)), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathPartsTest,
                         testing::Values(PathCase{u"C:\\dir\\a.exe", u"C:\\dir\\", u"a.exe"},
                                         PathCase{u"C:\\", u"C:\\", u""}, PathCase{u"C:a.exe", u"C:", u"a.exe"},
                                         PathCase{u"a.exe", u"", u"a.exe"}, PathCase{u"", u"", u""},
                                         PathCase{u"\\\\server\\share\\x", u"\\\\server\\share\\", u"x"},
                                         PathCase{u"C:\\dir/sub/a", u"C:\\", u"dir/sub/a"}));

TEST(TextTest, FullPathsAndShellNames) {
    struct Case {
        const char16_t* path;
        bool full;
        bool shellName;
    };
    const Case cases[] = {
        {u"C:\\Tools\\tool.exe", true, false},
        {u"z:\\", true, false},
        {u"\\\\server\\share\\a.txt", true, false},
        {u"\\\\?\\C:\\a.txt", true, false},
        {u"C:tool.exe", false, false},  // drive-relative
        {u"C:", false, false},
        {u"\\Tools\\tool.exe", false, false},  // relative to the current drive
        {u"tool.exe", false, false},
        {u"notes\\a.txt", false, false},
        {u"%SystemRoot%\\notepad.exe", false, false},
        {u"", false, false},
        {u"https://example.com/a:b", false, true},
        {u"shell:Downloads", false, true},
        {u"ms-settings:display", false, true},
        {u"mailto:me@example.com", false, true},
        {u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", false, true},
        {u"1http://x", false, false},    // a scheme begins with a letter
        {u"a b:c", false, false},        // no blank in a scheme
        {u"notes\\a:stream", false, false},  // a backslash before the colon: a path
        {u"\u00e4b:c", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFullPath(c.path), c.full) << ToUtf8(c.path);
        EXPECT_EQ(IsShellName(c.path), c.shellName) << ToUtf8(c.path);
    }
}

TEST(TextTest, Utf8RoundTripIncludingSurrogatePairs) {
    const std::u16string text = u"a\u00e4\u4e2d\U0001F600";
    EXPECT_EQ(ToUtf8(text), "a\xc3\xa4\xe4\xb8\xad\xf0\x9f\x98\x80");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(TextTest, TrimsCodesUpToBlank) {
    EXPECT_EQ(std::u16string(TrimControlAndSpace(u"\t \x01 C:\\x \r\n")), u"C:\\x");
    EXPECT_EQ(std::u16string(TrimControlAndSpace(u" \t ")), u"");
}

}  // namespace
}  // namespace tarnlink
