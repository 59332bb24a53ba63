/*
 * Builds the provider's full path from the folder buffer, or returns nothing when the length or
 * text is unusable.
 */
#include "saver/provider_path.h"

#include <cstring>

std::optional<std::string> PasswordProviderPath(const char* systemDir, unsigned returnedLength) {
  if (!systemDir || returnedLength == 0 || returnedLength >= kSystemDirBufferSize)
    return std::nullopt;
  // The call's length, but never past a terminator.
  const void* nul = std::memchr(systemDir, '\0', returnedLength);
  const size_t length = nul ? static_cast<const char*>(nul) - systemDir : returnedLength;
  if (length == 0) return std::nullopt;
  std::string path(systemDir, length);
  // A drive root already ends in a backslash and gets no second one.
  if (path.back() != '\\') path += '\\';
  path += kPasswordProviderName;
  return path;
}
