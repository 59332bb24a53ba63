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

#include "jpeg_options.h"

namespace jpegbmp {

// A decoding failure; the text is libjpeg's message, or the output stage's.
class JpegError : public std::runtime_error {
 public:
  explicit JpegError(const std::string& message) : std::runtime_error(message) {}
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

// Refuses images whose BMP file would not fit a signed 32-bit size.
constexpr uint64_t kMaxBmpFileSize = 0x7FFFFFFF;

// Decodes the whole JPEG datastream. Throws JpegError on any libjpeg error or
// warning and on an output colour space other than grey or RGB, and
// std::bad_alloc when memory runs out. Exceptions thrown by OnProgress pass
// through; the decompression object is released on every path.
BmpBytes DecodeToBmp(const uint8_t* data, size_t size, const DecodeOptions& options,
                     const DecodeProgress& progress = {});

}  // namespace jpegbmp
