// 24-bit Windows BMP: two headers (54 bytes), no colour table, rows bottom
// first, each row B,G,R per pixel padded with zeros to a multiple of 4 bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mapgen {

// pixel(x, y) gives 0xRRGGBB with y counted from the top.
std::vector<uint8_t> EncodeBmp24(int width, int height,
                                 const std::function<uint32_t(int x, int y)>& pixel);

// Throws std::runtime_error when the file cannot be written.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mapgen
