// The preview inside the host's window: an empty child window over it and
// the preview's saver thread.
#pragma once
#include <windows.h>

#include "saver/dirty_rect.h"
#include "saver/tpsavThr.h"

// (0, 0, width, height) of the host's window once set up, and the preview's
// saver thread.
extern TRect PreviewRect;
extern TSaverThread* PreviewThread;

// Covers the host's window (ParentWindow) with an empty child window and
// runs its messages until the child is closed or destroyed, or the host's
// window is gone without a word (its process ended). Returns at once when
// ParentWindow is not a window.
void RunPreview();
LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
