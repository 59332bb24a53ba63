/*
 * Joins the folder GetSystemDirectoryA reported and a file name into one path, refusing a failed,
 * oversized or empty result.
 */
#include "base/system_path.h"

#include <cstring>

std::optional<std::string> SystemFilePath(const char* systemDir, unsigned returnedLength,
                                          const char* fileName) {
  if (!systemDir || !fileName || returnedLength == 0 || returnedLength >= kSystemDirBufferSize)
    return std::nullopt;
  // The call's length, but never past a terminator.
  const void* nul = std::memchr(systemDir, '\0', returnedLength);
  const size_t length = nul ? static_cast<const char*>(nul) - systemDir : returnedLength;
  if (length == 0) return std::nullopt;
  std::string path(systemDir, length);
  // A drive's root already ends in a backslash, so a second one is not added.
  if (path.back() != '\\') path += '\\';
  path += fileName;
  return path;
}
