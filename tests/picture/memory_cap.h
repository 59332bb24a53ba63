// Runs a piece of test code with little address space left to grow into, so
// that any large allocation it makes fails, touched or not. Natively in a
// forked child under RLIMIT_AS (also under the sanitizers: their shadow is
// mapped already); on Windows in-process, with the rest of the address space
// reserved for the length of the call.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

struct CappedRun {
  bool completed = false;  // false: the code crashed or could not be run
  std::string result;      // what the code returned, or what went wrong
  // Growth of the resident set's peak during the code, in bytes; natively
  // only (-1 elsewhere).
  long long peakRssGrowth = -1;
};

// body returns a description of its outcome (for example an error text);
// exceptions it lets out are reported as "exception: <what>".
CappedRun RunWithAddressSpaceCap(size_t headroomBytes, const std::function<std::string()>& body);
