// The display window: the drifting map band with its clocks, full screen,
// closed by a typed character or by moving the mouse over the map.
#pragma once
#include <exception>

#include "display/clock_hands.h"
#include "display/display_environment.h"
#include "display/map_band.h"
#include "display/monitor_displays.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/timer.h"

class TMainForm : public ui::Form {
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
  MapPicture imgrita1;              // hidden, still: the hand-free map each tick starts from
  ui::Timer Timerrita{100, true};   // redraws all hands; 100 ms first, then every second

  // Handlers: FormKeyPress closes the window on a typed character;
  // FormActivate maximises it, runs PlaceMap and starts Timermove;
  // FormCreate seeds the random start places and zeroes the mouse-move
  // count; img1MouseMove (all three pictures, and the other displays')
  // closes on the sixth move within one period of Timer1. Each timer
  // handler does what its timer says above; TimerritaTimer draws the hands
  // of every display.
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

  MapBand& Band() { return band_; }
  MapPictures& Pictures() { return pictures_; }
  DisplayEnvironment& Environment() { return environment_; }
  // The displays on the other monitors (none with one monitor).
  MonitorDisplays& OtherDisplays() { return otherDisplays_; }

  // Has the displays laid over the monitors again once the message at hand
  // is done; asked for by every display that hears WM_DISPLAYCHANGE, and
  // one re-lay answers all the asks made before it.
  void RequestReLay();
  // Covers the primary monitor's new area at its scale, the band centred
  // for it; before the window shows, its own activation does that. True
  // when the scale changed.
  bool FollowMonitor(const DisplayArea& area);

  // From the start window's hand-over on, the run ends when the foreground
  // passes to a window that is not one of its own: that window would take
  // the keys. Moving it between the run's windows does not.
  void WatchForeground() { watchForeground_ = true; }
  // Told by each of the run's windows of a change of the activation: msg
  // and its parameters, WM_ACTIVATE or WM_ACTIVATEAPP, as received.
  void ActivationChanged(UINT msg, WPARAM wp, LPARAM lp);
  // MainForm or one of the other monitors' displays.
  bool IsRunWindow(HWND window) const;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // The scale the primary monitor's density asks for, as far as its map can
  // be had.
  BandScale PrimaryScale();
  // The band, the hand-free copy, the drift and the credits line at scale.
  void ApplyScale(BandScale scale);
  // Every display's hands for one reading of the clock; the strokes of each
  // scale are worked out once.
  void DrawHands(const TimeOfDay& now);

  DisplayEnvironment environment_;
  std::exception_ptr mapError_;  // the stored map did not load
  MapPictures pictures_;
  MapBand band_;
  MonitorDisplays otherDisplays_;
  bool reLayPending_ = false;
  bool watchForeground_ = false;
};

extern TMainForm* MainForm;
extern int MouseMoveCount;
extern int MapDirection;  // 1: MainForm's band moves right; otherwise left

// The credits line.
extern const char* const kCreditsText;
