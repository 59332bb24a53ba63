// mapgen: draws the hand-free map picture of the screen saver.
//   mapgen --out horalux-map.bmp --data node_modules/world-atlas
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "display/clock_faces.h"
#include "mapgen/bmp_writer.h"
#include "mapgen/painter.h"

int main(int argc, char** argv) {
  std::string out, data;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    else if (std::strcmp(argv[i], "--data") == 0) data = argv[i + 1];
    else { out.clear(); break; }
  }
  if (out.empty() || data.empty()) {
    std::fprintf(stderr, "usage: mapgen --out FILE.bmp --data WORLD_ATLAS_DIR\n");
    return 2;
  }
  try {
    mapgen::Canvas canvas(kMapWidth, kMapHeight);
    mapgen::PaintMap(canvas, data);
    canvas.Flush();
    mapgen::WriteFile(out, mapgen::EncodeBmp24(kMapWidth, kMapHeight, [&](int x, int y) { return canvas.Row(y)[x] & 0xFFFFFFu; }));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mapgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
