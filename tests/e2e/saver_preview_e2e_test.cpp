// The preview request: the real horalux.scr given a host stand-in's window.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/message_pump.h"
#include "ui/handle.h"

namespace {

class Preview : public testing::Test {
 protected:
  void SetUp() override {
    ShowWindow(hostWindow.hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(hostWindow.hwnd());
    test::PumpMessages(200);
  }

  // The child once its creation is complete (it turns visible last), or
  // whatever child there was when the time ran out.
  std::optional<host::WindowInfo> WaitForChild(host::SaverProcess& saver, DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    std::optional<host::WindowInfo> seen;
    while (static_cast<int32_t>(end - GetTickCount()) > 0 && saver.Running()) {
      for (const host::WindowInfo& w : hostWindow.Children()) {
        seen = w;
        if (w.style & WS_VISIBLE) return w;
      }
      test::PumpMessages(20);
    }
    return seen;
  }

  // Waits for the exit, timing it from now.
  DWORD MsUntilExit(host::SaverProcess& saver, DWORD ms) {
    const DWORD start = GetTickCount();
    if (!saver.WaitForExit(ms)) return ms + 1;
    return GetTickCount() - start;
  }

  host::HostWindow hostWindow{"Preview host", 240, 160, 330, 250};
};

struct HandleForm {
  const char* what;
  std::string (*text)(HWND);
};

class PreviewHandle : public Preview, public testing::WithParamInterface<HandleForm> {};

TEST_P(PreviewHandle, CoversTheHostWindowUntilTheHostDestroysIt) {
  host::SaverProcess saver("/p " + GetParam().text(hostWindow.hwnd()));
  ASSERT_TRUE(saver.Handle());
  auto child = WaitForChild(saver, 10000);
  ASSERT_TRUE(child.has_value()) << "no child window; saver running: " << saver.Running();
  EXPECT_EQ(child->className, "Vesper2ScreenSaverPreview");
  EXPECT_EQ(child->title, "VudOzire");
  EXPECT_EQ(child->style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_DISABLED));
  EXPECT_EQ(child->exStyle, 0u);
  EXPECT_EQ(child->parent, hostWindow.hwnd());
  EXPECT_FALSE(child->enabled);
  DWORD pid = 0;
  GetWindowThreadProcessId(child->hwnd, &pid);
  EXPECT_EQ(pid, saver.Pid());

  // The whole window rectangle's size, at the client origin.
  RECT hostRect{};
  GetWindowRect(hostWindow.hwnd(), &hostRect);
  POINT origin{0, 0};
  ClientToScreen(hostWindow.hwnd(), &origin);
  EXPECT_EQ(child->rect.left, origin.x);
  EXPECT_EQ(child->rect.top, origin.y);
  EXPECT_EQ(child->rect.right - child->rect.left, hostRect.right - hostRect.left);
  EXPECT_EQ(child->rect.bottom - child->rect.top, hostRect.bottom - hostRect.top);

  // Wine shows nothing that a child of another process draws, and tells
  // nothing of its class but the style: the drawing and the class's brush
  // are looked at in the in-process preview test.
  EXPECT_EQ(GetClassLongA(child->hwnd, GCL_STYLE), static_cast<DWORD>(CS_PARENTDC));

  test::PumpMessages(1500);
  EXPECT_TRUE(saver.Running()) << "ended while the host window lives";

  hostWindow.Destroy();
  const DWORD ms = MsUntilExit(saver, 5000);
  EXPECT_LE(ms, 2000u) << "did not end soon after the host destroyed its window";
  EXPECT_EQ(saver.ExitCode(), 0u);
  std::printf("preview ended %lu ms after the host destroyed its window\n", ms);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PreviewHandle,
    testing::Values(HandleForm{"decimal", [](HWND h) { return e2e::HandleText(h); }},
                    HandleForm{"hex",
                               [](HWND h) {
                                 char t[16];
                                 std::snprintf(
                                     t, sizeof t, "$%lX",
                                     static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h)));
                                 return std::string(t);
                               }},
                    HandleForm{"quoted with leading blanks",
                               [](HWND h) { return "\"   " + e2e::HandleText(h) + "\""; }}),
    [](const testing::TestParamInfo<HandleForm>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(Preview, ClosingTheChildEndsTheProcess) {
  host::SaverProcess saver("/p " + e2e::HandleText(hostWindow.hwnd()));
  auto child = WaitForChild(saver, 10000);
  ASSERT_TRUE(child.has_value());
  PostMessageA(child->hwnd, WM_CLOSE, 0, 0);
  EXPECT_LE(MsUntilExit(saver, 5000), 2000u);
  EXPECT_EQ(saver.ExitCode(), 0u);
  EXPECT_TRUE(IsWindow(hostWindow.hwnd()));
  EXPECT_TRUE(hostWindow.Children().empty());
}

struct NoWindowCase {
  const char* what;
  std::string (*handle)();
};

class NotAWindow : public testing::TestWithParam<NoWindowCase> {};

TEST_P(NotAWindow, EndsAtOnceWithZero) {
  host::SaverProcess saver("/p " + GetParam().handle());
  ASSERT_TRUE(saver.Handle());
  ASSERT_TRUE(saver.WaitForExit(10000)) << "waits for messages that never come";
  EXPECT_EQ(saver.ExitCode(), 0u);
  EXPECT_LT(saver.ElapsedMs(), 3000u);
  std::printf("%s: ended after %lu ms\n", GetParam().what, saver.ElapsedMs());
}

INSTANTIATE_TEST_SUITE_P(
    Handles, NotAWindow,
    testing::Values(NoWindowCase{"minus five", [] { return std::string("-5"); }},
                    NoWindowCase{"all ones", [] { return std::string("$FFFFFFFF"); }},
                    NoWindowCase{"gone", [] {
                                   HWND h;
                                   {
                                     host::HostWindow gone("gone", 0, 0, 100, 100);
                                     h = gone.hwnd();
                                   }
                                   return e2e::HandleText(h);
                                 }}));

// A parent that never goes away and covers the screen: the desktop window
// itself, or a top-level window over all of it. A disabled child there
// would take every click for good, so the preview ends at once instead.
struct DesktopLikeCase {
  const char* what;
  bool desktopItself;
};

std::ostream& operator<<(std::ostream& os, const DesktopLikeCase& c) { return os << c.what; }

class DesktopLikeParent : public testing::TestWithParam<DesktopLikeCase> {};

// Of the preview's class, as a child of the desktop (a top-level window
// then) or of the cover.
bool PreviewWindowIn(const std::vector<host::WindowInfo>& windows) {
  for (const host::WindowInfo& w : windows)
    if (w.className == "Vesper2ScreenSaverPreview") return true;
  return false;
}

TEST_P(DesktopLikeParent, EndsAtOnceWithoutAWindow) {
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  // Hidden: shown, it would take the foreground from the desktop tests
  // running beside this one. Only its place and size count.
  std::optional<host::HostWindow> cover;
  HWND parent = GetDesktopWindow();
  if (!GetParam().desktopItself) {
    cover.emplace("Desktop cover", desktop.left, desktop.top, desktop.right - desktop.left,
                  desktop.bottom - desktop.top, WS_POPUP);
    parent = cover->hwnd();
  }
  host::SaverProcess saver("/p " + e2e::HandleText(parent));
  ASSERT_TRUE(saver.Handle());
  bool childSeen = false;
  const DWORD end = GetTickCount() + 10000;
  while (saver.Running() && static_cast<int32_t>(end - GetTickCount()) > 0) {
    childSeen |= PreviewWindowIn(saver.TopLevelWindows());
    if (cover) childSeen |= PreviewWindowIn(cover->Children());
    test::PumpMessages(20);
  }
  ASSERT_FALSE(saver.Running()) << "the preview stays over the desktop";
  EXPECT_EQ(saver.ExitCode(), 0u);
  EXPECT_FALSE(childSeen) << "a preview window was made over the desktop";
  std::printf("%s: ended after %lu ms\n", GetParam().what, saver.ElapsedMs());
}

INSTANTIATE_TEST_SUITE_P(Parents, DesktopLikeParent,
                         testing::Values(DesktopLikeCase{"desktop_window", true},
                                         DesktopLikeCase{"top_level_window_over_it", false}),
                         [](const testing::TestParamInfo<DesktopLikeCase>& info) {
                           return std::string(info.param.what);
                         });

// The host's process ends without destroying its window (killed, or leaving
// by ExitProcess): no message reaches the preview, which must notice by
// itself that the window is gone. The host is a process of its own
// (preview_host), which starts the preview and tells us its id.
struct HostEnd {
  const char* what;
  bool byExitProcess;  // else killed
};

std::ostream& operator<<(std::ostream& os, const HostEnd& e) { return os << e.what; }

class HostEnds : public testing::TestWithParam<HostEnd> {};

// The first line the host prints, or "" once it has ended without one.
std::string ReadLine(HANDLE pipe) {
  std::string line;
  char c;
  DWORD got = 0;
  while (ReadFile(pipe, &c, 1, &got, nullptr) && got == 1 && c != '\n') line += c;
  return line;
}

TEST_P(HostEnds, ThePreviewEndsWithinTwoSeconds) {
  const std::string eventName = "HoraluxPreviewHostLeave-" + std::to_string(GetCurrentProcessId());
  ui::UniqueKernelHandle leave(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
  ASSERT_TRUE(leave);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
  ui::UniqueKernelHandle output(readEnd), hostOutput(writeEnd);
  SetHandleInformation(output.get(), HANDLE_FLAG_INHERIT, 0);

  const std::string exe = test::WindowsPath(HORALUX_PREVIEW_HOST);
  std::string line =
      "\"" + exe + "\" " + (GetParam().byExitProcess ? "exit " + eventName : std::string("wait"));
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = hostOutput.get();
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                             &si, &pi));
  ui::UniqueKernelHandle hostProcess(pi.hProcess), hostThread(pi.hThread);
  hostOutput.reset();  // the host's copy is its only writer now

  unsigned long pid = 0;
  const std::string said = ReadLine(output.get());
  ASSERT_EQ(std::sscanf(said.c_str(), "saver %lu", &pid), 1) << "the host said \"" << said << "\"";
  ui::UniqueKernelHandle saver(
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid));
  ASSERT_TRUE(saver);

  // While the host lives, looking for its window does not end the preview.
  EXPECT_EQ(WaitForSingleObject(saver.get(), 1500), static_cast<DWORD>(WAIT_TIMEOUT));

  if (GetParam().byExitProcess)
    SetEvent(leave.get());
  else
    TerminateProcess(hostProcess.get(), 1);
  ASSERT_EQ(WaitForSingleObject(hostProcess.get(), 5000), WAIT_OBJECT_0);
  const DWORD hostGone = GetTickCount();
  const DWORD waited = WaitForSingleObject(saver.get(), 5000);
  const DWORD ms = GetTickCount() - hostGone;
  if (waited != WAIT_OBJECT_0) TerminateProcess(saver.get(), 255);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the preview outlived its host by 5 s";
  EXPECT_LE(ms, 2000u);
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(saver.get(), &code);
  EXPECT_EQ(code, 0u);
  std::printf("%s: preview ended %lu ms after its host\n", GetParam().what, ms);
}

INSTANTIATE_TEST_SUITE_P(Ways, HostEnds,
                         testing::Values(HostEnd{"exit_process", true}, HostEnd{"killed", false}),
                         [](const testing::TestParamInfo<HostEnd>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
