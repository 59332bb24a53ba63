// The run mode as horalux.scr /s runs it, with the band's start place and
// direction given on the command line (the display environment's fixed
// start) instead of drawn at random, so that
// the benchmark can measure each kind of place (the seam on screen or not,
// either direction) on its own and give the reference the same direction.
// With "still" the hands are drawn once and never again, to tell the
// drift's cost from the hand tick's. With "unseen=display", "unseen=lock" or
// "unseen=disconnect", F12 sends the run's window the notice that the
// display went off, the session was locked or the console disconnected,
// and F11 the notice that ends it, in the process as the system sends them
// (a notice's setting travels by pointer; Wine sends none). Neither key
// types a character, so neither ends the run. Run by tools/bench.sh; not
// shipped.
//   fixed_start_saver <img1 left> <left|right> [still] [unseen=KIND]
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "app/run_windows.h"
#include "display/HoraluxUnit.h"
#include "saver/Horaluxscrunit1.h"
#include "saver/run_lock.h"
#include "support/system_notices.h"
#include "support/thread_hook.h"
#include "ui/application.h"

namespace {

enum class Unseen { None, Display, Lock, Disconnect };

Unseen UnseenKind(const char* args) {
  const char* p = std::strstr(args, "unseen=");
  if (!p) return Unseen::None;
  p += 7;
  if (std::strncmp(p, "display", 7) == 0) return Unseen::Display;
  if (std::strncmp(p, "lock", 4) == 0) return Unseen::Lock;
  if (std::strncmp(p, "disconnect", 10) == 0) return Unseen::Disconnect;
  return Unseen::None;
}

// Which notice the keys send; read by the hook, written once before it is
// set.
Unseen unseenKind = Unseen::None;

void SendNotice(HWND run, bool seen) {
  switch (unseenKind) {
    case Unseen::Display: test::SendDisplayState(run, seen ? 1 : 0); break;
    case Unseen::Lock:
      test::SendSessionChange(run, seen ? WTS_SESSION_UNLOCK : WTS_SESSION_LOCK);
      break;
    case Unseen::Disconnect:
      test::SendSessionChange(run, seen ? WTS_CONSOLE_CONNECT : WTS_CONSOLE_DISCONNECT);
      break;
    case Unseen::None: break;
  }
}

// The keys as the run's thread takes them from its queue.
LRESULT CALLBACK KeyHook(int code, WPARAM wp, LPARAM lp) {
  const MSG& msg = *reinterpret_cast<const MSG*>(lp);
  if (code == HC_ACTION && wp == PM_REMOVE && msg.message == WM_KEYDOWN && MainForm &&
      MainForm->HandleAllocated() && (msg.wParam == VK_F12 || msg.wParam == VK_F11))
    SendNotice(MainForm->Handle(), msg.wParam == VK_F11);
  return CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  const char* args = commandLine ? commandLine : "";
  const int img1Left = std::atoi(args);
  const char* rest = std::strchr(args, ' ');
  const int direction = rest && std::strstr(rest, "right") ? 1 : 0;
  const bool still = rest && std::strstr(rest, "still");
  unseenKind = UnseenKind(args);

  ui::Application& app = ui::Application::Instance();
  FullScreenRunLock runLock;  // as the saver's run takes it
  if (!runLock.Taken()) return 0;
  app.Initialize();
  app.SetTitle("Horalux");
  app.CreateForm(MainForm);
  app.CreateForm(frmFullScreen);
  ConnectRunWindows(*MainForm, *frmFullScreen);
  // Every activation, on every monitor, starts the band there.
  TMainForm& f = *MainForm;
  f.Environment().Starts = BandStarts::Fixed(BandStart{img1Left, direction});
  if (still) {
    f.Timerrita.OnTimer = [&f] {
      f.TimerritaTimer();
      f.Timerrita.SetEnabled(false);
    };
  }
  test::UniqueHook hook;
  if (unseenKind != Unseen::None) hook = test::HookThisThread(WH_GETMESSAGE, KeyHook);
  f.Run().Open();
  app.Run();
  f.Run().Close();
  app.DestroyForms();
  return 0;
}
