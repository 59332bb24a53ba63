// The compositor: how a windowed control's background and graphic children
// reach the screen, and what it asks of them.
//
// - What changes is invalidated when it changes; a caller that changes many
//   small parts hands them over in one call (InvalidateChildren).
// - An opaque graphic control's short straight move copies what is on
//   screen and repaints only what the copy cannot give; anything else
//   repaints its old and new place. Moves
//   made within a MoveBatch are worked out together when it ends: opaque
//   controls side by side that moved by the same step are one copy and one
//   repaint of the strip it uncovers. Anything else that reaches the
//   window system (an invalidation, a paint) works out the moves so far
//   first.
// - A batch can carry parts of its children to repaint once its moves are
//   worked out (MoveBatch::Repaint), in the same request as the copy: the
//   strokes of a hand tick then reach the screen in the paint of the band's
//   next step, and the window goes to the screen once for both.
// - WM_PAINT paints an update region of few small pieces (the strip a
//   scroll leaves, the strokes a hand tick moved) a band of rows and a run
//   of nearby pieces at a time, else its bounding box; the DC is clipped to
//   the region either way.
// - Each pixel is written once: straight to the screen where opaque
//   controls lie side by side, composed off screen a band of rows at a time
//   where controls overlap or show through.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/drift_step.h"
#include "ui/handle.h"

namespace ui {

class GraphicControl;
class WinControl;

class Compositor {
 public:
  // Rows composed off screen at a time where controls overlap, so that
  // only the rows that need it (the credits line over the band) go
  // through the buffer, and the buffer stays small.
  static constexpr int kBandRows = 64;
  // An update region is painted in parts only when it has at most this
  // many pieces...
  static constexpr size_t kMaxPaintPieces = 512;
  // ...and they cover less than 1 / kPieceShareOfBox of their bounding
  // box (half the box); else the box is painted in one go.
  static constexpr int kPieceShareOfBox = 2;
  // A complex update region is painted a band of this many rows at a time,
  // over what the band holds of the region.
  static constexpr int kUpdateBandRows = kBandRows;
  // ...and pieces in a band further apart than this many columns are
  // painted apart.
  static constexpr int kUpdateGap = 64;
  explicit Compositor(WinControl& owner) : owner_(owner) {}
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Called at WM_PAINT before the paint starts: what it invalidates is
  // painted with the rest (a display's strokes waiting for its next step).
  std::function<void()> BeforePaint;

  // Parts of the owner's client area, with one call to the window system.
  void Invalidate(const std::vector<RECT>& parts);
  // Parts of a graphic child, in its coordinates: only what lies on the
  // child and within the owner.
  void InvalidateChild(const GraphicControl& child, const std::vector<RECT>& parts) {
    InvalidateChildren({&child}, parts);
  }
  // The same parts of several children (pictures showing the same
  // drawing), with one call.
  void InvalidateChildren(const std::vector<const GraphicControl*>& children,
                          const std::vector<RECT>& parts);
  // Repaints after a graphic child moved from oldBounds: at once, or at
  // the end of the batch.
  void ChildMoved(const GraphicControl& child, const RECT& oldBounds);
  void BeginMoves() { ++batches_; }
  void EndMoves();
  // Parts of a child (its coordinates) repainted once the batch's moves are
  // worked out, wherever they took it; only while a batch is open.
  void RepaintWithMoves(const GraphicControl& child, const std::vector<RECT>& parts);
  // Works out the repaint of the moves made so far.
  void ResolveMoves();
  // A graphic child goes away: its moves are worked out, and nothing kept
  // points at it any more.
  void ChildGone(const GraphicControl& child);
  // The window is gone, and what was on screen with it.
  void DropMoves() {
    moves_.clear();
    withMoves_.clear();
  }
  // WM_PAINT.
  void PaintUpdateRegion();
  // The background and the graphic children within area, each pixel once.
  void Paint(HDC dc, const RECT& area);

 private:
  struct Move {
    const GraphicControl* child;
    RECT from;
  };
  // One copy of what is on screen for all the moves, when they allow it.
  bool ScrollMoved(const std::vector<Move>& moves);
  // Whether the moved children's old places filled the client area, with
  // nothing but moved children above the lowest of them.
  bool CoveredTheWholeArea(const std::vector<Move>& moves, const RECT& client, size_t lowest) const;
  // The parts to repaint with the moves, in the owner's coordinates as
  // things stand now (a child's parts where the child is); none afterwards.
  std::vector<RECT> TakeWithMoves();
  // Invalidates them, once the moves are worked out.
  void ReleaseWithMoves();
  bool PaintDirect(HDC dc, const RECT& area);
  void PaintBuffered(HDC dc, const RECT& area);

  WinControl& owner_;
  std::vector<Move> moves_;  // not yet worked out
  int batches_ = 0;
  struct ChildPart {
    const GraphicControl* child;
    RECT part;  // in the child's coordinates
  };
  std::vector<ChildPart> withMoves_;  // of the open batch
  // The buffer of PaintBuffered, kept between paints.
  UniqueMemoryDC bufferDC_;
  UniqueBitmap buffer_;
  SelectGuard bufferSelected_;
  int bufferWidth_ = 0;
};

// Moves of the owner's graphic children made while it lives reach the
// screen together when it ends.
class MoveBatch {
 public:
  // No owner (a control not placed yet): nothing to batch.
  explicit MoveBatch(WinControl* owner);
  ~MoveBatch();
  // Parts of a child, in its coordinates, that go to the screen with the
  // moves (Compositor::RepaintWithMoves).
  void Repaint(const GraphicControl& child, const std::vector<RECT>& parts) {
    if (compositor_) compositor_->RepaintWithMoves(child, parts);
  }
  MoveBatch(const MoveBatch&) = delete;
  MoveBatch& operator=(const MoveBatch&) = delete;

 private:
  Compositor* compositor_;
};

}  // namespace ui
