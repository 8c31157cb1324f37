#include "core/entries/DroppedShortcut.h"

#include <gtest/gtest.h>

namespace tarnlink {
namespace {

constexpr char16_t kLink[] = u"C:\\Users\\me\\Desktop\\Word.lnk";

TEST(EntryFromShortcut, TargetArgumentsAndIconOrTheAdvertisedShortcutItself) {
    const ShortcutFields plain{u"C:\\Tools\\app.exe", u"-x \"a b\"", u"C:\\Tools", u"C:\\Windows\\regedit.exe", false};
    EXPECT_EQ(EntryFromShortcut(kLink, true, plain),
              (ShortcutEntry{u"C:\\Tools\\app.exe", u"-x \"a b\"", u"C:\\Windows\\regedit.exe"}));

    // The target path of an advertised shortcut is a file of the installer's.
    const ShortcutFields advertised{u"C:\\Windows\\Installer\\{90160000-0011-0000-0000-0000000FF1CE}\\wordicon.exe",
                                    u"/n", u"", u"C:\\Windows\\Installer\\{90160000}\\wordicon.exe", true};
    EXPECT_EQ(EntryFromShortcut(kLink, true, advertised),
              (ShortcutEntry{kLink, u"", u"C:\\Windows\\Installer\\{90160000}\\wordicon.exe"}));
    // Even without a target of its own.
    EXPECT_EQ(EntryFromShortcut(kLink, true, ShortcutFields{u"", u"", u"", kLink, true}),
              (ShortcutEntry{kLink, u"", kLink}));

    EXPECT_EQ(EntryFromShortcut(kLink, true, ShortcutFields{u"", u"-x", u"", u"", false}), std::nullopt);
    EXPECT_EQ(EntryFromShortcut(kLink, false, plain), std::nullopt);
}

}  // namespace
}  // namespace tarnlink
