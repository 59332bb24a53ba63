// The password request: the real horalux.scr returns with 0 while its host
// goes on handling messages, and loads the provider only from the system
// folder. (The call's arguments are checked by provider_call_test.sh.)
#include <gtest/gtest.h>

#include <cstdio>

#include "e2e/e2e_support.h"
#include "ui/handle.h"

namespace {

struct Outcome {
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  DWORD ms = 0;
};

// Runs "exe args" and waits for it while handling this thread's messages, as
// a host would.
Outcome RunProgram(const std::string& exe, const std::string& args) {
  host::SaverProcess process(args, exe);
  Outcome out;
  if (!process.Handle()) return out;
  out.ended = process.WaitForExit(10000);
  out.ms = process.ElapsedMs();
  out.exitCode = process.ExitCode();
  return out;
}

// Wine prefers its own provider to any library of the same name. For one
// program, let a library found on the search path win instead, as it would
// on Windows; taken back when done.
class PreferLibrariesBesideTheProgram {
 public:
  explicit PreferLibrariesBesideTheProgram(const std::string& exeName)
      : key_("Software\\Wine\\AppDefaults\\" + exeName) {
    HKEY k = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &k, nullptr) == ERROR_SUCCESS) {
      ui::UniqueRegKey key(k);
      static const char kOrder[] = "native,builtin";
      set_ = RegSetValueExA(k, "mpr", 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder),
                            sizeof kOrder) == ERROR_SUCCESS;
    }
  }
  ~PreferLibrariesBesideTheProgram() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }
  bool Set() const { return set_; }

 private:
  std::string key_;
  bool set_ = false;
};

std::string TempFolder() {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  std::string dir = std::string(base) + "horalux-password-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir + "\\";
}

class Password : public testing::Test {
 protected:
  void TearDown() override {
    for (const char* name :
         {"planted-check.scr", "MPR.DLL", "bare_loader.exe", "planted-provider-loaded"})
      DeleteFileA((dir + name).c_str());
    RemoveDirectoryA(dir.c_str());
  }
  host::HostWindow hostWindow{"Password host", 100, 100, 300, 200};
  std::string dir = TempFolder();
};

TEST_F(Password, EndsWithZeroWithAHostWindowThatKeepsHandlingMessages) {
  const Outcome out = RunProgram(host::SaverPath(), "/a " + e2e::HandleText(hostWindow.hwnd()));
  ASSERT_TRUE(out.ended);
  EXPECT_EQ(out.exitCode, 0u);
  EXPECT_LT(out.ms, 5000u);
  std::printf("password request ended after %lu ms\n", out.ms);
}

TEST_F(Password, NeverLoadsAProviderPlantedBesideTheProgram) {
  ASSERT_TRUE(CopyFileA(host::SaverPath().c_str(), (dir + "planted-check.scr").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(test::WindowsPath(HORALUX_PLANTED_MPR).c_str(), (dir + "MPR.DLL").c_str(), FALSE));
  ASSERT_TRUE(
      CopyFileA(test::WindowsPath(HORALUX_BARE_LOADER).c_str(), (dir + "bare_loader.exe").c_str(), FALSE));
  const std::string mark = dir + "planted-provider-loaded";

  PreferLibrariesBesideTheProgram loaderOrder("bare_loader.exe"), saverOrder("planted-check.scr");
  ASSERT_TRUE(loaderOrder.Set() && saverOrder.Set());
  // Control: a load by bare name does find the planted library here.
  const Outcome control = RunProgram(dir + "bare_loader.exe", "MPR.DLL");
  ASSERT_TRUE(control.ended);
  ASSERT_NE(GetFileAttributesA(mark.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the planted library is not found by a bare name: this test would prove nothing";
  ASSERT_TRUE(DeleteFileA(mark.c_str()));

  const Outcome out = RunProgram(dir + "planted-check.scr", "/a " + e2e::HandleText(hostWindow.hwnd()));
  ASSERT_TRUE(out.ended);
  EXPECT_EQ(out.exitCode, 0u);
  EXPECT_EQ(GetFileAttributesA(mark.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the saver loaded the library planted beside it";
}

}  // namespace
