#include "picture/jpeg_bmp.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/bmp_layout.h"
#include "base/worker_threads.h"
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
  // One byte more than 1 MiB prints as "2 MiB".
  constexpr uint64_t kMiB = uint64_t(1) << 20;
  if (bytes < kMiB) return std::to_string(bytes) + " bytes";
  return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB";
}

// Reads the output dimensions, so jpeg_calc_output_dimensions must have run before.
std::string Pixels(j_decompress_ptr cinfo) {
  return std::to_string(cinfo->output_width) + " x " + std::to_string(cinfo->output_height) +
         " pixels";
}

BmpLayout PlanBmp(j_decompress_ptr cinfo, const DecodeLimits& limits) {
  BmpLayout l;
  l.width = cinfo->output_width;
  l.height = cinfo->output_height;
  // Grey and quantised output take one byte a pixel with a full table of 256 entries, however few
  // colours are in use.
  l.bitCount = (cinfo->out_color_space == JCS_RGB && !cinfo->quantize_colors) ? 24 : 8;
  const uint32_t colorEntries = l.bitCount == 8 ? 256 : 0;
  l.headerSize = bmp::kHeadersSize + colorEntries * bmp::kColorEntrySize;
  // 64 bits: libjpeg allows 65500 x 65500, whose BMP size overflows 32 bits.
  const uint64_t pixelBytes = uint64_t(l.width) * (l.bitCount / 8);
  const uint64_t stride = bmp::Stride(l.width, l.bitCount);
  const uint64_t fileSize = l.headerSize + stride * l.height;
  // A caller's limit can lower the bound but not lift it above kMaxBmpFileSize.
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
    // BMP counts pixels per metre, so 118 dots per centimetre become 11800. Densities in other
    // units are not carried over.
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
        // A table entry runs blue, green, red and a zero byte, while the colormap holds one array
        // per component, red first.
        e[0] = cinfo->colormap[2][i];
        e[1] = cinfo->colormap[1][i];
        e[2] = cinfo->colormap[0][i];
      } else {
        e[0] = e[1] = e[2] = cinfo->colormap[0][i];
      }
    }
  } else {
    // A grey ramp in which entry v has the level v, so the decoder's grey samples serve as indexes
    // unchanged.
    for (int i = 0; i < 256; ++i) table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = uint8_t(i);
  }
}

// Percent of rows done, truncated; each multiple of the step at most once,
// never 0 %.
class ProgressReporter {
 public:
  // Keeps a reference, so the DecodeProgress must outlive the reporter.
  explicit ProgressReporter(const DecodeProgress& p) : p_(p) {}
  void RowDone(uint32_t scanline, uint32_t height) {
    if (!p_.OnProgress) return;
    // With 300 rows and a step of 10, row 30 gives 10 % and is reported; rows 31 and 32 also give
    // 10 % and are dropped by the test below. Multiples that are jumped over are not made up: 3
    // rows give 33, 66 and 100 %, and only 100 is reported.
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
  // Must run after the output dimensions are known and before jpeg_start_decompress, which
  // allocates the large buffers.
  j_decompress_ptr cinfo = d.get();
  bool multipleScans = false;
  // With several scans libjpeg keeps the coefficients of the whole image, so the answer goes into
  // the estimate.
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
  // The bytes argument serves the message alone; the forwarded arguments decide what is really
  // allocated.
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
  // Scans over the largest frame whose coefficients the working memory holds.
  const uint64_t scanBlocks =
      uint64_t(std::max(limits.MaxScanWork, 0)) * (limits.MaxWorkingBytes / sizeof(JBLOCK));
  InstallScanCap(cinfo, scanCap, limits.MaxScans, scanBlocks);
  d.Call([cinfo] { jpeg_read_header(cinfo, TRUE); });
  ApplyDecodeOptions(cinfo, options);
}

void RequireTrueColour(const DecodeOptions& options) {
  // Quantised output would be colour table indexes, which 24-bit rows have no table for.
  if (options.NumOfColors != TNumOfColors::TrueColor || options.GrayScale)
    throw JpegError("A top-down picture is decoded in true colour");
}

// After ReadHeaders: the output in the DIB's byte order, its size checked
// against the limit; returns the stride.
uint64_t PlanTopDown(Decompressor& d, const DecodeLimits& limits) {
  j_decompress_ptr cinfo = d.get();
  // The colour space still has the value chosen from the headers and options here. CMYK data, for
  // which libjpeg has no conversion to RGB, stops at this test.
  if (cinfo->out_color_space != JCS_GRAYSCALE && cinfo->out_color_space != JCS_RGB)
    throw JpegError("A top-down picture must be grayscale or RGB");
  // libjpeg-turbo writes the DIB's byte order itself, grey as three equal
  // channels.
  cinfo->out_color_space = JCS_EXT_BGR;
  // Comes after the change of colour space, because the number of output components is derived
  // from it.
  d.Call([cinfo] { jpeg_calc_output_dimensions(cinfo); });
  const uint64_t stride = bmp::Stride(cinfo->output_width, 24);
  const uint64_t bytes = stride * cinfo->output_height;
  const uint64_t limit = std::min(limits.MaxBmpBytes, kMaxBmpFileSize);
  if (bytes > limit)
    throw JpegTooLarge("Image too large for a picture: " + Pixels(cinfo) + " make " +
                           Amount(bytes) + ", at most " + Amount(limit) + " allowed",
                       bytes, limit);
  return stride;
}

uint8_t* AskRows(const RowStore& store, j_decompress_ptr cinfo, uint64_t stride) {
  // Asked after the limit checks, so a refused picture does not reach the store. The pointer is
  // the top row and must have room for stride times height bytes.
  uint8_t* const first = store(cinfo->output_width, cinfo->output_height, size_t(stride));
  if (!first)
    throw JpegOutOfMemory("Insufficient memory for the picture (" +
                          Amount(stride * cinfo->output_height) + ")");
  return first;
}

// Reads the output rows top down, between jpeg_start_decompress and
// jpeg_finish_decompress: row y into rowAt(y), then done(y, row) completes
// it (its padding, a conversion, the progress). Returns false, the rest of
// the rows unread, once rowAt gives no row.
template <typename RowAt, typename Done>
bool ReadRows(Decompressor& d, RowAt&& rowAt, Done&& done) {
  j_decompress_ptr cinfo = d.get();
  while (cinfo->output_scanline < cinfo->output_height) {
    const uint32_t y = cinfo->output_scanline;
    JSAMPROW rows[1] = {rowAt(y)};
    if (!rows[0]) return false;
    JDIMENSION read = 0;
    d.Call([cinfo, &rows, &read] { read = jpeg_read_scanlines(cinfo, rows, 1); });
    // Only a suspending source returns no row; ours never does.
    if (read != 1) d.Call([cinfo] { ERREXIT(cinfo, JERR_CANT_SUSPEND); });
    done(y, rows[0]);
  }
  return true;
}

// Zeros after a row's pixels, up to the stride.
void PadRow(uint8_t* row, size_t pixelBytes, size_t stride) {
  std::memset(row + pixelBytes, 0, stride - pixelBytes);
}

// The rows of a 24-bit top-down picture, row y at first + y * stride and
// padded; returns false, the rest unread, once stop is set.
bool ReadTopDownRows(Decompressor& d, uint8_t* first, size_t stride,
                     const std::atomic<bool>* stop = nullptr) {
  const size_t pixelBytes = size_t(d.get()->output_width) * 3;
  return ReadRows(
      d,
      [first, stride, stop](uint32_t y) -> uint8_t* {
        if (stop && stop->load(std::memory_order_relaxed)) return nullptr;
        return first + stride * y;
      },
      [pixelBytes, stride](uint32_t, uint8_t* row) { PadRow(row, pixelBytes, stride); });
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
  ReadRows(
      d, [&row](uint32_t) { return row.data(); },
      [&](uint32_t y, const JSAMPLE* in) {
        uint8_t* const out = image.data() + size_t(bmp::RowOffset(layout.headerSize, layout.stride,
                                                                  layout.height, y));
        if (layout.bitCount == 24) {
          // The width read once: the stores through px could alias it.
          const uint32_t width = layout.width;
          uint8_t* px = out;
          for (uint32_t x = 0; x < width; ++x, in += 3, px += 3) {
            px[0] = in[2];
            px[1] = in[1];
            px[2] = in[0];
          }
        } else {
          std::memcpy(out, in, layout.width);
        }
        PadRow(out, layout.pixelBytes, layout.stride);
        reporter.RowDone(y + 1, cinfo->output_height);
      });

  WriteHeaders(cinfo, layout, image.data());
  d.Call([cinfo] { jpeg_finish_decompress(cinfo); });
  d.Destroy();
  return image;
}

void DecodeTopDown(const uint8_t* data, size_t size, const DecodeOptions& options,
                   const RowStore& store, const DecodeLimits& limits) {
  RequireTrueColour(options);
  MemorySource source;
  ScanCap scanCap;
  Decompressor d;
  j_decompress_ptr cinfo = d.get();
  ReadHeaders(d, source, scanCap, data, size, options, limits);
  const uint64_t stride = PlanTopDown(d, limits);
  LimitWorkingMemory(d, limits);
  uint8_t* const first = AskRows(store, cinfo, stride);
  d.Call([cinfo] { jpeg_start_decompress(cinfo); });
  ReadTopDownRows(d, first, size_t(stride));
  d.Call([cinfo] { jpeg_finish_decompress(cinfo); });
  d.Destroy();
}

TopDownPicture DecodeTopDown(const uint8_t* data, size_t size, const DecodeOptions& options,
                             const DecodeLimits& limits) {
  // The picture owns its pixels, and the store below fills in its size and memory before the first
  // row is decoded. If the decode throws, the partly filled picture goes with it.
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

namespace {

// JPEG stores its 16-bit fields high byte first: 0x01 0x2C reads as 300.
unsigned Be16(const uint8_t* p) { return unsigned(p[0]) << 8 | p[1]; }

// The frame and scan as FindRestartIntervals reads them from the markers.
struct ScanShape {
  uint32_t width = 0, height = 0;
  // Offset of the two height bytes from the start of the data; StripStream overwrites them in its
  // copy with the strip's height.
  size_t heightField = 0;
  unsigned components = 0, scanComponents = 0, restartInterval = 0;
  // Stays true while the components are all sampled 1x1, in which case an MCU of the joint scan
  // covers 8 x 8 pixels.
  bool sampled1x1 = true;
};

// Walks the marker segments up to the end of the first scan's header;
// false for anything but a lone Huffman-coded sequential frame before it.
bool ReadShape(const uint8_t* data, size_t size, ScanShape& shape, size_t& headerEnd) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  bool sawFrame = false;
  for (size_t p = 2;;) {
    if (p >= size || data[p] != 0xFF) return false;
    while (p < size && data[p] == 0xFF) ++p;  // fill bytes
    // A marker code and a two-byte length must still fit.
    if (p + 3 > size) return false;
    const uint8_t code = data[p++];
    const unsigned length = Be16(data + p);
    // End of image, 0x01, restart markers and a second start of image carry no length, so they
    // cannot be stepped over as segments. A length counts its own two bytes, hence at least 2.
    if (code == JPEG_EOI || code == 0x01 || (code >= 0xD0 && code <= 0xD8) || length < 2 ||
        p + length > size)
      return false;
    const uint8_t* body = data + p + 2;
    const unsigned bodyLength = length - 2;
    if (code == 0xC0 || code == 0xC1) {
      // The frame header holds the sample precision, height, width and component count, then three
      // bytes for each component. Just one frame with 8-bit samples is accepted.
      if (sawFrame || bodyLength < 6 || body[0] != 8) return false;
      sawFrame = true;
      // p stands on the length field, so two length bytes and the precision byte lie before the
      // height.
      shape.heightField = p + 3;
      shape.height = Be16(body + 1);
      shape.width = Be16(body + 3);
      shape.components = body[5];
      // Three components need 6 + 9 = 15 bytes here, which is a stored length of 17.
      if (shape.components == 0 || bodyLength != 6 + 3 * shape.components) return false;
      for (unsigned c = 0; c < shape.components; ++c)
        shape.sampled1x1 = shape.sampled1x1 && body[6 + 3 * c + 1] == 0x11;
    } else if (code >= 0xC2 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
      return false;  // progressive, lossless, hierarchical or arithmetic coded
    } else if (code == 0xDD) {
      if (bodyLength != 2) return false;
      shape.restartInterval = Be16(body);
    } else if (code == 0xDA) {
      if (!sawFrame || bodyLength < 1) return false;
      shape.scanComponents = body[0];
      // The first byte of compressed data, directly behind the scan header.
      headerEnd = p + length;
      return true;
    }
    // p was on the length field, which counts itself, so this lands on the next marker.
    p += length;
  }
}

void PutBe16(uint8_t* p, unsigned v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

}  // namespace

RestartIntervals FindRestartIntervals(const uint8_t* data, size_t size) {
  // A restart resets the decoder's DC predictions and bit position, so the data between two
  // markers can be decoded without what came before. An empty result means the data cannot be cut.
  ScanShape shape;
  size_t headerEnd = 0;
  if (!ReadShape(data, size, shape, headerEnd)) return {};
  // Only a scan of all the components at 1x1 gives the 8 x 8 pixel MCUs that the divisions below
  // count on.
  if (!shape.sampled1x1 || shape.scanComponents != shape.components || shape.height == 0 ||
      shape.width == 0 || shape.restartInterval == 0)
    return {};
  const uint32_t mcusPerRow = (shape.width + 7) / 8;
  const uint32_t mcuRows = (shape.height + 7) / 8;
  // Cuts must fall between MCU rows. A width of 1000 has 125 MCUs a row: an interval of 250 is two
  // rows and passes, while 300 would end inside a row.
  if (shape.restartInterval % mcusPerRow != 0) return {};
  RestartIntervals r;
  r.HeaderEnd = headerEnd;
  r.HeightField = shape.heightField;
  r.Height = shape.height;
  r.McuRowsPerInterval = shape.restartInterval / mcusPerRow;
  // Rounded up, as the last interval may be short: 5 MCU rows at 2 an interval make 3 intervals.
  const size_t expected = (mcuRows + r.McuRowsPerInterval - 1) / r.McuRowsPerInterval;
  // Stuffed zeros and fill bytes stay in the data as they are: each strip's
  // decoder reads them as the whole's would.
  size_t begin = headerEnd;
  for (size_t p = headerEnd; p < size;) {
    if (data[p] != 0xFF) {
      ++p;
      continue;
    }
    size_t q = p + 1;
    while (q < size && data[q] == 0xFF) ++q;
    if (q >= size) return {};
    // Restart markers run from RST0 to RST7 and start over, so the number of intervals found so
    // far, modulo 8, names the next one: the ninth marker is RST0 again.
    const uint8_t code = data[q];
    if (code == 0x00) {
      // FF 00 is a data byte of value FF and not a marker.
      p = q + 1;
    } else if (code == JPEG_EOI || code == JPEG_RST0 + r.Intervals.size() % 8) {
      r.Intervals.push_back({begin, p});
      if (code == JPEG_EOI) return r.Intervals.size() == expected ? r : RestartIntervals{};
      // The last interval has to be closed by the end of the image, so a restart marker after the
      // expected count is one too many.
      if (r.Intervals.size() >= expected) return {};
      begin = p = q + 1;
    } else {
      return {};  // another scan, a marker out of turn, a restart out of sequence
    }
  }
  return {};  // cut before the end of the image
}

std::vector<uint8_t> StripStream(const uint8_t* data, const RestartIntervals& restarts,
                                 size_t first, size_t count) {
  // An upper bound, so the inserts below do not reallocate: count - 1 restart markers and the end
  // marker take 2 * count bytes.
  size_t bytes = restarts.HeaderEnd + 2 * count + 2;
  for (size_t i = first; i < first + count; ++i)
    bytes += restarts.Intervals[i].End - restarts.Intervals[i].Begin;
  std::vector<uint8_t> s;
  s.reserve(bytes);
  s.insert(s.end(), data, data + restarts.HeaderEnd);
  const uint64_t top = uint64_t(first) * restarts.McuRowsPerInterval * 8;
  const uint64_t rows = uint64_t(count) * restarts.McuRowsPerInterval * 8;
  // The bottom strip may be cut short. With height 100 and 2 MCU rows an interval, interval 6
  // starts at row 96 and could hold 16 rows, but the header gets 4.
  PutBe16(s.data() + restarts.HeightField,
          unsigned(std::min<uint64_t>(rows, restarts.Height - top)));
  for (size_t i = 0; i < count; ++i) {
    // Markers are numbered from RST0 again, as a decoder expects of a new image: a strip of
    // intervals 5 and 6 joins them with RST0 where the file had RST5.
    if (i > 0) s.insert(s.end(), {0xFF, uint8_t(JPEG_RST0 + (i - 1) % 8)});
    const RestartIntervals::Span& span = restarts.Intervals[first + i];
    s.insert(s.end(), data + span.Begin, data + span.End);
  }
  s.insert(s.end(), {0xFF, JPEG_EOI});
  return s;
}

namespace {

// One strip's rows of the caller's picture.
struct StripJob {
  size_t FirstInterval = 0, Intervals = 0;
  uint32_t FirstRow = 0, Rows = 0;  // of the output
};

// Describes the whole picture, not one strip: First is its top row, and a job's FirstRow is
// counted from there.
struct StripOutput {
  uint8_t* First;
  uint64_t Stride;
  uint32_t Width;
};

// Decodes one strip into its rows; returns early, its rows unfinished, once
// stop is set by a strip that failed.
void DecodeStrip(const uint8_t* data, const RestartIntervals& restarts, const StripJob& job,
                 const DecodeOptions& options, const DecodeLimits& limits, const StripOutput& out,
                 const std::atomic<bool>& stop) {
  std::vector<uint8_t> stream;
  try {
    stream = StripStream(data, restarts, job.FirstInterval, job.Intervals);
  } catch (const std::bad_alloc&) {
    throw JpegOutOfMemory("Insufficient memory for a strip of the picture");
  }
  MemorySource source;
  ScanCap scanCap;
  Decompressor d;
  j_decompress_ptr cinfo = d.get();
  ReadHeaders(d, source, scanCap, stream.data(), stream.size(), options, limits);
  PlanTopDown(d, limits);
  if (cinfo->output_width != out.Width || cinfo->output_height != job.Rows)
    throw JpegError("A strip of the picture decodes to " + Pixels(cinfo) + ", not its rows");
  LimitWorkingMemory(d, limits);
  d.Call([cinfo] { jpeg_start_decompress(cinfo); });
  if (!ReadTopDownRows(d, out.First + size_t(out.Stride) * job.FirstRow, size_t(out.Stride), &stop))
    return;
  d.Call([cinfo] { jpeg_finish_decompress(cinfo); });
  d.Destroy();
}

// A few strips for each thread, so that a thread the machine holds back
// leaves its share to the others.
constexpr size_t kStripsPerThread = 3;

}  // namespace

void DecodeTopDownInStrips(const uint8_t* data, size_t size, const DecodeOptions& options,
                           const RowStore& store, int threads, const DecodeLimits& limits) {
  RequireTrueColour(options);
  const RestartIntervals restarts =
      threads > 1 ? FindRestartIntervals(data, size) : RestartIntervals{};
  if (restarts.Intervals.size() < 2) return DecodeTopDown(data, size, options, store, limits);

  // The whole frame as the one-piece decode reads it, with its checks.
  MemorySource source;
  ScanCap scanCap;
  Decompressor d;
  j_decompress_ptr cinfo = d.get();
  ReadHeaders(d, source, scanCap, data, size, options, limits);
  const uint64_t stride = PlanTopDown(d, limits);
  LimitWorkingMemory(d, limits);
  // The library read the frame as the walk over the markers did.
  const size_t readTo = size_t(cinfo->src->next_input_byte - data);
  const uint64_t mcusPerRow = (cinfo->image_width + 7) / 8;
  if (cinfo->progressive_mode || cinfo->arith_code || cinfo->image_height != restarts.Height ||
      cinfo->restart_interval != restarts.McuRowsPerInterval * mcusPerRow ||
      readTo != restarts.HeaderEnd) {
    d.Destroy();
    return DecodeTopDown(data, size, options, store, limits);
  }
  // Each decoder at once needs its own row buffers; the limit is for all.
  const uint64_t perDecoder = RowBufferBytes(cinfo);
  size_t count = std::min(size_t(threads), restarts.Intervals.size());
  count =
      size_t(std::min<uint64_t>(count, limits.MaxWorkingBytes / std::max<uint64_t>(perDecoder, 1)));
  if (count < 2) {
    d.Destroy();
    return DecodeTopDown(data, size, options, store, limits);
  }
  DecodeLimits stripLimits = limits;
  stripLimits.MaxWorkingBytes = limits.MaxWorkingBytes / count;

  const uint32_t rowsPerMcuRow = uint32_t(cinfo->min_DCT_scaled_size);
  const uint32_t outputHeight = cinfo->output_height;
  const StripOutput out{AskRows(store, cinfo, stride), stride, cinfo->output_width};
  d.Destroy();

  const size_t intervals = restarts.Intervals.size();
  const size_t strips = std::min(intervals, count * kStripsPerThread);
  std::vector<StripJob> jobs(strips);
  for (size_t k = 0; k < strips; ++k) {
    StripJob& j = jobs[k];
    j.FirstInterval = k * intervals / strips;
    j.Intervals = (k + 1) * intervals / strips - j.FirstInterval;
    j.FirstRow = uint32_t(j.FirstInterval * restarts.McuRowsPerInterval * rowsPerMcuRow);
    j.Rows = k + 1 < strips ? uint32_t(j.Intervals * restarts.McuRowsPerInterval * rowsPerMcuRow)
                            : outputHeight - j.FirstRow;
  }

  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  std::vector<std::exception_ptr> errors(strips);
  const auto work = [&]() noexcept {
    while (!stop.load()) {
      const size_t k = next++;
      if (k >= strips) return;
      try {
        DecodeStrip(data, restarts, jobs[k], options, stripLimits, out, stop);
      } catch (...) {
        errors[k] = std::current_exception();
        stop = true;
      }
    }
  };
  base::RunOnThreads(int(count), work);
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

}  // namespace jpegbmp
