// The stored speed: where it lives, its range and the name of each position.
// No Windows here, so it is tested natively.
#pragma once
#include <cstdint>

namespace speed {

// Under the current user's hive.
inline constexpr const char* kKeyPath = "Software\\Rivu ra deze vuv";
inline constexpr const char* kValueName = "Speed";

inline constexpr int kMin = 0;
inline constexpr int kMax = 5;
// The track bar's designed position, kept when nothing usable is stored.
inline constexpr int kDefault = 4;

// A stored value brought into kMin..kMax.
int Clamp(int32_t stored);

// The text shown for a position, or nullptr outside kMin..kMax.
const char* Text(int position);

}  // namespace speed
