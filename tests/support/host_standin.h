// A stand-in for the screen-saver host, for the end-to-end tests under Wine:
// starts the built horalux.scr with given arguments as the host would, and
// looks at what the process did (windows, exit code, time taken).
#pragma once
#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace host {

// Windows path of the saver under test (build/win32/horalux.scr).
std::string SaverPath();

struct WindowInfo {
  HWND hwnd = nullptr;
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND owner = nullptr;   // GetWindow(GW_OWNER)
  HWND parent = nullptr;  // GetAncestor(GA_PARENT) for child windows, else null
  RECT rect{};            // screen coordinates
  bool visible = false;
  bool enabled = false;
};

WindowInfo Describe(HWND hwnd);

class SaverProcess {
 public:
  // Starts "<saver path> <args>"; args is the raw rest of the command line.
  explicit SaverProcess(const std::string& args, const std::string& exe = SaverPath());
  ~SaverProcess();  // ends the process if it still runs
  SaverProcess(const SaverProcess&) = delete;
  SaverProcess& operator=(const SaverProcess&) = delete;

  DWORD Pid() const { return pid_; }
  HANDLE Handle() const { return process_; }
  // Waits (pumping this thread's messages) until the process ends.
  bool WaitForExit(DWORD ms);
  bool Running() const;
  DWORD ExitCode() const;
  // Milliseconds from the start to the exit (or to now while running).
  DWORD ElapsedMs() const;

  // Top-level windows that belong to the process, visible or not.
  std::vector<WindowInfo> TopLevelWindows() const;
  // Waits for a top-level window of the given class (any if null).
  std::optional<WindowInfo> WaitForWindow(const char* className, DWORD ms, bool visibleOnly = true);

  void Kill();

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  DWORD started_ = 0;
  mutable DWORD ended_ = 0;
};

// A top-level window of the test process, standing in for the host's own
// window (the settings owner, the preview area's parent).
class HostWindow {
 public:
  HostWindow(const char* title, int x, int y, int width, int height,
             DWORD style = WS_OVERLAPPEDWINDOW);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  // Shows it and brings it to the foreground.
  void BringToFront();
  std::vector<WindowInfo> Children() const;
  void Destroy();
  // Number of WM_PAINT, WM_CHAR ... seen; tests may look at the last one.
  UINT lastMessage = 0;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
};

// A host window in front, on a thread of its own, that can stop answering
// as a hung program's window does: its thread stops taking messages, so
// whatever sends it one (EnableWindow, an owner's input) waits.
class HangingHostWindow {
 public:
  // Shown and brought to the foreground before the constructor returns.
  HangingHostWindow(const char* title, int x, int y, int width, int height);
  ~HangingHostWindow();  // answers again, destroys the window
  HangingHostWindow(const HangingHostWindow&) = delete;
  HangingHostWindow& operator=(const HangingHostWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  // Stops taking messages until Answer(), or for at most ms; returns once
  // the thread has stopped.
  void StopAnswering(DWORD ms);
  void Answer();
  // Whether the thread takes messages at this moment.
  bool Answering() const { return answering_; }

 private:
  void Run(const std::string& title, int x, int y, int width, int height);
  HANDLE ready_, hang_, answer_, quit_;  // events
  std::atomic<bool> answering_{true};
  DWORD hangMs_ = 0;
  HWND hwnd_ = nullptr;
  std::thread thread_;
};

// A visible message box (dialog class "#32770") of the given process: its
// title and the text of its static controls.
struct MessageBoxInfo {
  HWND hwnd = nullptr;
  std::string title;
  std::string text;
};
std::optional<MessageBoxInfo> FindMessageBox(DWORD pid);
// How many such boxes the process shows.
int CountMessageBoxes(DWORD pid);

// Types a character at the foreground window as the keyboard would.
void TypeCharacter(char c);
// Presses and releases a virtual key (VK_SHIFT, VK_F1 ...).
void PressKey(WORD vk);
// Moves the mouse to a screen position.
void MoveMouseTo(int x, int y);

}  // namespace host
