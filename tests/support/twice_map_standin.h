// A stand-in for the map drawn at twice the size, for the display tests:
// gradients and noise at 2 x the map's size, 4:4:4 and a restart marker at
// every row of blocks, as the map is stored.
// Made once per test program by libjpeg's own encoder.
#pragma once
#include "display/clock_faces.h"
#include "picture/jpeg_maker.h"

namespace test {

inline const Bytes& TwiceMapJpeg() {
  static const Bytes jpeg = [] {
    JpegRecipe r = Colour(2 * kMapWidth, 2 * kMapHeight);
    r.hSampling = r.vSampling = 1;
    r.restartRows = 1;
    r.quality = 90;
    return MakeJpeg(r);
  }();
  return jpeg;
}

}  // namespace test
