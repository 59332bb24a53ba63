/*
 * Turns Windows' display and session notices into one answer: can the run be seen?
 * SystemNoticeCalls looks the system's calls up at run time, Listen registers a window with those
 * it found, and the window's messages then go through Hear into the SeenState. Each registration
 * carries the call that undoes it, so Stop, a new Listen or destruction takes it back.
 */
#include "display/run_visibility.h"

#include <cstring>
#include <memory>

#include <wtsapi32.h>

#include "ui/system_library.h"

namespace {

// The two display-state settings, as winnt.h has them (defined here, so
// that nothing else needs to be linked for them).
constexpr GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kSessionDisplayStatus = {
    0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};

template <typename R, typename... Args>
std::function<R(Args...)> Entry(const std::shared_ptr<ui::UniqueModule>& module, const char* name) {
  using Fn = R(WINAPI*)(Args...);
  const Fn entry = ui::LibraryEntry<Fn>(module->get(), name);
  // A missing entry becomes an empty function, which RegisterDisplay and Listen test for before
  // calling.
  if (!entry) return {};
  // The call keeps its library loaded.
  return [module, entry](Args... args) { return entry(args...); };
}

NoticeRegistration RegisterDisplay(const NoticeCalls& calls, HWND window, const GUID& setting) {
  // Without the call that undoes it, no registration is made, as it could not be taken back.
  if (!calls.RegisterPowerSetting || !calls.UnregisterPowerSetting) return {};
  HPOWERNOTIFY h = calls.RegisterPowerSetting(window, &setting, DEVICE_NOTIFY_WINDOW_HANDLE);
  if (!h) return {};
  return NoticeRegistration([unregister = calls.UnregisterPowerSetting, h] { unregister(h); });
}

}  // namespace

NoticeCalls SystemNoticeCalls() {
  // user32 is loaded in every GUI program; a handle of our own to it keeps
  // the same ownership as wtsapi32's.
  auto user32 = std::make_shared<ui::UniqueModule>(ui::LoadSystemLibrary("user32.dll"));
  auto wtsapi32 = std::make_shared<ui::UniqueModule>(ui::LoadSystemLibrary("wtsapi32.dll"));
  NoticeCalls calls;
  calls.RegisterPowerSetting =
      Entry<HPOWERNOTIFY, HANDLE, LPCGUID, DWORD>(user32, "RegisterPowerSettingNotification");
  calls.UnregisterPowerSetting =
      Entry<BOOL, HPOWERNOTIFY>(user32, "UnregisterPowerSettingNotification");
  calls.RegisterSession = Entry<BOOL, HWND, DWORD>(wtsapi32, "WTSRegisterSessionNotification");
  calls.UnregisterSession = Entry<BOOL, HWND>(wtsapi32, "WTSUnRegisterSessionNotification");
  return calls;
}

NoticeRegistration& NoticeRegistration::operator=(NoticeRegistration&& o) noexcept {
  if (this != &o) {
    reset();
    undo_ = std::move(o.undo_);
    // A moved-from std::function may still hold its target; emptying it keeps the undo from
    // running twice.
    o.undo_ = {};
  }
  return *this;
}

void NoticeRegistration::reset() {
  if (!undo_) return;
  // The undo leaves undo_ before it runs, so a reset made from inside it finds nothing to do.
  std::function<void()> undo;
  undo.swap(undo_);
  undo();
}

void RunVisibility::Listen(HWND window) {
  // Needed first: the assignments below register the new window before operator= lets the old
  // registration go.
  Stop();
  consoleDisplay_ = RegisterDisplay(calls_, window, kConsoleDisplayState);
  sessionDisplay_ = RegisterDisplay(calls_, window, kSessionDisplayStatus);
  if (calls_.RegisterSession && calls_.UnregisterSession &&
      calls_.RegisterSession(window, NOTIFY_FOR_THIS_SESSION))
    session_ =
        NoticeRegistration([unregister = calls_.UnregisterSession, window] { unregister(window); });
}

void RunVisibility::Stop() {
  consoleDisplay_.reset();
  sessionDisplay_.reset();
  session_.reset();
}

bool RunVisibility::Hear(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_POWERBROADCAST && wp == PBT_POWERSETTINGCHANGE && lp) {
    const auto& setting = *reinterpret_cast<const POWERBROADCAST_SETTING*>(lp);
    if (!IsEqualGUID(setting.PowerSetting, kConsoleDisplayState) &&
        !IsEqualGUID(setting.PowerSetting, kSessionDisplayStatus))
      return false;
    // Data is a byte array of DataLength bytes, so the length is checked before a DWORD is copied
    // out.
    if (setting.DataLength < sizeof(DWORD)) return false;
    DWORD value;
    std::memcpy(&value, setting.Data, sizeof value);
    // Going from 1 to 2 returns false: the display is now dimmed, but Seen has not changed.
    switch (value) {
      case 0: return state_.Hear(DisplayState::Off);
      case 1: return state_.Hear(DisplayState::On);
      case 2: return state_.Hear(DisplayState::Dimmed);
    }
    return false;
  }
  // lp, the session's id, is not read: NOTIFY_FOR_THIS_SESSION limits the notices to this session.
  // Other values of wp leave the state as it is.
  if (msg == WM_WTSSESSION_CHANGE) {
    switch (wp) {
      case WTS_CONSOLE_CONNECT:
      case WTS_REMOTE_CONNECT: return state_.Hear(SessionNotice::Connected);
      case WTS_CONSOLE_DISCONNECT:
      case WTS_REMOTE_DISCONNECT: return state_.Hear(SessionNotice::Disconnected);
      case WTS_SESSION_LOCK: return state_.Hear(SessionNotice::Locked);
      case WTS_SESSION_UNLOCK: return state_.Hear(SessionNotice::Unlocked);
    }
  }
  return false;
}
