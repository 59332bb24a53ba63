// The saver thread: its area and snapshot, the periodic step on the GUI
// thread, and stopping.
#include <gtest/gtest.h>

#include <atomic>

#include "saver/tpsavThr.h"
#include "support/message_pump.h"

std::ostream& operator<<(std::ostream& os, const TRect& r) {
  return os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// Belongs to the test and not to the thread object, which frees itself, so the results can still
// be read afterwards. The counters are atomic because the GUI thread and the saver thread both
// touch them.
struct Record {
  std::atomic<int> steps{0};
  std::atomic<int> finishes{0};
  std::atomic<DWORD> stepThread{0};
  std::atomic<DWORD> finishThread{0};
  std::atomic<DWORD> freedOn{0};
  std::atomic<bool> snapshotGoneWhenFreed{false};
  // Manual reset: it stays signalled after a test has waited on it, so TearDown can still tell
  // that the thread is gone.
  ui::UniqueKernelHandle freed{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};

// The product's thread, with its step and end counted and its freeing seen.
class Probe : public TSaverThread {
 public:
  Probe(Key key, ui::Canvas* canvas, const TRect& area, int32_t pause, Record* r)
      : TSaverThread(key, canvas, area, pause), r_(r) {}
  // Runs before the base destructor, so an empty Snapshot here was released earlier, not by that
  // destructor. The event is set last, because a test that sees it may finish and take the record
  // with it.
  ~Probe() override {
    r_->snapshotGoneWhenFreed = !Snapshot;
    r_->freedOn = GetCurrentThreadId();
    SetEvent(r_->freed.get());
  }

 protected:
  // The count goes up last: whoever sees it knows that the step's effects and its thread id are
  // already in place.
  void DoStep() override {
    TSaverThread::DoStep();
    r_->stepThread = GetCurrentThreadId();
    ++r_->steps;
  }
  void DoFinish() override {
    r_->finishThread = GetCurrentThreadId();
    ++r_->finishes;
  }

 private:
  Record* r_;
};

class SaverThreadTest : public testing::Test {
 protected:
  // The event is tested first because a freed thread leaves the pointer dangling. Waiting has to
  // pump messages, as the thread may be held up in a step that needs this one.
  void TearDown() override {
    // Leave no thread behind that could still call into a finished test.
    if (thread && WaitForSingleObject(record.freed.get(), 0) != WAIT_OBJECT_0) {
      thread->Terminate();
      test::PumpUntilSignalled(record.freed.get(), 5000);
    }
  }
  Probe* Start(const TRect& area, int32_t pause) {
    thread = ui::Thread::CreateFreeing<Probe>(&canvas, area, pause, &record);
    return thread;
  }
  bool StopAndWaitForFreeing(DWORD ms) {
    thread->Terminate();
    return test::PumpUntilSignalled(record.freed.get(), ms);
  }

  ui::Bitmap surface;  // stands in for the preview window
  // Refers into surface, which must therefore be declared first.
  ui::Canvas& canvas = surface.GetCanvas();
  Record record;
  Probe* thread = nullptr;
};

TEST_F(SaverThreadTest, FreshThreadHoldsItsAreaAndTheFirstStepWaitsForTheGuiThread) {
  const TRect area{5, 6, 105, 86};
  Probe* t = Start(area, 50);
  // These fields can be read without a race: the step that changes them cannot run until this
  // thread handles messages. The size is the difference of the edges, 105 - 5 = 100 by 86 - 6 =
  // 80.
  EXPECT_EQ(t->DirtyRect, area);
  EXPECT_EQ(t->TargetCanvas, &canvas);
  EXPECT_EQ(t->AreaLeft, 5);
  EXPECT_EQ(t->AreaTop, 6);
  EXPECT_EQ(t->AreaWidth, 100);
  EXPECT_EQ(t->AreaHeight, 80);
  EXPECT_EQ(t->Pause, 50);
  EXPECT_TRUE(t->FreeOnTerminate());
  EXPECT_EQ(t->StepPhase, 10);
  EXPECT_EQ(t->StepDirection, 1);
  EXPECT_EQ(t->StepPosition, 0);

  // Four times the pause, long enough for a step to show if it did not wait for this thread.
  Sleep(200);  // busy, not handling messages
  EXPECT_EQ(record.steps, 0) << "the step ran without the GUI thread handling messages";

  ASSERT_TRUE(test::PumpUntil([&] { return record.steps >= 1; }, 5000));
  EXPECT_EQ(record.stepThread, GetCurrentThreadId());
  EXPECT_EQ(t->StepPhase, 10);
  EXPECT_EQ(t->StepDirection, 0);
  EXPECT_EQ(t->StepPosition, 0);
  EXPECT_EQ(t->DirtyRect, (TRect{0, 0, 0, 0}));

  // Paint handling grows it again; the next step empties it.
  t->ExtendDirtyRect(TRect{10, 10, 20, 20});
  // The step left all zeros, so the origin stays and only right and bottom move out to 20.
  EXPECT_EQ(t->DirtyRect, (TRect{0, 0, 20, 20}));
  t->ExtendDirtyRect(TRect{0, 0, 100, 80});
  EXPECT_EQ(t->DirtyRect, (TRect{0, 0, 100, 80}));
  const int steps = record.steps;
  ASSERT_TRUE(test::PumpUntil([&] { return record.steps > steps; }, 5000));
  EXPECT_EQ(t->DirtyRect, (TRect{0, 0, 0, 0}));
}

struct AreaCase {
  TRect area;
  int width, height;
};

class SnapshotSize : public SaverThreadTest, public testing::WithParamInterface<AreaCase> {};

TEST_P(SnapshotSize, IsTheAreaAndTheThreadRunsAndStopsAsUsual) {
  Probe* t = Start(GetParam().area, 30);
  ASSERT_TRUE(t->Snapshot);
  EXPECT_EQ(t->Snapshot->Width(), GetParam().width);
  EXPECT_EQ(t->Snapshot->Height(), GetParam().height);
  ASSERT_TRUE(test::PumpUntil([&] { return record.steps >= 3; }, 5000))
      << "the loop does not repeat";
  // From here on t is dangling; what follows reads the record alone.
  ASSERT_TRUE(StopAndWaitForFreeing(5000));
  EXPECT_EQ(record.finishes, 1);
  EXPECT_NE(record.finishThread, GetCurrentThreadId());
  EXPECT_EQ(record.freedOn, record.finishThread.load()) << "not freed by its own thread";
  EXPECT_TRUE(record.snapshotGoneWhenFreed);
}

// An empty area still gets a snapshot object, of size 0 by 0, and the loop runs on it as on the
// others.
INSTANTIATE_TEST_SUITE_P(Areas, SnapshotSize,
                         testing::Values(AreaCase{{0, 0, 0, 0}, 0, 0}, AreaCase{{0, 0, 1, 1}, 1, 1},
                                         AreaCase{{0, 0, 152, 112}, 152, 112},
                                         AreaCase{{0, 0, 2400, 1300}, 2400, 1300}));

TEST_F(SaverThreadTest, TerminateDuringTheSleepEndsTheBodyWithoutAnotherStep) {
  // The long pause makes sure that Terminate, called right after the first step, falls into the
  // sleep.
  Start(TRect{0, 0, 40, 30}, 1500);
  ASSERT_TRUE(test::PumpUntil([&] { return record.steps == 1; }, 5000));
  const DWORD before = GetTickCount();
  thread->Terminate();
  // Terminate only asks and must return at once; the thread is still asleep, so the event is not
  // yet set. The 4000 ms allowed next cover what is left of the 1500 ms pause. Messages are pumped
  // meanwhile, so a further step would be run and counted.
  EXPECT_LT(GetTickCount() - before, 50u);
  EXPECT_EQ(WaitForSingleObject(record.freed.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ASSERT_TRUE(test::PumpUntilSignalled(record.freed.get(), 4000));
  EXPECT_EQ(record.steps, 1);
  EXPECT_EQ(record.finishes, 1);
}

// Left half red, right half green, over the whole screen.
LRESULT CALLBACK TwoHalvesProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    ui::PaintGuard paint(hwnd);
    RECT r{};
    GetClientRect(hwnd, &r);
    // With an odd width the spare column goes to the right half, so the two rectangles always meet
    // without a gap.
    const int half = r.right / 2;
    ui::UniqueBrush red(CreateSolidBrush(RGB(255, 0, 0))), green(CreateSolidBrush(RGB(0, 255, 0)));
    RECT left{0, 0, half, r.bottom}, right{half, 0, r.right, r.bottom};
    FillRect(paint.dc(), &left, red.get());
    FillRect(paint.dc(), &right, green.get());
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST_F(SaverThreadTest, SnapshotIsTheWholeScreenScaledToTheArea) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = TwoHalvesProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TwoHalves";
  RegisterClassA(&wc);
  // Topmost and as large as the primary screen, so that the capture sees these two colours and not
  // whatever else is open.
  ui::UniqueWindow cover(CreateWindowExA(
      WS_EX_TOPMOST, "TwoHalves", "", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
      GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, wc.hInstance, nullptr));
  ASSERT_TRUE(cover);
  UpdateWindow(cover.get());
  // The colours have to be on the screen before Start, since the snapshot is examined right after
  // it without any further pumping.
  test::PumpUntil([] { return false; }, 300);

  Probe* t = Start(TRect{0, 0, 64, 36}, 30);
  ASSERT_EQ(t->Snapshot->Width(), 64);
  // Shrunk, not cut: both halves are there, side by side.
  for (int y : {2, 18, 33}) {
    // The colours meet at column 32 of 64; columns 28 and 36 keep four pixels away, clear of
    // blending by the scaling. Pixel gives red in the high byte, unlike the RGB macro, so red is
    // 0xFF0000 here.
    EXPECT_EQ(t->Snapshot->Pixel(4, y), 0xFF0000u) << y;
    EXPECT_EQ(t->Snapshot->Pixel(28, y), 0xFF0000u) << y;
    EXPECT_EQ(t->Snapshot->Pixel(36, y), 0x00FF00u) << y;
    EXPECT_EQ(t->Snapshot->Pixel(60, y), 0x00FF00u) << y;
  }
}

}  // namespace
