// The picture control's decoding options, shared by the control, the
// platform-free decoder and the jpeg2bmp tool.
#pragma once
#include <cstdint>

enum class TNumOfColors : uint8_t { _16, _256, TrueColor };
enum class TDCTMethod : uint8_t { Integ, FastInteg, FloatingPoint };
enum class TDither : uint8_t { None, FS, Ordered };
using TDelta = uint8_t;          // 1..100
using t_jpeg_quality = uint8_t;  // 0..100

struct DecodeOptions {
  TNumOfColors NumOfColors = TNumOfColors::_256;
  TDCTMethod DCTMethod = TDCTMethod::Integ;
  TDither Dither = TDither::FS;
  bool FastProcessing = false;
  bool GrayScale = false;
  bool NoSmooth = false;
  bool OnePass = false;
  // The output's size as a fraction of the frame's, rounded up by libjpeg to
  // the M/8 (M = 1..16) it scales to in the inverse DCT, as djpeg -scale.
  uint8_t ScaleNum = 1;
  uint8_t ScaleDenom = 1;
};
