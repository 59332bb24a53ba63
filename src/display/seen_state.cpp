/*
 * Folds each notice into one of three conditions and tells whether the combined answer flipped, so
 * a lock while the display is off reports no change.
 */
#include "display/seen_state.h"

bool SeenState::Hear(DisplayState state) {
  const bool was = Seen();
  display_ = state;
  return Seen() != was;
}

bool SeenState::Hear(SessionNotice notice) {
  const bool was = Seen();
  switch (notice) {
    case SessionNotice::Connected: connected_ = true; break;
    case SessionNotice::Disconnected: connected_ = false; break;
    case SessionNotice::Locked: locked_ = true; break;
    case SessionNotice::Unlocked: locked_ = false; break;
  }
  return Seen() != was;
}
