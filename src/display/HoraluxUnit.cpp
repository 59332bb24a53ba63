#include "display/HoraluxUnit.h"

#include <string>

#include "display/exit_rules.h"
#include "display/scrolling.h"

TMainForm* MainForm = nullptr;
int MouseMoveCount = 0;
int MapDirection = 0;

const char* const kCreditsText =
    "Horalux  -  the clocks of the world on an antique map  -  made by the Horalux team";

namespace {

// Posted by RequestReLay, handled by MainForm.
constexpr UINT kReLayRequest = WM_APP + 1;

// The credits line's designer font height and place, in 96-dpi pixels.
constexpr int kCreditsFontHeight = -16;
constexpr int kCreditsPlace = 8;

// The decoding options the three pictures are stored with. They matter only
// if a JPEG file is ever loaded; applied as stored values, so nothing decodes.
void ApplyStoredJpegOptions(MapPicture& p) {
  p.SetNumOfColors(TNumOfColors::TrueColor);
  p.SetDCTMethod(TDCTMethod::Integ);
  p.SetDither(TDither::FS);
  p.SetFastProcessing(true);
  p.SetGrayScale(false);
  p.SetNoSmooth(false);
  p.SetOnePass(false);
  p.SetProgressStep(10);
  p.SetQuality(75);
}

}  // namespace

TMainForm::TMainForm() : TMainForm(DisplayEnvironment{}) {}

TMainForm::TMainForm(DisplayEnvironment environment)
    : run_(*this, std::move(environment), {*this, Panelbild, img1, img2, Timermove}, MapDirection,
           Timerrita) {
  caption = "Horalux";
  borderStyle = ui::BorderStyle::None;
  stayOnTop = true;
  cursor = IDC_CROSS;
  font.name = "MS Sans Serif";
  font.height = -11;
  SetBounds(214, 176, 688, 768);
  SetClientSize(688, 768);

  // Creation order is the stacking order: img1 lowest, Label1 on top.
  Panelbild.SetParent(this);
  Panelbild.SetBounds(0, 0, 688, 768);
  Panelbild.align = ui::Align::Client;
  // The band's every step is a paint; in the window's own it costs less.
  Panelbild.sharesParentWindow = true;
  Panelbild.color = 0x000000;
  Panelbild.font.name = "MS Sans Serif";
  Panelbild.font.height = -11;
  Panelbild.font.color = 0xFFFFFF;

  auto countMove = [this](ui::Control& sender, int x, int y) { img1MouseMove(sender, x, y); };
  run_.Main().OnScale = [this](BandScale scale, const ui::Bitmap& clean, bool rescaled) {
    ScaleApplied(scale, clean, rescaled);
  };
  run_.OnSeen = [this](bool seen) { SeenChanged(seen); };
  // As when a stored form is read: values are stored, nothing decodes.
  for (MapPicture* p : {&img1, &img2, &imgrita1}) {
    p->BeginLoading();
    ApplyStoredJpegOptions(*p);
  }

  img1.SetParent(&Panelbild);
  img1.SetBounds(45, 0, kMapWidth, kMapHeight);
  img1.autoSize = true;
  img1.OnMouseMove = countMove;
  // The map at 1:1, shown from where it lies; a program without it (a test)
  // starts with an empty picture, and one whose map did not load shows what
  // stands in for it once activated.
  if (const ui::Bitmap* map = run_.Pictures().Stored()) img1.AssignPicture(*map);

  img2.SetParent(&Panelbild);
  img2.SetBounds(-6798, 224, 7574, 768);
  img2.autoSize = true;
  img2.OnMouseMove = countMove;

  imgrita1.SetParent(&Panelbild);
  imgrita1.SetVisible(false);
  imgrita1.SetBounds(-6862, 376, 7574, 768);
  imgrita1.autoSize = true;
  imgrita1.transparent = true;
  imgrita1.OnMouseMove = countMove;

  for (MapPicture* p : {&img1, &img2, &imgrita1}) p->EndLoading();

  Label1.SetParent(&Panelbild);
  Label1.SetBounds(kCreditsPlace, kCreditsPlace, 905, 20);
  Label1.font.name = "MS Sans Serif";
  Label1.font.height = kCreditsFontHeight;
  Label1.font.bold = true;
  Label1.font.color = 0xFFFFFF;
  Label1.transparent = false;
  Label1.SetCaption(kCreditsText);

  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timermove.OnTimer = [this] { TimermoveTimer(); };
  Timer22.OnTimer = [this] { Timer22Timer(); };
  Timerrita.OnTimer = [this] { TimerritaTimer(); };

  OnCreate = [this] { FormCreate(); };
  OnActivate = [this] { FormActivate(); };
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
}

void TMainForm::FormKeyPress(char&) { Close(); }

void TMainForm::FormActivate() {
  SetWindowState(ui::WindowState::Maximized);
  PlaceMap();
  run_.Main().StartDrift();
}

void TMainForm::Timer1Timer() {
  MouseMoveCount = 0;
  // Unseen, the count period runs only from a move on (see CountMouseMove).
  if (!run_.Seen()) Timer1.SetEnabled(false);
}

void TMainForm::FormCreate() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  Environment().Starts.Seed(((st.wHour * 60u + st.wMinute) * 60u + st.wSecond) * 1000u +
                            st.wMilliseconds);
  MouseMoveCount = 0;
}

void TMainForm::PlaceMap() {
  BandDisplay& display = run_.Main();
  display.ApplyScale(run_.PrimaryScale());
  // Only the first activation finds imgrita1 empty; later ones find hands
  // on img1, so the clean copy is kept.
  if (imgrita1.Picture().Empty()) imgrita1.AssignPicture(*Band().Clean());
  display.Place(CenteredTop(Panelbild.Height(), img1.Height()));
}

void TMainForm::TimermoveTimer() { run_.Main().Step(); }

void TMainForm::img1MouseMove(ui::Control&, int, int) { CountMouseMove(); }

void TMainForm::CountMouseMove() {
  // Unseen, nothing counts down until a move comes: its period starts here,
  // so the sixth move within a second still ends the run.
  if (!run_.Seen()) Timer1.SetEnabled(true);
  if (::CountMouseMove(MouseMoveCount)) Close();
}

void TMainForm::SeenChanged(bool seen) {
  if (!seen) {
    // No timer of the window wakes an unseen run: the credits line's end
    // waits until it is seen again, and the count waits for a move.
    Timer22.SetEnabled(false);
    Timer1.SetEnabled(false);
    MouseMoveCount = 0;
    if (OnRunSeen) OnRunSeen(false);
    return;
  }
  // The credits line does not come back once nobody saw it; hidden before
  // the displays go on, so the first frame is without it.
  Timer22Timer();
  MouseMoveCount = 0;
  Timer1.SetEnabled(true);
  if (OnRunSeen) OnRunSeen(true);
}

void TMainForm::HandleCreated() {
  ui::Form::HandleCreated();
  run_.HearOn(Handle());
}

void TMainForm::Timer22Timer() {
  Label1.SetVisible(false);
  Timer22.SetEnabled(false);
}

void TMainForm::TimerritaTimer() { run_.HandTick(); }

void TMainForm::ScaleApplied(BandScale scale, const ui::Bitmap& clean, bool rescaled) {
  if (rescaled && !imgrita1.Picture().Empty()) imgrita1.AssignPicture(clean);
  // The credits line in its font and place at the scale.
  const int fontHeight = scale.Length(kCreditsFontHeight);
  Label1.SetBounds(scale.Length(kCreditsPlace), scale.Length(kCreditsPlace), Label1.Width(),
                   Label1.Height());
  if (Label1.font.height != fontHeight) {
    Label1.font.height = fontHeight;
    Label1.SetCaption(std::string());  // measured anew in the new font
    Label1.SetCaption(kCreditsText);
  }
}

void TMainForm::RequestReLay() {
  if (reLayPending_ || !HandleAllocated()) return;
  reLayPending_ = PostMessageA(Handle(), kReLayRequest, 0, 0) != FALSE;
}

bool TMainForm::IsRunWindow(HWND window) const {
  if (HandleAllocated() && window == Handle()) return true;
  for (const auto& d : run_.Windows())
    if (d && d->HandleAllocated() && window == d->Handle()) return true;
  return false;
}

void TMainForm::ActivationChanged(UINT msg, WPARAM wp, LPARAM lp) {
  if (!watchForeground_) return;
  // WM_ACTIVATEAPP tells of another thread's window taking the foreground;
  // WM_ACTIVATE names the window that takes it, or none when another
  // thread's does (WM_ACTIVATEAPP tells of that).
  const HWND to = reinterpret_cast<HWND>(lp);
  const bool lost =
      msg == WM_ACTIVATEAPP ? wp == FALSE : LOWORD(wp) == WA_INACTIVE && to && !IsRunWindow(to);
  if (lost) Close();
}

LRESULT TMainForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP: ActivationChanged(msg, wp, lp); break;
    case WM_DISPLAYCHANGE:
      // Every top-level window of the run hears of the change.
      RequestReLay();
      break;
    case WM_DPICHANGED:
      // The monitors say the new density; the system's rectangle is no use
      // to a window that covers its monitor.
      RequestReLay();
      return 0;
    case kReLayRequest:
      reLayPending_ = false;
      // A display at a new scale shows its hands again at once.
      // Unseen, they wait until seen again.
      if (run_.ReLay() && run_.Seen()) run_.DrawHands(Environment().LocalTime());
      return 0;
    case WM_DESTROY: run_.StopHearing(); break;
  }
  // Whether anybody sees the run: the display state and session notices.
  run_.Hear(msg, wp, lp);
  return ui::Form::WndProc(msg, wp, lp);
}
