/*
 * Connects libjpeg to C++ callers: it feeds the library from a byte array in memory, turns its
 * errors and warnings into exceptions, and estimates and bounds the memory and scans a decode may
 * use. An error raised inside libjpeg formats its text, jumps back to the setjmp in Protected, and
 * becomes a typed exception in Decompressor::Fail once the library's object is released. The
 * source, error manager and scan cap each embed a libjpeg struct that the callbacks cast back to
 * the whole, and the decompression object holds plain pointers to them, so they must outlive its
 * use. Options are applied after the header is read, since reading it sets libjpeg's defaults.
 */
#include "picture/jpeg_decoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "picture/jpeg_bmp.h"

namespace jpegbmp {

namespace {

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
  // The cast holds only while pub is the first member of ErrorManager; the same goes for the casts
  // to MemorySource and ScanCap below.
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*err->pub.format_message)(cinfo, err->message);
  // The jump skips the frames in between without running destructors, so nothing that needs one
  // may be alive between Protected and the library call.
  std::longjmp(err->jump, 1);
}

void ErrorExit(j_common_ptr cinfo) { JumpBack(cinfo); }

// Same choice of what to display as the library's own emit_message; what it
// would display ends the decode.
void EmitMessage(j_common_ptr cinfo, int msgLevel) {
  jpeg_error_mgr* err = cinfo->err;
  bool displayed;
  if (msgLevel < 0) {
    // With no warnings counted yet, the first one is displayed and so ends the decode. Trace
    // messages of level 1 and up stay silent at trace level 0.
    displayed = err->num_warnings == 0 || err->trace_level >= 3;
    err->num_warnings++;
  } else {
    displayed = err->trace_level >= msgLevel;
  }
  if (displayed) JumpBack(cinfo);
}

void InitSource(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  src->delivered = false;
}

// The first call hands over the whole array at once. A later call means the data ran out before
// the end of the image: it raises a warning, and if that returns, supplies an end-of-image marker
// so that the library can stop.
boolean FillInput(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  if (!src->delivered) {
    if (src->size == 0) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    src->delivered = true;
    src->pub.next_input_byte = src->data;
    src->pub.bytes_in_buffer = src->size;
    return TRUE;
  }
  WARNMS(cinfo, JWRN_JPEG_EOF);
  src->eoi[0] = 0xFF;
  src->eoi[1] = JPEG_EOI;
  src->pub.next_input_byte = src->eoi;
  src->pub.bytes_in_buffer = 2;
  return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long numBytes) {
  jpeg_source_mgr* src = cinfo->src;
  if (numBytes <= 0) return;
  // A skip longer than what is buffered uses up the buffer and refills, so a segment length
  // pointing past the last byte ends in FillInput's end-of-data warning.
  while (numBytes > static_cast<long>(src->bytes_in_buffer)) {
    numBytes -= static_cast<long>(src->bytes_in_buffer);
    (void)(*src->fill_input_buffer)(cinfo);
  }
  src->next_input_byte += numBytes;
  src->bytes_in_buffer -= static_cast<size_t>(numBytes);
}

void TermSource(j_decompress_ptr) {}

// Makes sure the source's buffer holds at least one byte.
void Refill(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  while (src->bytes_in_buffer == 0)
    if (!(*src->fill_input_buffer)(cinfo)) ERREXIT(cinfo, JERR_CANT_SUSPEND);
}

unsigned TakeByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  Refill(cinfo);
  src->bytes_in_buffer--;
  return *src->next_input_byte++;
}

// Indexed by message code minus kFirstAddonMessage, so the order must follow the codes. The four
// numbers are msg_parm.i[0] to i[3], as CountScans fills them.
const char* const kAddonMessages[] = {
    "Image has too many scans to decode: %d x %d pixels in more than %d scans, at most %d "
    "allowed",
};
static_assert(sizeof kAddonMessages / sizeof *kAddonMessages ==
              kLastAddonMessage - kFirstAddonMessage + 1);

// Every block of every component: what one scan over the frame costs at most.
uint64_t FrameBlocks(j_decompress_ptr cinfo) {
  uint64_t blocks = 0;
  for (int c = 0; c < cinfo->num_components; ++c)
    blocks += uint64_t(cinfo->comp_info[c].width_in_blocks) * cinfo->comp_info[c].height_in_blocks;
  return blocks;
}

// The scans a frame of frameBlocks blocks may have.
int ScansAllowed(uint64_t frameBlocks, int maxScans, uint64_t maxScanBlocks) {
  // With maxScanBlocks at 50331648, a frame of 10000000 blocks may have 5 scans, while one of
  // 45000 blocks gets 1118 here and is then held to maxScans. A frame too large for even one still
  // gets one, but a maxScans of 0 or less allows none.
  const uint64_t byWork = frameBlocks ? std::max<uint64_t>(1, maxScanBlocks / frameBlocks) : 1;
  return int(std::min<uint64_t>(uint64_t(std::max(maxScans, 0)), byWork));
}

void CountScans(j_common_ptr common) {
  auto* cap = reinterpret_cast<ScanCap*>(common->progress);
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  // The frame is known from the first scan's header on, before the hook's
  // first call.
  if (cap->allowed < 0)
    cap->allowed = ScansAllowed(FrameBlocks(cinfo), cap->maxScans, cap->maxScanBlocks);
  if (cinfo->input_scan_number <= cap->allowed) return;
  common->err->msg_code = kTooManyScans;
  common->err->msg_parm.i[0] = int(cinfo->image_width);
  common->err->msg_parm.i[1] = int(cinfo->image_height);
  common->err->msg_parm.i[2] = cap->allowed;
  // The limit is passed twice because the message prints it twice; Fail reads this second copy for
  // the exception.
  common->err->msg_parm.i[3] = cap->allowed;
  (*common->err->error_exit)(common);
}

}  // namespace

void InstallErrorPolicy(ErrorManager& err) {
  // Must come first: it fills in every default handler, and would overwrite the replacements
  // below.
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.pub.addon_message_table = kAddonMessages;
  err.pub.first_addon_message = kFirstAddonMessage;
  err.pub.last_addon_message = kLastAddonMessage;
}

void InstallScanCap(j_decompress_ptr cinfo, ScanCap& cap, int maxScans, uint64_t maxScanBlocks) {
  cap = ScanCap{};
  cap.pub.progress_monitor = CountScans;
  cap.maxScans = maxScans;
  cap.maxScanBlocks = maxScanBlocks;
  // Negative means not worked out yet; CountScans replaces it on its first call, when the
  // component sizes are known.
  cap.allowed = -1;
  cinfo->progress = &cap.pub;
}

// The jump target is valid only while this function is running, so each library call that can fail
// has to be made through call. Returns false when an error jumped back.
bool Protected(ErrorManager& err, void (*call)(void*), void* context) {
  if (setjmp(err.jump) != 0) return false;
  call(context);
  return true;
}

Decompressor::Decompressor() {
  InstallErrorPolicy(err_);
  // Set before creation, because creating the object can itself fail and report through err.
  cinfo_.err = &err_.pub;
  Call([this] { jpeg_create_decompress(&cinfo_); });
}

void Decompressor::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Safe on a half-created object: it checks for the memory manager.
  jpeg_destroy_decompress(&cinfo_);
}

void Decompressor::Fail() {
  // The code, limit and text are copied out before Destroy; the limit means something only for
  // kTooManyScans.
  const int code = err_.pub.msg_code;
  const int scanLimit = err_.pub.msg_parm.i[3];
  std::string message(err_.message);
  Destroy();
  if (code == JERR_OUT_OF_MEMORY) throw JpegOutOfMemory(message);
  if (code == kTooManyScans) throw JpegTooManyScans(message, scanLimit);
  throw JpegError(message);
}

void Decompressor::LimitMemory(uint64_t bytes) {
  // long is 32 bits on Windows; 0 would mean no bound at all.
  const uint64_t most = uint64_t(std::numeric_limits<long>::max());
  cinfo_.mem->max_memory_to_use = long(std::max<uint64_t>(1, std::min(bytes, most)));
}

// The buffer starts empty, so the library's first read goes to FillInput. Only the pointer to data
// is kept, so the bytes must stay valid until decoding ends.
void AttachSource(j_decompress_ptr cinfo, MemorySource& source, const uint8_t* data, size_t size) {
  source = MemorySource{};
  source.data = data;
  source.size = size;
  source.pub.init_source = InitSource;
  source.pub.fill_input_buffer = FillInput;
  source.pub.skip_input_data = SkipInput;
  source.pub.resync_to_restart = jpeg_resync_to_restart;
  source.pub.term_source = TermSource;
  cinfo->src = &source.pub;
}

boolean SkipCommentMarker(j_decompress_ptr cinfo) {
  long length = static_cast<long>(TakeByte(cinfo)) << 8;
  length += static_cast<long>(TakeByte(cinfo));
  // The stored length counts its own two bytes: 00 05 leaves 3 to skip. A length below 2 goes
  // negative and skips nothing.
  length -= 2;
  jpeg_source_mgr* src = cinfo->src;
  while (length > 0) {
    Refill(cinfo);
    const size_t n = std::min(static_cast<size_t>(length), src->bytes_in_buffer);
    src->next_input_byte += n;
    src->bytes_in_buffer -= n;
    length -= static_cast<long>(n);
  }
  return TRUE;
}

void ApplyDecodeOptions(j_decompress_ptr cinfo, const DecodeOptions& o) {
  cinfo->err->trace_level = 0;
  switch (o.NumOfColors) {
    case TNumOfColors::_16:
      cinfo->quantize_colors = TRUE;
      cinfo->desired_number_of_colors = 16;
      break;
    case TNumOfColors::_256:
      cinfo->quantize_colors = TRUE;
      cinfo->desired_number_of_colors = 256;
      break;
    case TNumOfColors::TrueColor: break;
  }
  switch (o.DCTMethod) {
    case TDCTMethod::Integ: cinfo->dct_method = JDCT_ISLOW; break;
    case TDCTMethod::FastInteg: cinfo->dct_method = JDCT_IFAST; break;
    case TDCTMethod::FloatingPoint: cinfo->dct_method = JDCT_FLOAT; break;
  }
  switch (o.Dither) {
    case TDither::None: cinfo->dither_mode = JDITHER_NONE; break;
    case TDither::FS: cinfo->dither_mode = JDITHER_FS; break;
    case TDither::Ordered: cinfo->dither_mode = JDITHER_ORDERED; break;
  }
  // Comes after the switches because it overrides their DCT and dither choices. NoSmooth and
  // OnePass below only turn further things off.
  if (o.FastProcessing) {
    cinfo->two_pass_quantize = FALSE;
    cinfo->dither_mode = JDITHER_ORDERED;
    if (!cinfo->quantize_colors) cinfo->desired_number_of_colors = 216;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
  }
  if (o.GrayScale) cinfo->out_color_space = JCS_GRAYSCALE;
  if (o.NoSmooth) cinfo->do_fancy_upsampling = FALSE;
  if (o.OnePass) cinfo->two_pass_quantize = FALSE;
  cinfo->scale_num = o.ScaleNum;
  cinfo->scale_denom = o.ScaleDenom;
}

// Reads the output dimensions, so jpeg_calc_output_dimensions must have run first. The result is 0
// for a single-scan image without two-pass quantisation.
uint64_t WholeImageBytes(j_decompress_ptr cinfo, bool multipleScans) {
  uint64_t bytes = 0;
  if (multipleScans) {
    // jdcoefct.c: one virtual block array per component, padded to whole
    // MCUs.
    for (int ci = 0; ci < cinfo->num_components; ++ci) {
      const jpeg_component_info& c = cinfo->comp_info[ci];
      const uint64_t h = uint64_t(c.h_samp_factor), v = uint64_t(c.v_samp_factor);
      // Rounds up to a multiple of the sampling factor: 13 blocks at factor 2 become 14.
      const uint64_t across = (uint64_t(c.width_in_blocks) + h - 1) / h * h;
      const uint64_t down = (uint64_t(c.height_in_blocks) + v - 1) / v * v;
      bytes += across * down * sizeof(JBLOCK);
    }
  }
  // jdmaster.c: the two-pass quantiser works on three components only;
  // jdpostct.c keeps the whole output for it, in strips of
  // max_v_samp_factor rows.
  if (cinfo->quantize_colors && cinfo->two_pass_quantize && cinfo->out_color_components == 3 &&
      !cinfo->colormap) {
    const uint64_t strip = uint64_t(cinfo->max_v_samp_factor);
    const uint64_t rows = (uint64_t(cinfo->output_height) + strip - 1) / strip * strip;
    bytes += uint64_t(cinfo->output_width) * 3 * rows * sizeof(JSAMPLE);
  }
  return bytes;
}

// Grows with the width only, whatever the height: 1000 pixels across give 192000 + 1048576 =
// 1240576 bytes.
uint64_t RowBufferBytes(j_decompress_ptr cinfo) {
  // Twice what was measured, for other builds of the library.
  return uint64_t(cinfo->output_width) * 192 + (1u << 20);
}

}  // namespace jpegbmp
