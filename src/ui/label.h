// A one-line text painted by its parent. Opaque labels fill their rectangle
// with the parent's colour behind the text.
#pragma once
#include <string>

#include "ui/control.h"
#include "ui/font.h"

namespace ui {

class Label : public GraphicControl {
 public:
  Font font;
  bool transparent = false;
  bool autoSize = true;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  void Paint(HDC dc, const RECT& clip) override;

 private:
  void AdjustSize();
  std::string caption_;
};

}  // namespace ui
