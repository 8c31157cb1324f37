#include "core/launch/CommandLine.h"

#include <gtest/gtest.h>

#include "core/text/Text.h"


namespace tarnlink {
namespace {

struct SplitCase {
    const char16_t* commandLine;
    const char16_t* firstArgument;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << ToUtf8(c.commandLine); }

class FirstArgumentTest : public testing::TestWithParam<SplitCase> {};

TEST_P(FirstArgumentTest, SplitsLikeTheClassicRuntime) {
    EXPECT_EQ(FirstArgument(GetParam().commandLine), std::u16string(GetParam().firstArgument));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstArgumentTest,
    testing::Values(
        SplitCase{u"tarnlink.exe", u""},
        SplitCase{u"", u""},
        SplitCase{u"\"C:\\Program Files\\Tarnlink\\tarnlink.exe\"", u""},
        SplitCase{u"tarnlink.exe /normal", u"/normal"},
        SplitCase{u"tarnlink.exe /normal second", u"/normal"},
        // Codes 1 to 32 separate arguments, tabs and control characters included.
        SplitCase{u"tarnlink.exe\t\x01\x1f /normal", u"/normal"},
        // A quoted stretch keeps its blanks; the quotes never belong to the argument.
        SplitCase{u"\"C:\\Tar nlink\\t.exe\" \"/openC:\\Program Files\\App\\app.exe/par-f 'C:\\My Files\\a.txt'\"",
                  u"/openC:\\Program Files\\App\\app.exe/par-f 'C:\\My Files\\a.txt'"},
        SplitCase{u"t.exe ab\"c d\"ef gh", u"abc def"},
        // An unclosed quote runs to the end of the line.
        SplitCase{u"t.exe \"C:\\a b\\c", u"C:\\a b\\c"},
        // A pair of adjacent quotes before an argument is skipped, repeatedly.
        SplitCase{u"t.exe \"\"", u""},
        SplitCase{u"t.exe \"\" \"\"\"\" x", u"x"},
        SplitCase{u"t.exe \"\"x", u"x"},
        // ...but not inside one: "" in the middle of an argument is an empty stretch.
        SplitCase{u"t.exe a\"\"b", u"ab"},
        // Backslashes escape nothing.
        SplitCase{u"t.exe \"C:\\dir\\\" next", u"C:\\dir\\"},
        // The executable's own path is read by the same rule, quotes and all.
        SplitCase{u"\"\"t.exe arg", u"arg"},
        SplitCase{u"   t.exe    arg   ", u"arg"}));

TEST(FirstArgumentTest, EmbeddedNullInAViewEndsTheLine) {
    EXPECT_EQ(FirstArgument(std::u16string_view(u"t.exe a\0b c", 11)), u"a");
}

// Add mode takes every argument, each split by the rule above.
TEST(ArgumentsTest, EveryArgumentAfterTheProgramInOrder) {
    using List = std::vector<std::u16string>;
    EXPECT_EQ(Arguments(u"t.exe"), List{});
    EXPECT_EQ(Arguments(u"t.exe \"\""), List{});
    EXPECT_EQ(Arguments(u"\"C:\\T l\\t.exe\" \"C:\\a b.txt\" C:\\c.txt\t\"\" \"D:\\d\\\"   "),
              (List{u"C:\\a b.txt", u"C:\\c.txt", u"D:\\d\\"}));
    EXPECT_EQ(Arguments(std::u16string_view(u"t.exe a\0b c", 11)), List{u"a"});
    const std::u16string line = u"t.exe \"/openC:\\x.exe/par-a 'b'\" second";
    EXPECT_EQ(Arguments(line).front(), FirstArgument(line));
}

struct ModeCase {
    const char16_t* argument;
    StartMode mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << ToUtf8(c.argument); }

class ChooseModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(ChooseModeTest, ChoosesByCaseSensitivePrefix) { EXPECT_EQ(ChooseMode(GetParam().argument), GetParam().mode); }

INSTANTIATE_TEST_SUITE_P(Cases, ChooseModeTest,
                         testing::Values(ModeCase{u"", StartMode::DefaultStart},
                                         ModeCase{u"/open", StartMode::Open},
                                         ModeCase{u"/openC:\\a.exe/par", StartMode::Open},
                                         ModeCase{u"/openanything", StartMode::Open},
                                         ModeCase{u"/OPENC:\\a.exe/par", StartMode::Add},
                                         ModeCase{u"/Open", StartMode::Add},
                                         ModeCase{u"/ope", StartMode::Add},
                                         ModeCase{u"/normal", StartMode::Configuration},
                                         ModeCase{u"/normalize", StartMode::Configuration},
                                         ModeCase{u"/Normal", StartMode::Add},
                                         ModeCase{u"/norma", StartMode::Add},
                                         ModeCase{u"C:\\Users\\me\\a.txt", StartMode::Add}));

struct OpenCase {
    const char16_t* argument;
    const char16_t* fileName;
    const char16_t* folder;
    const char16_t* params;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << ToUtf8(c.argument); }

class ParseOpenArgumentTest : public testing::TestWithParam<OpenCase> {};

TEST_P(ParseOpenArgumentTest, SplitsAtTheFirstParMarker) {
    const LaunchRequest request = ParseOpenArgument(GetParam().argument);
    EXPECT_EQ(request.fileName, std::u16string(GetParam().fileName));
    EXPECT_EQ(request.folder, std::u16string(GetParam().folder));
    EXPECT_EQ(request.params, std::u16string(GetParam().params));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOpenArgumentTest,
    testing::Values(
        OpenCase{u"/openC:\\Program Files\\App\\app.exe/par-f 'C:\\My Files\\a.txt'", u"app.exe",
                 u"C:\\Program Files\\App\\", u"-f \"C:\\My Files\\a.txt\""},
        OpenCase{u"/openC:\\a.exe/par-t 'x'", u"a.exe", u"C:\\", u"-t \"x\""},
        // Only the first "/par" splits; backslashes and colons in the parameters stay.
        OpenCase{u"/openC:\\a.exe/par/par x:\\y", u"a.exe", u"C:\\", u"/par x:\\y"},
        OpenCase{u"/open%SystemRoot%\\notepad.exe/par", u"notepad.exe", u"%SystemRoot%\\", u""},
        OpenCase{u"/open%windir%/par", u"%windir%", u"", u""},
        OpenCase{u"/open/par", u"", u"", u""},
        // A colon separates too (a drive-relative path).
        OpenCase{u"/openD:tool.exe/par", u"tool.exe", u"D:", u""},
        // No "/par": the whole rest is the path, with no parameters.
        OpenCase{u"/openC:\\dir\\doc.txt", u"doc.txt", u"C:\\dir\\", u""},
        OpenCase{u"/open", u"", u"", u""},
        // Every single quote becomes a double quote, typed ones too.
        OpenCase{u"/openC:\\a.exe/parit's 'x'", u"a.exe", u"C:\\", u"it\"s \"x\""}));

struct ShellTargetCase {
    const char16_t* path;
    const char16_t* file;
    const char16_t* folder;
};
void PrintTo(const ShellTargetCase& c, std::ostream* os) { *os << ToUtf8(c.path); }

class ShellTargetTest : public testing::TestWithParam<ShellTargetCase> {};

// The expansion knows two variables; others stay as written, as the system leaves them.
std::u16string FakeExpand(const std::u16string& text) {
    std::u16string out = text;
    for (const auto& [name, value] : {std::pair<std::u16string, std::u16string>{u"%SystemRoot%", u"C:\\windows"},
                                      {u"%TOOL%", u"D:\\Tools\\tool.exe"}}) {
        for (std::size_t at = out.find(name); at != std::u16string::npos; at = out.find(name)) {
            out.replace(at, name.size(), value);
        }
    }
    return out;
}

TEST_P(ShellTargetTest, FullPathsGoWholeShellNamesAsTheyStandTheRestAsBefore) {
    const ShellTarget target = ShellTargetFor(GetParam().path, FakeExpand);
    EXPECT_EQ(target.file, std::u16string(GetParam().file));
    EXPECT_EQ(target.folder, std::u16string(GetParam().folder));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellTargetTest,
    testing::Values(
        // Full: the whole path, so a missing file is reported and never looked for elsewhere.
        ShellTargetCase{u"C:\\Tools\\tool.exe", u"C:\\Tools\\tool.exe", u"C:\\Tools\\"},
        ShellTargetCase{u"C:\\Program Files\\App\\app.exe", u"C:\\Program Files\\App\\app.exe",
                        u"C:\\Program Files\\App\\"},
        ShellTargetCase{u"\\\\server\\share\\doc.txt", u"\\\\server\\share\\doc.txt", u"\\\\server\\share\\"},
        ShellTargetCase{u"C:\\", u"C:\\", u"C:\\"},
        // Expanded, then full.
        ShellTargetCase{u"%SystemRoot%\\notepad.exe", u"C:\\windows\\notepad.exe", u"C:\\windows\\"},
        ShellTargetCase{u"%TOOL%", u"D:\\Tools\\tool.exe", u""},
        // Shell names: as they stand, no folder.
        ShellTargetCase{u"https://example.com/a?b=c:d", u"https://example.com/a?b=c:d", u""},
        ShellTargetCase{u"shell:Downloads", u"shell:Downloads", u""},
        ShellTargetCase{u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", u""},
        // Neither: name part in the folder part, as before.
        ShellTargetCase{u"notepad.exe", u"notepad.exe", u""},
        ShellTargetCase{u"%windir%", u"%windir%", u""},
        ShellTargetCase{u"tools\\x.exe", u"x.exe", u"tools\\"},
        ShellTargetCase{u"D:tool.exe", u"tool.exe", u"D:"},
        ShellTargetCase{u"", u"", u""}));

TEST(LinkArgumentsTest, EscapesOnlyTheParametersAndQuotesTheWhole) {
    EXPECT_EQ(EntryLinkArguments(u"C:\\Program Files\\App\\app.exe", u"-f \"C:\\My Files\\a.txt\""),
              u"\"/openC:\\Program Files\\App\\app.exe/par-f 'C:\\My Files\\a.txt'\"");
    EXPECT_EQ(EntryLinkArguments(u"", u""), u"\"/open/par\"");
    EXPECT_EQ(EntryLinkDebugLine(u"C:\\a.exe", u"-f \"x\""), u"\"/openC:\\a.exe/par-f \"x\"\"");
}

TEST(LinkArgumentsTest, RoundTripsThroughTheCommandLine) {
    const std::u16string path = u"C:\\Program Files\\App\\app.exe";
    const std::u16string params = u"-f \"C:\\My Files\\a.txt\" --level=2";
    const std::u16string commandLine = u"\"C:\\Tools\\tarnlink.exe\" " + EntryLinkArguments(path, params);
    const std::u16string argument = FirstArgument(commandLine);
    ASSERT_EQ(ChooseMode(argument), StartMode::Open);
    const LaunchRequest request = ParseOpenArgument(argument);
    EXPECT_EQ(request.fileName, u"app.exe");
    EXPECT_EQ(request.folder, u"C:\\Program Files\\App\\");
    EXPECT_EQ(request.params, params);
}

}  // namespace
}  // namespace tarnlink
