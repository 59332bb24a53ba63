#include "display/scrolling.h"

BandStep ScrollBand(int img1Left, int img2Left, int direction, int width, int pixels) {
  const int l = direction == 1 ? img1Left + pixels : img1Left - pixels;
  // The first rule that holds wins: at 0 the second picture goes right.
  if (-width <= l && l <= 0) return {l, l + width, WrapRule::A};
  if (0 <= l && l <= width) return {l, l - width, WrapRule::B};
  if (l < -width) return {l + width, img2Left, WrapRule::C};
  return {-width, img2Left, WrapRule::D};
}

int CenteredTop(int panelHeight, int pictureHeight) { return panelHeight / 2 - pictureHeight / 2; }
