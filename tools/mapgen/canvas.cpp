/*
 * Allocates the picture's surface and keeps its row stride and pixel pointer for direct access.
 */
#include "mapgen/canvas.h"

#include <stdexcept>

namespace mapgen {

Canvas::Canvas(int unit_width, int unit_height, int scale)
    : width_(unit_width * scale),
      height_(unit_height * scale),
      scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_)) {
  // Cairo reports failure through an error surface, never a null pointer, so the status must be
  // tested.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create the picture surface");
  if (scale != 1) cairo_surface_set_device_scale(surface_, scale, scale);
  stride_ = cairo_image_surface_get_stride(surface_);
  data_ = cairo_image_surface_get_data(surface_);
}

}  // namespace mapgen
