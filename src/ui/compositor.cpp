#include "ui/compositor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/exception.h"

namespace ui {

// --- Invalidation -----------------------------------------------------------

namespace {

UniqueRegion RectRegion(const RECT& r) { return UniqueRegion(CreateRectRgnIndirect(&r)); }

void AddRect(HRGN to, const RECT& r) {
  if (IsRectEmpty(&r)) return;
  UniqueRegion piece = RectRegion(r);
  CombineRgn(to, to, piece.get(), RGN_OR);
}

// One region of many rectangles, overlapping or not, in one call: built
// rectangle by rectangle it costs three calls each, and a hand tick hands
// over dozens.
UniqueRegion RectsRegion(const std::vector<RECT>& parts) {
  std::vector<RECT> rects;
  rects.reserve(parts.size());
  for (const RECT& r : parts)
    if (!IsRectEmpty(&r)) rects.push_back(r);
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

std::vector<RECT> RegionRects(HRGN rgn) {
  std::vector<RECT> rects;
  const DWORD size = GetRegionData(rgn, 0, nullptr);
  if (size == 0) return rects;
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (GetRegionData(rgn, size, data) == 0) return rects;
  const RECT* first = reinterpret_cast<const RECT*>(data->Buffer);
  rects.assign(first, first + data->rdh.nCount);
  return rects;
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
  const RECT first = moves[0].child->BoundsRect();
  const int dx = first.left - moves[0].from.left, dy = first.top - moves[0].from.top;
  // Straight moves only: one copy per move keeps the order of reads and
  // writes trivial.
  if ((dx == 0) == (dy == 0)) return false;
  // Only the short steps of a drifting picture; a long jump (the new place
  // at an activation) repaints, which costs little once. With the
  // destination alone as the copy's clip, Wine left a long jump's pixels
  // wrong on screen (see the clip below); the compositor test's
  // JumpsWithinTheirWidth scenario showed it every run, and now and then
  // ScreenEquality.SecondActivationShowsThePlainRendering and
  // MainFormTest.ScreenMatchesThePicturesAfterScrolling.
  if (std::abs(dx) > drift::kMaxStep || std::abs(dy) > drift::kMaxStep) return false;
  // Every moved child: still ours, shown, opaque, the same size, moved by
  // the same step, by less than its size.
  size_t lowest = children.size();
  for (const Move& m : moves) {
    const GraphicControl& c = *m.child;
    const auto at = std::find(children.begin(), children.end(), &c);
    if (at == children.end() || !c.Visible() || !c.Opaque()) return false;
    lowest = std::min(lowest, size_t(at - children.begin()));
    const RECT n = c.BoundsRect(), &o = m.from;
    const int w = o.right - o.left, h = o.bottom - o.top;
    if (n.left - o.left != dx || n.top - o.top != dy || n.right - n.left != w ||
        n.bottom - n.top != h)
      return false;
    if (std::abs(dx) >= w || std::abs(dy) >= h) return false;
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
    ScrollWindowEx(hwnd, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    if (const std::vector<RECT> parts = TakeWithMoves(); !parts.empty()) Invalidate(parts);
    return true;
  }
  // Their old places on screen must make one rectangle (pictures side by
  // side), so that one copy moves them all; and everything they touched.
  UniqueRegion before(CreateRectRgn(0, 0, 0, 0)), touched(CreateRectRgn(0, 0, 0, 0));
  for (const Move& m : moves) {
    const RECT n = m.child->BoundsRect();
    RECT part, both;
    if (IntersectRect(&part, &m.from, &client)) AddRect(before.get(), part);
    UnionRect(&both, &m.from, &n);
    if (IntersectRect(&both, &both, &client)) AddRect(touched.get(), both);
  }
  RECT box;
  if (GetRgnBox(before.get(), &box) != SIMPLEREGION) return false;
  RECT shifted = client, src, dst;
  OffsetRect(&shifted, -dx, -dy);
  // Pixels of the old places that stay on screen after the move.
  if (!IntersectRect(&src, &box, &shifted)) return false;
  dst = src;
  OffsetRect(&dst, dx, dy);

  // The copy invalidates the strip it uncovers itself, in the same request;
  // only what else needs a repaint is invalidated below, if anything. Wine
  // copies only the part of the source inside the clip rectangle and
  // repaints the rest of the destination: source and destination together
  // are the clip, so that one strip, the one uncovered, is repainted (the
  // compositor test's drift and batch scenarios check the pixels).
  RECT clip;
  UnionRect(&clip, &src, &dst);
  UniqueRegion uncovered(CreateRectRgn(0, 0, 0, 0)), repaint(CreateRectRgn(0, 0, 0, 0));
  ScrollWindowEx(hwnd, dx, dy, &src, &clip, uncovered.get(), nullptr, SW_INVALIDATE);

  // Everything the move touched, except what the copy put in place.
  UniqueRegion copied = RectRegion(dst);
  CombineRgn(touched.get(), touched.get(), copied.get(), RGN_DIFF);
  CombineRgn(repaint.get(), repaint.get(), touched.get(), RGN_OR);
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
    RECT r = c->BoundsRect(), moved = r, part;
    OffsetRect(&moved, dx, dy);
    if (IntersectRect(&part, &r, &dst)) AddRect(repaint.get(), part);
    if (IntersectRect(&part, &moved, &dst)) AddRect(repaint.get(), part);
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
  long long covered = 0;
  for (size_t i = 0; i < moves.size(); ++i) {
    RECT part, both;
    if (!IntersectRect(&part, &moves[i].from, &client)) continue;
    for (size_t j = 0; j < i; ++j)
      if (IntersectRect(&both, &moves[j].from, &part)) return false;
    covered += 1LL * (part.right - part.left) * (part.bottom - part.top);
  }
  if (covered != 1LL * (client.right - client.left) * (client.bottom - client.top)) return false;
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
    const std::vector<RECT> rects = RegionRects(update.get());
    long long pieces = 0;
    for (const RECT& r : rects) pieces += 1LL * (r.right - r.left) * (r.bottom - r.top);
    const long long whole = 1LL * (box.right - box.left) * (box.bottom - box.top);
    if (!rects.empty() && rects.size() <= kMaxPaintPieces && pieces * kPieceShareOfBox < whole) {
      // One paint per band of kUpdateBandRows rows and run of pieces in it
      // that lie close together, over what they hold of the region: the DC
      // is clipped to the region, so no pixel outside it is written, and a
      // paint costs per call more than per pixel (the strokes of a hand
      // tick leave hundreds of small pieces; the bands of rows and the
      // gaps were measured with display_bench).
      std::vector<std::vector<RECT>> bands;
      for (const RECT& r : rects)
        for (int band = r.top / kUpdateBandRows; band * kUpdateBandRows < r.bottom; ++band) {
          if (size_t(band) >= bands.size()) bands.resize(size_t(band) + 1);
          bands[size_t(band)].push_back(
              RECT{r.left, std::max(int(r.top), band * kUpdateBandRows), r.right,
                   std::min(int(r.bottom), (band + 1) * kUpdateBandRows)});
        }
      for (std::vector<RECT>& band : bands) {
        std::sort(band.begin(), band.end(),
                  [](const RECT& a, const RECT& b) { return a.left < b.left; });
        for (size_t i = 0; i < band.size();) {
          RECT box = band[i];
          for (++i; i < band.size() && band[i].left <= box.right + kUpdateGap; ++i)
            UnionRect(&box, &box, &band[i]);
          Paint(paint.dc(), box);
        }
      }
      return;
    }
  }
  Paint(paint.dc(), box);
}

void Compositor::Paint(HDC dc, const RECT& area) {
  if (area.right <= area.left || area.bottom <= area.top) return;
  if (PaintDirect(dc, area)) return;
  // Only the rows where controls overlap (the credits line over the band)
  // need composing; the rest can still go straight to the screen.
  for (int top = area.top; top < area.bottom; top += kBandRows) {
    const RECT band{area.left, top, area.right, std::min(int(area.bottom), top + kBandRows)};
    if (!PaintDirect(dc, band)) PaintBuffered(dc, band);
  }
}

// Straight to dc when every graphic child in the area is opaque and none
// overlaps another there: every pixel is then written once, so nothing
// flickers.
bool Compositor::PaintDirect(HDC dc, const RECT& area) {
  std::vector<GraphicControl*> shown;
  for (Control* c : owner_.Children()) {
    auto* g = dynamic_cast<GraphicControl*>(c);
    if (!g || !g->Visible()) continue;
    RECT bounds = g->BoundsRect(), part;
    if (!IntersectRect(&part, &bounds, &area)) continue;
    if (!g->Opaque()) return false;
    for (GraphicControl* below : shown) {
      RECT b = below->BoundsRect(), both;
      if (IntersectRect(&both, &b, &part)) return false;
    }
    shown.push_back(g);
  }
  // The background where no child covers the area; none where one covers
  // it all (a piece of the band), which needs no region worked out.
  const bool covered = std::any_of(shown.begin(), shown.end(), [&area](GraphicControl* g) {
    RECT bounds = g->BoundsRect(), both;
    return IntersectRect(&both, &bounds, &area) && EqualRect(&both, &area);
  });
  if (!covered) {
    UniqueRegion bare = RectRegion(area);
    for (GraphicControl* g : shown) {
      UniqueRegion under = RectRegion(g->BoundsRect());
      CombineRgn(bare.get(), bare.get(), under.get(), RGN_DIFF);
    }
    RECT box;
    if (GetRgnBox(bare.get(), &box) != NULLREGION) {
      UniqueBrush background(CreateSolidBrush(ToColorRef(owner_.color)));
      FillRgn(dc, bare.get(), background.get());
    }
  }
  POINT origin;
  for (GraphicControl* g : shown) {
    RECT clip, bounds = g->BoundsRect();
    IntersectRect(&clip, &bounds, &area);
    OffsetRect(&clip, -g->Left(), -g->Top());
    SetViewportOrgEx(dc, g->Left(), g->Top(), &origin);
    g->Paint(dc, clip);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  }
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
  UniqueBrush background(CreateSolidBrush(ToColorRef(owner_.color)));
  ::FillRect(mem, &area, background.get());
  for (Control* c : owner_.Children()) {
    auto* g = dynamic_cast<GraphicControl*>(c);
    if (!g || !g->Visible()) continue;
    RECT bounds = g->BoundsRect(), clip;
    if (!IntersectRect(&clip, &bounds, &area)) continue;
    SetViewportOrgEx(mem, g->Left() - area.left, g->Top() - area.top, nullptr);
    OffsetRect(&clip, -g->Left(), -g->Top());
    g->Paint(mem, clip);
  }
  SetViewportOrgEx(mem, 0, 0, nullptr);
  BitBlt(dc, area.left, area.top, w, h, mem, 0, 0, SRCCOPY);
}

}  // namespace ui
