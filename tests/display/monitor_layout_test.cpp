// Which rectangle each display covers on a desktop of several monitors,
// where its band lies, and how open displays follow a change of monitors.
#include "display/monitor_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "display/clock_faces.h"

namespace {

// Half the monitor's height less half the picture's gives the band's top. The expected values take
// kMapHeight as 1200, so this monitor gives 540 - 600 = -60 and LeftSxga 512 - 600 = -88. A
// negative top means the picture is higher than the monitor and is cut at both ends.
constexpr ScreenRect Primary1080{0, 0, 1920, 1080};
constexpr ScreenRect LeftSxga{-1280, 0, 0, 1024};

// One desktop as the system might report it, and the displays it should give. The order of
// monitors matters, because several cases differ only in which monitor is listed first or marked
// primary.
struct LayoutCase {
  const char* name;
  std::vector<MonitorArea> monitors;
  std::vector<DisplayArea> displays;  // primary first
};

// Used only in the failure message, where it prints both lists side by side. Scale is not printed,
// just as Same does not compare it.
std::string Describe(const std::vector<DisplayArea>& ds) {
  std::string s;
  for (const DisplayArea& d : ds)
    s += "[" + std::to_string(d.Rect.Left) + "," + std::to_string(d.Rect.Top) + "," +
         std::to_string(d.Rect.Right) + "," + std::to_string(d.Rect.Bottom) + " top " +
         std::to_string(d.BandTop) + (d.Primary ? " primary" : "") + "] ";
  return s;
}

// Order counts as well as content, so a primary display in the wrong place fails. Scale is left
// out here; EachMonitorItsOwnScale checks it.
bool Same(const std::vector<DisplayArea>& a, const std::vector<DisplayArea>& b) {
  // Keeps the loop below from indexing past the end of b when a display is missing.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Rect != b[i].Rect || a[i].BandTop != b[i].BandTop || a[i].Primary != b[i].Primary)
      return false;
  return true;
}

TEST(MonitorLayout, DisplaysForDesktops) {
  // BandTop is measured from the display's own top, not the desktop's: the portrait monitor starts
  // at -420 and still expects 1920 / 2 - 600 = 360. Each height is halved before subtracting: 767
  // gives 383 - 600 = -217, whereas halving the difference of -433 would give -216. Monitors with
  // equal rectangles become one display, which is primary if either of them is marked so.
  const LayoutCase cases[] = {
      {"one monitor, lower than the picture", {{Primary1080, true}}, {{Primary1080, -60, true}}},
      {"smaller monitor left of the primary, at negative coordinates",
       {{Primary1080, true}, {LeftSxga, false}},
       {{Primary1080, -60, true}, {LeftSxga, -88, false}}},
      {"the system lists the secondary first: the primary's display still comes first",
       {{LeftSxga, false}, {Primary1080, true}},
       {{Primary1080, -60, true}, {LeftSxga, -88, false}}},
      {"above the primary, exactly as high as the picture",
       {{Primary1080, true}, {{0, -1200, 1600, 0}, false}},
       {{Primary1080, -60, true}, {{0, -1200, 1600, 0}, 0, false}}},
      {"portrait right of the primary: black above and below the band",
       {{Primary1080, true}, {{1920, -420, 3000, 1500}, false}},
       {{Primary1080, -60, true}, {{1920, -420, 3000, 1500}, 360, false}}},
      {"primary taller than the picture, odd height truncated when halved",
       {{{0, 0, 2560, 1601}, true}, {{-1366, 300, 0, 1067}, false}},
       {{{0, 0, 2560, 1601}, 200, true}, {{-1366, 300, 0, 1067}, -217, false}}},
      {"three monitors keep the system's order after the primary",
       {{{-1024, 0, 0, 768}, false}, {Primary1080, true}, {{1920, 0, 3840, 1200}, false}},
       {{Primary1080, -60, true},
        {{-1024, 0, 0, 768}, -216, false},
        {{1920, 0, 3840, 1200}, 0, false}}},
      {"a mirrored monitor gets no display of its own",
       {{Primary1080, true}, {Primary1080, false}, {LeftSxga, false}},
       {{Primary1080, -60, true}, {LeftSxga, -88, false}}},
      {"a mirror listed before the primary does not take its place",
       {{Primary1080, false}, {Primary1080, true}},
       {{Primary1080, -60, true}}},
      {"a monitor without area is left out",
       {{Primary1080, true}, {{-1280, 0, -1280, 1024}, false}, {{0, 1080, 800, 1080}, false}},
       {{Primary1080, -60, true}}},
      {"no monitor marked primary: the one at the origin is",
       {{LeftSxga, false}, {Primary1080, false}},
       {{Primary1080, -60, true}, {LeftSxga, -88, false}}},
      {"no primary and none at the origin: the first is",
       {{{100, 100, 900, 700}, false}, {{900, 100, 1700, 700}, false}},
       {{{100, 100, 900, 700}, -300, true}, {{900, 100, 1700, 700}, -300, false}}},
      {"two monitors marked primary: the first of them",
       {{LeftSxga, true}, {Primary1080, true}},
       {{LeftSxga, -88, true}, {Primary1080, -60, false}}},
      {"no monitor at all", {}, {}},
  };
  for (const LayoutCase& c : cases) {
    // No third argument is given, so these cases cover the layout at 1:1 only.
    const auto got = LayDisplays(c.monitors, kMapHeight);
    EXPECT_TRUE(Same(got, c.displays))
        << c.name << "\n  got  " << Describe(got) << "\n  want " << Describe(c.displays);
  }
}

TEST(MonitorLayout, BandTopFollowsThePictureHeight) {
  // A smaller picture on the same monitor lies lower.
  const auto d = LayDisplays({{LeftSxga, true}}, 600);
  // Stops the test here if the list is empty, since d[0] is read next.
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].BandTop, 512 - 300);
}

// Each display at the scale its monitor's density asks for, as far as the
// map at that scale can be had, its band centred at that scale's height.
TEST(MonitorLayout, EachMonitorItsOwnScale) {
  // Densities of 192, 144, 96 and 240 ask for 8, 6, 4 and 10 quarters, 96 being 1:1 with 4
  // quarters.
  const std::vector<MonitorArea> monitors{{{0, 0, 3840, 2160}, true, 192},
                                          {{-2560, 0, 0, 1440}, false, 144},
                                          {{3840, 0, 5760, 1080}, false, 96},
                                          {{0, 2160, 3840, 4320}, false, 240}};
  // A scale of 250 % cannot be had here: that display shows the map 1:1.
  const auto usable = [](BandScale wanted) { return wanted.Quarters == 10 ? BandScale{} : wanted; };
  const auto d = LayDisplays(monitors, kMapHeight, usable);
  ASSERT_EQ(d.size(), 4u);
  // Each top is half the monitor's height less half the scaled map's: at 8 quarters the map is
  // 2400 high, giving 1080 - 1200 = -120. The last monitor asked for 10 quarters but falls back to
  // 4, so its band must be centred with the unscaled half height of 600, not with that of the
  // scale it wanted.
  const int quarters[] = {8, 6, 4, 4}, tops[] = {1080 - 1200, 720 - 900, 540 - 600, 1080 - 600};
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i].Scale.Quarters, quarters[i]) << i;
    EXPECT_EQ(d[i].BandTop, tops[i]) << i;
  }
  // Without a way to the scaled maps every display is at 1:1.
  for (const DisplayArea& a : LayDisplays(monitors, kMapHeight)) EXPECT_TRUE(a.Scale.Designed());
}

// Source runs parallel to wanted: each entry is the index in open of the display to reuse, or -1
// where a new one must be opened. Closed holds the indices in open that no wanted display takes
// over.
struct ReLayCase {
  const char* name;
  std::vector<ScreenRect> open;
  std::vector<ScreenRect> wanted;
  std::vector<int> source;
  std::vector<int> closed;
};

// AResized shares A's top right corner but is a different rectangle, so it can never count as an
// exact match for A.
constexpr ScreenRect A{-1280, 0, 0, 1024}, B{1920, 0, 3200, 1024}, C{0, -768, 1024, 0},
    AResized{-1024, 0, 0, 768};

TEST(MonitorLayout, ReLayKeepsMovesOpensAndCloses) {
  // Exact matches are settled first, and then the remaining open displays go to the remaining
  // wanted ones in order. In the last case B keeps open display 1, C takes the left-over display
  // 0, and AResized gets -1 because none remains, although it resembles A more than C does.
  const ReLayCase cases[] = {
      {"nothing changed: every display stays", {A, B}, {A, B}, {0, 1}, {}},
      {"the system lists them the other way round: still none moves", {A, B}, {B, A}, {1, 0}, {}},
      {"a monitor added: a new display for it only", {A}, {A, B}, {0, -1}, {}},
      {"a first secondary monitor while none was open", {}, {A}, {-1}, {}},
      {"a monitor removed: its display closes, the other stays", {A, B}, {B}, {1}, {0}},
      {"every secondary monitor gone", {A, B}, {}, {}, {0, 1}},
      {"a monitor resized: its display moves rather than being replaced", {A}, {AResized}, {0}, {}},
      {"one replaced, one kept: the kept one is not taken for the new one",
       {A, B},
       {C, B},
       {0, 1},
       {}},
      {"two new for one open: the open one moves, one opens", {A}, {B, C}, {0, -1}, {}},
      {"one kept, one gone, one new", {A, B}, {B, C, AResized}, {1, 0, -1}, {}},
  };
  for (const ReLayCase& c : cases) {
    std::vector<DisplayArea> wanted;
    // The open side is given as rectangles alone, so the expected plans rest on the rectangles;
    // band top and primary flag are fillers here.
    for (const ScreenRect& r : c.wanted) wanted.push_back({r, 0, false});
    const ReLayPlan plan = PlanReLay(c.open, wanted);
    EXPECT_EQ(plan.Source, c.source) << c.name;
    EXPECT_EQ(plan.Closed, c.closed) << c.name;
  }
}

}  // namespace
