// Whether the run is seen, from the display-state and session notices in
// the order the system may send them.
#include "display/seen_state.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace {

using Notice = std::variant<DisplayState, SessionNotice>;
using D = DisplayState;
using S = SessionNotice;

struct Heard {
  Notice notice;
  bool seen, changed;
};

TEST(SeenState, NoticesInTurn) {
  struct {
    const char* name;
    std::vector<Heard> steps;
  } cases[] = {
      {"display off and on", {{D::Off, false, true}, {D::Off, false, false}, {D::On, true, true}}},
      {"dimmed is seen",
       {{D::Dimmed, true, false}, {D::Off, false, true}, {D::Dimmed, true, true}}},
      {"locked and unlocked", {{S::Locked, false, true}, {S::Unlocked, true, true}}},
      {"disconnected and connected",
       {{S::Disconnected, false, true}, {S::Connected, true, true}, {S::Connected, true, false}}},
      // Each notice ends only its own reason: the display coming on does
      // not show a locked session.
      {"display on while locked",
       {{D::Off, false, true},
        {S::Locked, false, false},
        {D::On, false, false},
        {S::Unlocked, true, true}}},
      {"unlocked while disconnected",
       {{S::Locked, false, true},
        {S::Disconnected, false, false},
        {S::Unlocked, false, false},
        {S::Connected, true, true}}},
      {"unlocked while the display is off",
       {{S::Locked, false, true},
        {D::Off, false, false},
        {S::Unlocked, false, false},
        {D::Dimmed, true, true}}},
  };
  for (const auto& c : cases) {
    SeenState state;
    EXPECT_TRUE(state.Seen()) << c.name;
    int step = 0;
    for (const Heard& h : c.steps) {
      const bool changed = std::visit([&state](auto n) { return state.Hear(n); }, h.notice);
      EXPECT_EQ(changed, h.changed) << c.name << ", step " << step;
      EXPECT_EQ(state.Seen(), h.seen) << c.name << ", step " << step;
      ++step;
    }
  }
}

}  // namespace
