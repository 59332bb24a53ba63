// The settings dialog as the host sees it: the real horalux.scr started
// with the host's arguments, driven from outside.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "settings/speed.h"
#include "support/host_standin.h"
#include "support/message_pump.h"
#include "support/registry_snapshot.h"

namespace {

// Upper limits for the dialog to appear and for the program to end. The hung-host test needs both
// together, 30 s, to stay below the 60 s for which its host stops answering.
constexpr DWORD kStartMs = 20000;
constexpr DWORD kExitMs = 10000;

// lp carries the address of the caller's vector. Returning FALSE would end the enumeration after
// the first child.
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
  reinterpret_cast<std::vector<host::WindowInfo>*>(lp)->push_back(host::Describe(hwnd));
  return TRUE;
}

// The enumeration finishes before EnumChildWindows returns, so handing it a local vector is sound.
// It also reports hidden and nested children, and HiddenOk depends on the hidden ones.
std::vector<host::WindowInfo> ChildrenOf(HWND hwnd) {
  std::vector<host::WindowInfo> out;
  EnumChildWindows(hwnd, CollectChild, reinterpret_cast<LPARAM>(&out));
  return out;
}

// The one visible button: the OK that is laid out.
HWND VisibleOk(HWND dialog) {
  HWND found = nullptr;
  for (const host::WindowInfo& c : ChildrenOf(dialog))
    if (_stricmp(c.className.c_str(), "Button") == 0 && c.visible) {
      // A non-fatal check, so the loop goes on and the last visible button is returned. With none
      // the result is null, which callers must test before posting to it.
      EXPECT_EQ(found, nullptr) << "more than one visible button";
      EXPECT_EQ(c.title, "OK");
      found = c.hwnd;
    }
  return found;
}

// Both buttons can carry the title "OK", so visibility is what tells this one from the button
// VisibleOk finds.
HWND HiddenOk(HWND dialog) {
  for (const host::WindowInfo& c : ChildrenOf(dialog))
    if (_stricmp(c.className.c_str(), "Button") == 0 && !c.visible && c.title == "OK")
      return c.hwnd;
  return nullptr;
}

// GetFocus sees only the calling thread's input state, so the focus of another process is read
// through its GUI thread. Null means either that the query failed or that nothing there has the
// focus.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  // GetGUIThreadInfo fails unless the size is filled in first.
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// A key as the keyboard would bring it to the focused control.
void PostKey(HWND target, WPARAM vk) {
  // Posted rather than sent, so the keys pass through the target's message loop in the order
  // given. The 1 is the repeat count; the key-up adds bits 30 and 31, for a key that was down and
  // is now released.
  PostMessageA(target, WM_KEYDOWN, vk, 1);
  PostMessageA(target, WM_KEYUP, vk, 0xC0000001);
}

// Each test starts without the settings key, so finding it later means that something was written.
// saved_ is constructed before SetUp runs and therefore sees the key before it is deleted.
class ConfigE2E : public ::testing::Test {
 protected:
  void SetUp() override { regtest::DeleteKey(speed::kKeyPath); }
  regtest::KeySnapshot saved_{HKEY_CURRENT_USER, speed::kKeyPath};
};

class SettingsRequest : public ConfigE2E, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsRequest, HostIsDisabledWhileOpenAndGetsTheForegroundBack) {
  host::HostWindow hostWindow("Screen saver settings", 200, 150, 600, 450);
  // The host must be in front before the program starts: no argument in the list carries its real
  // handle, yet the dialog is expected to be owned by it.
  hostWindow.BringToFront();
  ASSERT_EQ(GetForegroundWindow(), hostWindow.hwnd());

  host::SaverProcess saver(GetParam());
  auto dialog = saver.WaitForWindow("TfrmConfig", kStartMs);
  ASSERT_TRUE(dialog) << "no settings dialog";
  EXPECT_EQ(dialog->title, "Horalux - Screensaver");
  EXPECT_EQ(dialog->owner, hostWindow.hwnd());
  test::PumpMessages(200);
  EXPECT_FALSE(IsWindowEnabled(hostWindow.hwnd()));
  int shown = 0;
  for (const host::WindowInfo& w : saver.TopLevelWindows()) shown += w.visible;
  EXPECT_EQ(shown, 1) << "a window beside the dialog";

  RECT client;
  GetClientRect(dialog->hwnd, &client);
  EXPECT_EQ(client.right, 341);
  EXPECT_EQ(client.bottom, 175);
  const RECT& r = dialog->rect;
  // Centred on the primary screen with integer division: a window 347 wide on a screen 1920 wide
  // starts at 1573 / 2 = 786.
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);

  HWND ok = VisibleOk(dialog->hwnd);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(FocusOf(dialog->hwnd), ok);
  // Posting returns at once, so the test does not block inside the other process while the click
  // closes the dialog.
  PostMessageA(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(saver.WaitForExit(kExitMs)) << "the visible OK did not end the program";
  EXPECT_EQ(saver.ExitCode(), 0u);
  test::PumpMessages(200);
  EXPECT_TRUE(IsWindowEnabled(hostWindow.hwnd()));
  EXPECT_EQ(GetForegroundWindow(), hostWindow.hwnd());
  EXPECT_FALSE(regtest::KeyExists(speed::kKeyPath)) << "the visible OK stored something";
}

// A second argument after the switch is ignored.
INSTANTIATE_TEST_SUITE_P(Arguments, SettingsRequest,
                         ::testing::Values("/c", "-C 1234", "xc",
                                           // current hosts glue the owner's handle on
                                           "/c:1234", "/C:00A0B0C"));

// Another window is in front here too, but without a switch it must not become the owner, unlike
// in the parameterised test.
TEST_F(ConfigE2E, WithoutArgumentsTheDialogHasNoOwnerAndDisablesNothing) {
  host::HostWindow other("Another window", 200, 150, 600, 450);
  other.BringToFront();
  host::SaverProcess saver("");
  auto dialog = saver.WaitForWindow("TfrmConfig", kStartMs);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->owner, nullptr);
  test::PumpMessages(200);
  EXPECT_TRUE(IsWindowEnabled(other.hwnd()));
  HWND ok = VisibleOk(dialog->hwnd);
  ASSERT_NE(ok, nullptr);
  PostMessageA(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(saver.WaitForExit(kExitMs));
  EXPECT_EQ(saver.ExitCode(), 0u);
  EXPECT_TRUE(IsWindowEnabled(other.hwnd()));
}

// Owning or disabling a window waits for its thread: beside a hung host the
// dialog must open at once, unowned, and leave the host as it is.
TEST_F(ConfigE2E, BesideAHungHostTheDialogOpensUnownedAndLeavesItAlone) {
  host::HangingHostWindow hung("Screen saver settings", 200, 150, 600, 450);
  ASSERT_EQ(GetForegroundWindow(), hung.hwnd());
  // Longer than the wait for the dialog: it must come while the host hangs.
  hung.StopAnswering(60000);

  host::SaverProcess saver("/c");
  auto dialog = saver.WaitForWindow("TfrmConfig", kStartMs);
  ASSERT_TRUE(dialog) << "no settings dialog while the host hangs";
  std::printf("dialog shown %lu ms after the start, beside the hung host\n", saver.ElapsedMs());
  EXPECT_FALSE(hung.Answering());
  EXPECT_EQ(dialog->owner, nullptr);
  EXPECT_TRUE(IsWindowEnabled(hung.hwnd()));

  HWND ok = VisibleOk(dialog->hwnd);
  ASSERT_NE(ok, nullptr);
  PostMessageA(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(saver.WaitForExit(kExitMs)) << "closing waited for the hung host";
  EXPECT_EQ(saver.ExitCode(), 0u);
  EXPECT_FALSE(hung.Answering());
  // The enabled state is read once more after the host answers again, when a request still waiting
  // for its thread could take effect.
  hung.Answer();
  EXPECT_TRUE(IsWindowEnabled(hung.hwnd()));
}

TEST_F(ConfigE2E, CloseBoxClosesAndHandsTheHostBack) {
  host::HostWindow hostWindow("Screen saver settings", 200, 150, 600, 450);
  hostWindow.BringToFront();
  host::SaverProcess saver("/c");
  auto dialog = saver.WaitForWindow("TfrmConfig", kStartMs);
  ASSERT_TRUE(dialog);
  // The command the close box itself issues, so the dialog takes the same path as for a user's
  // click.
  PostMessageA(dialog->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(saver.WaitForExit(kExitMs));
  EXPECT_EQ(saver.ExitCode(), 0u);
  test::PumpMessages(200);
  EXPECT_TRUE(IsWindowEnabled(hostWindow.hwnd()));
  EXPECT_EQ(GetForegroundWindow(), hostWindow.hwnd());
}

TEST_F(ConfigE2E, EscapeDoesNothingAndEnterPressesTheFocusedOk) {
  host::HostWindow hostWindow("Screen saver settings", 200, 150, 600, 450);
  hostWindow.BringToFront();
  host::SaverProcess saver("/c");
  auto dialog = saver.WaitForWindow("TfrmConfig", kStartMs);
  ASSERT_TRUE(dialog);
  test::PumpMessages(300);
  HWND focus = FocusOf(dialog->hwnd);
  ASSERT_EQ(focus, VisibleOk(dialog->hwnd));

  PostKey(focus, VK_ESCAPE);
  PostKey(focus, VK_TAB);  // the only control that takes the focus keeps it
  // This wait is expected to run out, so a passing run always spends the full 1.5 s here; hence a
  // limit much shorter than kExitMs.
  EXPECT_FALSE(saver.WaitForExit(1500)) << "Escape closed the dialog";
  EXPECT_TRUE(IsWindowVisible(dialog->hwnd));
  EXPECT_EQ(FocusOf(dialog->hwnd), focus);
  EXPECT_FALSE(IsWindowEnabled(hostWindow.hwnd()));

  PostKey(focus, VK_RETURN);
  ASSERT_TRUE(saver.WaitForExit(kExitMs)) << "Enter did not press the focused OK";
  EXPECT_EQ(saver.ExitCode(), 0u);
  EXPECT_FALSE(regtest::KeyExists(speed::kKeyPath));
  test::PumpMessages(200);
  EXPECT_TRUE(IsWindowEnabled(hostWindow.hwnd()));
}

TEST_F(ConfigE2E, HiddenOkStoresTheLoadedPositionClamped) {
  // Recreates the key SetUp deleted, with a value above the range, before the program starts and
  // loads it.
  regtest::WriteDword(speed::kKeyPath, speed::kValueName, 9);
  host::SaverProcess saver("/c");
  auto dialog = saver.WaitForWindow("TfrmConfig", kStartMs);
  ASSERT_TRUE(dialog);
  HWND hiddenOk = HiddenOk(dialog->hwnd);
  ASSERT_NE(hiddenOk, nullptr);
  // What the button would report to its dialog if it could be pressed.
  PostMessageA(dialog->hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hiddenOk), BN_CLICKED),
               reinterpret_cast<LPARAM>(hiddenOk));
  ASSERT_TRUE(saver.WaitForExit(kExitMs));
  EXPECT_EQ(saver.ExitCode(), 0u);
  // Read only after the program has ended, so its write is complete.
  regtest::RawValue raw = regtest::ReadRaw(speed::kKeyPath, speed::kValueName);
  ASSERT_TRUE(raw.exists);
  EXPECT_EQ(raw.type, static_cast<DWORD>(REG_DWORD));
  // The 9 comes back as 5, the upper bound, stored as a little-endian DWORD with the low byte
  // first.
  EXPECT_EQ(raw.data, std::vector<BYTE>({5, 0, 0, 0}));
}

}  // namespace
