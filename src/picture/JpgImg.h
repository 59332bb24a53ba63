// The picture control of the map pictures: the class library's picture
// control that can also load a JPEG file and decode it into its bitmap. The
// file's bytes stay in the control, so changing an option decodes them again.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "picture/jpeg_options.h"
#include "ui/exception.h"
#include "ui/image.h"

class EJPEGException : public ui::Exception {
 public:
  using ui::Exception::Exception;
};

// Refused before decoding: the frame needs more bytes than the decoder's
// bound allows, for its output or for its working memory.
class EJPEGTooLarge : public EJPEGException {
 public:
  EJPEGTooLarge(const std::string& message, uint64_t needed, uint64_t limit)
      : EJPEGException(message), needed_(needed), limit_(limit) {}
  uint64_t Needed() const { return needed_; }
  uint64_t Limit() const { return limit_; }

 private:
  uint64_t needed_, limit_;
};

// Refused while reading: more scans than the decoder's bound allows.
class EJPEGTooManyScans : public EJPEGException {
 public:
  EJPEGTooManyScans(const std::string& message, int limit)
      : EJPEGException(message), limit_(limit) {}
  int Limit() const { return limit_; }

 private:
  int limit_;
};

class TCustomJPEGImage : public ui::Image {
 public:
  TCustomJPEGImage();
  ~TCustomJPEGImage() override;

  // Options: each assignment stores, then decodes again (even when the value
  // did not change). With no JPEG data, decoding clears the picture.
  TNumOfColors NumOfColors() const { return options_.NumOfColors; }
  void SetNumOfColors(TNumOfColors value);
  TDCTMethod DCTMethod() const { return options_.DCTMethod; }
  void SetDCTMethod(TDCTMethod value);
  TDither Dither() const { return options_.Dither; }
  void SetDither(TDither value);
  bool FastProcessing() const { return GetBoolOption(0); }
  void SetFastProcessing(bool value) { SetBoolOption(0, value); }
  bool GrayScale() const { return GetBoolOption(1); }
  void SetGrayScale(bool value) { SetBoolOption(1, value); }
  bool NoSmooth() const { return GetBoolOption(2); }
  void SetNoSmooth(bool value) { SetBoolOption(2, value); }
  bool OnePass() const { return GetBoolOption(3); }
  void SetOnePass(bool value) { SetBoolOption(3, value); }

  // Stored only. ProgressStep is read anew after every decoded row; 0 means
  // no progress reports.
  TDelta ProgressStep() const { return progressStep_; }
  void SetProgressStep(TDelta value) { progressStep_ = value; }
  // JPEG writing, which the control does not offer: kept for the stored form.
  t_jpeg_quality Quality() const { return quality_; }
  void SetQuality(t_jpeg_quality value) { quality_ = value; }
  bool Progressive() const { return progressive_; }
  void SetProgressive(bool value) { progressive_ = value; }

  // Called during decoding with this control as sender.
  std::function<void(ui::Control& sender)> OnProgress;

  // The complete bytes of the last file loaded; empty without a file name.
  const std::vector<uint8_t>& JPEGData() const { return *jpegData_; }

 protected:
  const std::string& FileName() const { return fileName_; }
  // Loads the whole file, then decodes. A file that cannot be opened throws
  // "Cannot open file <name>" with the name already stored and nothing else
  // changed; one that cannot be read, "Stream read error". Both are
  // ui::Exception with the system's error code.
  void SetFileName(const std::string& name);

  bool GetBoolOption(int index) const;
  void SetBoolOption(int index, bool value);

  // Rebuilds the picture from JPEGData with the current options; does
  // nothing while the control's stored properties are being read. On a
  // decoding error the picture keeps its bitmap and EJPEGException carries
  // libjpeg's text; so it does when memory runs out, for the decode or for
  // the bitmap. A frame beyond the decoder's bounds is EJPEGTooLarge or
  // EJPEGTooManyScans, with the decoder's figures.
  void DecodeToPicture();

 private:
  DecodeOptions options_;
  TDelta progressStep_ = 10;
  t_jpeg_quality quality_ = 75;
  bool progressive_ = false;
  std::string fileName_;
  // Shared with a decode in progress, so that a file loaded from inside
  // OnProgress cannot pull the bytes from under it.
  std::shared_ptr<const std::vector<uint8_t>> jpegData_;
};

class TJPEGImage : public TCustomJPEGImage {
 public:
  using TCustomJPEGImage::FileName;
  using TCustomJPEGImage::SetFileName;
};
