// The columns ahead of a drifting picture's strips, composed once. A strip
// read from the picture itself costs a cache and a TLB miss a row (rows lie
// a picture's width apart); here those misses are paid once for kColumns
// steps, and a strip's rows lie a few hundred bytes apart. Part of painting
// a picture that drifts: the picture control keeps one and tells it of the
// changes drawn on its picture.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

class Bitmap;

class StripColumns {
 public:
  static constexpr int kColumns = 64;

  // Paints s of picture (picture coordinates) with its top-left corner at
  // (x, y) of dc, from the columns composed ahead; false where that does not
  // apply: s is no strip (wider than drift::kMaxStep, or no taller than a
  // cell), or the picture is not 24 bits or may be written behind its back.
  bool Draw(const Bitmap& picture, HDC dc, int x, int y, const RECT& s);
  // The picture changed within r: that part is composed again when asked.
  void Changed(const RECT& r);
  // The picture has other pixels now (or may have them written behind its
  // back): everything is composed anew.
  void Drop();

 private:
  size_t Stride() const { return size_t(area_.right - area_.left) * 4; }
  uint8_t* At(int x, int y) {
    return pixels_.data() + size_t(y - area_.top) * Stride() + size_t(x - area_.left) * 4;
  }

  RECT area_{0, 0, 0, 0};  // picture coordinates held; empty until first composed
  // 32-bit top-down rows of area_, as the picture shows it but for stale_.
  std::vector<uint8_t> pixels_;
  // Parts of area_ changed since composed: a hand tick's few strokes there
  // are composed again, not all the columns.
  std::vector<RECT> stale_;
  const void* source_ = nullptr;  // the shared pixels composed from
  int lastLeft_ = -1;             // where the last strip began: which way they go
};

}  // namespace ui
