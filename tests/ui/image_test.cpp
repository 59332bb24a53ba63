// A picture control on screen while its picture is given the clean copy and
// drawn on anew, as the hand tick does: whatever the lines do (stay, move,
// go), the screen shows the picture once the message is handled and the
// paint is done.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_grab.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/panel.h"

namespace {

constexpr int kW = 400, kH = 260;

struct Line {
  int x0, y0, x1, y1, width;
  uint32_t color;
};

class ImageOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    ui::Application::Instance().Initialize();
    clean_.SetSize(kW, kH);
    ui::Canvas& c = clean_.GetCanvas();
    for (int x = 0; x < kW; x += 5)
      c.FillRect(RECT{x, 0, x + 5, kH}, uint32_t(0x204060 + (x % 160) * 0x010101));
    form_.borderStyle = ui::BorderStyle::None;
    form_.stayOnTop = true;
    form_.SetBounds(40, 40, kW, kH);
    form_.SetClientSize(kW, kH);
    panel_.SetParent(&form_);
    panel_.SetBounds(0, 0, kW, kH);
    panel_.align = ui::Align::Client;
    image_.autoSize = true;
    image_.SetParent(&panel_);
    image_.AssignPicture(clean_);  // shared: drawing makes cells of its own
    form_.Show();
    Settle();
  }
  void TearDown() override {
    form_.DestroyHandle();
    ui::Application::Instance().ProcessMessages();
  }
  void Settle() {
    ui::Application::Instance().ProcessMessages();
    UpdateWindow(panel_.Handle());
    ui::Application::Instance().ProcessMessages();
  }
  // One tick: the clean copy, then the lines, within one message's work.
  void Tick(const std::vector<Line>& lines) {
    image_.AssignPicture(clean_);
    ui::Canvas& c = image_.GetCanvas();
    for (const Line& l : lines) {
      c.SetPenColor(l.color);
      c.SetPenWidth(l.width);
      c.MoveTo(l.x0, l.y0);
      c.LineTo(l.x1, l.y1);
    }
  }
  void ExpectScreenShowsThePicture(const std::string& when) {
    SCOPED_TRACE(when);
    Settle();
    POINT origin{0, 0};
    ClientToScreen(panel_.Handle(), &origin);
    const std::vector<uint32_t> shown = GrabPixels(nullptr, origin.x, origin.y, kW, kH);
    long wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        wrong += shown[size_t(y) * kW + x] != image_.Picture().Pixel(x, y);
    EXPECT_EQ(wrong, 0);
  }

  ui::Bitmap clean_;
  ui::Form form_;
  ui::Panel panel_;
  ui::Image image_;
};

TEST_F(ImageOnScreen, EveryTickShowsItsOwnLines) {
  const Line hour{200, 130, 260, 60, 9, 0xFFFFFF}, minute{200, 130, 90, 200, 5, 0x000000},
      second{200, 130, 330, 170, 2, 0xFF2020}, moved{200, 130, 310, 230, 2, 0xFF2020};
  const struct {
    const char* name;
    std::vector<Line> lines;
  } ticks[] = {
      {"first tick", {hour, minute, second}},
      {"the same lines again", {hour, minute, second}},
      {"the same once more", {hour, minute, second}},
      {"one line moved", {hour, minute, moved}},
      {"one line gone", {hour, minute}},
      {"no line: nothing drawn after the clean copy", {}},
      {"all back", {hour, minute, second}},
  };
  for (const auto& t : ticks) {
    Tick(t.lines);
    ExpectScreenShowsThePicture(t.name);
  }
}

}  // namespace
