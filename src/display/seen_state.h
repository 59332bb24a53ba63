// Whether anyone can see the run: the display is on (dimmed counts as on)
// and the session is connected to a screen and not locked. The system says
// each of these in notices of its own; the run pauses while any says no.
#pragma once

enum class DisplayState { Off, On, Dimmed };
enum class SessionNotice { Connected, Disconnected, Locked, Unlocked };

class SeenState {
 public:
  bool Seen() const { return display_ != DisplayState::Off && connected_ && !locked_; }
  // Each takes a notice in; true when Seen changed with it.
  bool Hear(DisplayState state);
  bool Hear(SessionNotice notice);

 private:
  DisplayState display_ = DisplayState::On;
  bool connected_ = true;
  bool locked_ = false;
};
