// Which part of the desktop each display window covers when the desktop
// spans several monitors, and how the displays follow a change of the
// monitors during a run. Plain rectangles, no Windows.
#pragma once
#include <functional>
#include <vector>

#include "display/band_scale.h"

struct ScreenRect {
  int Left, Top, Right, Bottom;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const ScreenRect& o) const {
    return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
  }
  bool operator!=(const ScreenRect& o) const { return !(*this == o); }
};

// One monitor as the system reports it, in virtual-screen coordinates (the
// primary monitor's top-left corner is 0,0; others may lie at negative ones).
struct MonitorArea {
  ScreenRect Rect;
  bool Primary;
  int Dpi = 96;  // its density as a per-monitor aware program sees it
};

// One display window: the monitor it covers, the scale it shows the band at
// and where the band's top lies on it (the band at that scale centred for
// that monitor's height).
struct DisplayArea {
  ScreenRect Rect;
  int BandTop;
  bool Primary;
  BandScale Scale{};
};

// The displays for a set of monitors: the primary's first (it is the main
// display), then one for each other monitor in the order given. Monitors
// without area get none, and a monitor that shows the same rectangle as
// one already covered (a mirrored monitor) gets none of its own. When no
// monitor is marked primary, the one at the origin is, else the first.
// pictureHeight is the picture's height at 1:1; usableScale, if given, says which
// scale a display shows when its monitor's density asks for one (the
// designed one when the map at that scale cannot be had); without it every
// display shows the designed scale.
std::vector<DisplayArea> LayDisplays(
    const std::vector<MonitorArea>& monitors, int pictureHeight,
    const std::function<BandScale(BandScale wanted)>& usableScale = nullptr);

// How the secondary displays follow new monitors. existing: the rectangles
// the open secondary displays cover now; wanted: the secondary displays the
// new layout asks for. A display whose monitor is unchanged keeps it (and
// its band goes on where it is); the other monitors take the remaining open
// displays in order, and new ones are opened only when those run out.
struct ReLayPlan {
  // For each wanted display: the index of the open display that covers it,
  // or -1 for a new one.
  std::vector<int> Source;
  // Open displays that no monitor needs any more, to be closed.
  std::vector<int> Closed;
};
ReLayPlan PlanReLay(const std::vector<ScreenRect>& existing,
                    const std::vector<DisplayArea>& wanted);
