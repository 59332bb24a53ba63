/*
 * Lays one display over each monitor area and drives them together. ReLay gives the first area of
 * the layout to the main display and matches the rest with the windows already open. A hand tick
 * reads the clock once and shares the strokes among displays of equal scale. SetSeen stops the
 * timers and remembers whether the hand tick ran, so that it resumes only if it did.
 */
#include "display/display_run.h"

#include <map>

#include "display/clock_faces.h"

// The order of the members matters: main_ takes a reference into environment_ and visibility_
// calls one of its functions, so environment_ must be built first. The map functions are looked up
// when a map is first needed, not here.
DisplayRun::DisplayRun(DisplayHost& host, DisplayEnvironment environment, const DisplayParts& main,
                       int& mainDirection, ui::Timer& handTick)
    : host_(host),
      environment_(std::move(environment)),
      pictures_([this] { return environment_.Map ? environment_.Map() : MapBytes{}; },
                [this] { return environment_.TwiceMap ? environment_.TwiceMap() : MapBytes{}; }),
      main_(main, mainDirection, pictures_, environment_.Starts),
      handTick_(handTick),
      visibility_(environment_.Notices ? environment_.Notices() : NoticeCalls{}) {}

DisplayRun::~DisplayRun() = default;

std::vector<BandDisplay*> DisplayRun::Displays() {
  std::vector<BandDisplay*> all{&main_};
  for (const auto& d : others_) all.push_back(&d->Display());
  return all;
}

BandScale DisplayRun::PrimaryScale() {
  const std::vector<DisplayArea> layout =
      LayDisplays(environment_.Monitors(), kMapHeight,
                  [this](BandScale wanted) { return pictures_.Usable(wanted); });
  return layout.empty() ? BandScale{} : layout.front().Scale;
}

bool DisplayRun::ReLay() {
  const std::vector<DisplayArea> layout =
      LayDisplays(environment_.Monitors(), kMapHeight,
                  [this](BandScale wanted) { return pictures_.Usable(wanted); });
  if (layout.empty()) return false;  // nothing reported: keep what shows
  bool rescaled = main_.Follow(layout.front());

  const std::vector<DisplayArea> wanted(layout.begin() + 1, layout.end());
  std::vector<ScreenRect> open;
  for (const auto& d : others_) open.push_back(d->Area());
  // Source[i] is the index in others_ of the window that takes wanted[i], negative when a new one
  // is needed. Closed holds indexes of the same list, so closing empties the slot and leaves the
  // others in place until the swap.
  const ReLayPlan plan = PlanReLay(open, wanted);
  for (int closed : plan.Closed) others_[closed].reset();

  std::vector<std::unique_ptr<TMonitorForm>> next;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (plan.Source[i] >= 0) {
      auto& d = others_[plan.Source[i]];
      if (d->Area() != wanted[i].Rect || d->Band().Scale() != wanted[i].Scale)
        rescaled |= d->Display().Follow(wanted[i]);
      next.push_back(std::move(d));
    } else {
      next.push_back(std::make_unique<TMonitorForm>(host_, pictures_, environment_.Starts));
      // Told before it is shown, so that a window opened while the run is unseen does not start
      // its step timer.
      next.back()->Display().SetSeen(seen_);
      next.back()->ShowOn(wanted[i]);
    }
  }
  others_.swap(next);

  // The main display may not have taken the layout's scale yet, so that scale is kept as well.
  // This comes after every move, because dropping a map frees the bitmap a band draws from.
  std::vector<BandScale> inUse{layout.front().Scale};
  for (BandDisplay* d : Displays()) inUse.push_back(d->Scale());
  pictures_.KeepOnly(inUse);
  return rescaled;
}

void DisplayRun::HandTick() {
  handTick_.SetInterval(1000);
  // One reading of the clock for the hands of every display.
  DrawHands(environment_.LocalTime());
}

void DisplayRun::DrawHands(const TimeOfDay& now) {
  std::map<int, std::vector<HandStroke>> strokes;
  for (BandDisplay* d : Displays()) {
    const BandScale scale = d->Scale();
    auto it = strokes.find(scale.Quarters);
    if (it == strokes.end())
      it = strokes.emplace(scale.Quarters, ClockStrokes(now, scale.Factor())).first;
    d->DrawHands(it->second);
  }
}

void DisplayRun::SetSeen(bool seen) {
  if (seen == seen_) return;
  seen_ = seen;
  if (!seen) {
    for (BandDisplay* d : Displays()) d->SetSeen(false);
    handsWhenSeen_ = handTick_.Enabled();
    handTick_.SetEnabled(false);
    if (OnSeen) OnSeen(false);
    return;
  }
  if (OnSeen) OnSeen(true);
  // The hands first, while no step is coming, so that they paint at once.
  if (handsWhenSeen_) {
    HandTick();
    handTick_.SetEnabled(true);
  }
  for (BandDisplay* d : Displays()) d->SetSeen(true);
}
