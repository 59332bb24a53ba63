// A one-line text that is a system STATIC window, so screen readers and
// other tools read it like any dialog text. It takes no focus.
#pragma once
#include <string>

#include "ui/native_control.h"

namespace ui {

class StaticText : public NativeControl {
 public:
  StaticText();

  // Sizes the control to its text in its font.
  bool autoSize = true;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  void FontChanged() override;

 protected:
  void FillCreateParams(CreateParams& params) override;
  void HandleCreated() override;

 private:
  void AdjustSize();
  std::string caption_;
};

}  // namespace ui
