// Decodes JPEG bytes with libjpeg into a Windows BMP file image in memory.
// No Windows code: the same decoder runs in the control, in jpeg2bmp and in
// the native tests.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "picture/jpeg_options.h"

namespace jpegbmp {

// A decoding failure; the text is libjpeg's message, or the output stage's.
class JpegError : public std::runtime_error {
 public:
  explicit JpegError(const std::string& message) : std::runtime_error(message) {}
};

// Refused before decoding: the frame needs more memory than a limit allows.
class JpegTooLarge : public JpegError {
 public:
  JpegTooLarge(const std::string& message, uint64_t needed, uint64_t limit)
      : JpegError(message), needed_(needed), limit_(limit) {}
  uint64_t Needed() const { return needed_; }
  uint64_t Limit() const { return limit_; }

 private:
  uint64_t needed_, limit_;
};

// Refused while reading: the datastream has more scans than a limit allows.
class JpegTooManyScans : public JpegError {
 public:
  JpegTooManyScans(const std::string& message, int limit) : JpegError(message), limit_(limit) {}
  int Limit() const { return limit_; }

 private:
  int limit_;
};

// Memory ran out within the limits: libjpeg's out-of-memory error with its
// text, or the output's own allocation.
class JpegOutOfMemory : public JpegError {
 public:
  using JpegError::JpegError;
};

// The BMP file image: one allocation of its final size, left uninitialised
// because every byte is written once, and so that a header promising a huge
// image with little data behind it costs no time filling memory.
class BmpBytes {
 public:
  BmpBytes() = default;
  explicit BmpBytes(size_t size) : data_(new uint8_t[size]), size_(size) {}
  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }
  const uint8_t* begin() const { return data_.get(); }
  const uint8_t* end() const { return data_.get() + size_; }
  uint8_t operator[](size_t i) const { return data_[i]; }
  friend bool operator==(const BmpBytes& a, const BmpBytes& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator!=(const BmpBytes& a, const BmpBytes& b) { return !(a == b); }

 private:
  std::unique_ptr<uint8_t[]> data_;
  size_t size_ = 0;
};

struct DecodeProgress {
  // Read anew after every row. A step of 0 (or less) reports nothing: there
  // is no multiple of it to hit.
  std::function<int()> ProgressStep;
  // Called with the percentage of rows done.
  std::function<void(int percent)> OnProgress;
};

// The BMP format's own bound: a file size that fits a signed 32-bit number.
constexpr uint64_t kMaxBmpFileSize = 0x7FFFFFFF;

// What one decode may take, checked against the frame the JPEG declares
// before anything of that size is allocated. A few hundred bytes of JPEG can
// declare 65500 x 65500 pixels, and arithmetic-coded data that ends early
// decodes to zeros without a warning. The defaults fit a 32-bit process:
// the output, libjpeg's buffers, and then the bitmap made from the output
// stay near 1 GiB together.
struct DecodeLimits {
  // The whole BMP file image.
  uint64_t MaxBmpBytes = uint64_t(512) << 20;
  // libjpeg's memory for this decode: the whole-image buffers of
  // progressive images and two-pass quantisation, and the row buffers.
  uint64_t MaxWorkingBytes = uint64_t(512) << 20;
  // Scans in the datastream. Every scan goes over the whole frame, even one
  // of a few bytes (a progressive scan of nothing but end-of-band runs), so
  // a file of a few kilobytes can take minutes; pictures as encoders write
  // them have 1 to 10 or so. Checked as the scans are read, before the next
  // one is decoded.
  int MaxScans = 300;
  // And the scans' work, as scans times the frame's blocks (8 x 8 pixels of
  // a component): at most this many scans over the largest frame whose
  // coefficients (128 bytes a block) MaxWorkingBytes holds. A few kilobytes
  // of arithmetic-coded scans can declare that frame and go over it 300
  // times. A smaller frame may have more scans, up to MaxScans, and every
  // frame one (a single-scan picture decoded scaled down may be larger).
  // Progressive pictures as encoders write them have 10 scans or fewer.
  // Checked with the count, at the first scan past what the frame may have.
  int MaxScanWork = 12;
};

// Decodes the whole JPEG datastream. Throws JpegTooLarge for a frame beyond
// the limits, JpegTooManyScans at the first scan past their count (the
// count the frame's size allows),
// JpegOutOfMemory when memory runs out below them, and JpegError
// on any other libjpeg error or warning and on an output colour space other
// than grey or RGB. Exceptions thrown by OnProgress pass through; the
// decompression object is released on every path.
BmpBytes DecodeToBmp(const uint8_t* data, size_t size, const DecodeOptions& options,
                     const DecodeProgress& progress = {}, const DecodeLimits& limits = {});

// A 24-bit picture as a top-down DIB holds it: rows top first, each pixel
// blue, green, red, each row padded with zeros to a multiple of four bytes.
struct TopDownPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  size_t stride = 0;
  BmpBytes pixels;  // height rows of stride bytes
};

// Where a top-down decode puts its rows: called once, when the output size is
// known and before any row is decoded, with the stride of a 24-bit DIB of
// that width. Returns the first row; row y starts y * stride bytes after it.
// A null pointer ends the decode with JpegOutOfMemory.
using RowStore = std::function<uint8_t*(uint32_t width, uint32_t height, size_t stride)>;

// Decodes into a 24-bit top-down picture, at the options' scale (a grey JPEG
// comes out grey in all three channels). The output must be true colour
// and not GrayScale, or it is JpegError before anything is decoded; for the
// limits the picture's bytes count as the BMP bytes. Otherwise fails as
// DecodeToBmp does; after a failure once rows were asked for, the rows hold
// a part of the picture and are not to be shown.
void DecodeTopDown(const uint8_t* data, size_t size, const DecodeOptions& options,
                   const RowStore& store, const DecodeLimits& limits = {});
TopDownPicture DecodeTopDown(const uint8_t* data, size_t size, const DecodeOptions& options,
                             const DecodeLimits& limits = {});

// Where a JPEG cuts into horizontal strips that decode on their own to
// exactly the rows of the whole: one Huffman-coded sequential scan of every
// component, each sampled 1x1 (so no upsampling reaches over a strip's
// edge), with a restart marker every few whole MCU rows. Found by walking
// the markers; no interval found when the JPEG is not of that kind or its
// markers do not add up (a damaged or cut file), which the one-piece decode
// then reports.
struct RestartIntervals {
  size_t HeaderEnd = 0;    // the bytes before the scan's data, every strip's header
  size_t HeightField = 0;  // the frame header's image height, two bytes
  uint32_t Height = 0;
  uint32_t McuRowsPerInterval = 0;  // an MCU row is 8 pixel rows
  struct Span {
    size_t Begin, End;
  };
  std::vector<Span> Intervals;  // the entropy-coded data, top down, without markers
};
RestartIntervals FindRestartIntervals(const uint8_t* data, size_t size);

// A datastream of its own for the intervals [first, first + count): the
// header with the strip's height, the intervals' data with restart markers
// counted from RST0, the end-of-image marker.
std::vector<uint8_t> StripStream(const uint8_t* data, const RestartIntervals& restarts,
                                 size_t first, size_t count);

// As DecodeTopDown, with the same output byte for byte and the same limits;
// a JPEG that cuts into strips (above) is decoded a strip at a time on up
// to `threads` threads at once, the calling thread one of them, each
// writing its own rows. The limit of working memory holds for all the
// strips decoded at once. Anything else is decoded in one piece. Fails as
// DecodeTopDown does; damage inside a strip is libjpeg's error for that
// strip (the first strip's of those that failed). After a failure the rows
// hold parts of the picture, as DecodeTopDown's.
void DecodeTopDownInStrips(const uint8_t* data, size_t size, const DecodeOptions& options,
                           const RowStore& store, int threads, const DecodeLimits& limits = {});

}  // namespace jpegbmp
