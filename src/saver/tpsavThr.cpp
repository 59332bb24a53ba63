/*
 * Steps a saver on the GUI thread from a background loop. The constructor captures the screen;
 * Execute then alternates a synchronized DoStep with a sleep, and ends with DoFinish and the
 * release of Snapshot.
 */
#include "saver/tpsavThr.h"

#include "ui/handle.h"

TSaverBasics::TSaverBasics(ui::Thread::Key key, ui::Canvas* Canvas, const TRect& Rect,
                           int32_t pause)
    : ui::Thread(key) {
  DirtyRect = Rect;
  TargetCanvas = Canvas;
  AreaLeft = Rect.Left;
  AreaTop = Rect.Top;
  AreaWidth = Rect.Right - Rect.Left;
  AreaHeight = Rect.Bottom - Rect.Top;
  Pause = pause;
  Snapshot = std::make_unique<ui::Bitmap>();
  Snapshot->SetWidth(AreaWidth);
  Snapshot->SetHeight(AreaHeight);
  {
    // The whole primary screen, stretched or shrunk to the area.
    ui::WindowDC screenDC(nullptr);
    ui::Canvas screen(screenDC.get());
    const RECT from{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    Snapshot->GetCanvas().CopyRect(RECT{0, 0, AreaWidth, AreaHeight}, screen, from);
  }
  SetFreeOnTerminate(true);
}

void TSaverBasics::ExtendDirtyRect(const TRect& R) { ExtendRect(DirtyRect, R); }

void TSaverBasics::ClearDirtyRect() { ClearRect(DirtyRect); }

void TSaverBasics::Execute() {
  if (TargetCanvas) {
    // The flag is read only between sleeps, so after Terminate the loop may last another whole
    // Pause, 60 seconds by default.
    while (!Terminated()) {
      Synchronize([this] { DoStep(); });
      Sleep(static_cast<DWORD>(Pause));
    }
  }
  DoFinish();
  Snapshot.reset();
}

TSaverThread::TSaverThread(ui::Thread::Key key, ui::Canvas* Canvas, const TRect& Rect,
                           int32_t pause)
    : TSaverBasics(key, Canvas, Rect, pause) {
  StepPosition = 0;
  StepPhase = 10;
  StepDirection = 1;
  Pause = pause;
}

void TSaverThread::DoStep() {
  StepPosition = 0;
  StepDirection = 0;
  StepPhase = 10;
  // Synchronize brings this to the GUI thread, where ExtendDirtyRect also belongs, so DirtyRect
  // needs no lock.
  ClearDirtyRect();
}
