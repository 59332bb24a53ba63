// Where the password provider is loaded from: the system folder only, never
// a bare name (the loader would search the program's and the current folder
// first, where anyone can plant a library). Plain text, no platform.
#pragma once
#include <optional>
#include <string>

#include "base/system_path.h"

constexpr char kPasswordProviderName[] = "MPR.DLL";

// As SystemFilePath, for the provider.
inline std::optional<std::string> PasswordProviderPath(const char* systemDir,
                                                       unsigned returnedLength) {
  return SystemFilePath(systemDir, returnedLength, kPasswordProviderName);
}
