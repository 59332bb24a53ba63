#include "display/scrolling.h"

BandStep ScrollBand(int img1Left, int img2Left, int direction, int width, int pixels, Wrap wrap) {
  const int l = direction == 1 ? img1Left + pixels : img1Left - pixels;
  // The first rule that holds wins: at 0 the second picture goes right.
  if (-width <= l && l <= 0) return {l, l + width, WrapRule::A};
  if (0 <= l && l <= width) return {l, l - width, WrapRule::B};
  if (wrap == Wrap::Even) {
    // A width round, the second picture beside it at once: the view goes
    // on by pixels, as in every other step.
    const int left = l < -width ? l + width : l - 2 * width;
    return {left, left + width, l < -width ? WrapRule::C : WrapRule::D};
  }
  if (l < -width) return {l + width, img2Left, WrapRule::C};
  return {-width, img2Left, WrapRule::D};
}

int ColumnAtLeftEdge(int img1Left, int img2Left, int width) {
  if (img2Left <= 0 && 0 < img2Left + width) return -img2Left;
  if (img1Left <= 0 && 0 < img1Left + width) return -img1Left;
  return -1;
}

int CenteredTop(int panelHeight, int pictureHeight) { return panelHeight / 2 - pictureHeight / 2; }
