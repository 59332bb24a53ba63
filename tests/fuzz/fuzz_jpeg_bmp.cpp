// Fuzz target: JPEG bytes decoded to a BMP file image with every mix of the
// picture control's options. The first three bytes choose the options, the
// rest is the JPEG:
//   byte 0  bit 0 FastProcessing, 1 GrayScale, 2 NoSmooth, 3 OnePass,
//           bit 4 the progress handler throws at its first call
//   byte 1  NumOfColors = b % 3, DCTMethod = b / 3 % 3, Dither = b / 9 % 3
//   byte 2  the progress step, a signed byte (0 and less report nothing)
// A decode either fails with JpegError (a frame beyond the limits, or more
// scans than they allow, before any row) or gives a BMP whose headers,
// rows, padding and colour table hold together; progress is checked on the
// way.
//
// The limits are smaller than the picture control's: a few hundred bytes of
// arithmetic-coded data can declare a frame just inside the real limits,
// which decodes (zeros) for seconds natively and for minutes under the
// sanitizers, and the fuzzer would spend its time there. Each scan goes
// over the whole frame, so the scans are bounded the same way: 64 scans of
// a frame just within 16 MiB (2700 x 2700 grey) take under 2 s under the
// sanitizers, the control's 300 would take about 7. Whether the limits hold
// is the same question at either size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "picture/jpeg_bmp.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "jpeg_bmp: %s\n", what);
  std::abort();
}
void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

uint32_t Get16(const uint8_t* p) { return p[0] | uint32_t(p[1]) << 8; }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

// Start-of-scan markers anywhere in the data: at least as many as the scans
// (entropy-coded data holds none; a table or comment might).
int MarkersOfScans(const uint8_t* data, size_t size) {
  int n = 0;
  for (size_t i = 0; i + 1 < size; ++i) n += data[i] == 0xFF && data[i + 1] == 0xDA;
  return n;
}

struct ProgressThrown {};

jpegbmp::DecodeLimits FuzzLimits() {
  jpegbmp::DecodeLimits l;
  l.MaxBmpBytes = uint64_t(16) << 20;
  l.MaxWorkingBytes = uint64_t(16) << 20;
  l.MaxScans = 64;
  return l;
}

struct Case {
  DecodeOptions options;
  bool throwOnProgress = false;
  int step = 0;
};

Case ReadCase(const uint8_t* data) {
  Case c;
  c.options.FastProcessing = data[0] & 1;
  c.options.GrayScale = data[0] & 2;
  c.options.NoSmooth = data[0] & 4;
  c.options.OnePass = data[0] & 8;
  c.throwOnProgress = data[0] & 16;
  c.options.NumOfColors = static_cast<TNumOfColors>(data[1] % 3);
  c.options.DCTMethod = static_cast<TDCTMethod>(data[1] / 3 % 3);
  c.options.Dither = static_cast<TDither>(data[1] / 9 % 3);
  c.step = static_cast<int8_t>(data[2]);
  return c;
}

void CheckBmp(const jpegbmp::BmpBytes& bmp, const Case& c) {
  Check(bmp.size() >= 54, "shorter than the headers");
  const uint8_t* b = bmp.data();
  Check(b[0] == 'B' && b[1] == 'M', "no BM signature");
  Check(Get32(b + 2) == bmp.size(), "file size field is not the size");
  Check(Get32(b + 6) == 0, "reserved words not 0");
  const uint32_t offset = Get32(b + 10);
  const uint8_t* info = b + 14;
  Check(Get32(info) == 40, "info header size not 40");
  const uint32_t width = Get32(info + 4), height = Get32(info + 8);
  Check(width > 0 && height > 0 && height < 0x80000000u, "bad dimensions");
  Check(Get16(info + 12) == 1, "planes not 1");
  const uint32_t bits = Get16(info + 14);
  Check(bits == 8 || bits == 24, "bits per pixel neither 8 nor 24");
  Check(Get32(info + 16) == 0 && Get32(info + 20) == 0, "compression or image size not 0");
  Check(Get32(info + 32) == (bits == 8 ? 256u : 0u), "colours used wrong");
  Check(Get32(info + 36) == 0, "important colours not 0");
  Check(offset == (bits == 8 ? 1078u : 54u), "pixel offset does not match the bit depth");
  const bool quantized = c.options.NumOfColors != TNumOfColors::TrueColor;
  if (quantized || c.options.GrayScale) Check(bits == 8, "quantised or grey output is not 8 bits");

  const uint64_t pixelBytes = uint64_t(width) * (bits / 8);
  const uint64_t stride = (pixelBytes + 3) & ~uint64_t(3);
  Check(uint64_t(offset) + stride * height == bmp.size(), "size is not headers plus rows");

  size_t colours = 256;  // entries that pixels may use
  if (bits == 8) {
    const uint8_t* table = b + 54;
    size_t used = 0;  // entries before the zero tail
    for (size_t i = 0; i < 256; ++i) {
      const uint8_t* e = table + 4 * i;
      Check(e[3] == 0, "colour table reserved byte not 0");
      if (e[0] | e[1] | e[2]) used = i + 1;
      if (!quantized) Check(e[0] == i && e[1] == i && e[2] == i, "grey table is not the ramp");
      if (c.options.GrayScale)
        Check(e[0] == e[1] && e[1] == e[2], "grey output with a colour entry");
    }
    if (quantized && c.options.NumOfColors == TNumOfColors::_16) {
      Check(used <= 16, "more than 16 colours in a 16-colour table");
      colours = 16;
    }
  }
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = b + offset + y * stride;
    for (uint64_t x = pixelBytes; x < stride; ++x) Check(row[x] == 0, "row padding not 0");
    if (colours < 256)
      for (uint64_t x = 0; x < pixelBytes; ++x)
        Check(row[x] < colours, "pixel beyond the colour table");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const Case c = ReadCase(data);
  std::vector<int> reported;
  jpegbmp::DecodeProgress progress;
  progress.ProgressStep = [&c] { return c.step; };
  progress.OnProgress = [&](int percent) {
    reported.push_back(percent);
    if (c.throwOnProgress) throw ProgressThrown{};
  };

  bool decoded = false;
  try {
    const jpegbmp::BmpBytes bmp =
        jpegbmp::DecodeToBmp(data + 3, size - 3, c.options, progress, FuzzLimits());
    decoded = true;
    CheckBmp(bmp, c);
  } catch (const jpegbmp::JpegTooLarge& e) {
    Check(e.Needed() > e.Limit(), "refused as too large within the limit");
    Check(reported.empty(), "refused as too large after decoding rows");
  } catch (const jpegbmp::JpegTooManyScans& e) {
    // The count, or fewer where the frame's size bounds the scans' work.
    Check(e.Limit() >= 1 && e.Limit() <= FuzzLimits().MaxScans,
          "refused for scans at another limit");
    Check(MarkersOfScans(data + 3, size - 3) > e.Limit(), "refused for scans within the limit");
    Check(reported.empty(), "refused for scans after decoding rows");
  } catch (const jpegbmp::JpegError&) {
  } catch (const ProgressThrown&) {
    Check(reported.size() == 1, "the progress handler's exception was not the end of the decode");
  }

  if (c.step <= 0) Check(reported.empty(), "progress reported with a step of 0 or less");
  for (size_t i = 0; i < reported.size(); ++i) {
    Check(reported[i] >= 1 && reported[i] <= 100, "progress outside 1..100 %");
    Check(c.step > 0 && reported[i] % c.step == 0, "progress not a multiple of the step");
    Check(i == 0 || reported[i] > reported[i - 1], "progress not increasing");
  }
  if (decoded && c.step > 0 && 100 % c.step == 0)
    Check(!reported.empty() && reported.back() == 100, "a finished decode did not report 100 %");
  return 0;
}
