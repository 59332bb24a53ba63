// Libraries planted beside the saver (a Downloads folder, say) stay out of
// it: shcore.dll, which the saver looks up at run time for the monitors'
// densities (and which Windows 7 and 8 do not have), is taken from the
// system folder only, in every mode that asks for it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "e2e/e2e_support.h"
#include "support/message_pump.h"

namespace {

constexpr char kMark[] = "planted-shcore-loaded";

class PlantedShcore : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileA(host::SaverPath().c_str(), (dir + "planted-check.scr").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(test::WindowsPath(HORALUX_PLANTED_SHCORE).c_str(),
                          (dir + "shcore.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(test::WindowsPath(HORALUX_BARE_LOADER).c_str(),
                          (dir + "bare_loader.exe").c_str(), FALSE));
    ASSERT_TRUE(loaderOrder.Set() && saverOrder.Set());
    // Control: a load by bare name does find the planted library here.
    const e2e::Outcome control = e2e::RunProgram(dir + "bare_loader.exe", "shcore.dll");
    ASSERT_TRUE(control.ended);
    ASSERT_TRUE(Marked())
        << "the planted library is not found by a bare name: this test would prove nothing";
    ASSERT_TRUE(DeleteFileA((dir + kMark).c_str()));
  }
  void TearDown() override {
    for (const char* name : {"planted-check.scr", "shcore.dll", "bare_loader.exe", kMark})
      DeleteFileA((dir + name).c_str());
    RemoveDirectoryA(dir.c_str());
  }
  bool Marked() const {
    return GetFileAttributesA((dir + kMark).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  std::string dir = e2e::TempFolder("horalux-planted-");
  e2e::PreferLibrariesBesideTheProgram loaderOrder{"bare_loader.exe", "shcore"},
      saverOrder{"planted-check.scr", "shcore"};
};

struct Request {
  const char* args;
  const char* windowClass;  // the mode's window, which asked for the densities
};

void PrintTo(const Request& r, std::ostream* os) { *os << r.args; }

class PlantedShcoreMode : public PlantedShcore, public testing::WithParamInterface<Request> {};

TEST_P(PlantedShcoreMode, IsNeverLoaded) {
  host::HostWindow hostWindow{"Host stand-in", 100, 100, 400, 300};
  hostWindow.BringToFront();
  host::SaverProcess saver(GetParam().args, dir + "planted-check.scr");
  auto w = saver.WaitForWindow(GetParam().windowClass, 15000);
  ASSERT_TRUE(w.has_value()) << "no " << GetParam().windowClass << " window";
  test::PumpMessages(1000);
  EXPECT_TRUE(saver.Running());
  PostMessageA(w->hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(saver.WaitForExit(5000));
  EXPECT_EQ(saver.ExitCode(), 0u);
  EXPECT_FALSE(Marked()) << "the saver loaded the shcore.dll planted beside it";
}

INSTANTIATE_TEST_SUITE_P(Requests, PlantedShcoreMode,
                         testing::Values(Request{"/s", "TMainForm"}, Request{"/c", "TfrmConfig"}),
                         [](const testing::TestParamInfo<Request>& info) {
                           return std::string(info.param.args + 1);
                         });

}  // namespace
