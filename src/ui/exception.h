// The class library's error types: Exception carries one message text and,
// when a system call failed, the system's error code beside it; OutOfMemory
// is the platform's out-of-memory error for memory or GDI objects that the
// system could not give.
#pragma once
#include <windows.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

namespace ui {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message, uint32_t errorCode = 0)
      : std::runtime_error(message), errorCode_(errorCode) {}
  // GetLastError() of the failed call; 0 when no system call failed.
  uint32_t ErrorCode() const { return errorCode_; }

 private:
  uint32_t errorCode_;
};

// The error of the system call that has just failed: the message as given,
// the call's error code beside it.
inline Exception LastError(const std::string& message) {
  const DWORD code = GetLastError();
  return Exception(message, code);
}

class OutOfMemory : public std::bad_alloc {
 public:
  explicit OutOfMemory(uint32_t errorCode) : errorCode_(errorCode) {}
  uint32_t ErrorCode() const { return errorCode_; }

 private:
  uint32_t errorCode_;
};

// For a DC, bitmap or other system object that could not be made.
[[noreturn]] inline void ThrowOutOfMemory() { throw OutOfMemory(GetLastError()); }

}  // namespace ui
