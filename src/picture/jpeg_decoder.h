// libjpeg plumbing of the decoder: the error policy, the decompression
// object that owns it, the data source over memory and the comment skipper.
// Exposed for the decoder's tests; users include jpeg_bmp.h.
#pragma once
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

#include "picture/jpeg_options.h"

namespace jpegbmp {

// libjpeg is C: an error must not leave it as a C++ exception. Its handlers
// jump back to the innermost Protected call instead, which then throws.
struct ErrorManager {
  jpeg_error_mgr pub;  // first, so libjpeg's pointer is ours
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Sets up pub with jpeg_std_error and the policy: every error, and every
// message the library would display (the first warning of a decode), is
// formatted into message and jumps back. It also knows our own messages
// below.
void InstallErrorPolicy(ErrorManager& err);

// Our own message codes, past the library's, raised like the library's
// errors (ERREXITn) and known to the error policy.
enum AddonMessage {
  kFirstAddonMessage = 1000,
  // Parameters: frame width, frame height, the scan limit (twice).
  kTooManyScans = kFirstAddonMessage,
  kLastAddonMessage = kTooManyScans,
};

// The library's progress hook, used to count scans as djpeg -maxscans
// does: the library calls it while it reads the input, before each row of
// a scan is decoded and between scans, and on every row of output. Every
// scan goes over the whole frame, so the scans allowed are also bounded by
// work: at most maxScanBlocks blocks over all the scans, counting the
// frame's every block for each scan (yet one scan always, unless maxScans
// is 0). At the first scan past what is allowed it raises kTooManyScans
// with that count.
struct ScanCap {
  jpeg_progress_mgr pub;  // first, so libjpeg's pointer is ours
  int maxScans;
  uint64_t maxScanBlocks;
  int allowed;  // for this frame, once its size is known; -1 before
};
void InstallScanCap(j_decompress_ptr cinfo, ScanCap& cap, int maxScans, uint64_t maxScanBlocks);

// Runs call(context) under setjmp; false if libjpeg jumped out of it. Only
// frames without destructors may lie between here and the library.
bool Protected(ErrorManager& err, void (*call)(void*), void* context);

// A decompression object with the error policy; destroyed with its owner.
class Decompressor {
 public:
  Decompressor();
  ~Decompressor() { Destroy(); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  j_decompress_ptr get() { return &cinfo_; }

  // One libjpeg call. If the library fails inside it, the object is
  // destroyed and JpegError (JpegOutOfMemory for its out-of-memory error,
  // JpegTooManyScans for the scan cap's) is thrown with the library's text.
  // f must hold no objects with destructors.
  template <typename F>
  void Call(F&& f) {
    using Fn = std::remove_reference_t<F>;
    if (!Protected(
            err_, [](void* p) { (*static_cast<Fn*>(p))(); }, &f))
      Fail();
  }
  void Destroy();

  // Bounds the library's buffers for the whole image. With no backing store
  // (jmemnobs) it does not swap: a virtual array beyond the bound is its
  // error JERR_NO_BACKING_STORE, raised before the array is allocated. The
  // row buffers and tables are allocated without this check.
  void LimitMemory(uint64_t bytes);

 private:
  [[noreturn]] void Fail();
  ErrorManager err_{};
  jpeg_decompress_struct cinfo_{};
  bool destroyed_ = false;
};

// The standard source over bytes in memory: at the end of the data it
// supplies an end-of-image marker and warns (JWRN_JPEG_EOF); no data at all
// is JERR_INPUT_EMPTY. It never suspends.
struct MemorySource {
  jpeg_source_mgr pub;
  const JOCTET* data;
  size_t size;
  bool delivered;
  JOCTET eoi[2];
};
void AttachSource(j_decompress_ptr cinfo, MemorySource& source, const uint8_t* data, size_t size);

// The JPEG_COM processor: reads the two length bytes and discards the rest of
// the segment through the source, refilling it when empty; a refill that
// cannot deliver is JERR_CANT_SUSPEND.
boolean SkipCommentMarker(j_decompress_ptr cinfo);

// Writes the options into the decompression parameters; call after
// jpeg_read_header, which resets them.
void ApplyDecodeOptions(j_decompress_ptr cinfo, const DecodeOptions& options);

// What jpeg_start_decompress will allocate for the parameters as they are,
// worked out from the frame before it allocates anything; call after
// jpeg_calc_output_dimensions. multipleScans is jpeg_has_multiple_scans.
//  - WholeImageBytes: the buffers that grow with the image's height, the
//    library's virtual arrays: the coefficients of every block of a
//    progressive or multi-scan image, and the two-pass quantiser's copy of
//    the whole output.
//  - RowBufferBytes: an upper bound of the rest, row buffers and tables,
//    which grow with the width only (measured with libjpeg-turbo 2.1.5 over
//    grey and colour, 4:2:0 and 4:4:4, baseline and progressive, one- and
//    two-pass quantisation: at most 91 bytes a column, under 200 KiB
//    besides).
uint64_t WholeImageBytes(j_decompress_ptr cinfo, bool multipleScans);
uint64_t RowBufferBytes(j_decompress_ptr cinfo);

}  // namespace jpegbmp
