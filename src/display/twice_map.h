// The map drawn at twice the size (2 * kMapWidth x 2 * kMapHeight), stored
// as a JPEG, decoded at a display's scale straight into the rows of the
// caller's picture: libjpeg's M/8 scaling, with M the scale's quarters. No
// Windows here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "display/band_scale.h"

// The twice-size map's JPEG bytes, where they lie (the program's resources).
struct MapBytes {
  const uint8_t* Data = nullptr;
  size_t Size = 0;
};

// Where row y (counted from the top) of the decoded picture goes: 24-bit
// blue, green, red, MapWidthAt(scale) pixels.
using MapRowAt = std::function<uint8_t*(int y)>;

// Decodes every row of jpeg at scale (not the designed one). Throws
// jpegbmp::JpegError when the data is no colour JPEG of the twice-size map
// or does not decode whole (a damaged or cut file): the rows written until
// then are not to be shown.
void DecodeTwiceMap(const uint8_t* jpeg, size_t size, BandScale scale, const MapRowAt& rowAt);
