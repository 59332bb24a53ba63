// What the host asked for, read once from the command line at start-up and
// read-only afterwards.
#pragma once
#include <cstdint>

#include "app/command_line.h"

struct HWND__;  // the window handle type, without pulling in windows.h

extern TSaverMode SaverMode;
extern int32_t ParentWindow;           // the host's window; 0 = none
extern HWND__* SavedForegroundWindow;  // to hand the foreground back to

// Fills the three values above from GetCommandLineA; runs once, before any
// window exists.
void ParseCommandLine();
