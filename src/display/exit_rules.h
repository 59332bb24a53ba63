// When mouse movement ends the saver: more than five moves over the map
// between two resets of the count.
#pragma once

constexpr int kMouseMovesTolerated = 5;

// Counts one move; true when the window is to close.
inline bool CountMouseMove(int& count) {
  ++count;
  return count > kMouseMovesTolerated;
}
