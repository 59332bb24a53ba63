// The start window of the full-screen run: never shown. It marks the system's
// screen saver as running and hides the cursor for the length of the run,
// and about three seconds in brings the display window to the front once.
#pragma once
#include "ui/form.h"
#include "ui/timer.h"

class TfrmFullScreen : public ui::Form {
 public:
  TfrmFullScreen();
  // Takes the mark back and shows the cursor again, however the run ended.
  ~TfrmFullScreen() override;
  const char* ClassName() const override { return "TfrmFullScreen"; }

  ui::Timer Timer1{2000, true};
  ui::Timer Timer2{1000, false};

  void FormCreate();
  void Timer1Timer();
  void Timer2Timer();

 private:
  bool marked_ = false;  // FormCreate ran: there is something to undo
};

// Set when the start window is created, cleared at the hand-over.
extern bool HandOverPending;
extern TfrmFullScreen* frmFullScreen;
