// Hears whether anyone can see the run: registers a window of the run for
// the display state (the console's and the session's, taken alike) and for
// this session's changes (connected, disconnected, locked, unlocked), and
// reads the notices that window then receives. The calls are loaded at run
// time: where they are missing, or registering fails (the session service
// not up yet), the run goes on as seen.
#pragma once
#include <windows.h>

#include <functional>

#include "display/seen_state.h"

// The system's calls for the notices; an empty one is missing.
struct NoticeCalls {
  std::function<HPOWERNOTIFY(HANDLE recipient, LPCGUID setting, DWORD flags)> RegisterPowerSetting;
  std::function<BOOL(HPOWERNOTIFY)> UnregisterPowerSetting;
  std::function<BOOL(HWND, DWORD flags)> RegisterSession;
  std::function<BOOL(HWND)> UnregisterSession;
};

// user32's and wtsapi32's calls; wtsapi32 comes from the system folder and
// stays loaded as long as a call of it is kept.
NoticeCalls SystemNoticeCalls();

// One registration, undone when its owner ends.
class NoticeRegistration {
 public:
  NoticeRegistration() = default;
  explicit NoticeRegistration(std::function<void()> undo) : undo_(std::move(undo)) {}
  ~NoticeRegistration() { reset(); }
  NoticeRegistration(NoticeRegistration&& o) noexcept : undo_(std::move(o.undo_)) { o.undo_ = {}; }
  NoticeRegistration& operator=(NoticeRegistration&& o) noexcept;
  NoticeRegistration(const NoticeRegistration&) = delete;
  NoticeRegistration& operator=(const NoticeRegistration&) = delete;

  explicit operator bool() const { return static_cast<bool>(undo_); }
  void reset();

 private:
  std::function<void()> undo_;
};

class RunVisibility {
 public:
  explicit RunVisibility(NoticeCalls calls) : calls_(std::move(calls)) {}

  // Registers window for the notices; what cannot be registered is left
  // out. A window registered before is let go first.
  void Listen(HWND window);
  // Undoes the registrations: before the window goes. Safe to repeat.
  void Stop();

  // Takes in a message of the window; true when it changed Seen.
  bool Hear(UINT msg, WPARAM wp, LPARAM lp);
  bool Seen() const { return state_.Seen(); }

 private:
  NoticeCalls calls_;
  SeenState state_;
  NoticeRegistration consoleDisplay_, sessionDisplay_, session_;
};
