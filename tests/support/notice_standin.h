// Stands in for the system's calls that register a window for the
// display-state and session notices: records what is registered and what
// is undone, and whether the window was still there when it was undone.
// Can have the calls missing or failing.
#pragma once
#include <windows.h>

#include <utility>
#include <vector>

#include "display/run_visibility.h"

namespace test {

struct NoticeStandIn {
  bool powerPresent = true, sessionPresent = true;
  bool powerFails = false, sessionFails = false;
  struct Power {
    HANDLE recipient;
    GUID setting;
    DWORD flags;
    HPOWERNOTIFY handle;
  };
  std::vector<Power> power;
  std::vector<HPOWERNOTIFY> powerUndone;
  std::vector<std::pair<HWND, DWORD>> sessions;
  std::vector<HWND> sessionsUndone;
  int undoneAfterTheWindow = 0;  // undone when the window was already gone

  NoticeCalls Calls() {
    NoticeCalls c;
    if (powerPresent) {
      c.RegisterPowerSetting = [this](HANDLE r, LPCGUID g, DWORD f) -> HPOWERNOTIFY {
        if (powerFails) return nullptr;
        const auto h = reinterpret_cast<HPOWERNOTIFY>(0x100 + power.size());
        power.push_back({r, *g, f, h});
        return h;
      };
      c.UnregisterPowerSetting = [this](HPOWERNOTIFY h) {
        powerUndone.push_back(h);
        for (const Power& p : power)
          if (p.handle == h && !IsWindow(static_cast<HWND>(p.recipient))) ++undoneAfterTheWindow;
        return TRUE;
      };
    }
    if (sessionPresent) {
      c.RegisterSession = [this](HWND w, DWORD f) {
        if (sessionFails) return FALSE;
        sessions.push_back({w, f});
        return TRUE;
      };
      c.UnregisterSession = [this](HWND w) {
        sessionsUndone.push_back(w);
        if (!IsWindow(w)) ++undoneAfterTheWindow;
        return TRUE;
      };
    }
    return c;
  }
};

}  // namespace test
