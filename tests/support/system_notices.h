// The notices the system sends a window registered for the display state
// and for session changes, sent here in the process as the system sends
// them: WM_POWERBROADCAST with a POWERBROADCAST_SETTING, and
// WM_WTSSESSION_CHANGE.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace test {

// The settings as the power-setting documentation gives them.
inline const GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
inline const GUID kSessionDisplayStatus = {
    0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};
// One the run is not registered for: the AC or DC power source.
inline const GUID kPowerSource = {
    0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};

// A power-setting change of setting carrying value (0 off, 1 on, 2 dimmed
// for the display state) in dataLength bytes.
class PowerSettingNotice {
 public:
  PowerSettingNotice(const GUID& setting, DWORD value, DWORD dataLength = sizeof(DWORD))
      : bytes_(offsetof(POWERBROADCAST_SETTING, Data) + sizeof(DWORD)) {
    auto* s = reinterpret_cast<POWERBROADCAST_SETTING*>(bytes_.data());
    s->PowerSetting = setting;
    s->DataLength = dataLength;
    std::memcpy(s->Data, &value, sizeof value);
  }
  LPARAM lParam() const { return reinterpret_cast<LPARAM>(bytes_.data()); }
  LRESULT SendTo(HWND window) const {
    return SendMessageA(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lParam());
  }

 private:
  std::vector<unsigned char> bytes_;
};

inline LRESULT SendDisplayState(HWND window, DWORD value,
                                const GUID& setting = kConsoleDisplayState) {
  return PowerSettingNotice(setting, value).SendTo(window);
}

// code: WTS_SESSION_LOCK, WTS_CONSOLE_DISCONNECT, ...; of this session.
inline LRESULT SendSessionChange(HWND window, WPARAM code) {
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  return SendMessageA(window, WM_WTSSESSION_CHANGE, code, static_cast<LPARAM>(session));
}

}  // namespace test
