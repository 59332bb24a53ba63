#include "ui/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#include "base/bmp_layout.h"
#include "base/cell_runs.h"
#include "ui/bitmap_cell.h"
#include "ui/exception.h"
#include "ui/gui_context.h"
#include "ui/line_drawing.h"

namespace ui {

namespace {

struct DibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

// rows < 0 describes top-down rows, as every DIB of ours is.
void FillInfo(DibInfo& info, int w, int rows, int bitCount, const std::vector<RGBQUAD>& colors) {
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = w;
  info.header.biHeight = rows;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitCount);
  info.header.biCompression = BI_RGB;
  if (bitCount == 8) {
    info.header.biClrUsed = 256;
    for (size_t i = 0; i < colors.size() && i < 256; ++i) info.colors[i] = colors[i];
  }
}

// A top-down DIB section of w x h pixels; throws OutOfMemory when the system
// cannot give it.
UniqueBitmap NewDib(HDC dc, int w, int h, int bitCount, const std::vector<RGBQUAD>& colors,
                    uint8_t*& bits) {
  DibInfo info{};
  FillInfo(info, w, -h, bitCount, colors);
  void* p = nullptr;
  SetLastError(0);  // not every system sets a code when it refuses: no stale one then
  UniqueBitmap dib(
      CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p, nullptr, 0));
  if (!dib || !p) ThrowOutOfMemory();
  bits = static_cast<uint8_t*>(p);
  return dib;
}
}  // namespace

// Pixels shared by the bitmaps assigned from one another: a DIB section of
// our own (top-down), or the bytes of a BMP image held elsewhere (bottom-up,
// as stored). Written only while one bitmap alone holds it.
struct Bitmap::Store {
  UniqueMemoryDC dc;
  UniqueBitmap dib;
  SelectGuard selected;             // the DIB in dc, put out again before either goes
  uint8_t* own = nullptr;           // null for a view of someone else's bytes
  const uint8_t* viewed = nullptr;  // a view's bottom row, the first in memory
  int height = 0;
  size_t stride = 0;

  // Where row y (from the top) lies, whichever way the rows are stored.
  const uint8_t* Row(int y) const {
    return own ? own + size_t(y) * stride : viewed + bmp::RowOffset(0, stride, height, y);
  }
  // The same for writing, in a store of our own.
  uint8_t* OwnRow(int y) { return own + size_t(y) * stride; }
};

void Bitmap::Cell::MakeDib() {
  if (!dib) dib = NewDib(nullptr, kCell, kCell, 24, {}, bits);
}

namespace {
// Past this many waiting drawings a cell is drawn on at once.
constexpr size_t kMaxLater = 64;
// An area of at most this many pixels is painted in one call, composed
// whole where it has private cells (a call costs about what composing
// some ten thousand pixels does, measured under Wine).
constexpr long long kComposeWhole = 4 * Bitmap::kCell * Bitmap::kCell;
// Cells given up and kept for the next new ones: second hands leave a few
// cells and enter as many every tick, and a cell's DIB and DC cost more to
// make and free than to keep.
constexpr size_t kSpareCells = 32;
}  // namespace

Bitmap::Bitmap() : canvas_(static_cast<CanvasTarget*>(this)) {}

Bitmap::~Bitmap() { Release(); }

Bitmap::Bitmap(Bitmap&& o) noexcept : Bitmap() { *this = std::move(o); }

Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
  if (this == &o) return *this;
  Release();
  store_ = std::move(o.store_);
  cells_ = std::move(o.cells_);
  o.cells_.clear();
  spare_ = std::move(o.spare_);
  o.spare_.clear();
  liveCells_ = std::exchange(o.liveCells_, 0);
  width_ = std::exchange(o.width_, 0);
  height_ = std::exchange(o.height_, 0);
  bitCount_ = std::exchange(o.bitCount_, 24);
  xPels_ = std::exchange(o.xPels_, 0);
  yPels_ = std::exchange(o.yPels_, 0);
  colors_ = std::move(o.colors_);
  o.colors_.clear();
  return *this;
}

void Bitmap::Release() {
  cells_.clear();  // never selected between drawings
  spare_.clear();
  liveCells_ = 0;
  store_.reset();
  width_ = height_ = 0;
  xPels_ = yPels_ = 0;
  colors_.clear();
}

std::shared_ptr<Bitmap::Store> Bitmap::NewStore(int w, int h, int bitCount,
                                                const std::vector<RGBQUAD>& colors) {
  auto store = std::make_shared<Store>();
  store->dc.reset(CreateCompatibleDC(nullptr));
  if (!store->dc) ThrowOutOfMemory();
  store->dib = NewDib(store->dc.get(), w, h, bitCount, colors, store->own);
  store->selected.Select(store->dc.get(), store->dib.get());
  store->height = h;
  store->stride = size_t(bmp::Stride(uint64_t(w), uint32_t(bitCount)));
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

RECT Bitmap::CellRect(int index) const {
  const int col = index % CellColumns(), row = index / CellColumns();
  return RECT{col * kCell, row * kCell, std::min(width_, (col + 1) * kCell),
              std::min(height_, (row + 1) * kCell)};
}

Bitmap::Cell& Bitmap::LiveCell(int index) {
  if (cells_.empty()) cells_.resize(size_t(CellColumns()) * CellRows());
  std::unique_ptr<Cell>& slot = cells_[index];
  if (!slot && !spare_.empty()) {
    slot = std::move(spare_.back());
    spare_.pop_back();
  }
  if (!slot) slot = std::make_unique<Cell>();
  Cell& c = *slot;
  if (!c.live) {
    c.live = true;
    c.filled = false;
    c.lines.clear();
    c.linesInBits = 0;
    c.other = false;
    c.drawn = RECT{0, 0, 0, 0};
    ++liveCells_;
  }
  return c;
}

HDC Bitmap::CellDC(Cell& c, int index) const {
  if (!c.dc) {
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    if (!dc) ThrowOutOfMemory();
    c.dibSelected.Select(dc.get(), c.dib.get());
    c.dc = std::move(dc);
  }
  if (c.dcIndex != index) {
    // Picture coordinates land in the cell; what falls outside is clipped.
    const RECT r = CellRect(index);
    SetViewportOrgEx(c.dc.get(), -r.left, -r.top, nullptr);
    c.dcIndex = index;
  }
  return c.dc.get();
}

void Bitmap::GiveUp(std::unique_ptr<Cell>& slot) {
  if (spare_.size() < kSpareCells) {
    slot->Recycle();
    spare_.push_back(std::move(slot));
  }
  slot.reset();
}

void Bitmap::Realise(int index) const {
  const ptrdiff_t step = store_->own ? ptrdiff_t(store_->stride) : -ptrdiff_t(store_->stride);
  cells_[index]->Realise(CellRect(index), store_->Row(0), step);
}

void Bitmap::RealiseIn(const RECT& area, bool shownOnly) const {
  RECT r;
  const RECT picture{0, 0, width_, height_};
  if (liveCells_ == 0 || !IntersectRect(&r, &area, &picture)) return;
  for (int row = r.top / kCell; row * kCell < r.bottom; ++row)
    for (int col = r.left / kCell; col * kCell < r.right; ++col) {
      const int i = row * CellColumns() + col;
      const Cell* c = cells_[i].get();
      if (c && (shownOnly ? c->ShowsIn(r) : c->live)) Realise(i);
    }
}

void Bitmap::CopyCellsFrom(const Bitmap& other) {
  if (other.liveCells_ == 0) return;
  for (size_t i = 0; i < other.cells_.size(); ++i) {
    const Cell* theirs = other.cells_[i].get();
    if (!theirs || !theirs->live) continue;
    Cell& mine = LiveCell(int(i));
    mine.filled = theirs->filled;
    if (theirs->filled) {
      mine.MakeDib();
      std::memcpy(mine.bits, theirs->bits, Cell::kBytes);
    }
    mine.lines = theirs->lines;
    mine.linesInBits = theirs->linesInBits;
    mine.other = theirs->other;
    mine.reusable = false;
    mine.kept.clear();
    mine.drawn = theirs->drawn;
  }
}

void Bitmap::MakePrivate() {
  if (!store_) return;
  RealiseIn(RECT{0, 0, width_, height_});
  GdiFlush();
  if (!Writable()) {
    auto fresh = NewStore(width_, height_, bitCount_, colors_);
    for (int y = 0; y < height_; ++y) std::memcpy(fresh->OwnRow(y), store_->Row(y), fresh->stride);
    store_ = std::move(fresh);
  }
  // The shared pixels may change from now on: no cell's kept pixels hold.
  for (auto& c : cells_)
    if (c) c->reusable = false, c->DropSnapshot();
  if (liveCells_ == 0) return;
  // Folding the cells back makes them plain pixels of the private store.
  for (size_t i = 0; i < cells_.size(); ++i) {
    Cell* c = cells_[i].get();
    if (!c || !c->live) continue;
    const RECT r = CellRect(int(i));
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(store_->OwnRow(y) + 3 * r.left, c->Row(y - r.top),
                  size_t(3) * (r.right - r.left));
    c->live = false;
  }
  liveCells_ = 0;
}

void Bitmap::Flatten() {
  if (liveCells_ > 0) MakePrivate();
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
    for (size_t i = 0; i < cells_.size(); ++i) {
      Cell* mine = cells_[i].get();
      const Cell* theirs = i < other.cells_.size() ? other.cells_[i].get() : nullptr;
      if (mine && !mine->live) {
        // Not drawn on since the last assignment: give its memory back, or
        // hands sweeping over the dials would keep every cell they ever crossed.
        GiveUp(cells_[i]);
        continue;
      }
      if (mine && !(theirs && theirs->live)) {
        // Its pixels stay as they are, for the same lines drawn again: the
        // lines they hold now, or, never painted since it was last taken
        // away (nothing had changed), those it kept then.
        if (mine->filled)
          mine->kept.assign(mine->lines.begin(), mine->lines.begin() + long(mine->linesInBits));
        mine->reusable = (mine->filled || mine->reusable) && !mine->other;
        mine->live = false;
        mine->lines.clear();
        --liveCells_;
      }
    }
    CopyCellsFrom(other);
  } else {
    if (sameGeometry) {
      for (auto& c : cells_) {
        if (c && !c->live) GiveUp(c);  // unused since the last assignment
        if (c)
          c->live = false, c->reusable = false, c->DropSnapshot();  // kept for the cells drawn next
      }
    } else {
      cells_.clear();
    }
    liveCells_ = 0;
    store_ = other.store_;
    width_ = other.width_;
    height_ = other.height_;
    bitCount_ = other.bitCount_;
    colors_ = other.colors_;
    CopyCellsFrom(other);
  }
  xPels_ = other.xPels_;
  yPels_ = other.yPels_;
}

Bitmap::ParsedBmp Bitmap::Parse(const uint8_t* data, size_t size) {
  const std::optional<bmp::Image> image = bmp::ReadImage(data, size);
  if (!image) throw Exception("Bitmap image is not valid");
  ParsedBmp parsed;
  parsed.pixels = image->pixels;
  parsed.width = image->width;
  parsed.height = image->height;
  parsed.bitCount = image->bitCount;
  parsed.xPels = image->xPelsPerMeter;
  parsed.yPels = image->yPelsPerMeter;
  if (image->bitCount == 8) {
    static_assert(sizeof(RGBQUAD) == sizeof(bmp::ColorEntry), "the file's colour entries");
    parsed.colors.resize(image->colors.size());
    std::memcpy(parsed.colors.data(), image->colors.data(), sizeof image->colors);
  }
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
  // The file's rows go bottom-up; ours top-down.
  for (int y = 0; y < parsed.height; ++y)
    std::memcpy(store->OwnRow(y),
                parsed.pixels + bmp::RowOffset(0, store->stride, parsed.height, y), store->stride);
  Adopt(std::move(store), std::move(parsed));
}

void Bitmap::ViewBmp(const uint8_t* data, size_t size) {
  ParsedBmp parsed = Parse(data, size);
  auto store = std::make_shared<Store>();
  store->viewed = parsed.pixels;
  store->height = parsed.height;
  store->stride = size_t(bmp::Stride(uint64_t(parsed.width), uint32_t(parsed.bitCount)));
  Adopt(std::move(store), std::move(parsed));
}

uint8_t* Bitmap::Bits() {
  MakePrivate();
  return store_ ? store_->own : nullptr;
}

uint8_t* Bitmap::Row(int y) {
  MakePrivate();
  return store_ && y >= 0 && y < height_ ? store_->OwnRow(y) : nullptr;
}

const uint8_t* Bitmap::ConstRow(int y) const {
  if (!store_ || liveCells_ > 0 || y < 0 || y >= height_) return nullptr;
  GdiFlush();
  return store_->Row(y);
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
    const size_t index = size_t(y / kCell) * CellColumns() + x / kCell;
    const Cell* c = index < cells_.size() ? cells_[index].get() : nullptr;
    if (c && c->live) Realise(int(index));
    if (c && c->live)
      px = c->Row(y % kCell) + 3 * (x % kCell);
    else
      px = store_->Row(y) + 3 * x;
    return uint32_t(px[2]) << 16 | px[1] << 8 | px[0];
  }
  const RGBQUAD& q = colors_[store_->Row(y)[x]];
  return uint32_t(q.rgbRed) << 16 | q.rgbGreen << 8 | q.rgbBlue;
}

// Visits every cell within the area b that the drawing touches, live, with
// the part of it the drawing can change (partIn(cell, part), false for
// none) already counted as drawn on.
template <typename PartIn, typename Visit>
void Bitmap::ForCellsIn(const RECT& b, PartIn&& partIn, Visit&& visit) {
  for (int row = b.top / kCell; row * kCell < b.bottom; ++row)
    for (int col = b.left / kCell; col * kCell < b.right; ++col) {
      const int i = row * CellColumns() + col;
      RECT part;
      if (!partIn(CellRect(i), part)) continue;
      Cell& c = LiveCell(i);
      UnionRect(&c.drawn, &c.drawn, &part);
      visit(i, c, part);
    }
}

void Bitmap::DrawOn(const RECT& bounds, const std::function<void(HDC)>& draw) {
  RECT b;
  const RECT picture{0, 0, width_, height_};
  if (!store_ || !IntersectRect(&b, &bounds, &picture)) return;
  if (bitCount_ != 24 || Writable()) {
    MakePrivate();
    draw(store_->dc.get());
    return;
  }
  auto whole = [&b](const RECT& cell, RECT& part) {
    return IntersectRect(&part, &b, &cell) != FALSE;
  };
  ForCellsIn(b, whole, [&](int i, Cell& c, const RECT&) {
    Realise(i);
    draw(CellDC(c, i));
    c.other = true;
  });
}

void Bitmap::DrawLine(const LineDrawing& line) {
  RECT b;
  const RECT bounds = LineBounds(line.from, line.to, line.pen.lopnWidth.x);
  const RECT picture{0, 0, width_, height_};
  if (!store_ || !IntersectRect(&b, &bounds, &picture)) return;
  if (bitCount_ != 24 || Writable()) {
    MakePrivate();
    DrawLineOn(store_->dc.get(), line);
    return;
  }
  // Cell by cell: a long line across a face makes private the cells it
  // crosses, not its whole bounding box.
  const int margin = px::LineMargin(line.pen.lopnWidth.x);
  auto crossed = [&](const RECT& cell, RECT& part) {
    const px::Rect c{cell.left, cell.top, cell.right, cell.bottom};
    return px::LineCrosses(line.from.x, line.from.y, line.to.x, line.to.y, margin, c) &&
           IntersectRect(&part, &b, &cell);
  };
  ForCellsIn(b, crossed, [&](int i, Cell& c, const RECT&) {
    c.lines.push_back(line);
    if (c.lines.size() - c.linesInBits > kMaxLater) Realise(i);
  });
}

namespace {
// The rows composed for one call of Draw, kept for the next paint so that a
// hand tick allocates nothing.
struct ComposeBuffer {
  std::vector<uint8_t> rows;
};

std::vector<uint8_t>& Composed() { return Gui().Part<ComposeBuffer>().rows; }

px::Rect Px(const RECT& r) {
  return px::Rect{int(r.left), int(r.top), int(r.right), int(r.bottom)};
}

// The shared rows of a store, whichever way they lie.
template <typename Store>
px::PixelRows SharedRows(const Store& store) {
  const ptrdiff_t stride = ptrdiff_t(store.stride);
  return px::PixelRows{store.Row(0), store.own ? stride : -stride};
}

// The private cells of a bitmap (by cell index, null where none), for the
// composing: a cell's pixels count where its drawings reach the area.
template <typename Cells>
auto ShownCells(const Cells& cells, int columns) {
  return px::OwnCellsOf([&cells, columns](int row, int col, const px::Rect& a) {
    const auto* c = cells[size_t(row) * size_t(columns) + size_t(col)].get();
    return c && c->ShowsIn(RECT{a.left, a.top, a.right, a.bottom})
               ? px::PixelRows{c->bits, ptrdiff_t(c->kStride)}
               : px::PixelRows{};
  });
}
}  // namespace

void Bitmap::Compose(const RECT& r, uint8_t* out, size_t stride) const {
  const auto cells = ShownCells(cells_, CellColumns());
  px::ComposeCells(Px(r), kCell, SharedRows(*store_), liveCells_ > 0 ? &cells : nullptr, out,
                   stride);
}

void Bitmap::ComposeArea(const RECT& r, uint8_t* out, size_t stride) const {
  RealiseIn(r, true);
  GdiFlush();
  Compose(r, out, stride);
}

void Bitmap::Draw(HDC dc, int x, int y, const RECT& src) const {
  RECT s;
  const RECT picture{0, 0, width_, height_};
  if (!store_ || !IntersectRect(&s, &src, &picture)) return;
  // Only cells whose drawings reach the area count: elsewhere a cell
  // holds the shared pixels.
  RealiseIn(s, true);
  GdiFlush();
  // Rows with private cells are put together in memory first, each pixel
  // from its cell or else the shared rows, and handed over in one call:
  // the cost of a paint is in the calls, not in the bytes moved. They go
  // as 32 bits, what a true-colour screen holds: 24-bit rows cost the
  // system a conversion of its own several times dearer than ours.
  class ToScreen : public px::RunPainter {
   public:
    ToScreen(const Bitmap& b, HDC dc, int x, int y) : b_(b), dc_(dc), x_(x), y_(y) {
      FillInfo(info_, b.width_, 1, b.bitCount_, b.colors_);
    }
    // A band of rows is handed over as a DIB of just those rows, so that
    // the source starts at the band's first row in memory: the top row of
    // ours, the bottom row of a view.
    void Straight(const px::Rect& r) override {
      const int rows = r.Height();
      const Store& store = *b_.store_;
      info_.header.biWidth = b_.width_;
      info_.header.biHeight = store.own ? -rows : rows;
      SetDIBitsToDevice(dc_, x_ + r.left, y_ + r.top, r.Width(), rows, r.left, 0, 0, rows,
                        store.Row(store.own ? r.top : r.bottom - 1),
                        reinterpret_cast<BITMAPINFO*>(&info_), DIB_RGB_COLORS);
    }
    void Composed(const px::Rect& r) override {
      const int w = r.Width(), rows = r.Height();
      const size_t stride = size_t(w) * 4;
      std::vector<uint8_t>& buffer = ui::Composed();  // the buffer, not this member
      if (buffer.size() < stride * rows) buffer.resize(stride * rows);
      b_.Compose(RECT{r.left, r.top, r.right, r.bottom}, buffer.data(), stride);
      DibInfo wide{};
      FillInfo(wide, w, -rows, 32, {});
      SetDIBitsToDevice(dc_, x_ + r.left, y_ + r.top, w, rows, 0, 0, 0, rows, buffer.data(),
                        reinterpret_cast<BITMAPINFO*>(&wide), DIB_RGB_COLORS);
    }

   private:
    const Bitmap& b_;
    HDC dc_;
    int x_, y_;  // where the picture's origin lands on dc
    DibInfo info_{};
  } screen(*this, dc, x - src.left, y - src.top);
  const auto cells = ShownCells(cells_, CellColumns());
  px::PaintCellRuns(Px(s), px::CellRuns{kCell, kComposeWhole}, liveCells_ > 0 ? &cells : nullptr,
                    screen);
}

}  // namespace ui
