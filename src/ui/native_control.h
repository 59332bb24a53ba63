// Base of the controls that are the system's own windows (buttons, static
// texts, track bars): they keep the platform's keyboard, focus and
// accessibility behaviour. Each takes its font and its background from us.
#pragma once
#include "ui/control.h"
#include "ui/font.h"

namespace ui {

class NativeControl : public WinControl {
 public:
  ~NativeControl() override;

  Font font;
  // Place among the parent's controls that have one, which is the order Tab
  // follows; applied when the window is created. -1: creation order.
  int tabOrder = -1;

  // Hands the window the font as it now is (after a change of its height).
  virtual void FontChanged();

 protected:
  NativeControl();
  void FillCreateParams(CreateParams& params) override;
  void HandleCreated() override;
  bool Reflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  // Can take the focus and input: shown (its parents too) and enabled.
  bool CanFocus() const;

 private:
  void PlaceInTabOrder();
  int id_;
  UniqueBrush background_;
  uint32_t backgroundColor_ = 0;
};

}  // namespace ui
