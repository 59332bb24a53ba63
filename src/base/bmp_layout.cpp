/*
 * Turns BMP headers into bytes and back, field by field at fixed offsets, so neither struct
 * padding nor the machine's byte order matters. ReadImage builds on ReadHeader, which trusts its
 * input, and so does the checking itself: signature and size first, then format, then extents, and
 * only then the colour table.
 */
#include "base/bmp_layout.h"

#include <cstring>

namespace bmp {

void WriteHeader(uint8_t* out, const Header& h) {
  out[offset::kType] = 'B';
  out[offset::kType + 1] = 'M';
  Put32(out + offset::kFileSize, h.fileSize);
  Put32(out + offset::kReserved, 0);
  Put32(out + offset::kOffBits, h.offBits);
  Put32(out + offset::kInfoSize, h.infoSize);
  Put32(out + offset::kWidth, uint32_t(h.width));
  Put32(out + offset::kHeight, uint32_t(h.height));
  Put16(out + offset::kPlanes, h.planes);
  Put16(out + offset::kBitCount, h.bitCount);
  Put32(out + offset::kCompression, h.compression);
  Put32(out + offset::kSizeImage, h.sizeImage);
  Put32(out + offset::kXPelsPerMeter, uint32_t(h.xPelsPerMeter));
  Put32(out + offset::kYPelsPerMeter, uint32_t(h.yPelsPerMeter));
  Put32(out + offset::kClrUsed, h.colorsUsed);
  Put32(out + offset::kClrImportant, h.colorsImportant);
}

Header ReadHeader(const uint8_t* in) {
  Header h;
  h.fileSize = Read32(in + offset::kFileSize);
  h.offBits = Read32(in + offset::kOffBits);
  h.infoSize = Read32(in + offset::kInfoSize);
  h.width = int32_t(Read32(in + offset::kWidth));
  h.height = int32_t(Read32(in + offset::kHeight));
  h.planes = Read16(in + offset::kPlanes);
  h.bitCount = Read16(in + offset::kBitCount);
  h.compression = Read32(in + offset::kCompression);
  h.sizeImage = Read32(in + offset::kSizeImage);
  h.xPelsPerMeter = int32_t(Read32(in + offset::kXPelsPerMeter));
  h.yPelsPerMeter = int32_t(Read32(in + offset::kYPelsPerMeter));
  h.colorsUsed = Read32(in + offset::kClrUsed);
  h.colorsImportant = Read32(in + offset::kClrImportant);
  return h;
}

std::optional<Image> ReadImage(const uint8_t* data, size_t size) {
  if (!data || size < kHeadersSize || !HasSignature(data)) return std::nullopt;
  const Header header = ReadHeader(data);
  Image image;
  image.width = header.width;
  image.height = header.height;
  image.bitCount = header.bitCount;
  image.xPelsPerMeter = header.xPelsPerMeter;
  image.yPelsPerMeter = header.yPelsPerMeter;
  const int w = image.width, h = image.height, bitCount = image.bitCount;
  // A negative height, which marks a top-down file, is refused here too, so accepted pixels have
  // their bottom row first.
  if (header.infoSize < kInfoHeaderSize || w <= 0 || h <= 0 || header.compression != 0 ||
      (bitCount != 24 && bitCount != 8))
    return std::nullopt;
  // In 64 bits: the fields are 32-bit numbers, their sums are not.
  const uint64_t stride = Stride(uint64_t(w), uint32_t(bitCount));
  // The first test keeps size - offBits from wrapping below zero. Three 24-bit pixels a row give a
  // stride of 12, so ten rows need 120 bytes after offBits.
  if (header.offBits > size || stride * uint64_t(h) > size - header.offBits) return std::nullopt;
  if (bitCount == 8) {
    uint64_t used = header.colorsUsed;
    // Zero stands for a full table, and the cap keeps the copy below within the 256 entries.
    if (used == 0 || used > 256) used = 256;
    const uint64_t tableAt = uint64_t(kFileHeaderSize) + header.infoSize;
    // The table must end before the pixels, which also keeps the copy inside data. With a 40-byte
    // info header, 256 entries end at 14 + 40 + 1024 = 1078.
    if (tableAt + used * kColorEntrySize > header.offBits) return std::nullopt;
    std::memcpy(image.colors.data(), data + tableAt, size_t(used) * kColorEntrySize);
  }
  // Points into data, so the caller must keep that buffer for as long as the image is used.
  image.pixels = data + header.offBits;
  return image;
}

}  // namespace bmp
