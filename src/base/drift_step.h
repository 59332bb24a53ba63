// The widest step of a drifting picture, in pixels. The band's drift never
// steps further (400 % steps 4); the class library paints a move up to this
// long as a drift's step (the pixels on screen copied, the strip uncovered
// painted from the columns composed ahead of it) and anything longer as a
// jump. No Windows code: the display's drift and the painting share it.
#pragma once

namespace drift {

constexpr int kMaxStep = 8;

}  // namespace drift
