// The band of one display: its two visible map pictures, the hand-free map
// they start each tick from (shared by every display at the band's scale),
// where the band stands, which way it drifts and its scale. MainForm and the
// other monitors' displays place, move and draw their bands through it.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "display/band_random.h"
#include "display/clock_hands.h"
#include "picture/JpgImg.h"
#include "ui/bitmap.h"

// The picture control class of the map pictures.
using MapPicture = TJPEGImage;

// The hand-free map of each scale in use, made when a display first asks
// for it; every display at that scale starts its hand tick from the same one.
class MapPictures {
 public:
  // map: where the map at scale 1 comes from (MainForm's img1 as loaded).
  explicit MapPictures(std::function<const ui::Bitmap&()> map) : map_(std::move(map)) {}
  const ui::Bitmap& Clean(int scale);

 private:
  std::function<const ui::Bitmap&()> map_;
  std::map<int, ui::Bitmap> clean_;
};

class MapBand {
 public:
  // first and second: the display's two visible pictures, second stacked
  // over first. direction: where the band keeps its direction (MainForm's
  // is the unit-wide MapDirection).
  MapBand(MapPicture& first, MapPicture& second, int& direction)
      : first_(first), second_(second), direction_(direction) {}
  MapBand(const MapBand&) = delete;
  MapBand& operator=(const MapBand&) = delete;

  int Direction() const { return direction_; }
  int Scale() const { return scale_; }
  // The hand-free map the band shows; null until the first UsePictures.
  const ui::Bitmap* Clean() const { return clean_; }

  // From now on the band starts from clean, the map at scale; the first
  // picture shows it at once. Nothing changes if it already does.
  void UsePictures(const ui::Bitmap& clean, int scale);
  // Starts the band at start: the first picture's place and the direction;
  // the second picture takes the first's picture; the band's top at top.
  // The second picture keeps its place until the next step.
  void Place(const BandStart& start, int top);
  // The band's top; the places sideways stay.
  void SetTop(int top);
  // One step of the drift: the first picture moves, the second follows one
  // picture width beside it (but in a jump step).
  void Step();
  // Both pictures start again from the clean map and get every stroke.
  void DrawHands(const std::vector<HandStroke>& strokes);

 private:
  // One stroke on both visible pictures.
  void DrawHand(const HandStroke& stroke);

  MapPicture& first_;
  MapPicture& second_;
  int& direction_;
  int scale_ = 1;
  const ui::Bitmap* clean_ = nullptr;
};
