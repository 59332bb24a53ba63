#include "display/twice_map.h"

#include <string>

#include "picture/jpeg_bmp.h"
#include "picture/jpeg_decoder.h"

namespace {
// Baseline frames need row buffers only; a progressive one would keep every
// coefficient of the 24-megapixel frame, which a 32-bit saver cannot spare.
constexpr uint64_t kWorkingBytes = uint64_t(16) << 20;
}  // namespace

void DecodeTwiceMap(const uint8_t* jpeg, size_t size, BandScale scale, const MapRowAt& rowAt) {
  using jpegbmp::JpegError;
  jpegbmp::Decompressor d;
  j_decompress_ptr cinfo = d.get();
  jpegbmp::MemorySource source;
  jpegbmp::AttachSource(cinfo, source, jpeg, size);
  d.LimitMemory(kWorkingBytes);
  d.Call([&] {
    jpeg_set_marker_processor(cinfo, JPEG_COM, jpegbmp::SkipCommentMarker);
    jpeg_read_header(cinfo, TRUE);
  });
  if (cinfo->image_width != JDIMENSION(2 * kMapWidth) ||
      cinfo->image_height != JDIMENSION(2 * kMapHeight) || cinfo->num_components != 3)
    throw JpegError("Not the twice-size map: " + std::to_string(cinfo->image_width) + " x " +
                    std::to_string(cinfo->image_height) + " pixels, " +
                    std::to_string(cinfo->num_components) + " components");
  cinfo->out_color_space = JCS_EXT_BGR;
  cinfo->dct_method = JDCT_ISLOW;
  cinfo->scale_num = unsigned(scale.Quarters);
  cinfo->scale_denom = 8;
  d.Call([&] { jpeg_start_decompress(cinfo); });
  if (cinfo->output_width != JDIMENSION(MapWidthAt(scale)) ||
      cinfo->output_height != JDIMENSION(MapHeightAt(scale)) || cinfo->output_components != 3)
    throw JpegError("The twice-size map does not scale to " + std::to_string(scale.Quarters) +
                    "/8");
  for (int y = 0; y < int(cinfo->output_height); ++y) {
    JSAMPROW row = rowAt(y);
    d.Call([&] { jpeg_read_scanlines(cinfo, &row, 1); });
  }
  d.Call([&] { jpeg_finish_decompress(cinfo); });
}
