// A device-independent bitmap: storage, nothing more. Assigning one bitmap
// to another shares its pixels instead of copying them (copy on write): the
// shared pixels never change while shared. Drawing through the canvas makes
// private only the cells (fixed squares of kCell x kCell pixels) that a
// drawing touches, so the receiver of an assignment still has its own
// picture: drawing on one bitmap never changes another. Lines wait in their
// cells until the cells' pixels are first painted or read, so drawings that
// are never shown cost little; that wait is the only work a const member
// may do (finishing a drawing in its own cells), and no const member copies
// pixels. A bitmap tells nobody what changed: whoever draws on it knows,
// and repaints what it shows. What needs the whole picture as one piece
// says so: Flatten() for reading it flat, Row(), Bits() and DC() for
// writing it, which make the pixels this bitmap's own first. Every DIB a
// bitmap makes is top-down; only a BMP image viewed in place keeps its
// bottom-up rows. Move-only.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/bmp_layout.h"
#include "base/drift_step.h"
#include "ui/canvas.h"
#include "ui/handle.h"

namespace ui {

class Bitmap : private CanvasTarget {
 public:
  static constexpr int kCell = 64;

  Bitmap();
  ~Bitmap();
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  bool HasPixels() const { return static_cast<bool>(store_); }
  // Which shared pixels it shows: the same for bitmaps assigned from one
  // another, until one of them gets other pixels.
  const void* SharedPixels() const { return store_.get(); }
  // Bytes per row, a multiple of four.
  int Stride() const { return int(bmp::Stride(uint64_t(width_), uint32_t(bitCount_))); }

  // Resizing drops the contents; a new bitmap is 24 bits, filled black.
  void SetWidth(int w) { SetSize(w, height_); }
  void SetHeight(int h) { SetSize(width_, h); }
  void SetSize(int w, int h);
  void Clear();

  // This bitmap shows the other's pixels, format, colours and resolution
  // from now on; neither sees what is drawn on the other later.
  void Assign(const Bitmap& other);

  // Loads a Windows BMP file image (24 or 8 bits, uncompressed). Throws
  // ui::Exception on a malformed image, leaving this bitmap unchanged.
  void LoadFromBmp(const uint8_t* data, size_t size);
  // The same without copying: the pixels stay in data, which must outlive
  // this bitmap and every bitmap assigned from it (a program's resources).
  void ViewBmp(const uint8_t* data, size_t size);

  // Folds the private cells into pixels of this bitmap's own (copying the
  // shared ones first), so that ConstRow gives the whole picture. A picture
  // without private cells is left as it is: a view stays a view.
  void Flatten();
  // Row y of the picture, counted from the top, Stride() bytes, as the
  // pixels lie (in place for a view). Null while cells are private: call
  // Flatten first. Never copies.
  const uint8_t* ConstRow(int y) const;
  // Row y for writing, and the whole picture as one block of top-down rows
  // for writing: both make the pixels this bitmap's own first. A pointer
  // holds until the next Assign from or to this bitmap.
  uint8_t* Row(int y);
  uint8_t* Bits();
  // The colour of picture pixel (x, y), y counted from the top, as 0xRRGGBB.
  uint32_t Pixel(int x, int y) const;

  const std::vector<RGBQUAD>& ColorTable() const { return colors_; }
  int XPelsPerMeter() const { return xPels_; }
  int YPelsPerMeter() const { return yPels_; }

  // A memory DC with the whole picture selected, private to this bitmap,
  // for any GDI use; valid until the next Assign from or to this bitmap.
  HDC DC();
  Canvas& GetCanvas() { return canvas_; }
  // What its canvas draws on, for a canvas of another owner that draws on
  // this bitmap and does more with each drawing (a picture control
  // repainting what a drawing touched).
  CanvasTarget& DrawingTarget() { return *this; }

  // Paints the picture's rectangle src with its top-left corner at (x, y)
  // of dc, straight from the pixels (no DC of its own needed).
  void Draw(HDC dc, int x, int y, const RECT& src) const;
  // The pixels of r (within the picture), each from its cell or else the
  // shared rows, as 32-bit rows of stride bytes at out.
  void ComposeArea(const RECT& r, uint8_t* out, size_t stride) const;
  // Whether its pixels may be written behind its back: Row(), Bits() or DC()
  // made them its own, and no other bitmap shares them.
  bool Writable() const;

 private:
  struct Store;
  struct Cell;

  // CanvasTarget
  void DrawOn(const RECT& bounds, const std::function<void(HDC)>& draw) override;
  void DrawLine(const LineDrawing& line) override;
  HDC SourceDC() override;

  static std::shared_ptr<Store> NewStore(int w, int h, int bitCount,
                                         const std::vector<RGBQUAD>& colors);
  // A BMP file image's format, colours and where its pixels lie.
  struct ParsedBmp {
    const uint8_t* pixels = nullptr;
    std::vector<RGBQUAD> colors;
    int width = 0, height = 0, bitCount = 24, xPels = 0, yPels = 0;
  };
  // Throws ui::Exception on a malformed image.
  static ParsedBmp Parse(const uint8_t* data, size_t size);
  // This bitmap shows the parsed image from store from now on.
  void Adopt(std::shared_ptr<Store> store, ParsedBmp&& parsed);
  void Release();
  // Makes the whole picture one private, writable DIB.
  void MakePrivate();
  int CellColumns() const { return (width_ + kCell - 1) / kCell; }
  int CellRows() const { return (height_ + kCell - 1) / kCell; }
  RECT CellRect(int index) const;
  // The cell as this bitmap's own (its drawings perhaps still to come).
  Cell& LiveCell(int index);
  template <typename PartIn, typename Visit>
  void ForCellsIn(const RECT& area, PartIn&& partIn, Visit&& visit);
  // Gives a live cell its pixels: the shared ones, then the drawings kept.
  void Realise(int index) const;
  // shownOnly: only the cells whose drawings reach r.
  void RealiseIn(const RECT& r, bool shownOnly = false) const;
  // The cell's own DC, made on the first ask.
  HDC CellDC(Cell& c, int index) const;
  // The cell in slot is not needed any more: kept for a new one while
  // there are few spare, else freed. The slot is empty afterwards.
  void GiveUp(std::unique_ptr<Cell>& slot);
  void CopyCellsFrom(const Bitmap& other);
  // The pixels of r, each from its cell or else the shared rows, as 32-bit
  // rows of stride bytes at out; the cells in r realised.
  void Compose(const RECT& r, uint8_t* out, size_t stride) const;

  std::shared_ptr<Store> store_;
  std::vector<std::unique_ptr<Cell>> cells_;  // by cell index, made on first use
  std::vector<std::unique_ptr<Cell>> spare_;  // given up, for the next new cells
  int liveCells_ = 0;
  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 24;
  int xPels_ = 0;
  int yPels_ = 0;
  std::vector<RGBQUAD> colors_;
  Canvas canvas_;
};

}  // namespace ui
