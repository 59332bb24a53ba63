/*
 * Loads the fonts and the world, rasterizes the geography at scale 1, refines it for larger
 * canvases, then calls the layer painters in a fixed order from the sea upwards.
 */
#include "mapgen/painter.h"

#include "mapgen/clouds.h"
#include "mapgen/dials.h"
#include "mapgen/fonts.h"
#include "mapgen/geography.h"
#include "mapgen/graticule.h"
#include "mapgen/land.h"
#include "mapgen/lettering.h"
#include "mapgen/ornaments.h"
#include "mapgen/palette.h"
#include "mapgen/projection.h"
#include "mapgen/sea.h"

namespace mapgen {

void PaintMap(Canvas& canvas, const std::string& atlas_dir) {
  // The fonts first, so a missing one stops the run before any work.
  const Fonts fonts = LoadFonts();
  const Projection proj = PictureProjection(canvas.unit_width(), canvas.unit_height());
  World world = LoadWorld(atlas_dir, ink::kTintCount);
  const Geography coarse = Rasterize(world, proj, canvas.unit_width(), canvas.unit_height());
  // At scale 1 this stays empty and geo refers to the coarse rasters instead.
  const Geography fine =
      canvas.scale() == 1 ? Geography{} : Refine(coarse, world, proj, canvas.scale());
  const Geography& geo = canvas.scale() == 1 ? coarse : fine;
  canvas.Flush();
  PaintSea(canvas, proj, geo);
  // The sea has also filled the coastal pixels that land covers only partly, so land must come
  // after it.
  PaintLand(canvas, proj, world, geo);
  PaintMountains(canvas, proj, coarse);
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

}  // namespace mapgen
