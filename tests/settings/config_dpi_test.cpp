// The settings dialog of the real horalux.scr at the densities of common
// screens (100, 150 and 200 per cent): Wine takes the density from
// HKCU\Control Panel\Desktop LogPixels when a process starts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/host_standin.h"
#include "support/message_pump.h"
#include "support/registry_snapshot.h"
#include "ui/handle.h"

namespace {

constexpr DWORD kStartMs = 20000;
constexpr char kDesktop[] = "Control Panel\\Desktop";

// Sets LogPixels for the processes started after it and puts the old value
// (or its absence) back.
class LogPixelsSetting {
 public:
  explicit LogPixelsSetting(DWORD dpi) : saved_(regtest::ReadRaw(kDesktop, "LogPixels")) {
    regtest::WriteDword(kDesktop, "LogPixels", dpi);
  }
  ~LogPixelsSetting() {
    if (saved_.exists) {
      regtest::WriteRaw(kDesktop, "LogPixels", saved_.type, saved_.data.data(),
                        static_cast<DWORD>(saved_.data.size()));
      return;
    }
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktop, 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS)
      return;
    ui::UniqueHandle<ui::RegKeyTraits> key(opened);
    RegDeleteValueA(key.get(), "LogPixels");
  }
  LogPixelsSetting(const LogPixelsSetting&) = delete;
  LogPixelsSetting& operator=(const LogPixelsSetting&) = delete;

 private:
  regtest::RawValue saved_;
};

int Scaled(int v, int dpi) { return MulDiv(v, dpi, 96); }

RECT InParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string Text(HWND h) {
  char buf[256] = {};
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

// The height of one line of text in Arial with the given font height, as
// this process measures it (a negative height is in pixels, whatever the
// density).
int LineHeight(const char* text, int fontHeight) {
  ui::UniqueFont font(CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial"));
  ui::WindowDC screen(nullptr);
  ui::SelectGuard keep(screen.get(), font.get());
  RECT r{0, 0, 0, 0};
  DrawTextA(screen.get(), text, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return r.bottom;
}

class ConfigDpi : public ::testing::TestWithParam<int> {};

TEST_P(ConfigDpi, DialogScalesFromItsDesignAndStaysInside) {
  const int dpi = GetParam();
  LogPixelsSetting setting(static_cast<DWORD>(dpi));
  host::SaverProcess saver("/c");
  auto dialog = saver.WaitForWindow("TfrmConfig", kStartMs);
  ASSERT_TRUE(dialog) << "no settings dialog";
  test::PumpMessages(300);

  RECT client;
  GetClientRect(dialog->hwnd, &client);
  EXPECT_EQ(client.right, Scaled(341, dpi));
  EXPECT_EQ(client.bottom, Scaled(175, dpi));
  RECT w;
  GetWindowRect(dialog->hwnd, &w);
  EXPECT_EQ(w.left, (GetSystemMetrics(SM_CXSCREEN) - (w.right - w.left)) / 2);
  EXPECT_EQ(w.top, (GetSystemMetrics(SM_CYSCREEN) - (w.bottom - w.top)) / 2);

  // The form's own places, in creation order; width -1: sized to the text,
  // whose line is 15 pixels high at the form's 96 dpi.
  struct Designed {
    const char* text;
    int left, top, width, height;
    bool visible;
  };
  const Designed designed[] = {
      {"Actual selection: ", 48, 120, -1, 15, false},
      {"Very fast", 96, 144, -1, 15, false},
      {"Made by the Horalux team - free software", 53, 56, -1, 15, true},
      {"Horalux - Screensaver", 70, 32, -1, 15, true},
      {"OK", 184, 120, 75, 25, false},
      {"Cancel", 264, 136, 75, 25, false},
      {"", -8, 72, 201, 33, false},
      {"OK", 176, 80, 75, 25, true},
  };
  HWND child = GetWindow(dialog->hwnd, GW_CHILD);
  for (const Designed& d : designed) {
    SCOPED_TRACE(d.text);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Text(child), d.text);
    EXPECT_EQ(IsWindowVisible(child) != FALSE, d.visible);
    const RECT r = InParent(child);
    EXPECT_EQ(r.left, Scaled(d.left, dpi));
    EXPECT_EQ(r.top, Scaled(d.top, dpi));
    if (d.width >= 0) {
      EXPECT_EQ(r.right - r.left, Scaled(d.width, dpi));
      EXPECT_EQ(r.bottom - r.top, Scaled(d.height, dpi));
    } else {
      // A text sized to its line in Arial of the scaled character height
      // (12 pixels at 96 dpi); lines do not grow pixel for pixel with it.
      EXPECT_EQ(r.bottom - r.top, LineHeight(d.text, -Scaled(12, dpi)));
      if (dpi > 96) {
        EXPECT_GT(r.bottom - r.top, 15);
      }
    }
    if (d.visible) {
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      EXPECT_LE(r.right, client.right);
      EXPECT_LE(r.bottom, client.bottom);
    }
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr) << "a control too many";

  PostMessageA(dialog->hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(saver.WaitForExit(10000));
  EXPECT_EQ(saver.ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Densities, ConfigDpi, ::testing::Values(96, 144, 192),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::to_string(i.param) + "dpi";
                         });

}  // namespace
