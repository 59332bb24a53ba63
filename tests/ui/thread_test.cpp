// The class library's thread: the factory that starts the body only once the
// object is built, Synchronize onto the GUI thread, Terminate and self-freeing.
#include "ui/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "support/message_pump.h"

namespace {

// Hands one call to the GUI thread, then tells the GUI thread's plain
// GetMessage loop to stop.
class OneCall : public ui::Thread {
 public:
  OneCall(Key key, DWORD gui) : Thread(key), gui_(gui) {}
  std::atomic<DWORD> callThread{0};
  std::atomic<int> value{0};
  std::atomic<int> seenAfterReturn{-1};

 protected:
  void Execute() override {
    Synchronize([this] {
      callThread = GetCurrentThreadId();
      Sleep(150);  // the caller must still be waiting when this ends
      value = 42;
    });
    seenAfterReturn = value.load();
    PostThreadMessageA(gui_, WM_QUIT, 0, 0);
  }

 private:
  DWORD gui_;
};

void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(7); }

TEST(Thread, SynchronizeRunsOnTheGuiThreadUnderAPlainGetMessageLoop) {
  const DWORD gui = GetCurrentThreadId();
  auto t = ui::Thread::Create<OneCall>(gui);
  EXPECT_NE(t->ThreadID(), gui);
  // In case nothing arrives: end the loop with another code.
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, GiveUp);
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  KillTimer(nullptr, guard);
  t->WaitFor();
  EXPECT_EQ(msg.wParam, 0u) << "the loop ended by the guard, not by the thread";
  EXPECT_EQ(t->callThread, gui);
  EXPECT_EQ(t->seenAfterReturn, 42) << "Synchronize returned before the call had run";
  EXPECT_EQ(t->OwnerThreadID(), gui);
}

class Throwing : public ui::Thread {
 public:
  explicit Throwing(Key key) : Thread(key) {}
  std::string caught;

 protected:
  void Execute() override {
    try {
      Synchronize([] { throw std::runtime_error("from the GUI thread"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    Synchronize([] { throw std::logic_error("uncaught"); });
  }
};

TEST(Thread, AnExceptionInTheCallIsThrownInTheCallingThread) {
  auto t = ui::Thread::Create<Throwing>();
  ASSERT_TRUE(test::PumpUntil([&] { return t->Finished(); }, 5000));
  EXPECT_EQ(t->caught, "from the GUI thread");
  // One that the body lets through ends it and is kept.
  ASSERT_TRUE(t->FatalException());
  EXPECT_THROW(std::rethrow_exception(t->FatalException()), std::logic_error);
}

// Its field is set only at the end of its own constructor, after a delay.
class LateField : public ui::Thread {
 public:
  explicit LateField(Key key) : Thread(key) {
    Sleep(200);
    field = 42;
  }
  int field = 0;
  std::atomic<int> seen{-1};

 protected:
  void Execute() override { seen = field; }
};

// One class further down: its own constructor runs after LateField's, and
// the body must wait for it too.
class LaterField : public LateField {
 public:
  explicit LaterField(Key key) : LateField(key) {
    Sleep(100);
    more = 7;
  }
  int more = 0;
  std::atomic<int> seenMore{-1};

 protected:
  void Execute() override {
    LateField::Execute();
    seenMore = more;
  }
};

// Only the factories can make the key every thread constructor needs.
static_assert(!std::is_default_constructible_v<ui::Thread::Key>);

TEST(Thread, TheBodyStartsOnlyOnceTheWholeObjectIsBuilt) {
  auto base = ui::Thread::Create<LateField>();
  auto derived = ui::Thread::Create<LaterField>();
  base->WaitFor();
  derived->WaitFor();
  EXPECT_EQ(base->seen, 42);
  EXPECT_EQ(derived->seen, 42);
  EXPECT_EQ(derived->seenMore, 7);
}

std::atomic<int> bodiesOfFailedThreads{0};

class FailsToBuild : public ui::Thread {
 public:
  explicit FailsToBuild(Key key) : Thread(key) { throw std::runtime_error("no"); }

 protected:
  void Execute() override { ++bodiesOfFailedThreads; }
};

TEST(Thread, AThrowingConstructorNeverRunsTheBody) {
  for (int i = 0; i < 3; ++i) EXPECT_THROW(ui::Thread::Create<FailsToBuild>(), std::runtime_error);
  EXPECT_THROW(ui::Thread::CreateFreeing<FailsToBuild>(), std::runtime_error);
  Sleep(100);
  EXPECT_EQ(bodiesOfFailedThreads, 0);
}

ui::UniqueKernelHandle NewEvent(bool manual) {
  return ui::UniqueKernelHandle(CreateEventA(nullptr, manual, FALSE, nullptr));
}

// Blocks in its body until told to go on; says when it is freed and where.
class SelfFreeing : public ui::Thread {
 public:
  SelfFreeing(Key key, HANDLE waiting, HANDLE go, HANDLE freed, std::atomic<DWORD>* freedOn)
      : Thread(key), waiting_(waiting), go_(go), freed_(freed), freedOn_(freedOn) {
    SetFreeOnTerminate(true);
  }
  ~SelfFreeing() override {
    *freedOn_ = GetCurrentThreadId();
    SetEvent(freed_);
  }

 protected:
  void Execute() override {
    while (!Terminated()) {
      SetEvent(waiting_);
      WaitForSingleObject(go_, INFINITE);
    }
  }

 private:
  HANDLE waiting_, go_, freed_;
  std::atomic<DWORD>* freedOn_;
};

TEST(Thread, TerminateReturnsAtOnceAndTheObjectFreesItselfOnItsThread) {
  auto waiting = NewEvent(false), go = NewEvent(false), freed = NewEvent(true);
  std::atomic<DWORD> freedOn{0};
  auto* t = ui::Thread::CreateFreeing<SelfFreeing>(waiting.get(), go.get(), freed.get(), &freedOn);
  const DWORD id = t->ThreadID();
  ASSERT_EQ(WaitForSingleObject(waiting.get(), 5000), WAIT_OBJECT_0);
  const DWORD before = GetTickCount();
  t->Terminate();  // the body is blocked: this must not wait for it
  EXPECT_LT(GetTickCount() - before, 100u);
  EXPECT_EQ(WaitForSingleObject(freed.get(), 200), static_cast<DWORD>(WAIT_TIMEOUT))
      << "freed while its body was still blocked";
  SetEvent(go.get());
  ASSERT_TRUE(test::PumpUntilSignalled(freed.get(), 5000));
  EXPECT_EQ(freedOn, id);
}

// An owner would free it a second time: refused before its body starts.
TEST(Thread, AnOwnedThreadCannotFreeItself) {
  auto waiting = NewEvent(false), go = NewEvent(false), freed = NewEvent(true);
  std::atomic<DWORD> freedOn{0};
  EXPECT_THROW(ui::Thread::Create<SelfFreeing>(waiting.get(), go.get(), freed.get(), &freedOn),
               std::logic_error);
  EXPECT_EQ(WaitForSingleObject(freed.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(freedOn, GetCurrentThreadId());
  EXPECT_EQ(WaitForSingleObject(waiting.get(), 100), static_cast<DWORD>(WAIT_TIMEOUT))
      << "its body ran";
}

// Hands calls to the GUI thread until stopped.
class Busy : public ui::Thread {
 public:
  explicit Busy(Key key) : Thread(key) {}
  std::atomic<int> calls{0};

 protected:
  void Execute() override {
    while (!Terminated()) Synchronize([this] { ++calls; });
  }
};

TEST(Thread, FreeingAThreadWaitingInSynchronizeDoesNotHang) {
  auto t = ui::Thread::Create<Busy>();
  ASSERT_TRUE(test::PumpUntil([&] { return t->calls > 3; }, 5000));
  // The body is now (or soon) blocked in a call that only this thread runs:
  // the destructor's wait has to handle it.
  Sleep(50);
  const DWORD before = GetTickCount();
  t.reset();
  EXPECT_LT(GetTickCount() - before, 2000u);
}

}  // namespace
