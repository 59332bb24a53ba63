// Owning references to cairo objects: each destroys its object when it goes
// out of scope, also when drawing throws. They convert to the raw pointer,
// so they pass straight to cairo's functions.
#pragma once
#include <cairo.h>

namespace mapgen {

template <typename T, void (*Destroy)(T*)>
class CairoRef {
 public:
  explicit CairoRef(T* object) : object_(object) {}
  ~CairoRef() {
    if (object_) Destroy(object_);
  }
  CairoRef(const CairoRef&) = delete;
  CairoRef& operator=(const CairoRef&) = delete;

  T* get() const { return object_; }
  operator T*() const { return object_; }

 private:
  T* object_;
};

using CairoContext = CairoRef<cairo_t, cairo_destroy>;
using CairoSurface = CairoRef<cairo_surface_t, cairo_surface_destroy>;
using CairoPattern = CairoRef<cairo_pattern_t, cairo_pattern_destroy>;

}  // namespace mapgen
