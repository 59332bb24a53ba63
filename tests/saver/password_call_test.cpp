// The provider call in-process: the entry gets the four arguments, and the
// library is released again whether or not it has the entry.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "app/savInit.h"
#include "saver/tpsavPassword.h"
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

// What the provider was called with, and that it was let go again, for a
// provider with the entry, one without it, and none at all.
struct ProviderCase {
  const char* name;
  const char* path;
  int32_t parent;
  const char* call;   // the arguments the entry saw; empty: not called
  const char* state;  // "released" once loaded and let go; empty: never loaded
};

class PasswordCallOf : public PasswordCall, public testing::WithParamInterface<ProviderCase> {};

TEST_P(PasswordCallOf, EntryCalledWhereThereIsOneAndTheProviderReleased) {
  const ProviderCase& c = GetParam();
  ParentWindow = c.parent;
  CallPasswordProvider(c.path);
  EXPECT_EQ(Env("HORALUX_PROVIDER_CALL"), c.call);
  EXPECT_EQ(Env("HORALUX_PROVIDER_STATE"), c.state);
  EXPECT_EQ(GetModuleHandleA(c.path), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Providers, PasswordCallOf,
    testing::Values(ProviderCase{"WithEntry", kWithEntry.c_str(), 12345, "SCRSAVE|12345|0|0",
                                 "released"},
                    ProviderCase{"WithoutEntry", kWithoutEntry.c_str(), 777, "", "released"},
                    ProviderCase{"Missing", "Z:\\nonexistent\\MPR.DLL", 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
