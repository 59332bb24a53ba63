#include "timer.h"

#include <map>

#include "exception.h"

namespace ui {

namespace {
std::map<UINT_PTR, Timer*>& Running() {
  static std::map<UINT_PTR, Timer*> timers;
  return timers;
}
}  // namespace

Timer::~Timer() { Stop(); }

void Timer::SetInterval(unsigned ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Update();
}

void Timer::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  Update();
}

void Timer::Stop() {
  if (id_ == 0) return;
  KillTimer(nullptr, id_);
  Running().erase(id_);
  id_ = 0;
}

void Timer::Update() {
  Stop();
  if (!enabled_ || interval_ == 0) return;
  id_ = SetTimer(nullptr, 0, interval_, Tick);
  if (id_ == 0) throw Exception("Not enough timers available");
  Running()[id_] = this;
}

void CALLBACK Timer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Running().find(id);
  if (it == Running().end()) return;
  Timer* t = it->second;
  if (t->OnTimer) t->OnTimer();
}

}  // namespace ui
