#include "display/monitor_displays.h"

#include "display/HoraluxUnit.h"

TMonitorForm::TMonitorForm(TMainForm& main) : main_(main) {
  caption = "Horalux";
  borderStyle = ui::BorderStyle::None;
  stayOnTop = true;
  cursor = IDC_CROSS;

  Panelbild.SetParent(this);
  Panelbild.align = ui::Align::Client;
  Panelbild.color = 0x000000;
  // The mouse-move count and the end are MainForm's.
  auto countMove = [this](ui::Control& sender, int x, int y) { main_.img1MouseMove(sender, x, y); };
  for (MapPicture* p : {&img1, &img2}) {
    p->SetParent(&Panelbild);
    p->autoSize = true;
    p->OnMouseMove = countMove;
  }
  // MainForm's hand-free map; MainForm's hand tick draws on this band too.
  band_.UsePictures(main.Pictures().Clean(1), 1);

  OnActivate = [this] {
    SetBounds(area_.Rect.Left, area_.Rect.Top, area_.Rect.Width(), area_.Rect.Height());
    PlaceBand();
    Timermove.SetEnabled(true);
  };
  OnKeyPress = [this](char&) { main_.Close(); };
  OnClose = [this](ui::CloseAction& action) {
    action = ui::CloseAction::None;
    main_.Close();
  };
  Timermove.OnTimer = [this] { band_.Step(); };
}

void TMonitorForm::ShowOn(const DisplayArea& area) {
  area_ = area;
  HandleNeeded();
  SetBounds(area.Rect.Left, area.Rect.Top, area.Rect.Width(), area.Rect.Height());
  SetVisible(true);  // shown without activation: MainForm keeps the keyboard
  PlaceBand();
  Timermove.SetEnabled(true);
}

void TMonitorForm::MoveTo(const DisplayArea& area) {
  area_ = area;
  SetBounds(area.Rect.Left, area.Rect.Top, area.Rect.Width(), area.Rect.Height());
  band_.SetTop(area.BandTop);
}

void TMonitorForm::PlaceBand() {
  band_.Place(main_.Environment().Starts.Next(img1.Width()), area_.BandTop);
}

LRESULT TMonitorForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DISPLAYCHANGE) main_.RequestReLay();
  return ui::Form::WndProc(msg, wp, lp);
}

MonitorDisplays::~MonitorDisplays() = default;

void MonitorDisplays::ReLay() {
  const std::vector<DisplayArea> layout =
      LayDisplays(main_.Environment().Monitors(), main_.img1.Height());
  if (layout.empty()) return;  // nothing reported: keep what shows
  main_.FollowMonitor(layout.front());

  const std::vector<DisplayArea> wanted(layout.begin() + 1, layout.end());
  std::vector<ScreenRect> open;
  for (const auto& d : displays_) open.push_back(d->Area());
  const ReLayPlan plan = PlanReLay(open, wanted);
  for (int closed : plan.Closed) displays_[closed].reset();

  std::vector<std::unique_ptr<TMonitorForm>> next;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (plan.Source[i] >= 0) {
      auto& d = displays_[plan.Source[i]];
      if (d->Area() != wanted[i].Rect) d->MoveTo(wanted[i]);
      next.push_back(std::move(d));
    } else {
      next.push_back(std::make_unique<TMonitorForm>(main_));
      next.back()->ShowOn(wanted[i]);
    }
  }
  displays_.swap(next);
}

void MonitorDisplays::DrawHands(const std::vector<HandStroke>& strokes) {
  for (const auto& d : displays_) d->Band().DrawHands(strokes);
}
