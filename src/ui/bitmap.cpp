#include "ui/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#include "base/bmp_layout.h"
#include "base/cell_runs.h"
#include "ui/exception.h"
#include "ui/gui_context.h"
#include "ui/line_drawing.h"

namespace ui {

namespace {
constexpr int kCellStride = Bitmap::kCell * 3;  // 24 bits, already a multiple of four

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

// A private cell of a bitmap whose pixels are shared; live while it holds
// this bitmap's pixels, kept for reuse when the bitmap is assigned again.
// Lines drawn on it wait until its pixels are first needed (painted or
// read), so a cell that is never shown before the next assignment is never
// drawn on. A cell taken away by an assignment keeps its pixels and the
// lines they show: when the same lines are drawn on it again (the hands
// that did not move since the last tick), it takes them as they are. When
// only later lines moved (the second hand, while the hour and minute hands
// stay), it starts from a snapshot of the shared pixels with the earlier
// lines over them, and draws just the lines after them. Its DIB is
// top-down, kCell x kCell.
struct Bitmap::Cell {
  UniqueBitmap dib;
  uint8_t* bits = nullptr;
  bool live = false;
  bool filled = false;             // bits hold the shared pixels and the first linesInBits lines
  std::vector<LineDrawing> lines;  // drawn since it became live, in order
  size_t linesInBits = 0;
  bool other = false;  // drawn on by more than lines: they do not describe bits
  // Not live: bits still show the shared pixels with these lines over them.
  bool reusable = false;
  std::vector<LineDrawing> kept;
  // What the drawings since the cell became live can have changed, in
  // picture coordinates: all that differs from the shared pixels, so all
  // that taking the cell away changes.
  RECT drawn{0, 0, 0, 0};
  // Taken away with its pixels kept: what that changes is reported only if
  // other lines come (ReportChanges); the same lines again change nothing.
  RECT unreportedGone{0, 0, 0, 0};
  bool unreported = false;  // live again, its lines so far the kept ones: nothing reported yet
  // The shared pixels with the first snapshotLines.size() lines over them;
  // dropped when the shared pixels may change.
  std::vector<uint8_t> snapshot;
  std::vector<LineDrawing> snapshotLines;
  // A DC of its own with the DIB selected and picture coordinates landing
  // in the cell, made on the first drawing: selecting each cell into one
  // DC in turn cost four calls a cell, every tick. Declared after the DIB,
  // so gone before it.
  UniqueMemoryDC dc;
  SelectGuard dibSelected;
  int dcIndex = -1;  // the cell whose coordinates dc's origin is set for

  uint8_t* Row(int y) const { return bits + size_t(y) * kCellStride; }
  // Whether its pixels differ from the shared ones anywhere in area.
  bool ShowsIn(const RECT& area) const {
    RECT both;
    return live && IntersectRect(&both, &drawn, &area);
  }
  void MakeDib() {
    if (!dib) dib = NewDib(nullptr, kCell, kCell, 24, {}, bits);
  }
  void DropSnapshot() {
    snapshot = {};
    snapshotLines.clear();
  }
  // Ready to serve another cell, its DIB, DC and memory kept.
  void Recycle() {
    live = filled = other = reusable = unreported = false;
    lines.clear();
    linesInBits = 0;
    kept.clear();
    drawn = unreportedGone = RECT{0, 0, 0, 0};
    snapshot.clear();
    snapshotLines.clear();
    dcIndex = -1;
  }
};

namespace {
// How many lines at the start of a and b are the same.
size_t SameStart(const std::vector<LineDrawing>& a, const std::vector<LineDrawing>& b) {
  const size_t n = std::min(a.size(), b.size());
  return size_t(std::mismatch(a.begin(), a.begin() + long(n), b.begin()).first - a.begin());
}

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

Bitmap::Bitmap(BitmapObserver* observer)
    : canvas_(static_cast<CanvasTarget*>(this)), observer_(observer) {}

Bitmap::~Bitmap() { Release(false); }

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
  palette_ = std::move(o.palette_);
  paletteDepth_ = std::exchange(o.paletteDepth_, 0);
  unreported_ = std::exchange(o.unreported_, false);
  // What was composed from the pixels went with them.
  if (o.observer_) o.observer_->BitmapPixelsReplaced();
  return *this;
}

void Bitmap::Release(bool tell) {
  if (tell && observer_) observer_->BitmapPixelsReplaced();
  cells_.clear();  // never selected between drawings
  spare_.clear();
  liveCells_ = 0;
  store_.reset();
  palette_.reset();
  paletteDepth_ = 0;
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
    c.unreported = !IsRectEmpty(&c.unreportedGone);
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
  Cell& c = *cells_[index];
  auto drawTo = [&](size_t end) {
    if (c.linesInBits >= end) return;
    if (c.other) GdiFlush();  // what GDI drew on it lands before the lines over it
    const RECT cell = CellRect(index);
    for (size_t i = c.linesInBits; i < end; ++i)
      DrawLineOnPixels(c.lines[i], c.bits, kCellStride, cell);
    c.linesInBits = end;
  };
  if (!c.filled) {
    c.MakeDib();
    // The lines that are as they were when the cell was last filled.
    const size_t same = c.reusable ? SameStart(c.kept, c.lines) : 0;
    const size_t kCellBytes = size_t(kCell) * kCellStride;
    const size_t fromSnapshot = c.snapshotLines.size();
    if (c.reusable && same == c.kept.size()) {
      c.linesInBits = same;  // drawn there already
    } else if (c.reusable && !c.snapshot.empty() && fromSnapshot <= same &&
               SameStart(c.snapshotLines, c.kept) == fromSnapshot) {
      // The bits hold the snapshot with the kept lines after its own over
      // it: where the kept lines that went lay, the snapshot's pixels come
      // back, a hand's pixels instead of the whole cell; the lines after
      // the snapshot's are drawn again over them.
      const RECT cell = CellRect(index);
      for (size_t i = same; i < c.kept.size(); ++i)
        RestoreLinePixels(c.kept[i], c.bits, c.snapshot.data(), kCellStride, cell);
      c.linesInBits = fromSnapshot;
    } else if (!c.snapshot.empty() &&
               SameStart(c.snapshotLines, c.lines) == c.snapshotLines.size()) {
      std::memcpy(c.bits, c.snapshot.data(), kCellBytes);
      c.linesInBits = c.snapshotLines.size();
    } else {
      const RECT r = CellRect(index);
      for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(c.Row(y - r.top), store_->Row(y) + 3 * r.left, size_t(3) * (r.right - r.left));
      c.linesInBits = 0;
      // Its next fill (a line of it moved at the next tick) starts from its
      // own copy of them: one block of memory instead of 64 rows far apart,
      // a cache and TLB miss each once a second of drifting evicted them.
      c.snapshot.assign(c.bits, c.bits + kCellBytes);
      c.snapshotLines.clear();
    }
    // Lines that stayed while later ones moved: the next fill may start
    // after them.
    if (same > c.linesInBits && same < c.lines.size()) {
      drawTo(same);
      GdiFlush();
      c.snapshot.assign(c.bits, c.bits + kCellBytes);
      c.snapshotLines.assign(c.lines.begin(), c.lines.begin() + long(same));
    }
    c.filled = true;
    c.reusable = false;
    c.kept.clear();
  }
  drawTo(c.lines.size());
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
    // What this cell showed of its own goes, what theirs shows comes.
    const Cell* before = i < cells_.size() ? cells_[i].get() : nullptr;
    RECT changed = before && before->live ? before->drawn : RECT{0, 0, 0, 0};
    UnionRect(&changed, &changed, &theirs->drawn);
    Cell& mine = LiveCell(int(i));
    mine.filled = theirs->filled;
    if (theirs->filled) {
      mine.MakeDib();
      std::memcpy(mine.bits, theirs->bits, size_t(kCell) * kCellStride);
    }
    mine.lines = theirs->lines;
    mine.linesInBits = theirs->linesInBits;
    mine.other = theirs->other;
    mine.reusable = false;
    mine.kept.clear();
    mine.drawn = theirs->drawn;
    Changed(changed);
  }
}

void Bitmap::MakePrivate() {
  ReportChanges();
  // Its pixels may be written behind its back from now on.
  if (observer_) observer_->BitmapPixelsReplaced();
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

void Bitmap::ChangedCell(Cell& c, const RECT& part) {
  if (!c.unreported) return Changed(part);
  // Other lines than the kept ones: what went and all that came since.
  c.unreported = false;
  RECT all;
  UnionRect(&all, &c.unreportedGone, &c.drawn);
  c.unreportedGone = RECT{0, 0, 0, 0};
  Changed(all);
}

void Bitmap::ReportChanges() const {
  if (!unreported_) return;
  unreported_ = false;
  for (const auto& slot : cells_) {
    Cell* c = slot.get();
    if (!c || IsRectEmpty(&c->unreportedGone)) continue;
    RECT changed = c->unreportedGone;
    if (c->live && c->unreported) {
      c->unreported = false;
      if (c->lines.size() == c->kept.size())
        changed = RECT{0, 0, 0, 0};  // the kept lines again, all of them and no more
      else
        UnionRect(&changed, &changed, &c->drawn);
    }
    c->unreportedGone = RECT{0, 0, 0, 0};
    if (!IsRectEmpty(&changed)) Changed(changed);
  }
}

void Bitmap::Assign(const Bitmap& other) {
  if (this == &other) return;
  ReportChanges();
  other.ReportChanges();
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
        // The shared pixels show again where it was drawn on.
        if (mine->reusable) {
          mine->unreportedGone = mine->drawn;
          if (!unreported_ && observer_) observer_->BitmapChangesWaiting();
          unreported_ = true;
        } else {
          Changed(mine->drawn);
        }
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
    // Other pixels, perhaps of another size: what was composed goes.
    if (observer_) observer_->BitmapPixelsReplaced();
    store_ = other.store_;
    width_ = other.width_;
    height_ = other.height_;
    bitCount_ = other.bitCount_;
    colors_ = other.colors_;
    palette_.reset();
    paletteDepth_ = 0;
    CopyCellsFrom(other);
    Changed(RECT{0, 0, width_, height_});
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
  ReportChanges();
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
  ReportChanges();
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

namespace {
// Whether a line from a to b whose pixels all lie within margin of the
// segment (as its bounding box assumes) can set any pixel of cell: whether
// the cell's centre is within half its diagonal and the margin of the
// line. Within the line's box, that leaves out the cells a long slanted
// hand's box holds but the hand never crosses.
bool LineCrosses(POINT a, POINT b, int margin, const RECT& cell) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double cx = (cell.left + cell.right - 1) / 2.0, cy = (cell.top + cell.bottom - 1) / 2.0;
  const double halfDiagonal =
      std::hypot(cell.right - cell.left, cell.bottom - cell.top) / 2.0 + margin;
  const double cross = (cx - a.x) * dy - (cy - a.y) * dx;  // distance times the length
  return cross * cross <= halfDiagonal * halfDiagonal * (dx * dx + dy * dy);
}
}  // namespace

void Bitmap::DrawOn(const RECT& bounds, const std::function<void(HDC)>& draw) {
  RECT b;
  const RECT picture{0, 0, width_, height_};
  if (!store_ || !IntersectRect(&b, &bounds, &picture)) return;
  if (bitCount_ != 24 || Writable()) {
    MakePrivate();
    draw(store_->dc.get());
    Changed(b);
    return;
  }
  auto whole = [&b](const RECT& cell, RECT& part) {
    return IntersectRect(&part, &b, &cell) != FALSE;
  };
  ForCellsIn(b, whole, [&](int i, Cell& c, const RECT& part) {
    Realise(i);
    draw(CellDC(c, i));
    c.other = true;
    ChangedCell(c, part);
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
    Changed(b);
    return;
  }
  // Reported cell by cell: a long line across a face changes the cells it
  // crosses, not its whole bounding box.
  const int margin = LineMargin(line.pen.lopnWidth.x);
  auto crossed = [&](const RECT& cell, RECT& part) {
    return LineCrosses(line.from, line.to, margin, cell) && IntersectRect(&part, &b, &cell);
  };
  ForCellsIn(b, crossed, [&](int i, Cell& c, const RECT& part) {
    c.lines.push_back(line);
    if (c.lines.size() - c.linesInBits > kMaxLater) Realise(i);
    const size_t n = c.lines.size();
    if (c.unreported && n <= c.kept.size() && c.kept[n - 1] == line) return;  // as it was
    ChangedCell(c, part);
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
               ? px::PixelRows{c->bits, kCellStride}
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
  ReportChanges();
  RealiseIn(r, true);
  GdiFlush();
  Compose(r, out, stride);
}

void Bitmap::Draw(HDC dc, int x, int y, const RECT& src) const {
  ReportChanges();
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

namespace {
// The screen's bits per pixel as last asked; asked again after a display
// change.
struct ScreenDepthKnown {
  int bits = 0;  // 0: not asked yet
};

int ScreenDepth() {
  int& known = Gui().Part<ScreenDepthKnown>().bits;
  if (known == 0) {
    WindowDC screen(nullptr);
    known = screen.get() ? GetDeviceCaps(screen.get(), BITSPIXEL) : 0;
  }
  return known;
}
}  // namespace

void Bitmap::ScreenDepthChanged() { Gui().Drop<ScreenDepthKnown>(); }

HPALETTE Bitmap::Palette() {
  if (Empty()) return nullptr;
  if (bitCount_ == 8) {
    if (palette_) return palette_.get();
    struct {
      WORD version, count;
      PALETTEENTRY entries[256];
    } lp{0x300, 256, {}};
    for (int i = 0; i < 256; ++i)
      lp.entries[i] = PALETTEENTRY{colors_[i].rgbRed, colors_[i].rgbGreen, colors_[i].rgbBlue, 0};
    palette_.reset(CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp)));
    return palette_.get();
  }
  const int depth = ScreenDepth();
  if (depth != paletteDepth_) {
    paletteDepth_ = depth;
    palette_.reset();
    if (depth < bitCount_) {
      WindowDC screen(nullptr);
      palette_.reset(CreateHalftonePalette(screen.get()));
    }
  }
  return palette_.get();
}

}  // namespace ui
