#include "ui/compositor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/overlay_plan.h"
#include "base/scroll_copy.h"
#include "base/update_runs.h"
#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/exception.h"
#include "ui/gui_context.h"

namespace ui {

// --- Invalidation -----------------------------------------------------------

namespace {

UniqueRegion RectRegion(const RECT& r) { return UniqueRegion(CreateRectRgnIndirect(&r)); }

void AddRect(HRGN to, const RECT& r) {
  if (IsRectEmpty(&r)) return;
  UniqueRegion piece = RectRegion(r);
  CombineRgn(to, to, piece.get(), RGN_OR);
}

// One region of many rectangles (RECT or px::Rect), overlapping or not, in
// one call: built rectangle by rectangle it costs three calls each, and a
// hand tick hands over dozens.
template <typename R>
UniqueRegion RectsRegion(const R* parts, size_t count) {
  std::vector<RECT> rects;
  rects.reserve(count);
  for (const R* r = parts; r != parts + count; ++r)
    if (r->right > r->left && r->bottom > r->top)
      rects.push_back(RECT{r->left, r->top, r->right, r->bottom});
  std::vector<char> buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = DWORD(rects.size());
  data->rdh.nRgnSize = DWORD(rects.size() * sizeof(RECT));
  RECT box{0, 0, 0, 0};
  for (const RECT& r : rects) UnionRect(&box, &box, &r);
  data->rdh.rcBound = box;
  std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return UniqueRegion(ExtCreateRegion(nullptr, DWORD(buffer.size()), data));
}
template <typename R>
UniqueRegion RectsRegion(const std::vector<R>& parts) {
  return RectsRegion(parts.data(), parts.size());
}

px::Rect Px(const RECT& r) {
  return px::Rect{int(r.left), int(r.top), int(r.right), int(r.bottom)};
}
RECT Win(const px::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// What painting and moving work out, kept from one paint to the next so
// that a paint, once the lists have grown, allocates nothing.
struct PaintScratch {
  std::vector<char> regionData;
  std::vector<px::Rect> pieces, runs;
  std::vector<GraphicControl*> controls;
  std::vector<px::Layer> layers;
  px::DirectPlan plan;
  std::vector<px::Move> moves;
  px::ScrollCopy copy;
  std::vector<px::Rect> rects;
};

PaintScratch& Scratch() { return Gui().Part<PaintScratch>(); }

// The rectangles of a region, into pieces (none when it cannot be read).
void RegionPieces(HRGN rgn, std::vector<char>& buffer, std::vector<px::Rect>& pieces) {
  pieces.clear();
  const DWORD size = GetRegionData(rgn, 0, nullptr);
  if (size == 0) return;
  buffer.resize(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (GetRegionData(rgn, size, data) == 0) return;
  const RECT* first = reinterpret_cast<const RECT*>(data->Buffer);
  for (const RECT* r = first; r != first + data->rdh.nCount; ++r) pieces.push_back(Px(*r));
}

// The owner's graphic children that show, bottom first, as layers.
PaintScratch& Layers(const WinControl& owner) {
  PaintScratch& s = Scratch();
  s.controls.clear();
  s.layers.clear();
  for (Control* c : owner.Children()) {
    auto* g = dynamic_cast<GraphicControl*>(c);
    if (!g || !g->Visible()) continue;
    s.controls.push_back(g);
    s.layers.push_back(px::Layer{Px(g->BoundsRect()), g->Opaque()});
  }
  return s;
}

// A move of the compositor's, and all of them.
template <typename M>
px::Move PxMove(const M& m) {
  return px::Move{Px(m.from), Px(m.child->BoundsRect())};
}
template <typename Moves>
const std::vector<px::Move>& PxMoves(const Moves& moves) {
  std::vector<px::Move>& out = Scratch().moves;
  out.clear();
  for (const auto& m : moves) out.push_back(PxMove(m));
  return out;
}

}  // namespace

void Compositor::Invalidate(const std::vector<RECT>& parts) {
  ResolveMoves();
  if (!owner_.HandleAllocated() || parts.empty()) return;
  if (parts.size() == 1) return owner_.InvalidateArea(parts[0]);
  UniqueRegion all = RectsRegion(parts);
  if (!all) {  // no memory for it: the parts one by one
    all.reset(CreateRectRgn(0, 0, 0, 0));
    for (const RECT& r : parts) AddRect(all.get(), r);
  }
  InvalidateRgn(owner_.Handle(), all.get(), FALSE);
}

namespace {
// What of a child's part (its coordinates) shows on the owner, in the
// owner's, appended to out.
void AddShownPart(const GraphicControl& child, RECT part, const RECT& owner,
                  std::vector<RECT>& out) {
  RECT shown = child.BoundsRect();
  if (!child.Visible() || !IntersectRect(&shown, &shown, &owner)) return;
  OffsetRect(&part, child.Left(), child.Top());
  if (IntersectRect(&part, &part, &shown)) out.push_back(part);
}
}  // namespace

void Compositor::InvalidateChildren(const std::vector<const GraphicControl*>& children,
                                    const std::vector<RECT>& parts) {
  const RECT owner{0, 0, owner_.Width(), owner_.Height()};
  std::vector<RECT> onOwner;
  for (const GraphicControl* child : children)
    for (const RECT& r : parts) AddShownPart(*child, r, owner, onOwner);
  Invalidate(onOwner);
}

void Compositor::RepaintWithMoves(const GraphicControl& child, const std::vector<RECT>& parts) {
  // Kept in the child's coordinates: wherever the moves take it, that is
  // where they show.
  if (batches_ > 0)
    for (const RECT& r : parts) withMoves_.push_back(ChildPart{&child, r});
}

// --- Moves ------------------------------------------------------------------

void Compositor::ChildMoved(const GraphicControl& child, const RECT& oldBounds) {
  if (!owner_.HandleAllocated()) return;
  // A child moved twice in one batch counts from where it was first.
  const auto known = std::find_if(moves_.begin(), moves_.end(),
                                  [&child](const Move& m) { return m.child == &child; });
  if (known == moves_.end()) moves_.push_back(Move{&child, oldBounds});
  if (batches_ == 0) ResolveMoves();
}

void Compositor::EndMoves() {
  if (batches_ == 0 || --batches_ > 0) return;
  ResolveMoves();
  ReleaseWithMoves();  // a batch that moved nothing
}

void Compositor::ResolveMoves() {
  if (moves_.empty()) return;
  std::vector<Move> moves;
  moves.swap(moves_);
  if (!owner_.HandleAllocated() || ScrollMoved(moves)) return ReleaseWithMoves();
  for (const Move& m : moves) {
    owner_.InvalidateArea(m.from);
    owner_.InvalidateArea(m.child->BoundsRect());
  }
  ReleaseWithMoves();
}

bool Compositor::ScrollMoved(const std::vector<Move>& moves) {
  const HWND hwnd = owner_.Handle();
  const std::vector<Control*>& children = owner_.Children();
  const px::Step step = px::StepOf(PxMove(moves[0]));
  // Only the short straight steps of a drifting picture; a long jump (the
  // new place at an activation) repaints, which costs little once. With
  // the destination alone as the copy's clip, Wine left a long jump's
  // pixels wrong on screen (see the clip below); the compositor test's
  // JumpsWithinTheirWidth scenario showed it every run, and now and then
  // ScreenEquality.SecondActivationShowsThePlainRendering and
  // MainFormTest.ScreenMatchesThePicturesAfterScrolling.
  if (!px::ShortStraight(step, drift::kMaxStep)) return false;
  // Every moved child: still ours, shown, opaque, the same size, moved by
  // the same step, by less than its size.
  size_t lowest = children.size();
  for (const Move& m : moves) {
    const GraphicControl& c = *m.child;
    const auto at = std::find(children.begin(), children.end(), &c);
    if (at == children.end() || !c.Visible() || !c.Opaque()) return false;
    lowest = std::min(lowest, size_t(at - children.begin()));
    if (!px::MovedBy(PxMove(m), step)) return false;
  }
  if (!IsWindowVisible(hwnd) || IsIconic(hwnd)) return false;
  for (Control* c : children)
    if (dynamic_cast<WinControl*>(c) && c->Visible()) return false;  // child windows clip the copy

  RECT client;
  GetClientRect(hwnd, &client);
  if (CoveredTheWholeArea(moves, client, lowest)) {
    // The band's every step: its pictures filled the window, and nothing
    // shows above them. One copy of the whole area leaves only the strip
    // it uncovers to repaint, which the copy invalidates itself: the plain
    // call, and no region worked out.
    ScrollWindowEx(hwnd, step.dx, step.dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    if (const std::vector<RECT> parts = TakeWithMoves(); !parts.empty()) Invalidate(parts);
    return true;
  }
  // Their old places on screen must make one rectangle (pictures side by
  // side), so that one copy moves them all.
  PaintScratch& scratch = Scratch();
  px::ScrollCopy& copy = scratch.copy;
  const std::vector<px::Move>& moved = PxMoves(moves);
  if (!px::PlanScrollCopy(moved.data(), moved.size(), step, Px(client), copy, scratch.rects))
    return false;
  // Pixels copied from a place still waiting for its paint are stale too:
  // the copy moves the window's update region along with them, as Windows
  // and Wine both do (the compositor test's change-then-move scenarios
  // check it), so asking for that region here, a server request every
  // step, adds nothing.
  // Controls above the lowest moved one that stayed were copied along or
  // copied over.
  for (size_t i = lowest + 1; i < children.size(); ++i) {
    Control* c = children[i];
    if (!c->Visible() ||
        std::any_of(moves.begin(), moves.end(), [c](const Move& m) { return m.child == c; }))
      continue;
    px::AddCopiedOver(Px(c->BoundsRect()), step, copy);
  }

  // The copy invalidates the strip it uncovers itself, in the same request;
  // only what else needs a repaint is invalidated below, if anything. Wine
  // copies only the part of the source inside the clip rectangle and
  // repaints the rest of the destination: source and destination together
  // are the clip, so that one strip, the one uncovered, is repainted (the
  // compositor test's drift and batch scenarios check the pixels).
  const RECT src = Win(copy.src), clip = Win(copy.clip);
  UniqueRegion uncovered(CreateRectRgn(0, 0, 0, 0));
  ScrollWindowEx(hwnd, step.dx, step.dy, &src, &clip, uncovered.get(), nullptr, SW_INVALIDATE);

  UniqueRegion repaint = RectsRegion(copy.repaint);
  if (!repaint) {  // no memory for it: the parts one by one
    repaint.reset(CreateRectRgn(0, 0, 0, 0));
    for (const px::Rect& r : copy.repaint) AddRect(repaint.get(), Win(r));
  }
  int left = CombineRgn(repaint.get(), repaint.get(), uncovered.get(), RGN_DIFF);
  // The batch's parts go in the same request, now that the copy is done.
  if (const std::vector<RECT> parts = TakeWithMoves(); !parts.empty()) {
    if (UniqueRegion more = RectsRegion(parts))
      left = CombineRgn(repaint.get(), repaint.get(), more.get(), RGN_OR);
    else
      Invalidate(parts);
  }
  if (left != NULLREGION) InvalidateRgn(hwnd, repaint.get(), FALSE);
  return true;
}

bool Compositor::CoveredTheWholeArea(const std::vector<Move>& moves, const RECT& client,
                                     size_t lowest) const {
  // Their old places, apart and within the area, adding up to all of it.
  const std::vector<px::Move>& moved = PxMoves(moves);
  if (!px::OldPlacesFill(moved.data(), moved.size(), Px(client))) return false;
  // Above the lowest moved one, only moved ones show.
  const std::vector<Control*>& children = owner_.Children();
  for (size_t i = lowest + 1; i < children.size(); ++i) {
    const Control* c = children[i];
    if (c->Visible() &&
        std::none_of(moves.begin(), moves.end(), [c](const Move& m) { return m.child == c; }))
      return false;
  }
  return true;
}

std::vector<RECT> Compositor::TakeWithMoves() {
  std::vector<ChildPart> kept;
  kept.swap(withMoves_);
  std::vector<RECT> parts;
  parts.reserve(kept.size());
  const RECT owner{0, 0, owner_.Width(), owner_.Height()};
  const std::vector<Control*>& children = owner_.Children();
  for (const ChildPart& k : kept) {
    // A child no longer ours (placed elsewhere) was repainted when it went.
    if (std::find(children.begin(), children.end(), k.child) == children.end()) continue;
    AddShownPart(*k.child, k.part, owner, parts);
  }
  return parts;
}

void Compositor::ReleaseWithMoves() {
  if (const std::vector<RECT> parts = TakeWithMoves(); !parts.empty()) Invalidate(parts);
}

void Compositor::ChildGone(const GraphicControl& child) {
  ResolveMoves();
  withMoves_.erase(std::remove_if(withMoves_.begin(), withMoves_.end(),
                                  [&child](const ChildPart& k) { return k.child == &child; }),
                   withMoves_.end());
}

// --- MoveBatch --------------------------------------------------------------

MoveBatch::MoveBatch(WinControl* owner) : compositor_(owner ? &owner->GetCompositor() : nullptr) {
  if (compositor_) compositor_->BeginMoves();
}

MoveBatch::~MoveBatch() {
  if (compositor_) compositor_->EndMoves();
}

// --- Painting ---------------------------------------------------------------

namespace {

// The update region's split, in the compositor's figures (measured with
// display_bench).
constexpr px::UpdateSplit kUpdateSplit{Compositor::kMaxPaintPieces, Compositor::kPieceShareOfBox,
                                       Compositor::kUpdateBandRows, Compositor::kUpdateGap};

// The owner's background and graphic children on dc: the screen's, each
// child's origin set and put back around its paint, or the buffer's, whose
// origin lands on composed's top-left corner.
class ChildPainter final : public px::LayerPainter {
 public:
  ChildPainter(HDC dc, const std::vector<GraphicControl*>& children, uint32_t color,
               const RECT* composed = nullptr)
      : dc_(dc), children_(children), color_(color), composed_(composed) {}

  void Background(const px::Rect* parts, size_t count) override {
    UniqueBrush background(CreateSolidBrush(ToColorRef(color_)));
    if (count == 1) {
      const RECT r = Win(parts[0]);
      ::FillRect(dc_, &r, background.get());
      return;
    }
    UniqueRegion bare = RectsRegion(parts, count);
    if (bare) {
      FillRgn(dc_, bare.get(), background.get());
      return;
    }
    for (size_t i = 0; i < count; ++i) {  // no memory for the region: one by one
      const RECT r = Win(parts[i]);
      ::FillRect(dc_, &r, background.get());
    }
  }

  void PaintLayer(size_t index, const px::Rect& part) override {
    GraphicControl* g = children_[index];
    RECT clip = Win(part);
    OffsetRect(&clip, -g->Left(), -g->Top());
    if (composed_) {
      SetViewportOrgEx(dc_, g->Left() - composed_->left, g->Top() - composed_->top, nullptr);
      g->Paint(dc_, clip);
      return;
    }
    POINT origin;
    SetViewportOrgEx(dc_, g->Left(), g->Top(), &origin);
    g->Paint(dc_, clip);
    SetViewportOrgEx(dc_, origin.x, origin.y, nullptr);
  }

 private:
  HDC dc_;
  const std::vector<GraphicControl*>& children_;
  uint32_t color_;
  const RECT* composed_;
};

}  // namespace

void Compositor::PaintUpdateRegion() {
  ResolveMoves();
  if (BeforePaint) BeforePaint();
  const HWND hwnd = owner_.Handle();
  PaintGuard paint(hwnd);
  const RECT& box = paint.area();
  // The paint's own region (what is to be painted and shows), from its DC
  // rather than asked of the window system again; in screen coordinates.
  UniqueRegion update(CreateRectRgn(0, 0, 0, 0));
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  int kind = GetRandomRgn(paint.dc(), update.get(), SYSRGN) == 1 ? COMPLEXREGION : ERROR;
  if (kind == COMPLEXREGION) kind = OffsetRgn(update.get(), -origin.x, -origin.y);
  if (kind == COMPLEXREGION) {
    PaintScratch& scratch = Scratch();
    RegionPieces(update.get(), scratch.regionData, scratch.pieces);
    if (px::PaintInParts(scratch.pieces, Px(box), kUpdateSplit)) {
      // One paint per band of rows and run of pieces in it that lie close
      // together: the DC is clipped to the region, so no pixel outside it
      // is written, and a paint costs per call more than per pixel (the
      // strokes of a hand tick leave hundreds of small pieces).
      px::UpdateRuns(scratch.pieces, kUpdateSplit, scratch.runs);
      for (const px::Rect& r : scratch.runs) Paint(paint.dc(), Win(r));
      return;
    }
  }
  Paint(paint.dc(), box);
}

void Compositor::Paint(HDC dc, const RECT& area) {
  // Only the rows where controls overlap (the credits line over the band)
  // need composing; the rest can still go straight to the screen.
  px::PaintInBands(
      Px(area), kBandRows, [&](const px::Rect& r) { return PaintDirect(dc, Win(r)); },
      [&](const px::Rect& r) { PaintBuffered(dc, Win(r)); });
}

// Straight to dc when every graphic child in the area is opaque and none
// overlaps another there: every pixel is then written once, so nothing
// flickers.
bool Compositor::PaintDirect(HDC dc, const RECT& area) {
  PaintScratch& s = Layers(owner_);
  if (!px::PlanDirect(s.layers, Px(area), s.plan)) return false;
  ChildPainter screen(dc, s.controls, owner_.color);
  px::PaintDirect(s.plan, screen);
  return true;
}

// Composes the area off screen, then copies it in one go.
void Compositor::PaintBuffered(HDC dc, const RECT& area) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (!bufferDC_) {
    bufferDC_.reset(CreateCompatibleDC(dc));
    if (!bufferDC_) ThrowOutOfMemory();
  }
  if (!buffer_ || bufferWidth_ < w) {
    // Grows to the widest band asked for; bands are at most kBandRows high.
    UniqueBitmap grown(
        CreateCompatibleBitmap(dc, std::max(w, bufferWidth_), std::max(h, kBandRows)));
    if (!grown) ThrowOutOfMemory();
    bufferSelected_.Select(bufferDC_.get(), grown.get());
    buffer_ = std::move(grown);  // the old one is out of the DC by now
    bufferWidth_ = std::max(w, bufferWidth_);
  }
  HDC mem = bufferDC_.get();
  SetViewportOrgEx(mem, -area.left, -area.top, nullptr);
  PaintScratch& s = Layers(owner_);
  ChildPainter buffer(mem, s.controls, owner_.color, &area);
  px::PaintComposed(s.layers, Px(area), buffer);
  SetViewportOrgEx(mem, 0, 0, nullptr);
  BitBlt(dc, area.left, area.top, w, h, mem, 0, 0, SRCCOPY);
}

}  // namespace ui
