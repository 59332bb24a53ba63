// The band of one display: its two visible map pictures, the hand-free map
// they start each tick from (shared by every display at the band's scale),
// where the band stands, which way it drifts and its scale; and the
// hand-free maps of the run, one per scale in use.
#pragma once
#include <exception>
#include <functional>
#include <map>
#include <vector>

#include "base/line_extent.h"
#include "display/band_random.h"
#include "display/band_scale.h"
#include "display/clock_hands.h"
#include "display/twice_map.h"
#include "picture/JpgImg.h"
#include "ui/bitmap.h"

// The picture control class of the map pictures.
using MapPicture = TJPEGImage;

// The hand-free map of each scale in use, made when a display first asks
// for it; every display at that scale starts its hand tick from the same one.
class MapPictures {
 public:
  // map: the BMP file of the map at 1:1, shown from where it lies (the
  // program's resources), read at the first ask; twiceMap: the twice-size
  // map the others are decoded from.
  MapPictures(std::function<MapBytes()> map, std::function<MapBytes()> twiceMap)
      : map_(std::move(map)), twiceMap_(std::move(twiceMap)) {}
  // The map at scale, decoded whole on the first ask; null when it cannot be
  // had (no twice-size map, a damaged one, no memory for it), which is not
  // asked again. The map at 1:1 is always had (empty when there is none):
  // when the stored one did not load, the twice-size map decoded at half
  // its size stands in, and when that fails too, the stored map's error is
  // thrown.
  const ui::Bitmap* Clean(BandScale scale);
  // The map at 1:1 as stored; null when it did not load or there is none.
  const ui::Bitmap* Stored();
  // The scale a display asking for wanted shows: wanted when its map can be
  // had, else the designed one.
  BandScale Usable(BandScale wanted) { return Clean(wanted) ? wanted : BandScale{}; }
  // Gives back the maps of the scales no display shows any more.
  void KeepOnly(const std::vector<BandScale>& inUse);

 private:
  // Reads the map at 1:1 once; a failure is kept for when nothing stands in.
  void TakeDesigned();
  // What Clean gives for a scale whose map cannot be had.
  const ui::Bitmap* FailedAt(BandScale scale);

  std::function<MapBytes()> map_;
  std::function<MapBytes()> twiceMap_;
  bool haveDesigned_ = false;
  ui::Bitmap designed_;
  std::exception_ptr designedError_;
  std::map<int, ui::Bitmap> scaled_;  // by quarters
  std::map<int, bool> failed_;
  bool twiceMapBroken_ = false;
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
  BandScale Scale() const { return scale_; }
  int Width() const { return first_.Width(); }
  // The hand-free map the band shows; null until the first UsePictures.
  const ui::Bitmap* Clean() const { return clean_; }

  // From now on the band starts from clean, the map at scale; the first
  // picture shows it at once (both, once placed, with the same part of the
  // map where it was). Nothing changes if it already does.
  void UsePictures(const ui::Bitmap& clean, BandScale scale);
  // Starts the band at start: the first picture's place and the direction;
  // the second picture takes the first's picture; the band's top at top.
  // The second picture keeps its place until the next step.
  void Place(const BandStart& start, int top);
  // The band's top; the places sideways stay.
  void SetTop(int top);
  // One step of the drift: the first picture moves, the second follows one
  // picture width beside it (but in a jump tick of Wrap::JumpTick). The
  // parts of the pictures in repaint (picture coordinates) go to the
  // screen with the step's copy.
  void Step(const BandDrift& drift, const std::vector<RECT>& repaint = {});
  // Both pictures start again from the clean map and get every stroke;
  // nothing is repainted. Gives the parts of the pictures (picture
  // coordinates) whose pixels the new strokes can have changed: where the
  // strokes that differ from the last ones were and are.
  std::vector<RECT> DrawHands(const std::vector<HandStroke>& strokes);
  // Parts of both pictures repainted now.
  void Repaint(const std::vector<RECT>& parts);

 private:
  // One stroke on both visible pictures.
  void DrawHand(const HandStroke& stroke);

  MapPicture& first_;
  MapPicture& second_;
  int& direction_;
  BandScale scale_;
  const ui::Bitmap* clean_ = nullptr;
  // The strokes both pictures show over the clean map, as drawn.
  std::vector<px::LineShape> shown_;
};
