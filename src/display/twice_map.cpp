#include "display/twice_map.h"

#include <algorithm>
#include <string>
#include <thread>

#include "picture/jpeg_bmp.h"

void DecodeTwiceMap(const uint8_t* jpeg, size_t size, BandScale scale, const MapRows& rows) {
  DecodeOptions options;
  options.NumOfColors = TNumOfColors::TrueColor;
  options.DCTMethod = TDCTMethod::Integ;
  options.ScaleNum = uint8_t(scale.Quarters);
  options.ScaleDenom = 8;
  // Only the twice-size map scales to the map's size at the scale.
  const jpegbmp::RowStore store = [&](uint32_t width, uint32_t height, size_t stride) {
    if (width != uint32_t(MapWidthAt(scale)) || height != uint32_t(MapHeightAt(scale)))
      throw jpegbmp::JpegError("Not the twice-size map: " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels at " +
                               std::to_string(scale.Quarters) + "/8");
    return rows(stride);
  };
  // The picture is stored with a restart marker at every row of blocks, so
  // that it decodes in strips on every core before the first frame; more
  // than eight threads gain little on a picture of 300 rows of blocks.
  const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  jpegbmp::DecodeTopDownInStrips(jpeg, size, options, store, threads);
}
