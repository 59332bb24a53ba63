#include "picture/jpeg_bmp.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/bmp_layout.h"
#include "picture/jpeg_decoder.h"

namespace jpegbmp {

namespace {

// The shape of the BMP file for the decoder's output dimensions.
struct BmpLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitCount = 24;
  uint32_t stride = 0;      // bytes per row, a multiple of four
  uint32_t pixelBytes = 0;  // bytes of pixels in a row, the rest is padding
  uint32_t headerSize = 0;  // file and info headers and colour table
  uint32_t fileSize = 0;
};

// "12 MiB", or bytes below one MiB; rounded up, so never below the truth.
std::string Amount(uint64_t bytes) {
  constexpr uint64_t kMiB = uint64_t(1) << 20;
  if (bytes < kMiB) return std::to_string(bytes) + " bytes";
  return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB";
}

std::string Pixels(j_decompress_ptr cinfo) {
  return std::to_string(cinfo->output_width) + " x " + std::to_string(cinfo->output_height) +
         " pixels";
}

BmpLayout PlanBmp(j_decompress_ptr cinfo, const DecodeLimits& limits) {
  BmpLayout l;
  l.width = cinfo->output_width;
  l.height = cinfo->output_height;
  l.bitCount = (cinfo->out_color_space == JCS_RGB && !cinfo->quantize_colors) ? 24 : 8;
  const uint32_t colorEntries = l.bitCount == 8 ? 256 : 0;
  l.headerSize = bmp::kHeadersSize + colorEntries * bmp::kColorEntrySize;
  // 64 bits: libjpeg allows 65500 x 65500, whose BMP size overflows 32 bits.
  const uint64_t pixelBytes = uint64_t(l.width) * (l.bitCount / 8);
  const uint64_t stride = bmp::Stride(l.width, l.bitCount);
  const uint64_t fileSize = l.headerSize + stride * l.height;
  const uint64_t limit = std::min(limits.MaxBmpBytes, kMaxBmpFileSize);
  if (fileSize > limit)
    throw JpegTooLarge("Image too large for BMP output: " + Pixels(cinfo) + " make " +
                           Amount(fileSize) + ", at most " + Amount(limit) + " allowed",
                       fileSize, limit);
  l.pixelBytes = uint32_t(pixelBytes);
  l.stride = uint32_t(stride);
  l.fileSize = uint32_t(fileSize);
  return l;
}

void WriteHeaders(j_decompress_ptr cinfo, const BmpLayout& l, uint8_t* out) {
  bmp::Header h;
  h.fileSize = l.fileSize;
  h.offBits = l.headerSize;
  h.width = int32_t(l.width);
  h.height = int32_t(l.height);  // positive: bottom row first
  h.bitCount = uint16_t(l.bitCount);
  // Compression and image size stay 0: uncompressed rows.
  if (cinfo->density_unit == 2) {  // dots per centimetre
    h.xPelsPerMeter = int32_t(uint32_t(cinfo->X_density) * 100);
    h.yPelsPerMeter = int32_t(uint32_t(cinfo->Y_density) * 100);
  }
  if (l.bitCount == 8) h.colorsUsed = 256;
  bmp::WriteHeader(out, h);
  if (l.bitCount != 8) return;
  uint8_t* table = out + bmp::offset::kColorTable;
  std::memset(table, 0, 256 * bmp::kColorEntrySize);
  if (cinfo->quantize_colors) {
    // The quantiser's map, known only after the last row; zeros after it.
    const int count = cinfo->actual_number_of_colors < 256 ? cinfo->actual_number_of_colors : 256;
    const bool rgb = cinfo->out_color_components == 3;
    for (int i = 0; i < count; ++i) {
      uint8_t* e = table + 4 * i;
      if (rgb) {
        e[0] = cinfo->colormap[2][i];
        e[1] = cinfo->colormap[1][i];
        e[2] = cinfo->colormap[0][i];
      } else {
        e[0] = e[1] = e[2] = cinfo->colormap[0][i];
      }
    }
  } else {
    for (int i = 0; i < 256; ++i) table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = uint8_t(i);
  }
}

// Percent of rows done, truncated; each multiple of the step at most once,
// never 0 %.
class ProgressReporter {
 public:
  explicit ProgressReporter(const DecodeProgress& p) : p_(p) {}
  void RowDone(uint32_t scanline, uint32_t height) {
    if (!p_.OnProgress) return;
    const int percent = int(uint64_t(scanline) * 100 / height);
    if (percent == last_) return;
    const int step = p_.ProgressStep ? p_.ProgressStep() : 0;
    if (step <= 0 || percent % step != 0) return;
    last_ = percent;
    p_.OnProgress(percent);
  }

 private:
  const DecodeProgress& p_;
  int last_ = 0;
};

// Refuses a frame whose libjpeg buffers would pass the limit, and bounds the
// library to it in case it allocates more than worked out here.
void LimitWorkingMemory(Decompressor& d, const DecodeLimits& limits) {
  j_decompress_ptr cinfo = d.get();
  bool multipleScans = false;
  d.Call([cinfo, &multipleScans] { multipleScans = jpeg_has_multiple_scans(cinfo) != FALSE; });
  const uint64_t needed = WholeImageBytes(cinfo, multipleScans) + RowBufferBytes(cinfo);
  if (needed > limits.MaxWorkingBytes)
    throw JpegTooLarge("Image too large to decode: " + Pixels(cinfo) + " need " + Amount(needed) +
                           " of working memory, at most " + Amount(limits.MaxWorkingBytes) +
                           " allowed",
                       needed, limits.MaxWorkingBytes);
  d.LimitMemory(limits.MaxWorkingBytes);
}

// Our own allocations report running out as the library's do.
template <typename T, typename... Args>
T Allocate(const char* what, uint64_t bytes, Args&&... args) {
  try {
    return T(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    throw JpegOutOfMemory("Insufficient memory for the " + std::string(what) + " (" +
                          Amount(bytes) + ")");
  }
}

// Reads the headers and sets the decompression parameters from the options;
// from here on the scans are counted against the limit.
void ReadHeaders(Decompressor& d, MemorySource& source, ScanCap& scanCap, const uint8_t* data,
                 size_t size, const DecodeOptions& options, const DecodeLimits& limits) {
  j_decompress_ptr cinfo = d.get();
  d.Call([cinfo] { jpeg_set_marker_processor(cinfo, JPEG_COM, SkipCommentMarker); });
  AttachSource(cinfo, source, data, size);
  InstallScanCap(cinfo, scanCap, limits.MaxScans);
  d.Call([cinfo] { jpeg_read_header(cinfo, TRUE); });
  ApplyDecodeOptions(cinfo, options);
}

}  // namespace

BmpBytes DecodeToBmp(const uint8_t* data, size_t size, const DecodeOptions& options,
                     const DecodeProgress& progress, const DecodeLimits& limits) {
  MemorySource source;
  ScanCap scanCap;
  Decompressor d;
  j_decompress_ptr cinfo = d.get();
  ReadHeaders(d, source, scanCap, data, size, options, limits);

  if (cinfo->out_color_space != JCS_GRAYSCALE && cinfo->out_color_space != JCS_RGB)
    throw JpegError("BMP output must be grayscale or RGB");
  d.Call([cinfo] { jpeg_calc_output_dimensions(cinfo); });
  const BmpLayout layout = PlanBmp(cinfo, limits);
  LimitWorkingMemory(d, limits);
  BmpBytes image = Allocate<BmpBytes>("BMP output", layout.fileSize, size_t(layout.fileSize));
  const size_t rowSize = size_t(layout.width) * cinfo->output_components;
  auto row = Allocate<std::vector<JSAMPLE>>("row buffer", rowSize, rowSize);
  d.Call([cinfo] { jpeg_start_decompress(cinfo); });

  ProgressReporter reporter(progress);
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW rows[1] = {row.data()};
    JDIMENSION read = 0;
    d.Call([cinfo, &rows, &read] { read = jpeg_read_scanlines(cinfo, rows, 1); });
    // Only a suspending source returns no row; ours never does.
    if (read != 1) d.Call([cinfo] { ERREXIT(cinfo, JERR_CANT_SUSPEND); });
    const uint32_t y = cinfo->output_scanline - 1;
    uint8_t* out =
        image.data() + size_t(bmp::RowOffset(layout.headerSize, layout.stride, layout.height, y));
    if (layout.bitCount == 24) {
      const JSAMPLE* in = row.data();
      for (uint32_t x = 0; x < layout.width; ++x, in += 3, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
      }
    } else {
      std::memcpy(out, row.data(), layout.width);
      out += layout.width;
    }
    std::memset(out, 0, layout.stride - layout.pixelBytes);
    reporter.RowDone(cinfo->output_scanline, cinfo->output_height);
  }

  WriteHeaders(cinfo, layout, image.data());
  d.Call([cinfo] { jpeg_finish_decompress(cinfo); });
  d.Destroy();
  return image;
}

void DecodeTopDown(const uint8_t* data, size_t size, const DecodeOptions& options,
                   const RowStore& store, const DecodeLimits& limits) {
  if (options.NumOfColors != TNumOfColors::TrueColor || options.GrayScale)
    throw JpegError("A top-down picture is decoded in true colour");
  MemorySource source;
  ScanCap scanCap;
  Decompressor d;
  j_decompress_ptr cinfo = d.get();
  ReadHeaders(d, source, scanCap, data, size, options, limits);
  if (cinfo->out_color_space != JCS_GRAYSCALE && cinfo->out_color_space != JCS_RGB)
    throw JpegError("A top-down picture must be grayscale or RGB");
  // libjpeg-turbo writes the DIB's byte order itself, grey as three equal
  // channels.
  cinfo->out_color_space = JCS_EXT_BGR;
  d.Call([cinfo] { jpeg_calc_output_dimensions(cinfo); });
  const uint64_t stride = bmp::Stride(cinfo->output_width, 24);
  const uint64_t bytes = stride * cinfo->output_height;
  const uint64_t limit = std::min(limits.MaxBmpBytes, kMaxBmpFileSize);
  if (bytes > limit)
    throw JpegTooLarge("Image too large for a picture: " + Pixels(cinfo) + " make " +
                           Amount(bytes) + ", at most " + Amount(limit) + " allowed",
                       bytes, limit);
  LimitWorkingMemory(d, limits);
  uint8_t* const first = store(cinfo->output_width, cinfo->output_height, size_t(stride));
  if (!first) throw JpegOutOfMemory("Insufficient memory for the picture (" + Amount(bytes) + ")");
  d.Call([cinfo] { jpeg_start_decompress(cinfo); });
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW rows[1] = {first + size_t(stride) * cinfo->output_scanline};
    JDIMENSION read = 0;
    d.Call([cinfo, &rows, &read] { read = jpeg_read_scanlines(cinfo, rows, 1); });
    if (read != 1) d.Call([cinfo] { ERREXIT(cinfo, JERR_CANT_SUSPEND); });
    std::memset(rows[0] + size_t(cinfo->output_width) * 3, 0,
                size_t(stride) - size_t(cinfo->output_width) * 3);
  }
  d.Call([cinfo] { jpeg_finish_decompress(cinfo); });
  d.Destroy();
}

TopDownPicture DecodeTopDown(const uint8_t* data, size_t size, const DecodeOptions& options,
                             const DecodeLimits& limits) {
  TopDownPicture p;
  DecodeTopDown(
      data, size, options,
      [&p](uint32_t width, uint32_t height, size_t stride) {
        p.width = width;
        p.height = height;
        p.stride = stride;
        p.pixels = Allocate<BmpBytes>("picture", uint64_t(stride) * height, stride * height);
        return p.pixels.data();
      },
      limits);
  return p;
}

}  // namespace jpegbmp
