// Placeholder map: a flat sepia band with the right BMP layout.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "clock_faces.h"

static void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  if (out.empty()) { std::fprintf(stderr, "usage: mapgen --out FILE.bmp\n"); return 2; }
  const uint32_t stride = (kMapWidth * 3 + 3) & ~3u;
  const uint32_t size = 54 + stride * kMapHeight;
  std::vector<uint8_t> b(size, 0);
  b[0] = 'B'; b[1] = 'M';
  put32(b, 2, size); put32(b, 10, 54); put32(b, 14, 40);
  put32(b, 18, kMapWidth); put32(b, 22, kMapHeight);
  b[26] = 1; b[28] = 24; put32(b, 34, stride * kMapHeight);
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) {
      uint8_t* p = &b[54 + (kMapHeight - 1 - y) * stride + 3 * x];
      p[0] = 91; p[1] = 120; p[2] = 136;
    }
  FILE* f = std::fopen(out.c_str(), "wb");
  if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size()) return 1;
  return std::fclose(f) == 0 ? 0 : 1;
}
