// The display window: the drifting map band with its clocks, full screen,
// closed by a typed character or by moving the mouse over the map.
#pragma once
#include <functional>

#include "display/display_host.h"
#include "display/display_run.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/timer.h"

class TMainForm : public ui::Form, public DisplayHost {
 public:
  // The system's clock and monitors, random start places.
  TMainForm();
  explicit TMainForm(DisplayEnvironment environment);
  const char* ClassName() const override { return "TMainForm"; }

  // Components, in the designer's declaration order; the stacking order on
  // the panel is set up in the constructor.
  ui::Timer Timer1{1000, true};     // empties the mouse-move count each second
  ui::Panel Panelbild;              // the black panel filling the window; carries the rest
  ui::Timer Timermove{100, false};  // one scrolling step every 100 ms, from the first activation
  ui::Label Label1;                 // the credits line, shown for the first five seconds
  ui::Timer Timer22{5000, true};    // hides the credits line after five seconds, once
  MapPicture img1;                  // the moving map; holds the stored picture
  MapPicture img2;                  // the copy one picture width beside img1: the band's wrap
  MapPicture imgrita1;              // hidden, still: a copy of the hand-free map
  ui::Timer Timerrita{100, true};   // redraws all hands; 100 ms first, then every second

  // Handlers: FormKeyPress closes the window on a typed character;
  // FormActivate maximises it, runs PlaceMap and starts Timermove;
  // FormCreate seeds the random start places and zeroes the mouse-move
  // count; img1MouseMove (all three pictures, and the other displays')
  // closes on the sixth move within one period of Timer1. Each timer
  // handler does what its timer says above; TimerritaTimer draws the hands
  // of every display, each from the hand-free map of its band's scale.
  void FormKeyPress(char& key);
  void FormActivate();
  void Timer1Timer();
  void FormCreate();
  void TimermoveTimer();
  void img1MouseMove(ui::Control& sender, int x, int y);
  void Timer22Timer();
  void TimerritaTimer();

  // Random start place and direction, fresh copies of the picture, vertical
  // centring; run on every activation.
  void PlaceMap();

  MapBand& Band() { return run_.Main().Band(); }
  DisplayEnvironment& Environment() { return run_.Environment(); }
  // The run: every monitor's display, this window's among them.
  DisplayRun& Run() { return run_; }

  // DisplayHost, for this window and the other monitors' windows.
  void CountMouseMove() override;
  void EndRun() override { Close(); }
  void RequestReLay() override;
  void ActivationChanged(UINT msg, WPARAM wp, LPARAM lp) override;

  // From the start window's hand-over on, the run ends when the foreground
  // passes to a window that is not one of its own: that window would take
  // the keys. Moving it between the run's windows does not.
  void WatchForeground() { watchForeground_ = true; }
  // MainForm or one of the other monitors' displays.
  bool IsRunWindow(HWND window) const;
  // Told after the window's own timers whenever the run becomes seen or
  // unseen: what else of the run has timers follows it.
  std::function<void(bool seen)> OnRunSeen;

 protected:
  // The window hears from the system whether anybody sees the run, from
  // its creation until it goes.
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // The window's own timers as the run is seen or not: the count reset and
  // the credits line's end.
  void SeenChanged(bool seen);
  // The credits line and the hand-free copy at the band's scale.
  void ScaleApplied(BandScale scale, const ui::Bitmap& clean, bool rescaled);

  DisplayRun run_;
  bool reLayPending_ = false;
  bool watchForeground_ = false;
};

extern TMainForm* MainForm;
extern int MouseMoveCount;
extern int MapDirection;  // 1: MainForm's band moves right; otherwise left

// The credits line.
extern const char* const kCreditsText;
