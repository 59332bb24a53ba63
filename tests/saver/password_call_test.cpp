// The provider call in-process: the entry gets the four arguments, and the
// library is released again whether or not it has the entry.
#include <gtest/gtest.h>

#include <string>

#include "app/savInit.h"
#include "saver/tpsavThr.h"
#include "support/windows_path.h"

namespace {

// The providers as the system would name them (the build passes Unix paths).
const std::string kWithEntry = test::WindowsPath(HORALUX_PROVIDER_WITH_ENTRY);
const std::string kWithoutEntry = test::WindowsPath(HORALUX_PROVIDER_WITHOUT_ENTRY);

std::string Env(const char* name) {
  char value[256] = {};
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n ? std::string(value, n) : std::string();
}

class PasswordCall : public testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableA("HORALUX_PROVIDER_STATE", nullptr);
    SetEnvironmentVariableA("HORALUX_PROVIDER_CALL", nullptr);
  }
};

TEST_F(PasswordCall, EntryGetsTheSaversPasswordNameAndTheHostsWindow) {
  ParentWindow = 12345;
  CallPasswordProvider(kWithEntry);
  EXPECT_EQ(Env("HORALUX_PROVIDER_CALL"), "SCRSAVE|12345|0|0");
  EXPECT_EQ(Env("HORALUX_PROVIDER_STATE"), "released");
  EXPECT_EQ(GetModuleHandleA(kWithEntry.c_str()), nullptr);
}

TEST_F(PasswordCall, ProviderWithoutTheEntryIsLoadedAndReleased) {
  ParentWindow = 777;
  CallPasswordProvider(kWithoutEntry);
  EXPECT_EQ(Env("HORALUX_PROVIDER_CALL"), "");
  EXPECT_EQ(Env("HORALUX_PROVIDER_STATE"), "released");
  EXPECT_EQ(GetModuleHandleA(kWithoutEntry.c_str()), nullptr);
}

TEST_F(PasswordCall, MissingProviderDoesNothing) {
  CallPasswordProvider("Z:\\nonexistent\\MPR.DLL");
  EXPECT_EQ(Env("HORALUX_PROVIDER_STATE"), "");
  EXPECT_EQ(Env("HORALUX_PROVIDER_CALL"), "");
}

}  // namespace
