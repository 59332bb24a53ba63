// The endless band: one scrolling step of the two map pictures and the
// vertical placement of the map. Plain integers, no Windows.
#pragma once

// Which wrap rule a step took; C and D are the jump ticks, in which the
// second picture stays where it was.
enum class WrapRule { A, B, C, D };

struct BandStep {
  int Img1Left;
  int Img2Left;
  WrapRule Rule;
};

// Moves the first picture by pixels (one, as designed; more on a scaled
// display), right when direction is 1, left otherwise, and keeps the second
// one picture width beside it.
BandStep ScrollBand(int img1Left, int img2Left, int direction, int width, int pixels = 1);

// Top of a picture of the given height centred on a panel; both halves
// truncate, as the original integer divisions did.
int CenteredTop(int panelHeight, int pictureHeight);
