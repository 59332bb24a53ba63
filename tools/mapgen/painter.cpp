#include "painter.h"

#include "clouds.h"
#include "dials.h"
#include "fonts.h"
#include "geography.h"
#include "graticule.h"
#include "land.h"
#include "lettering.h"
#include "ornaments.h"
#include "palette.h"
#include "projection.h"
#include "sea.h"

namespace {

// Loads the fonts first, so a missing one stops the run before any work.
struct LoadedFonts {
  Fonts fonts = LoadFonts();
  ~LoadedFonts() { ReleaseFonts(fonts); }
};

}  // namespace

void PaintMap(Canvas& canvas, const std::string& atlas_dir) {
  LoadedFonts loaded;
  const Fonts& fonts = loaded.fonts;
  const Projection proj = PictureProjection(canvas.width(), canvas.height());
  World world = LoadWorld(atlas_dir, ink::kTintCount);
  Geography geo = Rasterize(world, proj, canvas.width(), canvas.height());
  canvas.Flush();
  PaintSea(canvas, proj, geo);
  PaintLand(canvas, proj, world, geo);
  PaintMountains(canvas, proj, geo);
  PaintGraticule(canvas, proj);
  PaintClouds(canvas, proj);
  PaintFrame(canvas, proj);
  PaintNames(canvas, fonts);
  PaintCartouches(canvas, fonts);
  PaintCompassRoses(canvas, fonts);
  PaintShips(canvas);
  PaintDials(canvas, fonts);
  PaintEdgeRules(canvas);
}
