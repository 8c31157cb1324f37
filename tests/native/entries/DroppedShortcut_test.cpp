#include "core/entries/DroppedShortcut.h"

#include <gtest/gtest.h>

#include <map>

namespace tarnlink {
namespace {

// The system's expansion, with two variables of the tests' own.
std::u16string Expand(const std::u16string& text) {
    const std::map<std::u16string, std::u16string> variables = {{u"%TOOLS%", u"C:\\Tools"},
                                                               {u"%DATA%", u"D:\\Data"}};
    std::u16string expanded = text;
    for (const auto& [name, value] : variables) {
        for (std::size_t at = expanded.find(name); at != std::u16string::npos; at = expanded.find(name)) {
            expanded.replace(at, name.size(), value);
        }
    }
    return expanded;
}
// The system's upper case beyond ASCII, for the one letter the cases use.
std::u16string UpperCase(const std::u16string& text) {
    std::u16string upper = text;
    for (char16_t& c : upper) {
        if (c == u'é') c = u'É';
    }
    return upper;
}

// A shortcut that carries nothing its target alone would lose.
ShortcutFields Plain() {
    ShortcutFields plain;
    plain.target = u"C:\\Tools\\app.exe";
    plain.arguments = u"-x";
    plain.iconPath = u"C:\\Tools\\app.exe";
    return plain;
}

struct RuleCase {
    const char* name;
    void (*change)(ShortcutFields&);
    bool staysShortcut;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class StaysShortcutTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(StaysShortcutTest, OnlyWhatTheTargetAloneWouldLoseKeepsTheShortcut) {
    ShortcutFields shortcut = Plain();
    GetParam().change(shortcut);
    EXPECT_EQ(StaysShortcut(shortcut, Expand, UpperCase), GetParam().staysShortcut);
}

const RuleCase kRuleCases[] = {
    {"Plain", [](ShortcutFields&) {}, false},
    // The start-in folder.
    {"StartInTheTargetsFolder", [](ShortcutFields& s) { s.workingFolder = u"C:\\Tools"; }, false},
    {"StartInWithTrailingSeparator", [](ShortcutFields& s) { s.workingFolder = u"C:\\Tools\\"; }, false},
    {"StartInInOtherLetterCase", [](ShortcutFields& s) { s.workingFolder = u"c:\\TOOLS"; }, false},
    {"StartInThroughAVariable", [](ShortcutFields& s) { s.workingFolder = u"%TOOLS%\\"; }, false},
    {"TargetThroughAVariable",
     [](ShortcutFields& s) {
         s.target = u"%TOOLS%\\app.exe";
         s.workingFolder = u"C:\\Tools";
     },
     false},
    {"StartInBeyondAsciiInOtherCase",
     [](ShortcutFields& s) {
         s.target = u"C:\\Café\\app.exe";
         s.workingFolder = u"C:\\CAFÉ";
     },
     false},
    {"DriveRootBothWays",
     [](ShortcutFields& s) {
         s.target = u"C:\\app.exe";
         s.workingFolder = u"C:\\";
     },
     false},
    {"StartInASubfolder", [](ShortcutFields& s) { s.workingFolder = u"C:\\Tools\\Data"; }, true},
    {"StartInAPrefixOfTheFolder", [](ShortcutFields& s) { s.workingFolder = u"C:\\Tool"; }, true},
    {"StartInAVariableElsewhere", [](ShortcutFields& s) { s.workingFolder = u"%DATA%"; }, true},
    {"StartInButNoTargetFolder",
     [](ShortcutFields& s) {
         s.target = u"app.exe";
         s.workingFolder = u"C:\\Tools";
     },
     true},
    // The flags, the window, the identity, the target's kind.
    {"RunAsAdministrator", [](ShortcutFields& s) { s.runAsAdministrator = true; }, true},
    {"Maximised", [](ShortcutFields& s) { s.showCommand = 3; }, true},
    {"MinimisedWithoutActivating", [](ShortcutFields& s) { s.showCommand = 7; }, true},
    {"Hidden", [](ShortcutFields& s) { s.showCommand = 0; }, true},
    {"AppIdentity", [](ShortcutFields& s) { s.appUserModelId = u"Chrome._crx_abcdef"; }, true},
    {"ShellObjectTarget",
     [](ShortcutFields& s) {
         s.target.clear();
         s.shellObjectTarget = true;
     },
     true},
    {"Advertised", [](ShortcutFields& s) { s.advertised = true; }, true},
};

INSTANTIATE_TEST_SUITE_P(Conditions, StaysShortcutTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StaysShortcut, LettersBeyondAsciiAreComparedInTheSystemsUpperCase) {
    ShortcutFields shortcut = Plain();
    shortcut.target = u"C:\\Café\\app.exe";
    shortcut.workingFolder = u"C:\\CAFÉ";
    const auto identity = [](const std::u16string& text) { return text; };
    EXPECT_TRUE(StaysShortcut(shortcut, Expand, identity));
    EXPECT_FALSE(StaysShortcut(shortcut, Expand, UpperCase));
}

TEST(UseOfDroppedShortcut, UnreadableOrNothingToStartGivesNothing) {
    const auto use = [](bool read, const ShortcutFields& s) { return UseOfDroppedShortcut(read, s, Expand, UpperCase); };
    ShortcutFields kept = Plain();
    kept.workingFolder = u"D:\\Work";
    EXPECT_EQ(use(true, Plain()), DroppedShortcutUse::Target);
    EXPECT_EQ(use(true, kept), DroppedShortcutUse::Shortcut);
    EXPECT_EQ(use(false, Plain()), DroppedShortcutUse::Nothing);
    EXPECT_EQ(use(false, kept), DroppedShortcutUse::Nothing);

    // No path and no shell object: a start-in folder does not make it startable.
    ShortcutFields empty;
    empty.workingFolder = u"D:\\Work";
    EXPECT_EQ(use(true, empty), DroppedShortcutUse::Nothing);
    ShortcutFields computer;
    computer.shellObjectTarget = true;
    EXPECT_EQ(use(true, computer), DroppedShortcutUse::Shortcut);
    // Wine reads no target for an advertised shortcut; Windows a file of the installer's.
    ShortcutFields advertised;
    advertised.advertised = true;
    EXPECT_EQ(use(true, advertised), DroppedShortcutUse::Shortcut);
    advertised.target = u"C:\\Windows\\Installer\\{90160000-0011-0000-0000-0000000FF1CE}\\wordicon.exe";
    EXPECT_EQ(use(true, advertised), DroppedShortcutUse::Shortcut);
}

TEST(ShortcutEntries, TheTargetWithArgumentsAndIconOrTheCopyAlone) {
    ShortcutFields shortcut = Plain();
    shortcut.arguments = u"-x \"a b\"";
    shortcut.iconPath = u"C:\\Windows\\regedit.exe";
    EXPECT_EQ(TargetEntry(shortcut), (ShortcutEntry{u"C:\\Tools\\app.exe", u"-x \"a b\"", u"C:\\Windows\\regedit.exe"}));
    const std::u16string copy = u"C:\\Tarnlink\\shortcuts\\0a1b2c3d.lnk";
    EXPECT_EQ(ShortcutCopyEntry(copy), (ShortcutEntry{copy, u"", copy}));
}

}  // namespace
}  // namespace tarnlink
