// A timer with an interval and an enabled flag, driven by the message loop
// (thread timers: no window needed). Setting a value it already has leaves
// the running period alone. An exception that OnTimer lets out goes to the
// application's default error handling, as from a window procedure.
#pragma once
#include <windows.h>

#include <functional>

namespace ui {

class Timer {
 public:
  Timer() = default;
  Timer(unsigned interval, bool enabled) : interval_(interval), enabled_(enabled) { Update(); }
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);

  std::function<void()> OnTimer;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
  void Update();
  void Stop();

  unsigned interval_ = 1000;
  bool enabled_ = true;
  UINT_PTR id_ = 0;
};

}  // namespace ui
