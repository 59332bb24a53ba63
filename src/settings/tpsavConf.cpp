#include "settings/tpsavConf.h"

#include <exception>

#include "app/savInit.h"
#include "base/scope_exit.h"
#include "settings/speed.h"

TfrmConfig* frmConfig = nullptr;

namespace {
// How long the window in front may take to answer before it is taken for
// hung. A healthy host answers within milliseconds.
constexpr UINT kOwnerAnswerMs = 500;

// Disabling a window, and owning it, wait for its thread: a hung one would
// hold the dialog back until it answers. One that has not pumped for the
// system's hung time is given up at once; a newer hang costs the timeout.
bool Answers(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kOwnerAnswerMs,
                             &result) != 0;
}

void UseDialogFont(ui::Font& f) {
  f.name = "Arial";
  f.height = -12;
  f.color = 0x000000;
}
}  // namespace

TfrmConfig::TfrmConfig() {
  caption = "Horalux - Screensaver";
  borderStyle = ui::BorderStyle::Dialog;
  closeBoxOnly = true;
  position = ui::Position::ScreenCenter;
  scaled = true;  // laid out at 96 dpi, shown at the monitor's density
  SetBounds(444, 115, Width(), Height());
  SetClientSize(341, 175);
  UseDialogFont(font);
  initiallyVisible = true;
  dialogKeys = true;

  // Creation order is also the stacking order.
  struct Place {
    ui::StaticText& text;
    int left, top, width;
    const char* caption;
    bool visible;
  };
  for (const Place& p : {
           Place{Label2, 48, 120, 92, "Actual selection: ", false},
           Place{labSpeed, 96, 144, 53, "labSpeed", false},
           Place{Label4, 53, 56, 211, "Made by the Horalux team - free software", true},
           Place{Label5, 70, 32, 150, "Horalux - Screensaver", true},
       }) {
    UseDialogFont(p.text.font);
    p.text.SetBounds(p.left, p.top, p.width, 15);
    p.text.SetCaption(p.caption);
    p.text.SetVisible(p.visible);
    p.text.SetParent(this);
  }

  UseDialogFont(butOK.font);
  butOK.SetBounds(184, 120, 75, 25);
  butOK.SetCaption("OK");
  butOK.defaultButton = true;
  butOK.tabOrder = 0;
  butOK.SetVisible(false);
  butOK.OnClick = [this] { butOKClick(); };
  butOK.SetParent(this);

  UseDialogFont(butCancel.font);
  butCancel.SetBounds(264, 136, 75, 25);
  butCancel.SetCaption("Cancel");
  butCancel.cancelButton = true;
  butCancel.tabOrder = 1;
  butCancel.SetVisible(false);
  butCancel.OnClick = [this] { butCancelClick(); };
  butCancel.SetParent(this);

  UseDialogFont(SpeedBar.font);
  SpeedBar.SetBounds(-8, 72, 201, 33);
  SpeedBar.orientation = ui::TrackBarOrientation::Horizontal;
  SpeedBar.tickMarks = ui::TickMarks::BottomRight;
  SpeedBar.tickStyle = ui::TickStyle::Auto;
  SpeedBar.SetRange(speed::kMin, speed::kMax);
  SpeedBar.SetPosition(speed::kDefault);
  SpeedBar.SetFrequency(1);
  SpeedBar.SetSelection(0, 0);
  SpeedBar.tabOrder = 2;
  SpeedBar.SetVisible(false);
  SpeedBar.OnChange = [this] { SpeedBarChange(); };
  SpeedBar.SetParent(this);

  UseDialogFont(Button1.font);
  Button1.SetBounds(176, 80, 75, 25);
  Button1.SetCaption("OK");
  Button1.tabOrder = 3;
  Button1.OnClick = [this] { Button1Click(); };
  Button1.SetParent(this);

  OnCreate = [this] { FormCreate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
}

std::unique_ptr<ui::Registry> TfrmConfig::NewRegistry() const {
  return std::make_unique<ui::Registry>();
}

void TfrmConfig::FillCreateParams(ui::CreateParams& p) {
  ui::Form::FillCreateParams(p);
  // A window that does not answer (or is gone) is no owner: the dialog
  // opens unowned, as without arguments.
  if (SavedForegroundWindow && Answers(SavedForegroundWindow)) {
    owner_ = SavedForegroundWindow;
    p.parent = owner_;
    EnableWindow(owner_, FALSE);
  }
}

void TfrmConfig::FormCreate() {
  // The speed's name shows whatever happens to the reading.
  const base::ScopeExit showSpeed([this]() noexcept { SpeedBarChange(); });
  std::unique_ptr<ui::Registry> reg = NewRegistry();
  if (reg->OpenKey(speed::kKeyPath, false)) {
    try {
      SpeedBar.SetPosition(speed::Clamp(reg->ReadInteger(speed::kValueName)));
    } catch (const std::exception&) {
      // Missing, of another type or size: the designed position stays.
    }
  }
}

void TfrmConfig::SpeedBarChange() {
  if (const char* text = speed::Text(SpeedBar.Position())) labSpeed.SetCaption(text);
}

void TfrmConfig::butOKClick() {
  // Closed also when writing fails; the error then goes on to the
  // application's report.
  const base::ScopeExit close([this]() noexcept { Close(); });
  std::unique_ptr<ui::Registry> reg = NewRegistry();
  // A key that cannot be opened or made is passed over without a word.
  if (reg->OpenKey(speed::kKeyPath, true))
    reg->WriteInteger(speed::kValueName, SpeedBar.Position());
}

void TfrmConfig::butCancelClick() { Close(); }

void TfrmConfig::Button1Click() { Close(); }

void TfrmConfig::FormClose(ui::CloseAction&) {
  if (owner_) {
    EnableWindow(owner_, TRUE);
    SetForegroundWindow(owner_);
  }
}
