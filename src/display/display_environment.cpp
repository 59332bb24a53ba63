/*
 * Asks Windows for the local time, the monitors and the two map files held in the program's
 * resources; nothing is kept between calls, so a later call sees a changed desktop or clock.
 */
#include "display/display_environment.h"

#include <windows.h>

#include "display/map_resource.h"
#include "ui/dpi.h"
#include "ui/resource.h"

TimeOfDay SystemLocalTime() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return TimeOfDay{st.wHour, st.wMinute, st.wSecond};
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfoA(monitor, &mi)) {
    const RECT& r = mi.rcMonitor;
    reinterpret_cast<std::vector<MonitorArea>*>(data)->push_back(
        {{r.left, r.top, r.right, r.bottom},
         (mi.dwFlags & MONITORINFOF_PRIMARY) != 0,
         ui::MonitorDpi(monitor)});
  }
  // TRUE keeps the enumeration going, so a monitor whose data cannot be read is left out without
  // losing those after it.
  return TRUE;
}

// A resource of the program's as it was mapped by the loader.
MapBytes ProgramResource(int id) {
  // A resource that is not there ends as an empty MapBytes, which MapPictures takes for no map.
  const ui::ResourceBytes bytes = ui::LoadResourceBytes(nullptr, static_cast<WORD>(id), RT_RCDATA);
  if (bytes.empty()) return MapBytes{};
  return MapBytes{bytes.data, bytes.size};
}

}  // namespace

std::vector<MonitorArea> SystemMonitors() {
  std::vector<MonitorArea> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

MapBytes ProgramMap() { return ProgramResource(IDR_MAP_PICTURE); }

MapBytes ProgramTwiceMap() { return ProgramResource(IDR_MAP_PICTURE_2X); }
