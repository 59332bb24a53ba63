// The map drawn at twice the size (2 * kMapWidth x 2 * kMapHeight), stored
// as a JPEG, decoded at a display's scale straight into the caller's
// picture: libjpeg's M/8 scaling, with M the scale's quarters. No Windows
// here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "display/band_scale.h"

// A map file's bytes (the twice-size map's JPEG, the 1:1 map's BMP), where
// they lie: the program's resources.
struct MapBytes {
  const uint8_t* Data = nullptr;
  size_t Size = 0;
};

// Where the decoded picture goes, asked once its size is known: the first
// of its rows, top first, 24-bit blue, green, red, each stride bytes after
// the one before (a top-down DIB's rows).
using MapRows = std::function<uint8_t*(size_t stride)>;

// Decodes every row of jpeg at scale with the picture folder's top-down
// decoder (at the designed scale, 4/8, it stands in for a damaged 1:1 map),
// in strips on the machine's cores when the JPEG has restart markers to cut
// it at (the stored map has). Throws jpegbmp::JpegError when the data is not
// the twice-size map or does not decode whole (a damaged or cut file): the
// rows written until then are not to be shown.
void DecodeTwiceMap(const uint8_t* jpeg, size_t size, BandScale scale, const MapRows& rows);
