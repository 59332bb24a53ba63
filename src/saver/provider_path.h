// Where the password provider is loaded from: the system folder only, never
// a bare name (the loader would search the program's and the current folder
// first, where anyone can plant a library). Plain text, no platform.
#pragma once
#include <optional>
#include <string>

// Size of the buffer handed to GetSystemDirectoryA.
constexpr unsigned kSystemDirBufferSize = 260;
constexpr char kPasswordProviderName[] = "MPR.DLL";

// systemDir is the buffer as filled, returnedLength what the call returned:
// 0 when it failed, the needed size when the path did not fit. Gives the full
// path of the provider, or nothing when there is no usable folder.
std::optional<std::string> PasswordProviderPath(const char* systemDir, unsigned returnedLength);
