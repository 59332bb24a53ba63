// What the displays take from the system around them: the clock of the hand
// tick, the monitors of the desktop, the map files, where the bands start
// and the calls that hear whether anybody sees them. MainForm is given one
// when it is made, for its run, so that a test or a benchmark program can
// put its own in place.
#pragma once
#include <functional>
#include <vector>

#include "display/band_random.h"
#include "display/clock_hands.h"
#include "display/monitor_layout.h"
#include "display/run_visibility.h"
#include "display/twice_map.h"

// The local time of day.
TimeOfDay SystemLocalTime();
// The monitors as the system reports them, each with its density.
std::vector<MonitorArea> SystemMonitors();
// The map at 1:1 (a BMP file) and the twice-size map (a JPEG file) in the
// program's resources; none in a program without.
MapBytes ProgramMap();
MapBytes ProgramTwiceMap();

struct DisplayEnvironment {
  std::function<TimeOfDay()> LocalTime = SystemLocalTime;
  std::function<std::vector<MonitorArea>()> Monitors = SystemMonitors;
  std::function<MapBytes()> Map = ProgramMap;
  std::function<MapBytes()> TwiceMap = ProgramTwiceMap;
  // At random (seeded by MainForm's creation) unless a benchmark fixes it.
  BandStarts Starts;
  // Loaded when the run is made.
  std::function<NoticeCalls()> Notices = SystemNoticeCalls;
};
