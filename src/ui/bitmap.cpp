#include "ui/bitmap.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "base/bmp_layout.h"
#include "ui/exception.h"

namespace ui {

namespace {
constexpr int kTileStride = Bitmap::kTile * 3;  // 24 bits, already a multiple of four

struct DibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

void FillInfo(DibInfo& info, int w, int h, int bitCount, const std::vector<RGBQUAD>& colors) {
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
}
}  // namespace

// Pixels shared by the bitmaps assigned from one another: a DIB section of
// our own, or the bytes of a BMP image held elsewhere. Written only while
// one bitmap alone holds it.
struct Bitmap::Store {
  UniqueMemoryDC dc;
  UniqueBitmap dib;
  HGDIOBJ original = nullptr;
  uint8_t* own = nullptr;  // null for a view of someone else's bytes
  const uint8_t* bits = nullptr;
  ~Store() {
    if (dc && original) SelectObject(dc.get(), original);
  }
};

// A private cell of a bitmap whose pixels are shared; live while it holds
// this bitmap's pixels, kept for reuse when the bitmap is assigned again.
// Lines drawn on it wait in `later` until its pixels are first needed
// (painted or read), so a cell that is never shown before the next
// assignment is never drawn on.
struct Bitmap::Tile {
  UniqueBitmap dib;
  uint8_t* bits = nullptr;
  bool live = false;
  bool filled = false;  // bits hold the cell's pixels, but for `later`
  std::vector<std::function<void(HDC)>> later;
};

namespace {
// Past this many waiting drawings a cell is drawn on at once.
constexpr size_t kMaxLater = 64;
}  // namespace

Bitmap::Bitmap(BitmapObserver* observer)
    : canvas_(static_cast<CanvasTarget*>(this)), observer_(observer) {}

Bitmap::~Bitmap() { Release(); }

Bitmap::Bitmap(Bitmap&& o) noexcept : Bitmap() { *this = std::move(o); }

Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
  if (this == &o) return *this;
  Release();
  store_ = std::move(o.store_);
  tiles_ = std::move(o.tiles_);
  o.tiles_.clear();
  liveTiles_ = std::exchange(o.liveTiles_, 0);
  tileDC_ = std::move(o.tileDC_);
  tileDCOriginal_ = std::exchange(o.tileDCOriginal_, nullptr);
  width_ = std::exchange(o.width_, 0);
  height_ = std::exchange(o.height_, 0);
  bitCount_ = std::exchange(o.bitCount_, 24);
  xPels_ = std::exchange(o.xPels_, 0);
  yPels_ = std::exchange(o.yPels_, 0);
  colors_ = std::move(o.colors_);
  o.colors_.clear();
  palette_ = std::move(o.palette_);
  return *this;
}

void Bitmap::Release() {
  tiles_.clear();  // never selected between drawings
  liveTiles_ = 0;
  store_.reset();
  palette_.reset();
  width_ = height_ = 0;
  xPels_ = yPels_ = 0;
  colors_.clear();
}

std::shared_ptr<Bitmap::Store> Bitmap::NewStore(int w, int h, int bitCount,
                                                const std::vector<RGBQUAD>& colors) {
  DibInfo info{};
  FillInfo(info, w, h, bitCount, colors);
  auto store = std::make_shared<Store>();
  store->dc.reset(CreateCompatibleDC(nullptr));
  void* bits = nullptr;
  store->dib.reset(CreateDIBSection(store->dc.get(), reinterpret_cast<BITMAPINFO*>(&info),
                                    DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!store->dc || !store->dib || !bits) throw std::bad_alloc();
  store->original = SelectObject(store->dc.get(), store->dib.get());
  store->own = static_cast<uint8_t*>(bits);
  store->bits = store->own;
  return store;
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
  auto store = NewStore(w, h, 24, {});
  Release();
  store_ = std::move(store);
  width_ = w;
  height_ = h;
  bitCount_ = 24;
}

void Bitmap::Clear() { Release(); }

bool Bitmap::Writable() const { return store_ && store_->own && store_.use_count() == 1; }

RECT Bitmap::TileRect(int index) const {
  const int col = index % TileColumns(), row = index / TileColumns();
  return RECT{col * kTile, row * kTile, std::min(width_, (col + 1) * kTile),
              std::min(height_, (row + 1) * kTile)};
}

const uint8_t* Bitmap::StoreRow(int y) const {
  return store_->bits + size_t(height_ - 1 - y) * Stride();
}

Bitmap::Tile& Bitmap::LiveTile(int index) const {
  if (tiles_.empty()) tiles_.resize(size_t(TileColumns()) * TileRows());
  std::unique_ptr<Tile>& slot = tiles_[index];
  if (!slot) slot = std::make_unique<Tile>();
  Tile& t = *slot;
  if (!t.live) {
    t.live = true;
    t.filled = false;
    t.later.clear();
    ++liveTiles_;
  }
  return t;
}

void Bitmap::Select(const Tile& t, int index) const {
  if (!tileDC_) tileDC_.reset(CreateCompatibleDC(nullptr));
  HGDIOBJ old = SelectObject(tileDC_.get(), t.dib.get());
  if (!tileDCOriginal_) tileDCOriginal_ = old;
  // Picture coordinates land in the cell; what falls outside is clipped.
  const RECT r = TileRect(index);
  SetViewportOrgEx(tileDC_.get(), -r.left, -r.top, nullptr);
}

void Bitmap::Deselect() const {
  SetViewportOrgEx(tileDC_.get(), 0, 0, nullptr);
  SelectObject(tileDC_.get(), tileDCOriginal_);  // no tile stays selected
}

namespace {
void MakeTileDib(UniqueBitmap& dib, uint8_t*& bits) {
  if (dib) return;
  DibInfo info{};
  FillInfo(info, Bitmap::kTile, Bitmap::kTile, 24, {});
  void* p = nullptr;
  dib.reset(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p,
                             nullptr, 0));
  if (!dib || !p) throw std::bad_alloc();
  bits = static_cast<uint8_t*>(p);
}
}  // namespace

void Bitmap::Realise(int index) const {
  Tile& t = *tiles_[index];
  if (!t.filled) {
    MakeTileDib(t.dib, t.bits);
    const RECT r = TileRect(index);
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(t.bits + size_t(kTile - 1 - (y - r.top)) * kTileStride, StoreRow(y) + 3 * r.left,
                  size_t(3) * (r.right - r.left));
    t.filled = true;
  }
  if (t.later.empty()) return;
  Select(t, index);
  for (const auto& draw : t.later) draw(tileDC_.get());
  Deselect();
  t.later.clear();
}

void Bitmap::RealiseIn(const RECT& area) const {
  RECT r;
  const RECT picture{0, 0, width_, height_};
  if (liveTiles_ == 0 || !IntersectRect(&r, &area, &picture)) return;
  for (int row = r.top / kTile; row * kTile < r.bottom; ++row)
    for (int col = r.left / kTile; col * kTile < r.right; ++col) {
      const int i = row * TileColumns() + col;
      if (tiles_[i] && tiles_[i]->live) Realise(i);
    }
}

void Bitmap::CopyTilesFrom(const Bitmap& other) {
  if (other.liveTiles_ == 0) return;
  for (size_t i = 0; i < other.tiles_.size(); ++i) {
    const Tile* theirs = other.tiles_[i].get();
    if (!theirs || !theirs->live) continue;
    Tile& mine = LiveTile(int(i));
    mine.filled = theirs->filled;
    if (theirs->filled) {
      MakeTileDib(mine.dib, mine.bits);
      std::memcpy(mine.bits, theirs->bits, size_t(kTile) * kTileStride);
    }
    mine.later = theirs->later;
    Changed(TileRect(int(i)));
  }
}

void Bitmap::MakePrivate() const {
  if (!store_) return;
  RealiseIn(RECT{0, 0, width_, height_});
  GdiFlush();
  if (!Writable()) {
    auto fresh = NewStore(width_, height_, bitCount_, colors_);
    std::memcpy(fresh->own, store_->bits, size_t(Stride()) * height_);
    store_ = std::move(fresh);
  }
  if (liveTiles_ == 0) return;
  // Folding the cells back makes them plain pixels of the private store.
  for (size_t i = 0; i < tiles_.size(); ++i) {
    Tile* t = tiles_[i].get();
    if (!t || !t->live) continue;
    const RECT r = TileRect(int(i));
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(store_->own + size_t(height_ - 1 - y) * Stride() + 3 * r.left,
                  t->bits + size_t(kTile - 1 - (y - r.top)) * kTileStride,
                  size_t(3) * (r.right - r.left));
    t->live = false;
  }
  liveTiles_ = 0;
}

void Bitmap::Assign(const Bitmap& other) {
  if (this == &other) return;
  if (!other.store_) {
    Release();
    width_ = other.width_;
    height_ = other.height_;
    return;
  }
  GdiFlush();
  const bool sameGeometry =
      width_ == other.width_ && height_ == other.height_ && bitCount_ == other.bitCount_;
  if (store_ == other.store_ && sameGeometry) {
    // The same pixels underneath: only cells private on either side differ.
    for (size_t i = 0; i < tiles_.size(); ++i) {
      Tile* mine = tiles_[i].get();
      const Tile* theirs = i < other.tiles_.size() ? other.tiles_[i].get() : nullptr;
      if (mine && !mine->live) {
        // Not drawn on since the last assignment: give its memory back, or
        // hands sweeping over the dials would keep every cell they ever crossed.
        tiles_[i].reset();
        continue;
      }
      if (mine && !(theirs && theirs->live)) {
        mine->live = false;
        mine->later.clear();
        --liveTiles_;
        Changed(TileRect(int(i)));
      }
    }
    CopyTilesFrom(other);
  } else {
    if (sameGeometry) {
      for (auto& t : tiles_) {
        if (t && !t->live) t.reset();              // unused since the last assignment
        if (t) t->live = false, t->later.clear();  // kept for the cells drawn next
      }
    } else {
      tiles_.clear();
    }
    liveTiles_ = 0;
    store_ = other.store_;
    width_ = other.width_;
    height_ = other.height_;
    bitCount_ = other.bitCount_;
    colors_ = other.colors_;
    palette_.reset();
    CopyTilesFrom(other);
    Changed(RECT{0, 0, width_, height_});
  }
  xPels_ = other.xPels_;
  yPels_ = other.yPels_;
}

Bitmap::ParsedBmp Bitmap::Parse(const uint8_t* data, size_t size) {
  if (size < bmp::kHeadersSize || !bmp::HasSignature(data))
    throw Exception("Bitmap image is not valid");
  const bmp::Header header = bmp::ReadHeader(data);
  ParsedBmp parsed;
  parsed.width = header.width;
  parsed.height = header.height;
  parsed.bitCount = header.bitCount;
  parsed.xPels = header.xPelsPerMeter;
  parsed.yPels = header.yPelsPerMeter;
  const int w = parsed.width, h = parsed.height, bitCount = parsed.bitCount;
  if (header.infoSize < bmp::kInfoHeaderSize || w <= 0 || h <= 0 || header.compression != 0 ||
      (bitCount != 24 && bitCount != 8))
    throw Exception("Bitmap image is not valid");
  const uint64_t stride = bmp::Stride(uint64_t(w), uint32_t(bitCount));
  if (header.offBits > size || stride * uint64_t(h) > size - header.offBits)
    throw Exception("Bitmap image is not valid");
  if (bitCount == 8) {
    uint32_t used = header.colorsUsed;
    if (used == 0 || used > 256) used = 256;
    const size_t tableAt = bmp::kFileHeaderSize + header.infoSize;
    if (tableAt + used * bmp::kColorEntrySize > header.offBits)
      throw Exception("Bitmap image is not valid");
    parsed.colors.resize(256, RGBQUAD{0, 0, 0, 0});
    std::memcpy(parsed.colors.data(), data + tableAt, used * bmp::kColorEntrySize);
  }
  parsed.pixels = data + header.offBits;
  return parsed;
}

void Bitmap::Adopt(std::shared_ptr<Store> store, ParsedBmp&& parsed) {
  Release();
  store_ = std::move(store);
  width_ = parsed.width;
  height_ = parsed.height;
  bitCount_ = parsed.bitCount;
  colors_ = std::move(parsed.colors);
  xPels_ = parsed.xPels;
  yPels_ = parsed.yPels;
}

void Bitmap::LoadFromBmp(const uint8_t* data, size_t size) {
  ParsedBmp parsed = Parse(data, size);
  auto store = NewStore(parsed.width, parsed.height, parsed.bitCount, parsed.colors);
  std::memcpy(store->own, parsed.pixels,
              size_t(bmp::Stride(uint64_t(parsed.width), uint32_t(parsed.bitCount))) *
                  size_t(parsed.height));
  Adopt(std::move(store), std::move(parsed));
}

void Bitmap::ViewBmp(const uint8_t* data, size_t size) {
  ParsedBmp parsed = Parse(data, size);
  auto store = std::make_shared<Store>();
  store->bits = parsed.pixels;
  Adopt(std::move(store), std::move(parsed));
}

uint8_t* Bitmap::Bits() {
  MakePrivate();
  return store_ ? store_->own : nullptr;
}

const uint8_t* Bitmap::Bits() const {
  if (!store_) return nullptr;
  if (liveTiles_ == 0) {
    GdiFlush();
    return store_->bits;
  }
  MakePrivate();
  return store_->own;
}

HDC Bitmap::DC() {
  MakePrivate();
  return store_ ? store_->dc.get() : nullptr;
}

HDC Bitmap::SourceDC() { return DC(); }

uint32_t Bitmap::Pixel(int x, int y) const {
  if (!store_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  GdiFlush();
  const uint8_t* px;
  if (bitCount_ == 24) {
    const size_t cell = size_t(y / kTile) * TileColumns() + x / kTile;
    const Tile* t = cell < tiles_.size() ? tiles_[cell].get() : nullptr;
    if (t && t->live) Realise(int(cell));
    if (t && t->live)
      px = t->bits + size_t(kTile - 1 - y % kTile) * kTileStride + 3 * (x % kTile);
    else
      px = StoreRow(y) + 3 * x;
    return uint32_t(px[2]) << 16 | px[1] << 8 | px[0];
  }
  const RGBQUAD& q = colors_[StoreRow(y)[x]];
  return uint32_t(q.rgbRed) << 16 | q.rgbGreen << 8 | q.rgbBlue;
}

void Bitmap::DrawOn(const RECT& bounds, const std::function<void(HDC)>& draw, bool deferrable) {
  RECT b;
  const RECT picture{0, 0, width_, height_};
  if (!store_ || !IntersectRect(&b, &bounds, &picture)) return;
  if (bitCount_ != 24 || Writable()) {
    MakePrivate();
    draw(store_->dc.get());
    Changed(b);
    return;
  }
  for (int row = b.top / kTile; row * kTile < b.bottom; ++row)
    for (int col = b.left / kTile; col * kTile < b.right; ++col) {
      const int i = row * TileColumns() + col;
      Tile& t = LiveTile(i);
      // Reported cell by cell: a long line across a face changes a few
      // cells, not its whole bounding box.
      RECT part;
      const RECT cell = TileRect(i);
      IntersectRect(&part, &b, &cell);
      if (deferrable && t.later.size() < kMaxLater) {
        t.later.push_back(draw);
      } else {
        Realise(i);
        Select(t, i);
        draw(tileDC_.get());
        Deselect();
      }
      Changed(part);
    }
}

void Bitmap::Draw(HDC dc, int x, int y, const RECT& src) const {
  RECT s;
  const RECT picture{0, 0, width_, height_};
  if (!store_ || !IntersectRect(&s, &src, &picture)) return;
  RealiseIn(s);
  GdiFlush();
  DibInfo info{};
  FillInfo(info, width_, 1, bitCount_, colors_);
  auto* bmi = reinterpret_cast<BITMAPINFO*>(&info);
  // A band of rows is handed over as a DIB of just those rows, so that
  // the source is read top to bottom without the bottom-up arithmetic.
  auto shared = [&](const RECT& r) {
    const int rows = r.bottom - r.top;
    info.header.biWidth = width_;
    info.header.biHeight = rows;
    SetDIBitsToDevice(dc, x + r.left - src.left, y + r.top - src.top, r.right - r.left, rows,
                      r.left, 0, 0, rows, store_->bits + size_t(height_ - r.bottom) * Stride(), bmi,
                      DIB_RGB_COLORS);
  };
  if (liveTiles_ == 0) {
    shared(s);
    return;
  }
  auto own = [&](const Tile& t, const RECT& cell, const RECT& r) {
    const int rows = r.bottom - r.top;
    info.header.biWidth = kTile;
    info.header.biHeight = rows;
    SetDIBitsToDevice(dc, x + r.left - src.left, y + r.top - src.top, r.right - r.left, rows,
                      r.left - cell.left, 0, 0, rows,
                      t.bits + size_t(kTile - (r.bottom - cell.top)) * kTileStride, bmi,
                      DIB_RGB_COLORS);
  };
  // Row of cells by row; rows without private cells join into one copy.
  int cleanTop = s.top;
  for (int row = s.top / kTile; row * kTile < s.bottom; ++row) {
    const int top = std::max(int(s.top), row * kTile),
              bottom = std::min(int(s.bottom), (row + 1) * kTile);
    auto tileAt = [&](int col) -> const Tile* {
      const Tile* t = tiles_[size_t(row) * TileColumns() + col].get();
      return t && t->live ? t : nullptr;
    };
    bool any = false;
    for (int col = s.left / kTile; col * kTile < s.right && !any; ++col) any = tileAt(col);
    if (!any) continue;
    if (cleanTop < top) shared(RECT{s.left, cleanTop, s.right, top});
    int runStart = int(s.left);
    for (int col = s.left / kTile; col * kTile < s.right; ++col) {
      const Tile* t = tileAt(col);
      if (!t) continue;
      const RECT cell = TileRect(row * TileColumns() + col);
      const int l = std::max(int(s.left), int(cell.left)),
                r = std::min(int(s.right), int(cell.right));
      if (runStart < l) shared(RECT{runStart, top, l, bottom});
      own(*t, cell, RECT{l, top, r, bottom});
      runStart = r;
    }
    if (runStart < s.right) shared(RECT{runStart, top, s.right, bottom});
    cleanTop = bottom;
  }
  if (cleanTop < s.bottom) shared(RECT{s.left, cleanTop, s.right, s.bottom});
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
