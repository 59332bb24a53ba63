// The endless band: one scrolling step of the two map pictures and the
// vertical placement of the map. Plain integers, no Windows.
#pragma once

// Which wrap rule a step took; C and D wrap the first picture round by a
// picture width: the jump ticks.
enum class WrapRule { A, B, C, D };

// How the band gets round in a jump tick:
// - JumpTick: the second picture stays where it was for that tick, so the
//   view stands still for one tick (moving left, the next step makes up
//   for it with one of two pixels). The band at 1:1.
// - Even: the second picture follows at once, so the wrap is a step like
//   any other. A scaled display, whose steps are wider than a pixel or
//   shorter than a tick, keeps its even pace that way.
enum class Wrap { JumpTick, Even };

struct BandStep {
  int Img1Left;
  int Img2Left;
  WrapRule Rule;
};

// Moves the first picture by pixels (one, as designed; more on a scaled
// display), right when direction is 1, left otherwise, and keeps the second
// one picture width beside it (but in a jump tick of Wrap::JumpTick).
BandStep ScrollBand(int img1Left, int img2Left, int direction, int width, int pixels = 1,
                    Wrap wrap = Wrap::JumpTick);

// The map column at the left edge of the screen (x = 0) with the pictures
// at these places, img2 over img1; -1 where neither lies there.
int ColumnAtLeftEdge(int img1Left, int img2Left, int width);

// Top of a picture of the given height centred on a panel; both halves
// truncate toward zero.
int CenteredTop(int panelHeight, int pictureHeight);
