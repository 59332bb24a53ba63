// Owning references to cairo objects: each destroys its object when it goes
// out of scope, also when drawing throws. They convert to the raw pointer,
// so they pass straight to cairo's functions.
#pragma once
#include <cairo.h>

namespace mapgen {

template <typename T, void (*Destroy)(T*)>
class CairoRef {
 public:
  CairoRef() = default;
  explicit CairoRef(T* object) : object_(object) {}
  ~CairoRef() { reset(); }
  CairoRef(CairoRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  CairoRef& operator=(CairoRef&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = other.object_;
      other.object_ = nullptr;
    }
    return *this;
  }
  CairoRef(const CairoRef&) = delete;
  CairoRef& operator=(const CairoRef&) = delete;

  T* get() const { return object_; }
  operator T*() const { return object_; }
  void reset() {
    if (object_) Destroy(object_);
    object_ = nullptr;
  }

 private:
  T* object_ = nullptr;
};

using CairoContext = CairoRef<cairo_t, cairo_destroy>;
using CairoSurface = CairoRef<cairo_surface_t, cairo_surface_destroy>;
using CairoPattern = CairoRef<cairo_pattern_t, cairo_pattern_destroy>;
using CairoFontFace = CairoRef<cairo_font_face_t, cairo_font_face_destroy>;
using CairoScaledFont = CairoRef<cairo_scaled_font_t, cairo_scaled_font_destroy>;
using CairoFontOptions = CairoRef<cairo_font_options_t, cairo_font_options_destroy>;

}  // namespace mapgen
