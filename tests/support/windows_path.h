// The Windows name of a file the build knows by its Unix path.
#pragma once
#include <algorithm>
#include <string>

namespace test {

// Wine shows the Unix root as drive Z:.
inline std::string WindowsPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace test
