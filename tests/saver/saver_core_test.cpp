// The saver's platform-free rules: the dirty rectangle and where the password
// provider is loaded from.
#include <gtest/gtest.h>

#include <string>

#include "saver/dirty_rect.h"
#include "saver/provider_path.h"

// Stands outside the anonymous namespace so that gtest's printer, which looks it up by the
// argument's type, finds it and a failed comparison shows the four edges.
std::ostream& operator<<(std::ostream& os, const TRect& r) {
  return os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

struct ExtendCase {
  const char* what;
  TRect dirty;
  TRect by;
  TRect expected;
};

class ExtendTest : public testing::TestWithParam<ExtendCase> {};

// ExtendRect works in place and the parameter is const, hence the copy. Left and top take the
// smaller value, right and bottom the larger: {10, 10, 50, 50} by {2, 20, 30, 30} gives {2, 10,
// 50, 50}.
TEST_P(ExtendTest, MovesEachEdgeOutwardOnly) {
  TRect dirty = GetParam().dirty;
  ExtendRect(dirty, GetParam().by);
  EXPECT_EQ(dirty, GetParam().expected) << GetParam().what;
}

// A cleared rectangle is not treated as empty: its zeros count as edges, so the result reaches
// back to the origin. An inverted one moves nothing, since 60 is not below 10 and 0 is not above
// 50.
INSTANTIATE_TEST_SUITE_P(
    Edges, ExtendTest,
    testing::Values(
        ExtendCase{"cleared keeps the origin", {0, 0, 0, 0}, {10, 10, 20, 20}, {0, 0, 20, 20}},
        ExtendCase{
            "inside leaves it unchanged", {0, 0, 100, 80}, {10, 10, 20, 20}, {0, 0, 100, 80}},
        ExtendCase{"same rectangle", {5, 6, 7, 8}, {5, 6, 7, 8}, {5, 6, 7, 8}},
        ExtendCase{"left only", {10, 10, 50, 50}, {2, 20, 30, 30}, {2, 10, 50, 50}},
        ExtendCase{"top only", {10, 10, 50, 50}, {20, 3, 30, 30}, {10, 3, 50, 50}},
        ExtendCase{"right only", {10, 10, 50, 50}, {20, 20, 70, 30}, {10, 10, 70, 50}},
        ExtendCase{"bottom only", {10, 10, 50, 50}, {20, 20, 30, 90}, {10, 10, 50, 90}},
        ExtendCase{"all four", {10, 10, 50, 50}, {0, 1, 60, 61}, {0, 1, 60, 61}},
        // Disjoint and inverted rectangles are taken edge by edge, not as areas.
        ExtendCase{"far away", {0, 0, 10, 10}, {100, 100, 120, 130}, {0, 0, 120, 130}},
        ExtendCase{"inverted", {10, 10, 50, 50}, {60, 60, 0, 0}, {10, 10, 50, 50}},
        ExtendCase{"negative edges", {0, 0, 10, 10}, {-5, -7, 3, 3}, {-5, -7, 10, 10}},
        ExtendCase{"extremes",
                   {0, 0, 0, 0},
                   {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                   {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}));

TEST(ClearRect, GivesTheNullRectangle) {
  TRect r{-3, 4, 500, 600};
  ClearRect(r);
  EXPECT_EQ(r, (TRect{0, 0, 0, 0}));
}

// The returned value is the text's length on success, 0 on failure, or a size when the buffer was
// too small; no path means that nothing may be loaded.
struct PathCase {
  const char* what;
  std::string buffer;
  unsigned returned;
  std::optional<std::string> path;
};

class ProviderPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(ProviderPathTest, LoadsFromTheSystemFolderOnly) {
  EXPECT_EQ(PasswordProviderPath(GetParam().buffer.c_str(), GetParam().returned), GetParam().path)
      << GetParam().what;
}

const std::string kLongFolder = "C:\\" + std::string(300, 'x');

// The limit lies between 259, which is 3 + 256 characters and accepted, and 260, which is refused
// although the buffer holds readable text. A length beyond the terminator must not carry stray
// bytes into the path: "D:\sys" has 6 characters, not 12.
INSTANTIATE_TEST_SUITE_P(
    Rule, ProviderPathTest,
    testing::Values(
        PathCase{"usual", "C:\\windows\\system32", 19, "C:\\windows\\system32\\MPR.DLL"},
        PathCase{"ends with a backslash", "C:\\", 3, "C:\\MPR.DLL"},
        PathCase{"cut to the returned length", "C:\\windows\\system32junk", 19,
                 "C:\\windows\\system32\\MPR.DLL"},
        PathCase{"length past the terminator", "D:\\sys", 12, "D:\\sys\\MPR.DLL"},
        PathCase{"longest that fits", "C:\\" + std::string(256, 'y'), 259,
                 "C:\\" + std::string(256, 'y') + "\\MPR.DLL"},
        // Never a bare name: the loader would search the program's folder.
        PathCase{"call failed", "", 0, std::nullopt},
        PathCase{"empty text with a length", "", 5, std::nullopt},
        PathCase{"returned the buffer size", kLongFolder.substr(0, 259), 260, std::nullopt},
        PathCase{"over-long: size needed", "", 304, std::nullopt}));

// The length is a plausible one, so only a check of the pointer itself can give this result.
TEST(ProviderPath, NoBufferGivesNothing) {
  EXPECT_EQ(PasswordProviderPath(nullptr, 19), std::nullopt);
}

}  // namespace
