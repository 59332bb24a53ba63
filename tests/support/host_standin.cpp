/*
 * Runs the saver as a child process and reports what can be seen of it from outside: its windows,
 * message boxes, exit code and running time. Other parts give it host windows to work against, one
 * of which can go silent, and send it keyboard and mouse input. WaitForExit and WaitForWindow keep
 * the calling thread's messages moving, since the child may send to a window the test owns and
 * would otherwise block. Window searches walk the whole desktop and keep what matches the process
 * id.
 */
#include "support/host_standin.h"

#include <algorithm>

#include "support/message_pump.h"
#include "support/windows_path.h"

namespace host {

std::string SaverPath() {
  return test::WindowsPath(HORALUX_SCR_UNIX_PATH);  // the build passes the Unix path
}

// The fields come from separate calls, so a window that changes meanwhile can give a mixed
// picture. Class name and title are cut at 511 characters.
WindowInfo Describe(HWND hwnd) {
  WindowInfo w;
  w.hwnd = hwnd;
  char text[512] = {};
  GetClassNameA(hwnd, text, sizeof text);
  w.className = text;
  char title[512] = {};
  GetWindowTextA(hwnd, title, sizeof title);
  w.title = title;
  w.style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  w.exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
  w.owner = GetWindow(hwnd, GW_OWNER);
  // For a top-level window GA_PARENT gives the desktop window, so the style test keeps parent null
  // there.
  if (w.style & WS_CHILD) w.parent = GetAncestor(hwnd, GA_PARENT);
  GetWindowRect(hwnd, &w.rect);
  w.visible = IsWindowVisible(hwnd) != FALSE;
  w.enabled = IsWindowEnabled(hwnd) != FALSE;
  return w;
}

// --- SaverProcess -----------------------------------------------------------

SaverProcess::SaverProcess(const std::string& args, const std::string& exe) {
  // The quotes keep a path with spaces together as the program name; args goes in unquoted, so the
  // caller does its own quoting.
  std::string line = "\"" + exe + "\"";
  if (!args.empty()) line += " " + args;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // Taken before the launch, so ElapsedMs includes the time to create the process. If the launch
  // fails, process_ stays null: Running and WaitForExit then give false.
  started_ = GetTickCount();
  if (CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                     &pi)) {
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
  }
}

SaverProcess::~SaverProcess() {
  if (!process_) return;
  // Closing the handle would not end the process, so it is killed first.
  if (Running()) Kill();
  CloseHandle(process_);
}

bool SaverProcess::Running() const {
  return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool SaverProcess::WaitForExit(DWORD ms) {
  if (!process_) return false;
  // The tick counter wraps, so times are compared by signed difference. From 0xFFFFFFF0 with ms
  // 100, end is 0x54; at tick 0x10 the difference is 0x44, so 68 ms are left. ms must stay below
  // 2^31: INFINITE would count as already past.
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    DWORD now = GetTickCount();
    DWORD left = static_cast<int32_t>(end - now) > 0 ? end - now : 0;
    // Slices of at most 20 ms bound the delay when messages already in the queue don't wake the
    // wait. The process is tested before the time limit, so an ended process gives true even with
    // ms 0.
    DWORD r =
        MsgWaitForMultipleObjects(1, &process_, FALSE, std::min<DWORD>(left, 20), QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) {
      if (!ended_) ended_ = GetTickCount();
      return true;
    }
    test::DispatchWaiting();
    if (left == 0) return false;
  }
}

// Gives STILL_ACTIVE both while the process runs and when it never started.
DWORD SaverProcess::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (process_) GetExitCodeProcess(process_, &code);
  return code;
}

DWORD SaverProcess::ElapsedMs() const {
  // The end is the tick at which it was first noticed, here or in WaitForExit, and then stays
  // fixed; zero means not noticed yet.
  if (!ended_ && process_ && !Running()) ended_ = GetTickCount();
  return (ended_ ? ended_ : GetTickCount()) - started_;
}

namespace {
// The callback gets a single LPARAM, so the filter and the output travel together. It can live on
// the caller's stack because EnumWindows returns only after the last callback.
struct EnumContext {
  DWORD pid;
  std::vector<WindowInfo>* out;
};
BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM lp) {
  auto* ctx = reinterpret_cast<EnumContext*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == ctx->pid) ctx->out->push_back(Describe(hwnd));
  return TRUE;
}
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
  reinterpret_cast<std::vector<WindowInfo>*>(lp)->push_back(Describe(hwnd));
  return TRUE;
}
}  // namespace

std::vector<WindowInfo> SaverProcess::TopLevelWindows() const {
  std::vector<WindowInfo> out;
  EnumContext ctx{pid_, &out};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&ctx));
  return out;
}

std::optional<WindowInfo> SaverProcess::WaitForWindow(const char* className, DWORD ms,
                                                      bool visibleOnly) {
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    for (const WindowInfo& w : TopLevelWindows())
      if ((!className || w.className == className) && (!visibleOnly || w.visible)) return w;
    // Comes after the scan, so the windows are looked at once even with ms 0. A process that has
    // ended stops the wait early.
    if (static_cast<int32_t>(end - GetTickCount()) <= 0 || !Running()) return std::nullopt;
    test::PumpMessages(50);
  }
}

void SaverProcess::Kill() {
  if (process_ && Running()) {
    TerminateProcess(process_, 255);
    // TerminateProcess only starts the ending; the wait lets Running turn false before Kill
    // returns, within 5 seconds.
    WaitForSingleObject(process_, 5000);
  }
}

// --- HostWindow ---------------------------------------------------------------

LRESULT CALLBACK HostWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until the constructor stores the pointer, so messages sent during CreateWindowExA are not
  // recorded in lastMessage.
  auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self) self->lastMessage = msg;
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint erases with the class brush and marks the area valid; without that WM_PAINT would
    // keep coming.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

HostWindow::HostWindow(const char* title, int x, int y, int width, int height, DWORD style) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(40, 90, 160));  // a colour no saver paints
    wc.lpszClassName = "HoraluxTestHost";
    RegisterClassA(&wc);
    registered = true;
  }
  hwnd_ = CreateWindowExA(0, "HoraluxTestHost", title, style, x, y, width, height, nullptr, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

HostWindow::~HostWindow() { Destroy(); }

void HostWindow::Destroy() {
  // The window may already be gone by another way. DestroyWindow works only on the thread that
  // created the window.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

void HostWindow::BringToFront() {
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
  test::PumpMessages(200);
}

std::vector<WindowInfo> HostWindow::Children() const {
  std::vector<WindowInfo> out;
  // With a null window EnumChildWindows would list top-level windows instead. It visits all
  // descendants, not just direct children, including those of other processes.
  if (hwnd_) EnumChildWindows(hwnd_, CollectChild, reinterpret_cast<LPARAM>(&out));
  return out;
}

// --- HangingHostWindow ------------------------------------------------------

HangingHostWindow::HangingHostWindow(const char* title, int x, int y, int width, int height)
    : ready_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      hang_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      answer_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      quit_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  // The thread starts once all four events exist. ready_ resets itself when a wait returns, so
  // StopAnswering can use it again; quit_ stays set.
  thread_ = std::thread(&HangingHostWindow::Run, this, std::string(title), x, y, width, height);
  WaitForSingleObject(ready_, INFINITE);
}

HangingHostWindow::~HangingHostWindow() {
  // quit_ is set before answer_, so a thread released from its hang finds it at the next wait. The
  // handles are closed only after the join, when nothing uses them.
  SetEvent(quit_);
  SetEvent(answer_);
  thread_.join();
  for (HANDLE h : {ready_, hang_, answer_, quit_}) CloseHandle(h);
}

void HangingHostWindow::Run(const std::string& title, int x, int y, int width, int height) {
  // Created here because a window's messages go to the thread that made it; leaving Run destroys
  // it on that same thread.
  HostWindow window(title.c_str(), x, y, width, height);
  hwnd_ = window.hwnd();
  window.BringToFront();
  SetEvent(ready_);
  // The lowest signalled index is reported, so quit_ wins when both are set.
  const HANDLE wake[] = {quit_, hang_};
  for (;;) {
    const DWORD r = MsgWaitForMultipleObjects(2, wake, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) break;
    if (r == WAIT_OBJECT_0 + 1) {
      // Cleared before ready_ is set, so Answering() is already false when StopAnswering returns.
      answering_ = false;
      SetEvent(ready_);
      // No message is taken here: the thread is as good as hung.
      WaitForSingleObject(answer_, hangMs_);
      answering_ = true;
    }
    test::DispatchWaiting();
  }
}

void HangingHostWindow::StopAnswering(DWORD ms) {
  // Stored before hang_ is set, as the thread reads it after waking.
  hangMs_ = ms;
  SetEvent(hang_);
  WaitForSingleObject(ready_, INFINITE);
}

void HangingHostWindow::Answer() { SetEvent(answer_); }

// --- message boxes ----------------------------------------------------------

namespace {
struct BoxSearch {
  DWORD pid;
  std::vector<HWND> boxes;
};
BOOL CALLBACK CollectBoxes(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<BoxSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  // The class belongs to dialogs in general, so any visible top-level dialog of that class in the
  // process counts.
  if (pid == s->pid && std::string(cls) == "#32770" && IsWindowVisible(hwnd))
    s->boxes.push_back(hwnd);
  return TRUE;
}
BOOL CALLBACK CollectStaticText(HWND hwnd, LPARAM lp) {
  char cls[64] = {}, text[512] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  GetWindowTextA(hwnd, text, sizeof text);
  // Texts are joined without a separator; controls with no text, such as an icon's, add nothing.
  if (_stricmp(cls, "Static") == 0 && text[0]) *reinterpret_cast<std::string*>(lp) += text;
  return TRUE;
}
std::vector<HWND> MessageBoxes(DWORD pid) {
  BoxSearch s{pid, {}};
  EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&s));
  return s.boxes;
}
}  // namespace

std::optional<MessageBoxInfo> FindMessageBox(DWORD pid) {
  const std::vector<HWND> boxes = MessageBoxes(pid);
  if (boxes.empty()) return std::nullopt;
  MessageBoxInfo box;
  // EnumWindows goes from the top of the Z order down, so this is the uppermost box.
  box.hwnd = boxes.front();
  char title[256] = {};
  GetWindowTextA(box.hwnd, title, sizeof title);
  box.title = title;
  EnumChildWindows(box.hwnd, CollectStaticText, reinterpret_cast<LPARAM>(&box.text));
  return box;
}

int CountMessageBoxes(DWORD pid) { return static_cast<int>(MessageBoxes(pid).size()); }

// --- input ------------------------------------------------------------------

void TypeCharacter(char c) {
  SHORT vk = VkKeyScanA(c);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = LOBYTE(vk);
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  // Press and release go in one call, so no other input comes between them.
  SendInput(2, in, sizeof(INPUT));
}

void PressKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

void MoveMouseTo(int x, int y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535 over the primary screen. At a width of 1024, x 1023
  // gives 65535 and x 512 gives 32800, rounded by MulDiv.
  in.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(INPUT));
}

}  // namespace host
