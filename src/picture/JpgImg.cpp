/*
 * Loads a JPEG file whole into memory and turns it into the control's bitmap. A new file name or
 * changed option is stored first and then runs DecodeToPicture, which decodes the held bytes into
 * a BMP image and hands that to the base picture control. The bitmap is replaced only after the
 * whole decode has succeeded, so a failed one leaves the old picture. Decoder errors leave as
 * EJPEGException or a type derived from it.
 */
#include "picture/JpgImg.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "picture/jpeg_bmp.h"
#include "ui/handle.h"

namespace {

std::shared_ptr<const std::vector<uint8_t>> ReadWholeFile(const std::string& name) {
  ui::UniqueFile file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw ui::LastError("Cannot open file " + name);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) throw ui::LastError("Stream read error");
  std::shared_ptr<std::vector<uint8_t>> data;
  try {
    // Checked before the cast: with a 32-bit size_t, a file of 4 GB plus 1 byte would become a
    // buffer of 1 byte. The throw lands in the catch just below.
    if (uint64_t(size.QuadPart) > std::numeric_limits<size_t>::max() / 2) throw std::bad_alloc();
    data = std::make_shared<std::vector<uint8_t>>(size_t(size.QuadPart));
  } catch (const std::bad_alloc&) {
    throw EJPEGException("Insufficient memory for the file " + name + " (" +
                         std::to_string(size.QuadPart) + " bytes)");
  }
  size_t done = 0;
  while (done < data->size()) {
    // Asks for at most 1 MB at a time, so the count fits a DWORD; 2.5 MB goes as 1, 1 and 0.5 when
    // each read is filled. A shorter read moves done only by what came.
    const DWORD chunk = DWORD(std::min<size_t>(data->size() - done, 1 << 20));
    DWORD got = 0;
    if (!ReadFile(file.get(), data->data() + done, chunk, &got, nullptr))
      throw ui::LastError("Stream read error");
    // The file ended before its size: cut while it was read.
    if (got == 0) throw ui::Exception("Stream read error", ERROR_HANDLE_EOF);
    done += got;
  }
  return data;
}

}  // namespace

// jpegData_ must point to a vector, even an empty one, as DecodeToPicture and JPEGData dereference
// it untested.
TCustomJPEGImage::TCustomJPEGImage() : jpegData_(std::make_shared<std::vector<uint8_t>>()) {
  SetFileName("");
  SetNumOfColors(TNumOfColors::_256);
  SetDCTMethod(TDCTMethod::Integ);
  SetDither(TDither::FS);
  SetGrayScale(false);
  SetNoSmooth(false);
  SetOnePass(false);
  progressStep_ = 10;
  quality_ = 75;
}

TCustomJPEGImage::~TCustomJPEGImage() = default;

void TCustomJPEGImage::SetNumOfColors(TNumOfColors value) {
  options_.NumOfColors = value;
  DecodeToPicture();
}

void TCustomJPEGImage::SetDCTMethod(TDCTMethod value) {
  options_.DCTMethod = value;
  DecodeToPicture();
}

void TCustomJPEGImage::SetDither(TDither value) {
  options_.Dither = value;
  DecodeToPicture();
}

bool TCustomJPEGImage::GetBoolOption(int index) const {
  switch (index) {
    case 0: return options_.FastProcessing;
    case 1: return options_.GrayScale;
    case 2: return options_.NoSmooth;
    case 3: return options_.OnePass;
  }
  return false;
}

// The indexes are those of GetBoolOption. An unknown one changes nothing and starts no decode.
void TCustomJPEGImage::SetBoolOption(int index, bool value) {
  switch (index) {
    case 0: options_.FastProcessing = value; break;
    case 1: options_.GrayScale = value; break;
    case 2: options_.NoSmooth = value; break;
    case 3: options_.OnePass = value; break;
    default: return;
  }
  DecodeToPicture();
}

// jpegData_ is replaced only once the file has been read whole. If the decode then fails, the new
// bytes stay while the picture is still the old one.
void TCustomJPEGImage::SetFileName(const std::string& name) {
  fileName_ = name;
  if (name.empty())
    jpegData_ = std::make_shared<std::vector<uint8_t>>();
  else
    jpegData_ = ReadWholeFile(name);
  DecodeToPicture();
}

void TCustomJPEGImage::DecodeToPicture() {
  if (Loading()) return;
  const std::shared_ptr<const std::vector<uint8_t>> data = jpegData_;
  if (data->empty()) {
    ClearPicture();  // repaints
    return;
  }
  jpegbmp::DecodeProgress progress;
  progress.ProgressStep = [this] { return int(progressStep_); };
  // OnProgress runs in the midst of the decode, with the old picture still in place.
  progress.OnProgress = [this](int) {
    if (OnProgress) OnProgress(*this);
  };
  jpegbmp::BmpBytes bmp;
  try {
    bmp = jpegbmp::DecodeToBmp(data->data(), data->size(), options_, progress);
  } catch (const jpegbmp::JpegTooLarge& e) {
    throw EJPEGTooLarge(e.what(), e.Needed(), e.Limit());
  } catch (const jpegbmp::JpegTooManyScans& e) {
    throw EJPEGTooManyScans(e.what(), e.Limit());
  } catch (const jpegbmp::JpegError& e) {
    // Memory running out comes this way too.
    throw EJPEGException(e.what());
  }
  try {
    LoadPictureFromBmp(bmp.data(), bmp.size());  // sizes and repaints
  } catch (const std::bad_alloc&) {
    // The bitmap is made beside the BMP image, which holds as much again.
    // The picture is unchanged.
    throw EJPEGException("Insufficient memory for the bitmap (" + std::to_string(bmp.size()) +
                         " bytes)");
  }
  // Builds the logical palette now: from the colour table for 8 bits, a
  // halftone one for 24 bits on a display with fewer bits per pixel.
  Palette();
}
