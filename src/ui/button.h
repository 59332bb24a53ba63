// A push button (the system's BUTTON class). The default button answers
// Enter and the cancel button Escape when the focus is on no other button;
// a hidden or disabled button answers nothing.
#pragma once
#include <functional>
#include <string>

#include "ui/native_control.h"

namespace ui {

class Button : public NativeControl {
 public:
  Button();

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);

  bool defaultButton = false;
  bool cancelButton = false;

  std::function<void()> OnClick;
  // What a press does: runs OnClick.
  void Click();

 protected:
  void FillCreateParams(CreateParams& params) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool Reflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  std::string caption_;
};

}  // namespace ui
