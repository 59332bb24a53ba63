/*
 * Carries the header numbers between a Header and the bytes of a file, one field at a time at
 * fixed offsets, so neither struct padding nor the machine's byte order affects the layout.
 * WriteHeader and ReadHeader mirror each other, and a field added to one needs its line in the
 * other.
 */
#include "base/bmp_layout.h"

namespace bmp {

void WriteHeader(uint8_t* out, const Header& h) {
  out[offset::kType] = 'B';
  out[offset::kType + 1] = 'M';
  Put32(out + offset::kFileSize, h.fileSize);
  Put32(out + offset::kReserved, 0);
  Put32(out + offset::kOffBits, h.offBits);
  Put32(out + offset::kInfoSize, h.infoSize);
  Put32(out + offset::kWidth, uint32_t(h.width));
  // The cast keeps the sign's bits: a height of -2 is stored as FE FF FF FF, and ReadHeader's cast
  // back gives -2 again.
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

}  // namespace bmp
