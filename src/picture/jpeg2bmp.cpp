// jpeg2bmp IN.jpg OUT.bmp [--colors 16|256|true] [--dct int|fast|float]
//          [--dither none|fs|ordered] [--fast] [--grayscale] [--nosmooth] [--onepass]
//          [--scale M/N]
// Decodes a JPEG file to a BMP file exactly as the picture control does, with
// the control's defaults for options not given.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "picture/jpeg_bmp.h"

namespace {

const char kUsage[] =
    "usage: jpeg2bmp IN.jpg OUT.bmp [--colors 16|256|true] [--dct int|fast|float]\n"
    "                [--dither none|fs|ordered] [--fast] [--grayscale] [--nosmooth] [--onepass]\n"
    "                [--scale M/N]";

// Thrown while the options are parsed and caught in main, which adds the usage text. It does not
// derive from std::exception, so it needs its own handler there.
struct UsageError {
  std::string text;
};

template <typename T>
T Choose(const std::string& option, const char* value, const std::map<std::string, T>& choices) {
  // A missing value (null) and a word outside the table end in the same error.
  if (value) {
    auto it = choices.find(value);
    if (it != choices.end()) return it->second;
  }
  throw UsageError{"jpeg2bmp: bad value for " + option};
}

// "M/N", each a number from 1 to 255.
void ChooseScale(const std::string& option, const char* value, DecodeOptions& o) {
  unsigned num = 0, denom = 0;
  char end = 0;
  // The trailing %c catches leftover text: "5/8" converts two fields and passes, "5/8x" converts
  // three and "5" one, and both are refused. The range check keeps the casts below lossless and
  // the denominator above zero.
  if (!value || std::sscanf(value, "%u/%u%c", &num, &denom, &end) != 2 || num < 1 || num > 255 ||
      denom < 1 || denom > 255)
    throw UsageError{"jpeg2bmp: bad value for " + option};
  o.ScaleNum = uint8_t(num);
  o.ScaleDenom = uint8_t(denom);
}

DecodeOptions ParseOptions(int argc, char** argv, int first) {
  DecodeOptions o;
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i];
    // Null when the option is the last argument, so the parsers can report a missing value.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--colors") {
      o.NumOfColors = Choose<TNumOfColors>(a, value,
                                           {{"16", TNumOfColors::_16},
                                            {"256", TNumOfColors::_256},
                                            {"true", TNumOfColors::TrueColor}});
      // Steps over the value just used, or the next turn would take it for an option.
      ++i;
    } else if (a == "--dct") {
      o.DCTMethod = Choose<TDCTMethod>(a, value,
                                       {{"int", TDCTMethod::Integ},
                                        {"fast", TDCTMethod::FastInteg},
                                        {"float", TDCTMethod::FloatingPoint}});
      ++i;
    } else if (a == "--dither") {
      o.Dither = Choose<TDither>(
          a, value, {{"none", TDither::None}, {"fs", TDither::FS}, {"ordered", TDither::Ordered}});
      ++i;
    } else if (a == "--fast") {
      o.FastProcessing = true;
    } else if (a == "--grayscale") {
      o.GrayScale = true;
    } else if (a == "--nosmooth") {
      o.NoSmooth = true;
    } else if (a == "--onepass") {
      o.OnePass = true;
    } else if (a == "--scale") {
      ChooseScale(a, value, o);
      ++i;
    } else {
      throw UsageError{"jpeg2bmp: unknown option " + a};
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << kUsage << "\n";
    return 1;
  }
  try {
    // Options are parsed before a file is opened, so a usage error leaves an existing output file
    // as it was.
    const DecodeOptions options = ParseOptions(argc, argv, 3);
    // Opened at its end so that tellg gives the buffer size; the seek then returns to the start
    // for the read.
    std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
    if (!in) {
      std::cerr << "Cannot open file " << argv[1] << "\n";
      return 1;
    }
    std::vector<uint8_t> jpeg(size_t(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(jpeg.data()), std::streamsize(jpeg.size()))) {
      std::cerr << "Cannot read file " << argv[1] << "\n";
      return 1;
    }
    // The whole BMP is made before the output is opened, because opening truncates: a failed
    // decode leaves the old file intact.
    const jpegbmp::BmpBytes bmp = jpegbmp::DecodeToBmp(jpeg.data(), jpeg.size(), options);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    // Closing flushes what is still buffered, so the one test below covers opening, writing and
    // closing.
    out.close();
    if (!out) {
      std::cerr << "Cannot write file " << argv[2] << "\n";
      return 1;
    }
    return 0;
  } catch (const UsageError& e) {
    std::cerr << e.text << "\n" << kUsage << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
  }
  // Reached only from the handlers above; the try block returns on its own paths.
  return 1;
}
