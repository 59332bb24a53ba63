#include "display/map_band.h"

#include "display/scrolling.h"

const ui::Bitmap& MapPictures::Clean(int scale) {
  auto [it, fresh] = clean_.try_emplace(scale);
  if (fresh) it->second.Assign(map_());
  return it->second;
}

void MapBand::UsePictures(const ui::Bitmap& clean, int scale) {
  if (clean_ == &clean) return;
  clean_ = &clean;
  scale_ = scale;
  first_.AssignPicture(clean);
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

void MapBand::Step() {
  const BandStep step = ScrollBand(first_.Left(), second_.Left(), direction_, first_.Width());
  first_.SetLeft(step.Img1Left);
  // In a jump step the second picture stays where it stands.
  if (step.Rule == WrapRule::A || step.Rule == WrapRule::B) second_.SetLeft(step.Img2Left);
}

void MapBand::DrawHands(const std::vector<HandStroke>& strokes) {
  if (!clean_) return;
  // The clean copy takes the previous hands away; nothing is erased.
  first_.AssignPicture(*clean_);
  second_.AssignPicture(*clean_);
  for (const HandStroke& stroke : strokes) DrawHand(stroke);
}

void MapBand::DrawHand(const HandStroke& s) {
  for (MapPicture* picture : {&first_, &second_}) {
    ui::Canvas& canvas = picture->GetCanvas();
    canvas.SetPenColor(s.Color);
    canvas.SetPenWidth(s.Width);
    canvas.MoveTo(s.From.X, s.From.Y);
    canvas.LineTo(s.To.X, s.To.Y);
  }
}
