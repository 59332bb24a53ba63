// The layout of a Windows BMP file with a BITMAPINFOHEADER: where its fields
// lie, how long a row is, where a row starts. Shared by everything here that
// writes BMP files (the JPEG decoder, the map generator) or reads them (the
// bitmap class, the tests). No Windows code: it runs in both trees and in the
// host tools.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace bmp {

constexpr uint32_t kFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr uint32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
constexpr uint32_t kColorEntrySize = 4;  // blue, green, red, reserved

// Field offsets from the start of the file, all numbers little-endian.
namespace offset {
constexpr size_t kType = 0;  // "BM"
constexpr size_t kFileSize = 2;
constexpr size_t kReserved = 6;  // two 16-bit words
constexpr size_t kOffBits = 10;  // where the pixel rows start
constexpr size_t kInfoSize = 14;
constexpr size_t kWidth = 18;
constexpr size_t kHeight = 22;  // positive: bottom row first
constexpr size_t kPlanes = 26;
constexpr size_t kBitCount = 28;
constexpr size_t kCompression = 30;
constexpr size_t kSizeImage = 34;
constexpr size_t kXPelsPerMeter = 38;
constexpr size_t kYPelsPerMeter = 42;
constexpr size_t kClrUsed = 46;
constexpr size_t kClrImportant = 50;
constexpr size_t kColorTable = kHeadersSize;  // with a 40-byte info header
}  // namespace offset

inline uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// Bytes per row: the row's bits raised to a multiple of 32. In 64 bits, so
// that a frame declaring 65500 x 65500 pixels cannot overflow.
constexpr uint64_t Stride(uint64_t width, uint32_t bitCount) {
  return (width * bitCount + 31) / 32 * 4;
}

// Where picture row y (counted from the top) starts in a bottom-up file.
constexpr uint64_t RowOffset(uint64_t offBits, uint64_t stride, uint64_t height, uint64_t y) {
  return offBits + (height - 1 - y) * stride;
}

// The two headers as numbers. The defaults are those of an uncompressed
// bottom-up image with no colour table.
struct Header {
  uint32_t fileSize = 0;
  uint32_t offBits = kHeadersSize;
  uint32_t infoSize = kInfoHeaderSize;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;
};

// Writes "BM" and both headers, kHeadersSize bytes, reserved words 0.
void WriteHeader(uint8_t* out, const Header& h);
// Reads both headers from kHeadersSize bytes; checks nothing.
Header ReadHeader(const uint8_t* in);
// The two bytes at the start are "BM".
inline bool HasSignature(const uint8_t* in) { return in[0] == 'B' && in[1] == 'M'; }

// A colour table entry as it lies in the file (and in a RGBQUAD).
struct ColorEntry {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

// What a BMP file image holds, read in place: its pixels stay in the file.
struct Image {
  int width = 0, height = 0, bitCount = 24;
  int xPelsPerMeter = 0, yPelsPerMeter = 0;
  // The bottom row first, Stride(width, bitCount) bytes each, height rows.
  const uint8_t* pixels = nullptr;
  // 8 bits: the 256 entries, those the file leaves out black.
  std::array<ColorEntry, 256> colors{};
};

// The image of an uncompressed 24- or 8-bit BMP file of size bytes; none
// when the file is not one, or promises more than size holds.
std::optional<Image> ReadImage(const uint8_t* data, size_t size);

}  // namespace bmp
