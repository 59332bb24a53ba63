// A panel that paints in its form's window instead of a window of its own:
// the form's window shows it, hands it the mouse and its cursor, and the
// panel follows the form's size, visibility and window.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_grab.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/panel.h"

namespace {

// Shows a form, a panel sharing its window and a block on the panel, then compares the real screen
// with the colours expected at each pixel. Mouse and cursor messages are sent to the form's
// window, and the handlers note in heard_ which control got the move and where. Changes to size,
// visibility or window are followed by a new comparison, which first lets pending messages and
// painting finish. The last test uses a panel that does not fill its form. Colours are 0xRRGGBB.
constexpr uint32_t kFormColor = 0x204080, kPanelColor = 0x103010, kBlockColor = 0xE0C020;

// An opaque block of one colour.
class Block : public ui::GraphicControl {
 public:
  // Draws from 0,0, so the DC must arrive with its origin at the block's corner, even though the
  // window belongs to the form. RGB() reorders the colour because GDI keeps red in the lowest
  // byte: 0xE0C020 is split into 0xE0, 0xC0 and 0x20.
  void Paint(HDC dc, const RECT&) override {
    RECT r{0, 0, Width(), Height()};
    HBRUSH b =
        CreateSolidBrush(RGB(kBlockColor >> 16, (kBlockColor >> 8) & 0xFF, kBlockColor & 0xFF));
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  bool Opaque() const override { return true; }
};

// A null who and -1 coordinates mean that no move was heard.
struct Heard {
  const ui::Control* who = nullptr;
  int x = -1, y = -1;
};

class SharedWindow : public testing::Test {
 protected:
  void SetUp() override {
    ui::Application::Instance().Initialize();
    form_.borderStyle = ui::BorderStyle::None;
    // The pixels are read from the screen itself, so another window lying above the form would
    // spoil the comparison.
    form_.stayOnTop = true;
    form_.cursor = IDC_CROSS;
    form_.color = kFormColor;
    form_.SetBounds(30, 30, 300, 200);
    form_.SetClientSize(300, 200);
    panel_.SetParent(&form_);
    panel_.align = ui::Align::Client;
    panel_.color = kPanelColor;
    panel_.sharesParentWindow = true;
    block_.SetParent(&panel_);
    block_.SetBounds(40, 30, 100, 50);
    auto hear = [this](ui::Control& who, int x, int y) { heard_ = {&who, x, y}; };
    panel_.OnMouseMove = hear;
    block_.OnMouseMove = hear;
    form_.Show();
    Settle();
  }
  void TearDown() override {
    form_.DestroyHandle();
    ui::Application::Instance().ProcessMessages();
  }
  void Settle() {
    ui::Application::Instance().ProcessMessages();
    // Paints at once whatever is still invalid, instead of waiting for WM_PAINT to come up in the
    // queue.
    UpdateWindow(form_.Handle());
    ui::Application::Instance().ProcessMessages();
  }
  // What the form's client area shows, with the block where it stands.
  void ExpectShown(bool panelShown, const std::string& when) {
    SCOPED_TRACE(when);
    Settle();
    const int w = form_.ClientWidth(), h = form_.ClientHeight();
    POINT origin{0, 0};
    ClientToScreen(form_.Handle(), &origin);
    const std::vector<uint32_t> shown = GrabPixels(nullptr, origin.x, origin.y, w, h);
    // These bounds are relative to the panel. They serve as form coordinates only because the
    // panel fills the form from 0,0.
    const RECT b = block_.BoundsRect();
    long wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Right and bottom are exclusive: the block at 40,30 sized 100 by 50 covers x 40 to 139
        // and y 30 to 79.
        const bool onBlock = x >= b.left && x < b.right && y >= b.top && y < b.bottom;
        const uint32_t want = !panelShown ? kFormColor : onBlock ? kBlockColor : kPanelColor;
        wrong += shown[size_t(y) * w + x] != want;
      }
    EXPECT_EQ(wrong, 0);
  }

  // The form is declared first and so destroyed last, after the controls placed on it.
  ui::Form form_;
  ui::Panel panel_;
  Block block_;
  Heard heard_;
};

TEST_F(SharedWindow, PaintsInTheFormsWindowAndHearsItsMouse) {
  EXPECT_EQ(panel_.Handle(), form_.Handle());
  EXPECT_EQ(GetWindow(form_.Handle(), GW_CHILD), nullptr) << "the panel made a window";
  EXPECT_EQ(panel_.Width(), 300);
  EXPECT_EQ(panel_.Height(), 200);
  ExpectShown(true, "shown");

  const struct {
    int x, y;
    const ui::Control* who;
    int wantX, wantY;
  } moves[] = {{50, 35, &block_, 10, 5}, {139, 79, &block_, 99, 49}, {200, 150, &panel_, 200, 150}};
  // Coordinates arrive relative to the control hit: 50,35 less the block's corner 40,30 gives
  // 10,5, and 139,79 is its last pixel, 99,49. At 200,150 only the panel is hit, and its corner is
  // the form's. Clearing heard_ keeps an earlier move from passing for this one.
  for (const auto& m : moves) {
    heard_ = {};
    SendMessageA(form_.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(m.x, m.y));
    EXPECT_EQ(heard_.who, m.who) << m.x << "," << m.y;
    EXPECT_EQ(heard_.x, m.wantX);
    EXPECT_EQ(heard_.y, m.wantY);
  }

  // The form's class has the cross; over the panel the panel's arrow shows.
  SetCursor(nullptr);
  SendMessageA(form_.Handle(), WM_SETCURSOR, WPARAM(form_.Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(SharedWindow, FollowsTheFormsSizeAndVisibility) {
  form_.SetBounds(30, 30, 360, 240);
  EXPECT_EQ(panel_.Width(), 360);
  EXPECT_EQ(panel_.Height(), 240);
  RECT r;
  GetWindowRect(form_.Handle(), &r);
  // Panel and form have one handle, so moving the panel's window to its own 0,0 would carry the
  // form to the screen's corner.
  EXPECT_EQ(r.left, 30) << "the panel placed the form";
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right - r.left, 360);
  ExpectShown(true, "grown");

  // Reaches x 349 and y 229, which fits the grown form but would overrun the first 300 by 200.
  block_.SetBounds(250, 180, 100, 50);
  ExpectShown(true, "block moved");

  // Hiding the panel must not hide the window it shares; the block goes with the panel, leaving
  // the form's colour everywhere.
  panel_.SetVisible(false);
  EXPECT_TRUE(IsWindowVisible(form_.Handle()));
  ExpectShown(false, "panel hidden: the form's own colour");
  panel_.SetVisible(true);
  ExpectShown(true, "panel shown again");
}

TEST_F(SharedWindow, GoesWithTheFormsWindowAndComesBackWithIt) {
  form_.DestroyHandle();
  // The panel must not keep the destroyed window's handle; it takes the new one when the form is
  // shown again.
  EXPECT_FALSE(panel_.HandleAllocated());
  form_.Show();
  EXPECT_EQ(panel_.Handle(), form_.Handle());
  ExpectShown(true, "after a new window");
}

// Without Client alignment the sharing flag has no effect, and the panel gets a real child window
// of the form.
TEST(SharedWindowAlignment, APanelNotFillingItsParentHasAWindowOfItsOwn) {
  ui::Application::Instance().Initialize();
  ui::Form form;
  form.SetBounds(30, 30, 300, 200);
  ui::Panel panel;
  panel.SetParent(&form);
  panel.SetBounds(10, 10, 100, 100);
  panel.sharesParentWindow = true;
  form.HandleNeeded();
  EXPECT_NE(panel.Handle(), form.Handle());
  EXPECT_EQ(GetParent(panel.Handle()), form.Handle());
  form.DestroyHandle();
}

}  // namespace
