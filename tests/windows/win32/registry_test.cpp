// The registry accessor asks only for the rights a caller names, and the
// system holds it to them.
#include "win32/Registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "core/errors/Errors.h"

namespace tarnlink::win32 {
namespace {

constexpr char16_t kKey[] = u"Software\\Tarnlink tests\\registry access";

struct RegistryAccessTest : ::testing::Test {
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tarnlink tests"); }
};

TEST_F(RegistryAccessTest, AKeyOpenedForOneKindOfUseRefusesTheOther) {
    Registry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(kKey, true, RegistryAccess::Write));
    registry.WriteInteger(u"Value", 7);
    EXPECT_THROW(registry.ReadInteger(u"Value"), ERegistryException);

    ASSERT_TRUE(registry.OpenKey(kKey, false, RegistryAccess::Read));
    EXPECT_EQ(registry.ReadInteger(u"Value"), 7);
    EXPECT_THROW(registry.WriteInteger(u"Value", 8), ERegistryException);

    ASSERT_TRUE(registry.OpenKey(kKey, false, RegistryAccess::ReadWrite));
    registry.WriteInteger(u"Value", 9);
    EXPECT_EQ(registry.ReadInteger(u"Value"), 9);
    registry.CloseKey();
    EXPECT_FALSE(registry.OpenKey(u"Software\\Tarnlink tests\\missing", false, RegistryAccess::Read));
}

}  // namespace
}  // namespace tarnlink::win32
