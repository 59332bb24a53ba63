// Changes the monitors of the desktop through the system, as the display
// settings would, for the display-change test: Wine 8 follows only changes
// made through ChangeDisplaySettingsEx while a window of it is open.
//   display_standin PLACE [PLACE ...]   PLACE per display in order: WxH+X+Y, or "off"
// The first display is the primary, at 0,0. Exit code 0 when the system took
// it all. A program without windows (no console either), so that it takes
// the foreground from no one.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Displays() {
  std::vector<std::string> names;
  DISPLAY_DEVICEA device{};
  device.cb = sizeof device;
  for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &device, 0); ++i)
    names.push_back(device.DeviceName);
  return names;
}

int Set(int count, char** places) {
  const std::vector<std::string> names = Displays();
  if (size_t(count) > names.size()) return 10 + int(names.size());
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;
    if (std::strcmp(places[i], "off") != 0) {
      long w = 0, h = 0, x = 0, y = 0;
      if (std::sscanf(places[i], "%ldx%ld%ld%ld", &w, &h, &x, &y) != 4) return 2;
      mode.dmPelsWidth = DWORD(w);
      mode.dmPelsHeight = DWORD(h);
      mode.dmPosition.x = x;
      mode.dmPosition.y = y;
    }
    DWORD flags = CDS_UPDATEREGISTRY | CDS_NORESET;
    if (i == 0) flags |= CDS_SET_PRIMARY;
    const LONG r =
        ChangeDisplaySettingsExA(names[size_t(i)].c_str(), &mode, nullptr, flags, nullptr);
    failed += r != DISP_CHANGE_SUCCESSFUL;
  }
  // All of it at once.
  failed +=
      ChangeDisplaySettingsExA(nullptr, nullptr, nullptr, 0, nullptr) != DISP_CHANGE_SUCCESSFUL;
  return failed ? 1 : 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  return Set(__argc - 1, __argv + 1);
}
