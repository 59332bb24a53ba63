// A picture of shared rows with cells of its own, composed and painted run
// by run into memory, against the plain picture (each pixel from its own
// cell where it has one, else the shared rows): for rows stored top-down
// and bottom-up, every pixel of the area comes out right and is written
// once, nothing outside it is touched, and the calls stay few (a small area
// in one, composed rectangles at most two rows of cells high, and only
// around cells that show).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/cell_compose.h"
#include "base/cell_runs.h"

namespace {

constexpr int kCell = 8, kW = 61, kH = 45;  // a partial cell at the right and the bottom
constexpr int kColumns = (kW + kCell - 1) / kCell, kRows = (kH + kCell - 1) / kCell;
constexpr px::CellRuns kRuns{kCell, 4 * kCell* kCell};
constexpr uint32_t kUntouched = 0xDEADBEEF;

struct Picture {
  // 24-bit rows, padded to a multiple of four bytes, stored either way.
  size_t stride = (3 * kW + 3) / 4 * 4;
  std::vector<uint8_t> shared = std::vector<uint8_t>(stride * kH);
  bool bottomUp = false;
  struct Cell {
    bool own = false;
    px::Rect drawn;  // where its pixels differ from the shared ones
    std::vector<uint8_t> pixels = std::vector<uint8_t>(3 * kCell * kCell);
  };
  std::vector<Cell> cells = std::vector<Cell>(kColumns * kRows);

  Picture(std::mt19937& random, bool bottomUpRows, int ownCells) : bottomUp(bottomUpRows) {
    for (uint8_t& b : shared) b = uint8_t(random());
    for (int i = 0; i < ownCells; ++i) {
      const int row = int(random() % kRows), col = int(random() % kColumns);
      Cell& c = cells[size_t(row * kColumns + col)];
      c.own = true;
      // A few strokes' box within the cell (and the picture).
      const int l = int(random() % kCell), t = int(random() % kCell);
      const px::Rect cellRect{col * kCell, row * kCell, std::min(kW, (col + 1) * kCell),
                              std::min(kH, (row + 1) * kCell)};
      c.drawn = px::Intersection(
          px::Rect{cellRect.left + l, cellRect.top + t, cellRect.left + l + 1 + int(random() % 6),
                   cellRect.top + t + 1 + int(random() % 6)},
          cellRect);
      if (c.drawn.Empty())
        c.drawn = px::Rect{cellRect.left, cellRect.top, cellRect.left + 1, cellRect.top + 1};
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
          const int px = cellRect.left + x, py = cellRect.top + y;
          const bool inside = px < kW && py < kH;
          for (int k = 0; k < 3; ++k) {
            uint8_t v = inside ? SharedByte(px, py, k) : 0;
            if (px >= c.drawn.left && px < c.drawn.right && py >= c.drawn.top &&
                py < c.drawn.bottom)
              v ^= 0x80;  // drawn on: differs
            c.pixels[size_t((y * kCell + x) * 3 + k)] = v;
          }
        }
    }
  }
  uint8_t SharedByte(int x, int y, int k) const {
    return shared[size_t(bottomUp ? kH - 1 - y : y) * stride + size_t(3 * x + k)];
  }
  px::PixelRows Rows() const {
    return bottomUp ? px::PixelRows{shared.data() + (kH - 1) * stride, -ptrdiff_t(stride)}
                    : px::PixelRows{shared.data(), ptrdiff_t(stride)};
  }
  bool Shows(int row, int col, const px::Rect& area) const {
    const Cell& c = cells[size_t(row * kColumns + col)];
    return c.own && px::Overlap(c.drawn, area);
  }
  // The plain picture as 32 bits: blue, green, red, 0.
  uint32_t Plain(int x, int y) const {
    const Cell& c = cells[size_t(y / kCell * kColumns + x / kCell)];
    uint32_t v = 0;
    for (int k = 0; k < 3; ++k) {
      const uint8_t b =
          c.own ? c.pixels[size_t(((y % kCell) * kCell + x % kCell) * 3 + k)] : SharedByte(x, y, k);
      v |= uint32_t(b) << (8 * k);
    }
    return v;
  }
};

auto CellsOf(const Picture& p) {
  return px::OwnCellsOf([&p](int row, int col, const px::Rect& area) {
    EXPECT_TRUE(row >= 0 && row < kRows && col >= 0 && col < kColumns);
    return p.Shows(row, col, area)
               ? px::PixelRows{p.cells[size_t(row * kColumns + col)].pixels.data(), 3 * kCell}
               : px::PixelRows{};
  });
}

uint32_t Word(const uint8_t* at) {
  return uint32_t(at[0]) | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24;
}

px::Rect RandomArea(std::mt19937& random) {
  const int l = int(random() % kW), t = int(random() % kH);
  // Now and then a strip, else anything up to the whole picture.
  const int w = random() % 4 == 0 ? 1 : 1 + int(random() % (kW - l));
  return px::Rect{l, t, l + w, t + 1 + int(random() % (kH - t))};
}

TEST(CellCompose, ComposesThePlainPicture) {
  std::mt19937 random(64);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const Picture p(random, round % 2 == 1, int(random() % 12));
    const auto cells = CellsOf(p);
    const px::Rect r = RandomArea(random);
    const size_t stride = size_t(r.Width()) * 4 + 8;  // with room after each row
    std::vector<uint8_t> out(stride * size_t(r.Height()), 0xEE);
    px::ComposeCells(r, kCell, p.Rows(), round % 5 == 4 ? nullptr : &cells, out.data(), stride);
    for (int y = r.top; y < r.bottom; ++y) {
      const uint8_t* row = out.data() + size_t(y - r.top) * stride;
      for (int x = r.left; x < r.right; ++x) {
        // Without cells, the shared rows alone.
        const uint32_t want =
            round % 5 == 4 ? Word(p.shared.data() + size_t(p.bottomUp ? kH - 1 - y : y) * p.stride +
                                  size_t(3 * x)) &
                                 0xFFFFFFu
                           : p.Plain(x, y);
        ASSERT_EQ(Word(row + 4 * (x - r.left)), want) << "pixel " << x << "," << y;
      }
      for (size_t i = size_t(r.Width()) * 4; i < stride; ++i) ASSERT_EQ(row[i], 0xEE);
    }
  }
}

// Paints into 32-bit memory: straight runs from the shared rows, composed
// ones through ComposeCells, as the bitmap paints on a DC.
class Screen final : public px::RunPainter {
 public:
  Screen(const Picture& p, const px::OwnCells* cells) : p_(p), cells_(cells) {}
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kW * kH, kUntouched);
  std::vector<int> writes = std::vector<int>(kW * kH, 0);
  std::vector<px::Rect> straight, composed;

  void Straight(const px::Rect& r) override {
    straight.push_back(r);
    std::vector<uint8_t> row(size_t(r.Width()) * 4);
    for (int y = r.top; y < r.bottom; ++y) {
      px::ComposeCells(px::Rect{r.left, y, r.right, y + 1}, kCell, p_.Rows(), nullptr, row.data(),
                       row.size());
      Put(r, y, row.data());
    }
  }
  void Composed(const px::Rect& r) override {
    composed.push_back(r);
    const size_t stride = size_t(r.Width()) * 4;
    std::vector<uint8_t> rows(stride * size_t(r.Height()));
    px::ComposeCells(r, kCell, p_.Rows(), cells_, rows.data(), stride);
    for (int y = r.top; y < r.bottom; ++y) Put(r, y, rows.data() + size_t(y - r.top) * stride);
  }

 private:
  void Put(const px::Rect& r, int y, const uint8_t* row) {
    for (int x = r.left; x < r.right; ++x) {
      ASSERT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << "outside the picture";
      pixels[size_t(y * kW + x)] = Word(row + 4 * (x - r.left));
      ++writes[size_t(y * kW + x)];
    }
  }
  const Picture& p_;
  const px::OwnCells* cells_;
};

TEST(CellRuns, PaintThePlainPictureOnceInFewCalls) {
  std::mt19937 random(17);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    // A picture without private cells at all; else none showing, a few, or
    // many.
    const bool noCells = round % 7 == 6;
    const int own = noCells || round % 3 == 0 ? 0 : round % 3 == 1 ? 1 + int(random() % 4) : 30;
    const Picture p(random, round % 2 == 1, own);
    const auto cells = CellsOf(p);
    const px::Rect s = round % 11 == 0 ? px::Rect{0, 0, kW, kH} : RandomArea(random);
    Screen screen(p, noCells ? nullptr : &cells);
    px::PaintCellRuns(s, kRuns, noCells ? nullptr : &cells, screen);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const size_t i = size_t(y * kW + x);
        const bool in = x >= s.left && x < s.right && y >= s.top && y < s.bottom;
        ASSERT_EQ(screen.writes[i], in ? 1 : 0) << "pixel " << x << "," << y;
        if (in) {
          ASSERT_EQ(screen.pixels[i], p.Plain(x, y)) << x << "," << y;
        }
      }
    const size_t calls = screen.straight.size() + screen.composed.size();
    if (noCells || 1LL * s.Width() * s.Height() <= kRuns.composeWhole) {
      EXPECT_EQ(calls, 1u);
      continue;
    }
    for (const px::Rect& r : screen.composed) {
      EXPECT_LE((r.bottom - 1) / kCell - r.top / kCell, 1) << "more than two rows of cells";
      // Its first and last columns of cells hold a cell that shows.
      auto showsIn = [&](int col) {
        for (int row = r.top / kCell; row * kCell < r.bottom; ++row)
          if (p.Shows(row, col, s)) return true;
        return false;
      };
      EXPECT_TRUE(showsIn(r.left / kCell));
      EXPECT_TRUE(showsIn((r.right - 1) / kCell));
    }
    if (own == 0) {
      EXPECT_TRUE(screen.composed.empty());
    }
  }
}

}  // namespace
