/*
 * Looks up font files by name and loads the generator's set of faces, so it needs EB Garamond
 * installed to pass.
 */
#include "mapgen/fonts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mapgen {

TEST(Fonts, FindsEbGaramondAndReportsWhatIsMissing) {
  EXPECT_NE(FindFontFile("EBGaramond12-Regular.otf", "EB Garamond", "12 Regular")
                .find("EBGaramond12-Regular"),
            std::string::npos);
  // Nothing else stands in for a missing font.
  EXPECT_EQ(FindFontFile("NoSuchFace-Regular.otf", "No Such Family", "Regular"), "");
  Fonts f = LoadFonts();
  EXPECT_NE(f.regular, nullptr);
  EXPECT_NE(f.italic, nullptr);
  EXPECT_NE(f.capitals, nullptr);
  // Must also null the pointer in f, so no released face stays reachable.
  ReleaseFonts(f);
  EXPECT_EQ(f.regular, nullptr);
}

}  // namespace mapgen
