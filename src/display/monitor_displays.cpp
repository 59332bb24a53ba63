#include "display/monitor_displays.h"

#include "display/band_random.h"
#include "display/scrolling.h"
#include "ui/compositor.h"

std::function<std::vector<MonitorArea>()> ReadMonitors = SystemMonitors;

namespace {

std::vector<std::unique_ptr<TMonitorForm>> displays;

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfoA(monitor, &mi)) {
    const RECT& r = mi.rcMonitor;
    reinterpret_cast<std::vector<MonitorArea>*>(data)->push_back(
        {{r.left, r.top, r.right, r.bottom}, (mi.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

void CentreBand(TMainForm& form) {
  form.img1.SetTop(CenteredTop(form.Panelbild.Height(), form.img1.Height()));
  form.img2.SetTop(form.img1.Top());
}

}  // namespace

std::vector<MonitorArea> SystemMonitors() {
  std::vector<MonitorArea> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

TMonitorForm::TMonitorForm(TMainForm& main) : TMainForm(false), main_(main) {
  // One count reset, one hand tick and one credits line serve all
  // displays: MainForm's. A second reset timer would empty the shared count
  // more often than once a second.
  Timer1.SetEnabled(false);
  Timer22.SetEnabled(false);
  Timerrita.SetEnabled(false);
  Label1.SetVisible(false);
  // The random generator is seeded once, by MainForm; seeding it again
  // within the same millisecond would repeat MainForm's start place.
  OnCreate = nullptr;
  OnActivate = [this] {
    SetBounds(area_.Left, area_.Top, area_.Width(), area_.Height());
    PlaceBand();
    Timermove.SetEnabled(true);
  };
  Timermove.OnTimer = [this] { MoveBand(); };
  OnClose = [this](ui::CloseAction& action) {
    action = ui::CloseAction::None;
    main_.Close();
  };
  // The picture shown now; assigning shares it where the picture class can,
  // and nothing is decoded again. No hand-free copy: MainForm's hand tick
  // draws for all.
  img1.AssignPicture(main.img1);
}

void TMonitorForm::ShowOn(const DisplayArea& area) {
  area_ = area.Rect;
  HandleNeeded();
  SetBounds(area_.Left, area_.Top, area_.Width(), area_.Height());
  SetVisible(true);  // shown without activation: MainForm keeps the keyboard
  PlaceBand();
  Timermove.SetEnabled(true);
}

void TMonitorForm::MoveTo(const DisplayArea& area) {
  area_ = area.Rect;
  SetBounds(area_.Left, area_.Top, area_.Width(), area_.Height());
  CentreBand(*this);
}

// As MainForm's PlaceMap, with a direction of its own (the unit-wide one is
// MainForm's band's) and without the hand-free copy.
void TMonitorForm::PlaceBand() {
  const int w = img1.Width(), h = img1.Height();
  img1.SetLeft(RandomBelow(w));
  Direction = RandomBelow(2);
  img2.AssignPicture(img1);
  img2.SetBounds(img2.Left(), img2.Top(), w, h);
  CentreBand(*this);
}

void TMonitorForm::MoveBand() {
  const BandStep step = ScrollBand(img1.Left(), img2.Left(), Direction, img1.Width());
  ui::MoveBatch together(Panelbild);  // one copy of the screen for both pictures
  img1.SetLeft(step.Img1Left);
  img2.SetLeft(step.Img2Left);
}

void OpenMonitorDisplays() {
  DisplaysChanged = ReLayDisplays;
  ReLayDisplays();
}

void ReLayDisplays() {
  if (!MainForm) return;
  const std::vector<DisplayArea> layout = LayDisplays(ReadMonitors(), MainForm->img1.Height());
  if (layout.empty()) return;  // nothing reported: keep what shows

  // Before the loop shows it, MainForm's own activation maximises it.
  if (MainForm->HandleAllocated() && IsWindowVisible(MainForm->Handle())) {
    const ScreenRect& r = layout.front().Rect;
    RECT now;
    GetWindowRect(MainForm->Handle(), &now);
    if (now.left != r.Left || now.top != r.Top || now.right != r.Right || now.bottom != r.Bottom) {
      MainForm->SetBounds(r.Left, r.Top, r.Width(), r.Height());
      CentreBand(*MainForm);
    }
  }

  const std::vector<DisplayArea> wanted(layout.begin() + 1, layout.end());
  std::vector<ScreenRect> open;
  for (const auto& d : displays) open.push_back(d->Area());
  const ReLayPlan plan = PlanReLay(open, wanted);

  std::vector<std::unique_ptr<TMonitorForm>> next;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (plan.Source[i] >= 0) {
      auto& d = displays[plan.Source[i]];
      if (d->Area() != wanted[i].Rect) d->MoveTo(wanted[i]);
      next.push_back(std::move(d));
    } else {
      next.push_back(std::make_unique<TMonitorForm>(*MainForm));
      next.back()->ShowOn(wanted[i]);
    }
  }
  // What is left in displays are the closed ones; they go with the old list.
  OtherDisplays.clear();
  for (const auto& d : next) OtherDisplays.push_back(d.get());
  displays.swap(next);
}

void CloseMonitorDisplays() {
  DisplaysChanged = nullptr;
  OtherDisplays.clear();
  displays.clear();
}

const std::vector<std::unique_ptr<TMonitorForm>>& MonitorDisplays() { return displays; }
