#include "display/monitor_displays.h"

#include "display/HoraluxUnit.h"

TMonitorForm::TMonitorForm(TMainForm& main) : main_(main) {
  caption = "Horalux";
  borderStyle = ui::BorderStyle::None;
  stayOnTop = true;
  cursor = IDC_CROSS;

  Panelbild.SetParent(this);
  Panelbild.align = ui::Align::Client;
  Panelbild.sharesParentWindow = true;  // as MainForm's
  Panelbild.color = 0x000000;
  // The mouse-move count and the end are MainForm's.
  auto countMove = [this](ui::Control& sender, int x, int y) { main_.img1MouseMove(sender, x, y); };
  for (MapPicture* p : {&img1, &img2}) {
    p->SetParent(&Panelbild);
    p->autoSize = true;
    p->OnMouseMove = countMove;
  }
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

void TMonitorForm::ApplyScale(BandScale scale) {
  // MainForm's hand-free map of the scale; MainForm's hand tick draws on
  // this band too.
  const ui::Bitmap* clean = main_.Pictures().Clean(scale);
  if (!clean) clean = main_.Pictures().Clean(scale = BandScale{});
  band_.UsePictures(*clean, scale);
  Timermove.SetInterval(DriftAt(scale).IntervalMs);
}

void TMonitorForm::ShowOn(const DisplayArea& area) {
  area_ = area;
  ApplyScale(area.Scale);
  HandleNeeded();
  SetBounds(area.Rect.Left, area.Rect.Top, area.Rect.Width(), area.Rect.Height());
  SetVisible(true);  // shown without activation: MainForm keeps the keyboard
  PlaceBand();
  Timermove.SetEnabled(true);
}

bool TMonitorForm::MoveTo(const DisplayArea& area) {
  const bool rescaled = band_.Scale() != area.Scale;
  area_ = area;
  if (rescaled) ApplyScale(area.Scale);
  SetBounds(area.Rect.Left, area.Rect.Top, area.Rect.Width(), area.Rect.Height());
  band_.SetTop(area.BandTop);
  return rescaled;
}

void TMonitorForm::PlaceBand() {
  band_.Place(main_.Environment().Starts.Next(img1.Width()), area_.BandTop);
}

LRESULT TMonitorForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ACTIVATE) main_.ActivationChanged(msg, wp, lp);
  if (msg == WM_DISPLAYCHANGE) main_.RequestReLay();
  if (msg == WM_DPICHANGED) {
    main_.RequestReLay();
    return 0;  // the display covers its monitor, whatever rectangle is offered
  }
  return ui::Form::WndProc(msg, wp, lp);
}

MonitorDisplays::~MonitorDisplays() = default;

bool MonitorDisplays::ReLay() {
  MapPictures& pictures = main_.Pictures();
  const std::vector<DisplayArea> layout =
      LayDisplays(main_.Environment().Monitors(), kMapHeight,
                  [&pictures](BandScale wanted) { return pictures.Usable(wanted); });
  if (layout.empty()) return false;  // nothing reported: keep what shows
  bool rescaled = main_.FollowMonitor(layout.front());

  const std::vector<DisplayArea> wanted(layout.begin() + 1, layout.end());
  std::vector<ScreenRect> open;
  for (const auto& d : displays_) open.push_back(d->Area());
  const ReLayPlan plan = PlanReLay(open, wanted);
  for (int closed : plan.Closed) displays_[closed].reset();

  std::vector<std::unique_ptr<TMonitorForm>> next;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (plan.Source[i] >= 0) {
      auto& d = displays_[plan.Source[i]];
      if (d->Area() != wanted[i].Rect || d->Band().Scale() != wanted[i].Scale)
        rescaled |= d->MoveTo(wanted[i]);
      next.push_back(std::move(d));
    } else {
      next.push_back(std::make_unique<TMonitorForm>(main_));
      next.back()->ShowOn(wanted[i]);
    }
  }
  displays_.swap(next);

  std::vector<BandScale> inUse{layout.front().Scale, main_.Band().Scale()};
  for (const auto& d : displays_) inUse.push_back(d->Band().Scale());
  pictures.KeepOnly(inUse);
  return rescaled;
}

void MonitorDisplays::DrawHands(const StrokesAt& strokes) {
  for (const auto& d : displays_)
    d->Band().DrawHands(strokes(d->Band().Scale()), d->Timermove.Enabled());
}
