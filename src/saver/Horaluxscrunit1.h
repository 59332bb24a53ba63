// The start window of the full-screen run: never shown. It marks the system's
// screen saver as running and hides the cursor for the length of the run,
// and about three seconds in brings the display window to the front once.
#pragma once
#include <functional>

#include "ui/form.h"
#include "ui/timer.h"

class TfrmFullScreen : public ui::Form {
 public:
  TfrmFullScreen();
  // Takes the mark back and shows the cursor again, however the run ended.
  ~TfrmFullScreen() override;
  const char* ClassName() const override { return "TfrmFullScreen"; }

  ui::Timer Timer1{2000, true};   // every 2 s: enables Timer2 while the hand-over is pending
  ui::Timer Timer2{1000, false};  // 1 s after that: brings MainForm to the front, once

  // Sets the screen-saver mark, hides the cursor, marks the hand-over pending.
  void FormCreate();
  void Timer1Timer();
  void Timer2Timer();

  // Run at the hand-over, once the display window is in front.
  std::function<void()> OnHandOver;

  // While nobody can see the run its timers do not wake the program; a
  // hand-over still pending comes once the run is seen again.
  void SetSeen(bool seen);

 private:
  bool marked_ = false;  // FormCreate ran: there is something to undo
};

// Set when the start window is created, cleared at the hand-over.
extern bool HandOverPending;
extern TfrmFullScreen* frmFullScreen;
