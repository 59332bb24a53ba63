#include "app/savInit.h"

#include <windows.h>

TSaverMode SaverMode = static_cast<TSaverMode>(0);
int32_t ParentWindow = 0;
HWND SavedForegroundWindow = nullptr;

void ParseCommandLine() {
  SavedForegroundWindow = nullptr;
  // Our own splitting over the raw line: the C runtime's argv quotes
  // differently from what hosts rely on.
  const ParsedCommandLine parsed = ParseArguments(SplitArguments(GetCommandLineA()));
  SaverMode = parsed.mode;
  ParentWindow = parsed.parentWindow;
  if (parsed.savesForeground) SavedForegroundWindow = GetForegroundWindow();
}
