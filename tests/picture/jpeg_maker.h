// Test JPEGs made in the test itself with libjpeg's encoder, and the byte
// surgery that turns them into broken ones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct JpegRecipe {
  int width = 16;
  int height = 16;
  int components = 3;  // 1 grey, 3 colour (YCbCr), 4 CMYK
  int hSampling = 2;   // of the first component: 2x2 is 4:2:0, 1x1 is 4:4:4
  int vSampling = 2;
  int quality = 85;
  bool progressive = false;
  bool arithmetic = false;
  int restartRows = 0;
  int densityUnit = 0;  // JFIF: 0 aspect ratio only, 1 dots/inch, 2 dots/cm
  int xDensity = 1;
  int yDensity = 1;
  std::vector<std::string> comments;  // written right after the JFIF header
  // A scan script of this many scans instead of the encoder's own (0):
  // progressive grey (1 to 704 scans: each AC coefficient a band of its
  // own, refined bit by bit), or sequential with one scan per component.
  int scans = 0;
  // Every sample this value (0 to 255) instead of gradients with noise: all
  // AC coefficients zero, so a scan takes a few bytes however large.
  int flat = -1;
};

using Bytes = std::vector<uint8_t>;

// A colour recipe of the given size, everything else as above.
inline JpegRecipe Colour(int w, int h) {
  JpegRecipe s;
  s.width = w;
  s.height = h;
  return s;
}

Bytes MakeJpeg(const JpegRecipe& recipe);
// A datastream with tables only, no image.
Bytes MakeTablesOnly();

// The byte offset of the first marker 0xFF code, or npos.
size_t FindMarker(const Bytes& jpeg, uint8_t code);
Bytes Truncated(const Bytes& jpeg, size_t keep);
Bytes InsertAt(const Bytes& jpeg, size_t at, const Bytes& raw);
// Inserts raw bytes right after the SOI marker.
Bytes InsertAfterSoi(const Bytes& jpeg, const Bytes& raw);
// Inserts raw bytes just before the final EOI marker.
Bytes InsertBeforeEoi(const Bytes& jpeg, const Bytes& raw);
// Rewrites the image size in the frame header (SOF0, SOF2, SOF9 ...).
Bytes WithFrameSize(const Bytes& jpeg, int width, int height);
// The last scan, header and data, written `times` more times before the
// end-of-image marker.
Bytes WithLastScanRepeated(const Bytes& jpeg, int times);
// The headers up to the end of the first scan's header, then the end-of-image
// marker: a scan without data.
Bytes WithoutScanData(const Bytes& jpeg);

void WriteFile(const std::string& path, const Bytes& data);
Bytes ReadFile(const std::string& path);
