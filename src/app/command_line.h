// The host's command line: splitting it into arguments and reading it into
// the run mode. Pure functions over text, so they run natively in the tests.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum TSaverMode : int32_t {
  smNoArgs = 1,
  smConfig = 2,
  smRun = 3,
  smPreview = 4,
  smPassword = 5,
};

// The platform's splitting rules: blanks and control characters separate
// tokens, double quotes group, empty quote pairs before a token are skipped.
// Returns the arguments after the program's name, up to the first empty one.
std::vector<std::string> SplitArguments(const char* commandLine);

// The second argument as a window handle: leading blanks, then a signed
// decimal in 32-bit range, or '$' and at most eight significant hex digits.
// Anything else gives nothing.
std::optional<int32_t> ParseHandleText(const std::string& text);

struct ParsedCommandLine {
  TSaverMode mode = smNoArgs;
  int32_t parentWindow = 0;
  bool savesForeground = false;  // the foreground window is to be saved
};

ParsedCommandLine ParseArguments(const std::vector<std::string>& args);
