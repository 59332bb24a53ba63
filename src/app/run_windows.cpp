/*
 * Cross-connects the forms through callbacks that hold references, so both must outlive their
 * calls.
 */
#include "app/run_windows.h"

#include "display/HoraluxUnit.h"
#include "saver/Horaluxscrunit1.h"

void ConnectRunWindows(TMainForm& main, TfrmFullScreen& start) {
  start.OnHandOver = [&main] { main.WatchForeground(); };
  main.OnRunSeen = [&start](bool seen) { start.SetSeen(seen); };
}
