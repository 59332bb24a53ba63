// Failures of system calls in the class library: its own message texts,
// with the system's error code carried beside them.
#include <windows.h>
#include <gtest/gtest.h>

#include <new>

#include "ui/bitmap.h"
#include "ui/control.h"
#include "ui/exception.h"
#include "ui/registry.h"

namespace {

// A child window without a parent, which the system refuses to create.
class Orphan : public ui::WinControl {
 protected:
  void FillCreateParams(ui::CreateParams& p) override {
    ui::WinControl::FillCreateParams(p);
    p.className = "HoraluxOrphanTest";
    p.style = WS_CHILD;
    p.parent = nullptr;
  }
};

TEST(Win32Error, AWindowThatCannotBeMadeSaysSoWithTheSystemsCode) {
  Orphan orphan;
  SetLastError(0);
  try {
    orphan.HandleNeeded();
    FAIL() << "made a child window without a parent";
  } catch (const ui::Exception& e) {
    EXPECT_STREQ(e.what(), "Error creating window");
    EXPECT_EQ(e.ErrorCode(), uint32_t(ERROR_TLW_WITH_WSCHILD));
  }
  EXPECT_FALSE(orphan.HandleAllocated());
}

TEST(Win32Error, ABitmapTooLargeForTheSystemIsOutOfMemoryWithItsCode) {
  ui::Bitmap b;
  b.SetSize(10, 10);
  // What the refusal says, not what an earlier call left behind (Wine's
  // refusal sets no code at all).
  constexpr DWORD kEarlier = ERROR_CLASS_ALREADY_EXISTS;
  SetLastError(kEarlier);
  try {
    b.SetSize(30000, 30000);
    FAIL() << "a bitmap of 2.7 GB";
  } catch (const ui::OutOfMemory& e) {
    EXPECT_NE(e.ErrorCode(), uint32_t(kEarlier));
  }
  EXPECT_EQ(b.Width(), 10) << "the failed resize changed the bitmap";
}

TEST(Win32Error, RegistryFailuresCarryTheCallsResult) {
  ui::Registry reg;
  auto codeOf = [](auto call) -> uint32_t {
    try {
      call();
    } catch (const ui::Exception& e) {
      return e.ErrorCode();
    }
    return 0;
  };
  EXPECT_EQ(codeOf([&] { reg.WriteInteger("Speed", 1); }), uint32_t(ERROR_INVALID_HANDLE));
  ui::Registry readOnly(KEY_READ);
  ASSERT_TRUE(readOnly.OpenKey("Software", false));
  EXPECT_EQ(codeOf([&] { readOnly.ReadInteger("Horalux: no such value"); }),
            uint32_t(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(codeOf([&] { readOnly.WriteInteger("Horalux: no such value", 1); }),
            uint32_t(ERROR_ACCESS_DENIED));
}

}  // namespace
