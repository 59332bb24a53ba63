// The inks and washes of the map, in one place so the overall tone can be
// balanced.
#pragma once
#include "mapgen/canvas.h"

namespace mapgen {

namespace ink {
constexpr Rgb kPaper{212, 187, 138};
constexpr Rgb kSea{172, 148, 92};
constexpr Rgb kSeaCoastWash{140, 148, 116};
constexpr Rgb kEngraving{52, 38, 26};  // the brown-black of the plate
constexpr Rgb kSeaLine{74, 74, 66};
constexpr Rgb kRed{168, 52, 36};
// Hand-applied washes on the land: ochre, olive, rose, sepia, sage, orange.
constexpr Rgb kTints[] = {{206, 168, 84}, {148, 148, 78},  {196, 124, 96},
                          {170, 124, 80}, {160, 166, 110}, {208, 146, 82}};
constexpr int kTintCount = sizeof(kTints) / sizeof(kTints[0]);
constexpr Rgb kPolar{214, 206, 180};
}  // namespace ink

}  // namespace mapgen
