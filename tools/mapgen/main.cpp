// mapgen: draws the hand-free map picture of the screen saver.
//   mapgen --out horalux-map.bmp --data node_modules/world-atlas [--scale 2]
// At scale 2 the same map is drawn at twice the size, 10012 x 2400.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "display/clock_faces.h"
#include "mapgen/bmp_writer.h"
#include "mapgen/painter.h"

int main(int argc, char** argv) {
  std::string out, data, scale = "1";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--out") == 0)
      out = argv[i + 1];
    else if (std::strcmp(argv[i], "--data") == 0)
      data = argv[i + 1];
    else if (std::strcmp(argv[i], "--scale") == 0)
      scale = argv[i + 1];
    else {
      out.clear();
      break;
    }
  }
  if (out.empty() || data.empty() || (scale != "1" && scale != "2")) {
    std::fprintf(stderr, "usage: mapgen --out FILE.bmp --data WORLD_ATLAS_DIR [--scale 1|2]\n");
    return 2;
  }
  try {
    mapgen::Canvas canvas(kMapWidth, kMapHeight, scale == "2" ? 2 : 1);
    mapgen::PaintMap(canvas, data);
    canvas.Flush();
    mapgen::WriteFile(out, mapgen::EncodeBmp24(canvas.width(), canvas.height(), [&](int x, int y) {
                        return canvas.Row(y)[x] & 0xFFFFFFu;
                      }));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mapgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
