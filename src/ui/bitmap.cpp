#include "bitmap.h"

#include <cstring>
#include <new>

#include "exception.h"

namespace ui {

namespace {
uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

Bitmap::~Bitmap() { Release(); }

Bitmap::Bitmap(Bitmap&& o) noexcept { *this = std::move(o); }

Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
  if (this == &o) return *this;
  Release();
  HDC dc = o.dc_.get();
  o.canvas_.Detach();
  dc_ = std::move(o.dc_);
  dib_ = std::move(o.dib_);
  originalBitmap_ = std::exchange(o.originalBitmap_, nullptr);
  bits_ = std::exchange(o.bits_, nullptr);
  width_ = std::exchange(o.width_, 0);
  height_ = std::exchange(o.height_, 0);
  bitCount_ = std::exchange(o.bitCount_, 24);
  xPels_ = std::exchange(o.xPels_, 0);
  yPels_ = std::exchange(o.yPels_, 0);
  colors_ = std::move(o.colors_);
  palette_ = std::move(o.palette_);
  if (dc) canvas_.Attach(dc);
  return *this;
}

void Bitmap::Release() {
  canvas_.Detach();
  if (dc_ && originalBitmap_) SelectObject(dc_.get(), originalBitmap_);
  originalBitmap_ = nullptr;
  dib_.reset();
  dc_.reset();
  palette_.reset();
  bits_ = nullptr;
  width_ = height_ = 0;
  xPels_ = yPels_ = 0;
  colors_.clear();
}

void Bitmap::Create(int w, int h, int bitCount, const std::vector<RGBQUAD>& colors) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = w;
  info.header.biHeight = h;  // bottom-up, like a BMP file
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitCount);
  info.header.biCompression = BI_RGB;
  if (bitCount == 8) {
    info.header.biClrUsed = 256;
    for (size_t i = 0; i < colors.size() && i < 256; ++i) info.colors[i] = colors[i];
  }
  UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
  void* bits = nullptr;
  UniqueBitmap dib(CreateDIBSection(dc.get(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    &bits, nullptr, 0));
  if (!dc || !dib || !bits) throw std::bad_alloc();
  Release();
  originalBitmap_ = SelectObject(dc.get(), dib.get());
  dc_ = std::move(dc);
  dib_ = std::move(dib);
  bits_ = static_cast<uint8_t*>(bits);
  width_ = w;
  height_ = h;
  bitCount_ = bitCount;
  if (bitCount == 8) {
    colors_.assign(info.colors, info.colors + 256);
  }
  canvas_.Attach(dc_.get());
}

void Bitmap::SetSize(int w, int h) {
  if (w == width_ && h == height_) return;
  if (w <= 0 || h <= 0) {
    // An empty bitmap keeps its requested size but has no pixels.
    Release();
    width_ = w < 0 ? 0 : w;
    height_ = h < 0 ? 0 : h;
    return;
  }
  Create(w, h, 24, {});
}

void Bitmap::Clear() { Release(); }

void Bitmap::Assign(const Bitmap& other) {
  if (this == &other) return;
  if (other.Empty() || !other.bits_) {
    Release();
    width_ = other.width_;
    height_ = other.height_;
    return;
  }
  GdiFlush();
  // Same size and format: copy into the pixels we have instead of making a
  // new DIB (the map is copied twice a second, 18 MB each).
  if (bits_ && width_ == other.width_ && height_ == other.height_ && bitCount_ == other.bitCount_) {
    if (bitCount_ == 8) {
      colors_ = other.colors_;
      SetDIBColorTable(dc_.get(), 0, static_cast<UINT>(colors_.size()), colors_.data());
      palette_.reset();
    }
  } else {
    Create(other.width_, other.height_, other.bitCount_, other.colors_);
  }
  std::memcpy(bits_, other.bits_, size_t(other.Stride()) * other.height_);
  xPels_ = other.xPels_;
  yPels_ = other.yPels_;
}

void Bitmap::LoadFromBmp(const uint8_t* data, size_t size) {
  if (size < 54 || data[0] != 'B' || data[1] != 'M') throw Exception("Bitmap image is not valid");
  const uint32_t offBits = Read32(data + 10);
  const uint32_t infoSize = Read32(data + 14);
  const int32_t w = static_cast<int32_t>(Read32(data + 18));
  const int32_t h = static_cast<int32_t>(Read32(data + 22));
  const uint16_t bitCount = Read16(data + 28);
  const uint32_t compression = Read32(data + 30);
  if (infoSize < 40 || w <= 0 || h <= 0 || compression != 0 || (bitCount != 24 && bitCount != 8))
    throw Exception("Bitmap image is not valid");
  const uint64_t stride = ((uint64_t(w) * bitCount + 31) / 32) * 4;
  if (offBits > size || stride * uint64_t(h) > size - offBits)
    throw Exception("Bitmap image is not valid");
  std::vector<RGBQUAD> colors;
  if (bitCount == 8) {
    uint32_t used = Read32(data + 46);
    if (used == 0 || used > 256) used = 256;
    const size_t tableAt = 14 + infoSize;
    if (tableAt + used * 4 > offBits) throw Exception("Bitmap image is not valid");
    colors.resize(256, RGBQUAD{0, 0, 0, 0});
    std::memcpy(colors.data(), data + tableAt, used * 4);
  }
  Create(w, h, bitCount, colors);
  std::memcpy(bits_, data + offBits, size_t(stride) * h);
  xPels_ = static_cast<int32_t>(Read32(data + 38));
  yPels_ = static_cast<int32_t>(Read32(data + 42));
}

uint8_t* Bitmap::Bits() {
  GdiFlush();
  return bits_;
}

const uint8_t* Bitmap::Bits() const {
  GdiFlush();
  return bits_;
}

uint32_t Bitmap::Pixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* row = Bits() + size_t(height_ - 1 - y) * Stride();
  if (bitCount_ == 24) return uint32_t(row[3 * x + 2]) << 16 | row[3 * x + 1] << 8 | row[3 * x];
  const RGBQUAD& q = colors_[row[x]];
  return uint32_t(q.rgbRed) << 16 | q.rgbGreen << 8 | q.rgbBlue;
}

HPALETTE Bitmap::Palette() {
  if (palette_) return palette_.get();
  if (Empty()) return nullptr;
  if (bitCount_ == 8) {
    struct {
      WORD version, count;
      PALETTEENTRY entries[256];
    } lp{0x300, 256, {}};
    for (int i = 0; i < 256; ++i)
      lp.entries[i] = PALETTEENTRY{colors_[i].rgbRed, colors_[i].rgbGreen, colors_[i].rgbBlue, 0};
    palette_.reset(CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp)));
  } else {
    WindowDC screen(nullptr);
    if (GetDeviceCaps(screen.get(), BITSPIXEL) < bitCount_)
      palette_.reset(CreateHalftonePalette(screen.get()));
  }
  return palette_.get();
}

}  // namespace ui
