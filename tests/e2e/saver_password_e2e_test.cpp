// The password request: the real horalux.scr returns with 0 while its host
// goes on handling messages, and loads the provider only from the system
// folder. (The call's arguments are checked by provider_call_test.sh.)
#include <gtest/gtest.h>

#include <cstdio>

#include "e2e/e2e_support.h"
#include "ui/handle.h"

namespace {

class Password : public testing::Test {
 protected:
  void TearDown() override {
    for (const char* name :
         {"planted-check.scr", "MPR.DLL", "bare_loader.exe", "planted-provider-loaded"})
      DeleteFileA((dir + name).c_str());
    RemoveDirectoryA(dir.c_str());
  }
  host::HostWindow hostWindow{"Password host", 100, 100, 300, 200};
  std::string dir = e2e::TempFolder("horalux-password-");
};

TEST_F(Password, EndsWithZeroWithAHostWindowThatKeepsHandlingMessages) {
  const e2e::Outcome out =
      e2e::RunProgram(host::SaverPath(), "/a " + e2e::HandleText(hostWindow.hwnd()));
  ASSERT_TRUE(out.ended);
  EXPECT_EQ(out.exitCode, 0u);
  EXPECT_LT(out.ms, 5000u);
  std::printf("password request ended after %lu ms\n", out.ms);
}

TEST_F(Password, NeverLoadsAProviderPlantedBesideTheProgram) {
  ASSERT_TRUE(CopyFileA(host::SaverPath().c_str(), (dir + "planted-check.scr").c_str(), FALSE));
  ASSERT_TRUE(
      CopyFileA(test::WindowsPath(HORALUX_PLANTED_MPR).c_str(), (dir + "MPR.DLL").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(test::WindowsPath(HORALUX_BARE_LOADER).c_str(),
                        (dir + "bare_loader.exe").c_str(), FALSE));
  const std::string mark = dir + "planted-provider-loaded";

  e2e::PreferLibrariesBesideTheProgram loaderOrder("bare_loader.exe", "mpr"),
      saverOrder("planted-check.scr", "mpr");
  ASSERT_TRUE(loaderOrder.Set() && saverOrder.Set());
  // Control: a load by bare name does find the planted library here.
  const e2e::Outcome control = e2e::RunProgram(dir + "bare_loader.exe", "MPR.DLL");
  ASSERT_TRUE(control.ended);
  ASSERT_NE(GetFileAttributesA(mark.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the planted library is not found by a bare name: this test would prove nothing";
  ASSERT_TRUE(DeleteFileA(mark.c_str()));

  const e2e::Outcome out =
      e2e::RunProgram(dir + "planted-check.scr", "/a " + e2e::HandleText(hostWindow.hwnd()));
  ASSERT_TRUE(out.ended);
  EXPECT_EQ(out.exitCode, 0u);
  EXPECT_EQ(GetFileAttributesA(mark.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the saver loaded the library planted beside it";
}

}  // namespace
