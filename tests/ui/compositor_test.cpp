// The compositor against a plain rendering: synthetic graphic controls on a
// panel (opaque ones that paint every pixel of their bounds, see-through
// ones that paint only a frame and a bar), moved, stacked, changed and
// jumped about. Whenever a step has reached the screen, every pixel of the
// panel must be what painting the whole scene from scratch gives.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "base/pending_changes.h"
#include "support/screen_grab.h"
#include "ui/application.h"
#include "ui/compositor.h"
#include "ui/form.h"
#include "ui/handle.h"
#include "ui/panel.h"

namespace {

constexpr int kPanelW = 480, kPanelH = 300;
constexpr uint32_t kBackground = 0x203040;
constexpr int kFrame = 6;  // a see-through control's frame and half its bar

// Every pixel differs from its neighbours, and each change gives new
// colours, so a pixel copied one place off or left over from before shows.
uint32_t SwatchColor(int id, int generation, int x, int y) {
  return uint32_t((x * 3 + id * 61 + generation * 97) & 0xFF) << 16 |
         uint32_t((y * 5 + id * 37 + generation * 29) & 0xFF) << 8 |
         uint32_t(((x ^ y) + id * 11 + generation * 43) & 0xFF);
}

class Swatch : public ui::GraphicControl {
 public:
  Swatch(int id, bool opaque, int w, int h)
      : id_(id), opaque_(opaque), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dib_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    pixels_ = static_cast<uint32_t*>(bits);
    keep_ = std::make_unique<ui::SelectGuard>(dc_.get(), dib_.get());
    width_ = w;
    height_ = h;
    Recolour(RECT{0, 0, w, h});
  }
  ~Swatch() override { keep_.reset(); }

  bool Opaque() const override { return opaque_; }

  // The parts it paints, in its own coordinates.
  std::vector<RECT> PaintedParts() const {
    const int w = width_, h = height_;
    if (opaque_) return {RECT{0, 0, w, h}};
    return {RECT{0, 0, w, kFrame}, RECT{0, h - kFrame, w, h}, RECT{0, kFrame, kFrame, h - kFrame},
            RECT{w - kFrame, kFrame, w, h - kFrame},
            RECT{kFrame, h / 2 - kFrame, w - kFrame, h / 2 + kFrame}};
  }
  // Its colour at (x, y) of its own, false where it lets through what lies
  // below.
  bool PixelAt(int x, int y, uint32_t& colour) const {
    const POINT p{x, y};
    for (const RECT& r : PaintedParts())
      if (PtInRect(&r, p)) {
        colour = pixels_[size_t(y) * width_ + x] & 0xFFFFFF;
        return true;
      }
    return false;
  }

  void Paint(HDC dc, const RECT& clip) override {
    for (const RECT& part : PaintedParts()) {
      RECT r;
      if (IntersectRect(&r, &part, &clip))
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, dc_.get(), r.left, r.top,
               SRCCOPY);
    }
  }

  // New colours in r, collected the way a display collects a hand tick's
  // strokes, for the window system in one go (TakeChanges).
  void Change(const RECT& r) {
    Recolour(r);
    changes_.Add(px::Rect{r.left, r.top, r.right, r.bottom});
  }
  std::vector<RECT> TakeChanges() {
    std::vector<RECT> parts;
    for (const px::Rect& r : changes_.Take())
      parts.push_back(RECT{r.left, r.top, r.right, r.bottom});
    return parts;
  }

 private:
  void Recolour(const RECT& r) {
    ++generation_;
    for (int y = std::max(0, int(r.top)); y < std::min(height_, int(r.bottom)); ++y)
      for (int x = std::max(0, int(r.left)); x < std::min(width_, int(r.right)); ++x)
        pixels_[size_t(y) * width_ + x] = SwatchColor(id_, generation_, x, y);
  }

  int id_;
  bool opaque_;
  int generation_ = 0;
  ui::UniqueMemoryDC dc_;
  ui::UniqueBitmap dib_;
  uint32_t* pixels_ = nullptr;
  std::unique_ptr<ui::SelectGuard> keep_;
  px::PendingChanges changes_{8};
};

struct SwatchPlace {
  int left, top, width, height;
  bool opaque;
};

enum class Op {
  Move,
  Jump,
  Change,
  Scatter,
  Hide,
  Show,
  Batch,
  BatchJump,
  BatchChange,
  Hold,
  HeldBack,
  Paint
};
struct Step {
  Op op;
  int who;
  int a, b, c, d;
};
// Moves all of who's swatches by (dx, dy) in one handled message; -1 for
// every swatch.
Step Move(int who, int dx, int dy) { return {Op::Move, who, dx, dy, 0, 0}; }
Step Jump(int who, int x, int y) { return {Op::Jump, who, x, y, 0, 0}; }
Step Change(int who, int l, int t, int r, int b) { return {Op::Change, who, l, t, r, b}; }
// n separate 2 x 2 changes spread over the swatch: more than the update
// region is painted piece by piece with, or fewer.
Step Scatter(int who, int n) { return {Op::Scatter, who, n, 0, 0, 0}; }
// Every swatch moved by (dx, dy) within one batch of moves.
Step Batch(int dx, int dy) { return {Op::Batch, -1, dx, dy, 0, 0}; }
// Within one batch: the first swatch jumps to (x, y), the others move by
// (dx, dy), as in the band's jump tick.
Step BatchJump(int x, int y, int dx, int dy) { return {Op::BatchJump, -1, x, y, dx, dy}; }
// Within one batch: the first swatch moves by (dx, dy), the second changes
// a corner, then the others move.
Step BatchChange(int dx, int dy) { return {Op::BatchChange, -1, dx, dy, 0, 0}; }
// Changes from now on wait for the next move, which repaints them with its
// copy (MoveBatch::Repaint), or the next paint (Compositor::BeforePaint).
Step Hold() { return {Op::Hold, 0, 0, 0, 0, 0}; }
// Runs the messages waiting and checks that nothing reached the window
// system: the changes since the hold are still held.
Step HeldBack() { return {Op::HeldBack, 0, 0, 0, 0, 0}; }
Step Hide(int who) { return {Op::Hide, who, 0, 0, 0, 0}; }
Step Show(int who) { return {Op::Show, who, 0, 0, 0, 0}; }
// Lets what the steps since the last paint reach the screen, then checks
// every pixel.
Step Paint() { return {Op::Paint, 0, 0, 0, 0, 0}; }

struct Scenario {
  const char* name;
  std::vector<SwatchPlace> swatches;  // bottom first
  std::vector<Step> steps;
};

const Scenario kScenarios[] = {
    {"OpaqueDriftsLeftAndRight",
     {{40, 40, 200, 140, true}},
     {Move(0, -1, 0), Paint(), Move(0, -1, 0), Move(0, -1, 0), Paint(), Move(0, 1, 0), Paint(),
      Move(0, 3, 0), Paint()}},
    {"OpaqueDriftsDownAndUp",
     {{40, 40, 200, 140, true}},
     {Move(0, 0, 1), Paint(), Move(0, 0, -2), Paint(), Move(0, 0, 8), Paint()}},
    {"DiagonalMove", {{40, 40, 200, 140, true}}, {Move(0, 1, 1), Paint(), Move(0, -2, 1), Paint()}},
    {"SideBySideMoveTogether",
     {{20, 60, 200, 150, true}, {220, 60, 200, 150, true}},
     {Move(-1, -1, 0), Paint(), Move(-1, -1, 0), Move(-1, -1, 0), Paint(), Move(-1, 2, 0), Paint(),
      Move(-1, 1, 0), Paint()}},
    {"AcrossThePanelEdges",
     {{-150, 40, 200, 140, true}, {420, 100, 200, 140, true}},
     {Move(0, -1, 0), Move(1, 1, 0), Paint(), Move(0, 2, 0), Move(1, -2, 0), Paint(),
      Move(0, 0, -1), Paint()}},
    {"SeeThroughAboveAMovingPicture",
     {{40, 40, 300, 180, true}, {100, 90, 150, 80, false}},
     {Move(0, -1, 0), Paint(), Move(0, 2, 0), Move(0, 0, 1), Paint(), Move(0, 0, -3), Paint()}},
    {"SeeThroughMoves",
     {{40, 40, 300, 180, true}, {100, 90, 150, 80, false}},
     {Move(1, 1, 0), Paint(), Move(1, -3, 0), Paint(), Move(1, 0, 2), Paint()}},
    {"LowerOpaqueMovesUnderUpper",
     {{40, 40, 300, 180, true}, {200, 20, 120, 100, true}},
     {Move(0, 1, 0), Paint(), Move(0, -2, 0), Paint(), Move(0, 0, 2), Paint(), Move(1, -1, 0),
      Paint()}},
    {"UpperOpaqueMovesOverLower",
     {{40, 40, 300, 180, true}, {200, 20, 120, 100, true}},
     {Move(1, -1, 0), Paint(), Move(1, 0, 3), Paint()}},
    {"ChangeThenMoveInOneMessage",
     {{40, 40, 300, 180, true}},
     {Change(0, 10, 10, 60, 40), Move(0, -1, 0), Paint(), Change(0, 250, 100, 300, 180),
      Move(0, 2, 0), Paint(), Change(0, 0, 0, 300, 5), Move(0, 0, 1), Paint()}},
    {"MovedTwiceWithChangesWaiting",
     {{40, 40, 300, 180, true}, {360, 40, 100, 100, true}},
     {Change(0, 100, 20, 140, 60), Move(0, -1, 0), Change(0, 120, 30, 200, 90), Move(0, -1, 0),
      Change(1, 0, 0, 100, 100), Move(1, 1, 0), Paint()}},
    {"ChangeBelowASeeThroughThenMove",
     {{40, 40, 300, 180, true}, {100, 90, 150, 80, false}},
     {Change(0, 70, 60, 200, 120), Move(0, 1, 0), Paint(), Change(1, 0, 0, 150, 80), Move(0, -1, 0),
      Paint()}},
    {"ScatteredChangesFewAndMany",
     {{10, 10, 460, 280, true}},
     {Scatter(0, 60), Paint(), Scatter(0, 900), Paint(), Scatter(0, 40), Move(0, 1, 0), Paint()}},
    {"HideAndShowOverAMovingPicture",
     {{40, 40, 300, 180, true}, {100, 90, 150, 80, true}, {60, 150, 120, 60, false}},
     {Hide(1), Move(0, -1, 0), Paint(), Show(1), Move(0, 1, 0), Paint(), Hide(2), Move(0, 0, 1),
      Paint(), Show(2), Paint()}},
    // A band of two pictures, as the display moves it: one copy for both.
    {"BatchSideBySide",
     {{-300, 20, 500, 260, true}, {200, 20, 500, 260, true}},
     {Batch(-1, 0), Paint(), Batch(-1, 0), Batch(-1, 0), Paint(), Batch(1, 0), Paint(), Batch(2, 0),
      Batch(0, 1), Paint()}},
    // A band that fills the panel, as on a screen the map covers: the
    // steps copy the whole panel.
    {"BatchFillingThePanel",
     {{-300, 0, 500, kPanelH, true}, {200, 0, 500, kPanelH, true}, {8, 8, 300, 40, false}},
     {Batch(-1, 0), Paint(), Hide(2), Batch(-1, 0), Paint(), Batch(2, 0), Paint(), Hold(),
      Change(1, 100, 100, 140, 140), Change(0, 380, 50, 420, 90), HeldBack(), Batch(1, 0), Paint(),
      Batch(0, 1), Paint(), Show(2), Batch(-1, 0), Paint()}},
    {"BatchUnderASeeThrough",
     {{-300, 20, 500, 260, true}, {200, 20, 500, 260, true}, {8, 8, 300, 40, false}},
     {Batch(-1, 0), Paint(), Change(1, 0, 0, 500, 30), Batch(1, 0), Paint(), Hide(2), Batch(1, 0),
      Paint()}},
    {"BatchOneOffThePanel",
     {{-20, 20, 500, 260, true}, {480, 20, 500, 260, true}},
     {Batch(-1, 0), Paint(), Batch(1, 0), Batch(1, 0), Paint()}},
    {"BatchWithAGapBetween",
     {{-300, 20, 400, 260, true}, {200, 20, 400, 260, true}},
     {Batch(-1, 0), Paint(), Batch(2, 0), Paint()}},
    {"BatchOverlapping",
     {{-100, 20, 400, 260, true}, {200, 40, 400, 200, true}},
     {Batch(-1, 0), Paint(), Batch(0, 2), Paint()}},
    {"BatchWithASeeThroughMoving",
     {{-300, 20, 500, 260, true}, {200, 20, 500, 260, true}, {60, 60, 150, 80, false}},
     {Batch(-1, 0), Paint(), Batch(1, 0), Paint()}},
    {"BatchWithAJump",
     {{-2, 20, 500, 260, true}, {-502, 20, 500, 260, true}},
     {BatchJump(-1000, 20, 1, 0), Paint(), BatchJump(-1, 20, 1, 0), Paint(),
      BatchJump(3, 20, -1, 0), Paint()}},
    {"BatchWithAChangeBetween",
     {{-300, 20, 500, 260, true}, {200, 20, 500, 260, true}},
     {BatchChange(-1, 0), Paint(), BatchChange(1, 0), BatchChange(1, 0), Paint()}},
    // A hand tick's changes held for the band's next step, which copies
    // the screen under them: they are painted where the step took them.
    {"HeldChangesGoWithTheNextMove",
     {{-300, 20, 500, 260, true}, {200, 20, 500, 260, true}, {8, 8, 300, 40, false}},
     {Hold(),
      Change(0, 300, 100, 360, 160),
      Change(1, 0, 0, 40, 40),
      HeldBack(),
      Batch(-1, 0),
      Paint(),
      Hold(),
      Scatter(0, 60),
      Scatter(1, 60),
      HeldBack(),
      Batch(2, 0),
      Paint(),
      Hold(),
      Change(1, 0, 0, 500, 30),
      HeldBack(),
      BatchJump(-1000, 20, 1, 0),
      Paint(),
      Hold(),
      Change(0, 0, 200, 500, 260),
      HeldBack(),
      Move(2, 1, 0),
      Paint()}},
    // The band's step alone copies the screen: the held changes are
    // painted where the copy took them, not where they were drawn.
    {"HeldChangesGoWhereTheStepTookThem",
     {{-300, 20, 500, 260, true}, {200, 20, 500, 260, true}},
     {Hold(), Change(1, 100, 100, 140, 140), Change(0, 380, 50, 420, 90), HeldBack(), Batch(-1, 0),
      Paint(), Hold(), Change(0, 350, 200, 400, 240), HeldBack(), Batch(1, 0), Paint()}},
    // ...or with a paint that comes first, and never later than that.
    {"HeldChangesGoWithAnEarlierPaint",
     {{-300, 20, 500, 260, true}, {200, 20, 500, 260, true}, {8, 8, 300, 40, false}},
     {Hold(), Change(0, 300, 100, 360, 160), HeldBack(), Hide(2), Paint(),
      Change(1, 10, 10, 50, 50), Paint(), Show(2), Batch(-1, 0), Paint()}},
    // Jumps shorter than the pictures are wide, then steps, as when the
    // band is placed anew.
    {"JumpsWithinTheirWidth",
     {{-300, 20, 1000, 260, true}, {700, 20, 1000, 260, true}},
     {Jump(0, 150, 20), Jump(1, -850, 20), Move(-1, -1, 0), Paint(), Jump(0, -420, 20),
      Jump(1, 580, 20), Move(-1, 1, 0), Paint(), Jump(0, -20, 20), Move(-1, -1, 0), Move(-1, -1, 0),
      Paint()}},
    {"LongJumps",
     {{40, 40, 200, 140, true}, {240, 40, 200, 140, true}},
     {Jump(0, -2600, 40), Paint(), Jump(0, 120, 100), Paint(), Move(1, 9, 0), Paint(),
      Move(1, 0, -40), Paint(), Jump(1, 30, 30), Move(0, -1, 0), Paint()}},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Each scenario on a panel with a window of its own and on one that paints
// in the form's window.
class CompositorScenario : public testing::TestWithParam<std::tuple<Scenario, bool>> {
 protected:
  void SetUp() override {
    ui::Application::Instance().Initialize();
    form_.borderStyle = ui::BorderStyle::None;
    form_.stayOnTop = true;
    form_.SetBounds(30, 30, kPanelW, kPanelH);
    form_.SetClientSize(kPanelW, kPanelH);
    panel_.SetParent(&form_);
    panel_.SetBounds(0, 0, kPanelW, kPanelH);
    panel_.align = ui::Align::Client;
    panel_.color = kBackground;
    panel_.sharesParentWindow = std::get<1>(GetParam());
    int id = 0;
    for (const SwatchPlace& s : std::get<0>(GetParam()).swatches) {
      swatches_.push_back(std::make_unique<Swatch>(++id, s.opaque, s.width, s.height));
      swatches_.back()->SetLeft(s.left);
      swatches_.back()->SetTop(s.top);
      swatches_.back()->SetParent(&panel_);
    }
    // Held changes go with a paint that comes before the next move.
    panel_.GetCompositor().BeforePaint = [this] {
      if (holding_) HandOver();
    };
    form_.Show();
    Settle();
  }
  void TearDown() override {
    panel_.GetCompositor().BeforePaint = nullptr;
    swatches_.clear();
    form_.DestroyHandle();
    ui::Application::Instance().ProcessMessages();
  }

  void Settle() {
    ui::Application::Instance().ProcessMessages();
    UpdateWindow(panel_.Handle());
    ui::Application::Instance().ProcessMessages();
  }

  // Every swatch's changes to the window system, one call each.
  void HandOver() {
    holding_ = false;
    for (const auto& w : swatches_)
      if (std::vector<RECT> parts = w->TakeChanges(); !parts.empty())
        panel_.GetCompositor().InvalidateChild(*w, parts);
  }
  // The held changes go with the moves of the batch.
  void RepaintWith(ui::MoveBatch& batch) {
    if (!holding_) return;
    holding_ = false;
    for (const auto& w : swatches_) batch.Repaint(*w, w->TakeChanges());
  }

  void Apply(const Step& s) {
    ApplyStep(s);
    if (!holding_) HandOver();  // what the step changed, as its handler ends
  }

  void ApplyStep(const Step& s) {
    std::vector<Swatch*> who;
    for (size_t i = 0; i < swatches_.size(); ++i)
      if (s.who < 0 || size_t(s.who) == i) who.push_back(swatches_[i].get());
    switch (s.op) {
      case Op::Move: {
        std::unique_ptr<ui::MoveBatch> heldWith;
        if (holding_) {
          heldWith = std::make_unique<ui::MoveBatch>(&panel_);
          RepaintWith(*heldWith);
        }
        for (Swatch* w : who)
          w->SetBounds(w->Left() + s.a, w->Top() + s.b, w->Width(), w->Height());
        break;
      }
      case Op::Jump:
        for (Swatch* w : who) w->SetBounds(s.a, s.b, w->Width(), w->Height());
        break;
      case Op::Change:
        for (Swatch* w : who) w->Change(RECT{s.a, s.b, s.c, s.d});
        break;
      case Op::Scatter:
        for (Swatch* w : who) {
          // Ten pixels apart: no two in one collected cell, none touching,
          // so every change stays a piece of its own.
          const int columns = w->Width() / 10, rows = w->Height() / 10;
          for (int i = 0; i < s.a; ++i) {
            const int x = i % columns * 10 + 1, y = i / columns % rows * 10 + 1;
            w->Change(RECT{x, y, x + 2, y + 2});
          }
        }
        break;
      case Op::Hide:
        for (Swatch* w : who) w->SetVisible(false);
        break;
      case Op::Show:
        for (Swatch* w : who) w->SetVisible(true);
        break;
      case Op::Batch: {
        ui::MoveBatch together(&panel_);
        RepaintWith(together);
        for (Swatch* w : who)
          w->SetBounds(w->Left() + s.a, w->Top() + s.b, w->Width(), w->Height());
        break;
      }
      case Op::BatchJump: {
        ui::MoveBatch together(&panel_);
        RepaintWith(together);
        who[0]->SetBounds(s.a, s.b, who[0]->Width(), who[0]->Height());
        for (size_t i = 1; i < who.size(); ++i)
          who[i]->SetBounds(who[i]->Left() + s.c, who[i]->Top() + s.d, who[i]->Width(),
                            who[i]->Height());
        break;
      }
      case Op::BatchChange: {
        ui::MoveBatch together(&panel_);
        for (size_t i = 0; i < who.size(); ++i) {
          if (i == 1) {
            who[i]->Change(RECT{0, 0, 40, 40});
            HandOver();  // drawn in the batch, before the move
          }
          who[i]->SetBounds(who[i]->Left() + s.a, who[i]->Top() + s.b, who[i]->Width(),
                            who[i]->Height());
        }
        break;
      }
      case Op::Hold: holding_ = true; break;
      case Op::HeldBack:
        ui::Application::Instance().ProcessMessages();
        EXPECT_FALSE(GetUpdateRect(panel_.Handle(), nullptr, FALSE)) << "held changes went out";
        break;
      case Op::Paint: ExpectPlainRendering(); break;
    }
  }

  // The panel as painting every control anew, bottom first, gives it.
  std::vector<uint32_t> PlainRendering() const {
    std::vector<uint32_t> out(size_t(kPanelW) * kPanelH, kBackground);
    for (const auto& s : swatches_) {
      if (!s->Visible()) continue;
      for (int y = std::max(0, s->Top()); y < std::min(kPanelH, s->Top() + s->Height()); ++y)
        for (int x = std::max(0, s->Left()); x < std::min(kPanelW, s->Left() + s->Width()); ++x) {
          uint32_t c;
          if (s->PixelAt(x - s->Left(), y - s->Top(), c)) out[size_t(y) * kPanelW + x] = c;
        }
    }
    return out;
  }

  void ExpectPlainRendering() {
    Settle();
    POINT origin{0, 0};
    ClientToScreen(panel_.Handle(), &origin);
    const std::vector<uint32_t> shown = GrabPixels(nullptr, origin.x, origin.y, kPanelW, kPanelH);
    const std::vector<uint32_t> want = PlainRendering();
    long wrong = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < kPanelH; ++y)
      for (int x = 0; x < kPanelW; ++x)
        if (shown[size_t(y) * kPanelW + x] != want[size_t(y) * kPanelW + x] && wrong++ == 0)
          firstX = x, firstY = y;
    EXPECT_EQ(wrong, 0) << "first at " << firstX << "," << firstY;
  }

  ui::Form form_;
  ui::Panel panel_;
  std::vector<std::unique_ptr<Swatch>> swatches_;
  bool holding_ = false;
};

TEST_P(CompositorScenario, ShowsThePlainRendering) {
  ExpectPlainRendering();
  const std::vector<Step>& steps = std::get<0>(GetParam()).steps;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("after step " + std::to_string(i + 1));
    Apply(steps[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CompositorScenario,
                         testing::Combine(testing::ValuesIn(kScenarios), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Scenario, bool>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_InTheFormsWindow" : "");
                         });

}  // namespace
