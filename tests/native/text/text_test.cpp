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
