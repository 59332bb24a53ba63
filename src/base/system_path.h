// The full path of a file in the system folder, from what GetSystemDirectoryA
// filled in. Plain text, no platform.
#pragma once
#include <optional>
#include <string>

// Size of the buffer handed to GetSystemDirectoryA.
constexpr unsigned kSystemDirBufferSize = 260;

// systemDir is the buffer as filled, returnedLength what the call returned:
// 0 when it failed, the needed size when the path did not fit. Gives the
// folder joined with fileName, or nothing when there is no usable folder.
std::optional<std::string> SystemFilePath(const char* systemDir, unsigned returnedLength,
                                          const char* fileName);
