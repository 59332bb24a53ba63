// The display window: the drifting map band with its clocks, full screen,
// closed by a typed character or by moving the mouse over the map.
#pragma once
#include <functional>
#include <vector>

#include "display/clock_hands.h"
#include "picture/JpgImg.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/timer.h"

// The picture control class of the three map pictures.
using MapPicture = TJPEGImage;

class TMainForm : public ui::Form {
 public:
  TMainForm();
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
  // FormCreate seeds the random generator and zeroes the mouse-move count;
  // img1MouseMove (all three pictures) closes on the sixth move within one
  // period of Timer1. Each timer handler does what its timer says above.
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

 protected:
  // For the displays on the other monitors, which take their pictures from
  // MainForm's instead of loading the map again.
  explicit TMainForm(bool loadMapPicture);
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // One stroke on both visible pictures.
  void DrawHand(const HandStroke& stroke);
};

extern TMainForm* MainForm;
extern int MouseMoveCount;
extern int MapDirection;  // 1: the band moves right; otherwise left

// The displays on the other monitors (none with one monitor). MainForm's
// hand tick gives them its pictures, so that one tick serves all.
extern std::vector<TMainForm*> OtherDisplays;
// Run by MainForm when the monitors change (WM_DISPLAYCHANGE).
extern std::function<void()> DisplaysChanged;

// Where the hand tick reads the local time; tests put their own clock here.
extern std::function<TimeOfDay()> ReadLocalTime;
TimeOfDay SystemLocalTime();

// The credits line.
extern const char* const kCreditsText;
