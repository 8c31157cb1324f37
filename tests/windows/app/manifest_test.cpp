// The manifest built into the program (this test binary carries the same resource).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace tarnlink {
namespace {

std::string BuiltInManifest() {
    const HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    if (!found) return {};
    const HGLOBAL loaded = ::LoadResource(nullptr, found);
    const auto* bytes = static_cast<const char*>(::LockResource(loaded));
    return bytes ? std::string(bytes, ::SizeofResource(nullptr, found)) : std::string();
}

TEST(ManifestTest, AsksForPerMonitorDpiWithAFallbackForOlderWindows10) {
    const std::string manifest = BuiltInManifest();
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                            "PerMonitorV2, PerMonitor</dpiAwareness>"),
              std::string::npos);
    EXPECT_NE(manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm"
                            "</dpiAware>"),
              std::string::npos);
}

}  // namespace
}  // namespace tarnlink
