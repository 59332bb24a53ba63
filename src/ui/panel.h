// A plain windowed container that paints its colour and its graphic
// children.
#pragma once
#include "ui/control.h"
#include "ui/font.h"

namespace ui {

class Panel : public WinControl {
 public:
  Panel() {
    width_ = 185;
    height_ = 41;
  }
  Font font;

 protected:
  void FillCreateParams(CreateParams& p) override {
    WinControl::FillCreateParams(p);
    p.className = "TPanel";
  }
};

}  // namespace ui
