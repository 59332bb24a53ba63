#include "ui/timer.h"

#include <exception>
#include <map>
#include <set>

#include "ui/application.h"
#include "ui/exception.h"
#include "ui/gui_context.h"

namespace ui {

namespace {
struct TimerTable {
  std::map<UINT_PTR, Timer*> running;  // by the system's id
  std::set<UINT_PTR> busy;             // timers whose handler is running
};

std::map<UINT_PTR, Timer*>& Running() { return Gui().Part<TimerTable>().running; }
std::set<UINT_PTR>& Busy() { return Gui().Part<TimerTable>().busy; }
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
  if (id_ == 0) throw LastError("Not enough timers available");
  Running()[id_] = this;
}

void CALLBACK Timer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Running().find(id);
  if (it == Running().end()) return;
  Timer* t = it->second;
  if (!t->OnTimer) return;
  // A tick that comes while this timer's handler still runs (it waits in a
  // message loop: a message box, the error box below) is dropped, so that a
  // handler failing at every tick shows one error at a time.
  if (!Busy().insert(id).second) return;
  // DispatchMessage called us: exceptions must not cross the system's
  // frames. Report them as the window procedures do.
  try {
    t->OnTimer();
  } catch (const std::exception& e) {
    Application::Instance().HandleException(e);
  } catch (...) {
    Application::Instance().HandleException(Exception("Unknown error"));
  }
  // By id: the handler may have freed its timer.
  Busy().erase(id);
}

}  // namespace ui
