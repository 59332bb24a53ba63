// The saver thread: a background thread over a drawing surface that calls a
// step on the GUI thread once a pause.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "saver/dirty_rect.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/thread.h"

// Milliseconds between two periodic calls of a saver thread.
constexpr int32_t kSaverPause = 60000;

// A background thread over a drawing surface and an area of it: takes a
// snapshot of the whole screen scaled to the area, keeps a dirty rectangle
// that paint handling grows, and runs DoStep on the GUI thread once a pause
// until it is told to stop. Frees itself when its body ends.
class TSaverBasics : public ui::Thread {
 public:
  // Made by ui::Thread::CreateFreeing. Rect is in the canvas's coordinates;
  // the canvas is not owned. pause is there for tests: the product always
  // waits kSaverPause.
  TSaverBasics(ui::Thread::Key key, ui::Canvas* Canvas, const TRect& Rect,
               int32_t pause = kSaverPause);

  // GUI thread only.
  void ExtendDirtyRect(const TRect& R);
  void ClearDirtyRect();

  TRect DirtyRect;                     // what paint handling reported since the last step
  ui::Canvas* TargetCanvas = nullptr;  // the surface given at creation; not owned
  int32_t AreaLeft = 0;                // the area given at creation
  int32_t AreaTop = 0;
  int32_t AreaWidth = 0;
  int32_t AreaHeight = 0;
  std::unique_ptr<ui::Bitmap> Snapshot;  // the screen at creation, scaled to the area;
                                         // freed by the body when it ends
  int32_t Pause = kSaverPause;           // milliseconds between two steps

 protected:
  void Execute() override;
  // The periodic routine, on the GUI thread.
  virtual void DoStep() {}
  // The end routine, on the saver thread after the loop.
  virtual void DoFinish() {}
};

// The saver thread this system creates: its step draws nothing, it only
// resets the step state and empties the dirty rectangle.
class TSaverThread : public TSaverBasics {
 public:
  TSaverThread(ui::Thread::Key key, ui::Canvas* Canvas, const TRect& Rect,
               int32_t pause = kSaverPause);

  // Step state: set at creation and reset by each step; nothing reads it.
  int32_t StepPhase = 10;
  int32_t StepDirection = 1;
  int32_t StepPosition = 0;

 protected:
  void DoStep() override;
};
