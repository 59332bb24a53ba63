// What of a rectangle others leave uncovered, as rectangles apart from one
// another: the background a paint leaves bare between pictures, what a
// screen copy does not put in place. Platform-free.
#pragma once
#include <cstddef>
#include <vector>

#include "base/rect.h"

namespace px {

// Appends to out the pixels of from that none of the count holes covers, as
// non-empty rectangles that do not overlap (none when the holes cover it
// all). What out held before is left as it is; holes must not lie in out.
void AppendDifference(const Rect& from, const Rect* holes, size_t count, std::vector<Rect>& out);

}  // namespace px
