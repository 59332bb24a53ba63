// The run mode as horalux.scr /s runs it, with the band's start place and
// direction given on the command line (the display environment's fixed
// start) instead of drawn at random, so that
// the benchmark can measure each kind of place (the seam on screen or not,
// either direction) on its own and give the reference the same direction.
// With "still" the hands are drawn once and never again, to tell the
// drift's cost from the hand tick's. Run by tools/bench.sh; not shipped.
//   fixed_start_saver <img1 left> <left|right> [still]
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "display/HoraluxUnit.h"
#include "saver/Horaluxscrunit1.h"
#include "saver/run_lock.h"
#include "ui/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  const char* args = commandLine ? commandLine : "";
  const int img1Left = std::atoi(args);
  const char* rest = std::strchr(args, ' ');
  const int direction = rest && std::strstr(rest, "right") ? 1 : 0;
  const bool still = rest && std::strstr(rest, "still");

  ui::Application& app = ui::Application::Instance();
  FullScreenRunLock runLock;  // as the saver's run takes it
  if (!runLock.Taken()) return 0;
  app.Initialize();
  app.SetTitle("Horalux");
  app.CreateForm(MainForm);
  app.CreateForm(frmFullScreen);
  // Every activation, on every monitor, starts the band there.
  TMainForm& f = *MainForm;
  f.Environment().Starts = BandStarts::Fixed(BandStart{img1Left, direction});
  if (still) {
    f.Timerrita.OnTimer = [&f] {
      f.TimerritaTimer();
      f.Timerrita.SetEnabled(false);
    };
  }
  f.Run().Open();
  app.Run();
  f.Run().Close();
  app.DestroyForms();
  return 0;
}
