/*
 * Keeps the hand-free maps by scale, and moves and draws the two pictures of a band. A band holds
 * a pointer to the map it was given, not a copy. UsePictures has to come first, then Place; from
 * then on Step shifts both pictures, while DrawHands changes them in memory and returns the parts
 * that a later Step or Repaint brings to the screen.
 */
#include "display/map_band.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "display/scrolling.h"
#include "display/twice_map.h"
#include "ui/compositor.h"
#include "ui/control.h"

// The flag is set before the load, so a failure is kept and not tried again. A map that is absent
// is no error: designed_ just stays empty.
void MapPictures::TakeDesigned() {
  if (haveDesigned_) return;
  haveDesigned_ = true;
  try {
    const MapBytes bmp = map_ ? map_() : MapBytes{};
    if (bmp.Data && bmp.Size) designed_.ViewBmp(bmp.Data, bmp.Size);
  } catch (const std::exception&) {
    designedError_ = std::current_exception();
  }
}

const ui::Bitmap* MapPictures::Stored() {
  TakeDesigned();
  return designedError_ || designed_.Empty() ? nullptr : &designed_;
}

// At 1:1 this goes on to the twice-size map only when the stored one failed to load. Failures are
// remembered at two levels: failed_ rules out one scale, twiceMapBroken_ every scale not decoded
// yet.
const ui::Bitmap* MapPictures::Clean(BandScale scale) {
  TakeDesigned();
  if (scale.Designed() && !designedError_) return &designed_;
  if (auto it = scaled_.find(scale.Quarters); it != scaled_.end()) return &it->second;
  if (twiceMapBroken_ || failed_[scale.Quarters]) return FailedAt(scale);
  const MapBytes jpeg = twiceMap_ ? twiceMap_() : MapBytes{};
  if (!jpeg.Data || !jpeg.Size) {
    twiceMapBroken_ = true;
    return FailedAt(scale);
  }
  // Decoded whole into a picture no display shows yet: a failure shows
  // nothing of it.
  ui::Bitmap picture;
  try {
    // At 125 % (5 quarters) this is 6258 x 1500, the width rounded up from 6257.5.
    picture.SetSize(MapWidthAt(scale), MapHeightAt(scale));
    DecodeTwiceMap(jpeg.Data, jpeg.Size, scale, [&picture](size_t stride) {
      // The bitmap's own top-down rows, in one block.
      return stride == size_t(picture.Stride()) ? picture.Bits() : nullptr;
    });
  } catch (const std::bad_alloc&) {
    failed_[scale.Quarters] = true;  // a smaller scale may still fit
    return FailedAt(scale);
  } catch (const std::exception&) {
    // Anything but a lack of memory is put down to the file itself, so no other scale is tried
    // from it.
    twiceMapBroken_ = true;
    return FailedAt(scale);
  }
  // Map entries do not move when others are added or erased, so bands can hold this pointer until
  // KeepOnly drops the scale.
  return &scaled_.emplace(scale.Quarters, std::move(picture)).first->second;
}

// Clean gets here at the designed scale only with designedError_ set, so there is an exception to
// rethrow.
const ui::Bitmap* MapPictures::FailedAt(BandScale scale) {
  // Without the 1:1 map there is nothing left to show: its own error says so.
  if (scale.Designed()) std::rethrow_exception(designedError_);
  return nullptr;
}

void MapPictures::KeepOnly(const std::vector<BandScale>& inUse) {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    const bool used = std::find(inUse.begin(), inUse.end(), BandScale{it->first}) != inUse.end();
    it = used ? std::next(it) : scaled_.erase(it);
  }
}

void MapBand::UsePictures(const ui::Bitmap& clean, BandScale scale) {
  if (clean_ == &clean) return;
  const bool placed = clean_ != nullptr;
  const double grow = scale.Factor() / scale_.Factor();
  clean_ = &clean;
  scale_ = scale;
  // The new pictures carry no hands yet, so the next DrawHands must find no earlier strokes to
  // compare with.
  shown_.clear();
  first_.AssignPicture(clean);
  if (!placed) return;
  second_.AssignPicture(clean);
  const int w = first_.Width();
  // From 100 % to 150 %, a left of -1000 becomes -1500; with a width of 7509 the second picture
  // then starts at 6009, right where the first ends.
  const int left = std::clamp(int(std::lround(first_.Left() * grow)), -w, w);
  first_.SetLeft(left);
  second_.SetBounds(left <= 0 ? left + w : left - w, second_.Top(), w, first_.Height());
}

void MapBand::Place(const BandStart& start, int top) {
  first_.SetLeft(start.Left);
  direction_ = start.Direction;
  second_.AssignPicture(first_);
  second_.SetBounds(second_.Left(), second_.Top(), first_.Width(), first_.Height());
  SetTop(top);
}

void MapBand::SetTop(int top) {
  first_.SetTop(top);
  second_.SetTop(top);
}

void MapBand::Step(const BandDrift& drift, const std::vector<RECT>& repaint) {
  // Both new places are worked out from the old ones before either picture moves.
  const BandStep step = ScrollBand(first_.Left(), second_.Left(), direction_, first_.Width(),
                                   drift.Pixels, drift.Wrapping);
  // Both pictures move by the same step: one copy of the screen for both,
  // and what else is to be repainted in the same request.
  ui::MoveBatch together(first_.Parent());
  together.Repaint(first_, repaint);
  together.Repaint(second_, repaint);
  first_.SetLeft(step.Img1Left);
  // In a designed jump tick the second picture stays where it stands.
  if (step.Img2Left != second_.Left()) second_.SetLeft(step.Img2Left);
}

std::vector<RECT> MapBand::DrawHands(const std::vector<HandStroke>& strokes) {
  if (!clean_) return {};
  // The clean copy takes the previous hands away; nothing is erased.
  first_.Picture().Assign(*clean_);
  second_.Picture().Assign(*clean_);
  std::vector<px::LineShape> drawn;
  drawn.reserve(strokes.size());
  for (const HandStroke& stroke : strokes) {
    DrawHand(stroke);
    drawn.push_back(px::LineShape{stroke.From.X, stroke.From.Y, stroke.To.X, stroke.To.Y,
                                  stroke.Width, stroke.Color});
  }
  const px::Rect picture{0, 0, clean_->Width(), clean_->Height()};
  std::vector<RECT> parts;
  for (const px::Rect& r : px::ChangedLineParts(shown_, drawn, picture, ui::Bitmap::kCell))
    parts.push_back(RECT{r.left, r.top, r.right, r.bottom});
  // Replaced only after the comparison above, which needs the strokes of the previous tick.
  shown_ = std::move(drawn);
  first_.PictureChangedIn(parts);
  second_.PictureChangedIn(parts);
  return parts;
}

void MapBand::Repaint(const std::vector<RECT>& parts) {
  if (ui::WinControl* owner = first_.Parent(); owner && !parts.empty())
    owner->GetCompositor().InvalidateChildren({&first_, &second_}, parts);
}

// Both pictures get the same stroke, so a face looks alike whichever of them shows it. Later
// strokes cover earlier ones, so the caller's order decides which hand lies on top.
void MapBand::DrawHand(const HandStroke& s) {
  for (MapPicture* picture : {&first_, &second_}) {
    ui::Canvas& canvas = picture->Picture().GetCanvas();
    canvas.SetPenColor(s.Color);
    canvas.SetPenWidth(s.Width);
    canvas.MoveTo(s.From.X, s.From.Y);
    canvas.LineTo(s.To.X, s.To.Y);
  }
}
