// A track bar (the common controls' msctls_trackbar32): a thumb on a range
// of whole positions. OnChange runs when the user moves the thumb; setting
// the position from code does not run it.
#pragma once
#include <functional>

#include "ui/native_control.h"

namespace ui {

enum class TrackBarOrientation { Horizontal, Vertical };
enum class TickMarks { BottomRight, TopLeft, Both };
enum class TickStyle { None, Auto };

class TrackBar : public NativeControl {
 public:
  TrackBar();

  TrackBarOrientation orientation = TrackBarOrientation::Horizontal;
  TickMarks tickMarks = TickMarks::BottomRight;
  TickStyle tickStyle = TickStyle::Auto;

  int Min() const { return min_; }
  int Max() const { return max_; }
  // Keeps the position inside the new range.
  void SetRange(int min, int max);
  int Position() const;
  // Brought into Min..Max.
  void SetPosition(int position);
  int Frequency() const { return frequency_; }
  void SetFrequency(int frequency);
  int SelStart() const { return selStart_; }
  int SelEnd() const { return selEnd_; }
  void SetSelection(int start, int end);

  std::function<void()> OnChange;

 protected:
  void FillCreateParams(CreateParams& params) override;
  void HandleCreated() override;
  bool Reflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  int min_ = 0, max_ = 10, position_ = 0, frequency_ = 1, selStart_ = 0, selEnd_ = 0;
};

}  // namespace ui
