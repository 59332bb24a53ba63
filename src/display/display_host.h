// What a display's window asks of the run it belongs to: all that another
// monitor's window knows of the run.
#pragma once
#include <windows.h>

class DisplayHost {
 public:
  // A mouse move over the band; the run ends at the sixth within a count
  // period.
  virtual void CountMouseMove() = 0;
  // A typed character, or the window closed: the run ends.
  virtual void EndRun() = 0;
  // The monitors changed: the displays are laid over them again once the
  // message at hand is done; one re-lay answers every ask made before it.
  virtual void RequestReLay() = 0;
  // The window's activation changed: msg and its parameters, WM_ACTIVATE
  // or WM_ACTIVATEAPP, as received. The foreground passing to a window that
  // is not the run's own may end the run.
  virtual void ActivationChanged(UINT msg, WPARAM wp, LPARAM lp) = 0;

 protected:
  ~DisplayHost() = default;
};
