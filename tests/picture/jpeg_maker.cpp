#include "picture/jpeg_maker.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "picture/jpeg_decoder.h"

namespace {

// Runs the encoder under the decoder's error policy; a failure is a broken
// test, reported as an exception.
struct Encoder {
  Encoder() {
    jpegbmp::InstallErrorPolicy(err);
    cinfo.err = &err.pub;
    Call([this] { jpeg_create_compress(&cinfo); });
  }
  ~Encoder() {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
  }
  template <typename F>
  void Call(F&& f) {
    using Fn = std::remove_reference_t<F>;
    if (!jpegbmp::Protected(
            err, [](void* p) { (*static_cast<Fn*>(p))(); }, &f))
      throw std::runtime_error(std::string("encoder: ") + err.message);
  }
  jpegbmp::ErrorManager err{};
  jpeg_compress_struct cinfo{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<jpeg_scan_info> script;  // read by the encoder until the end
};

jpeg_scan_info Scan(int component, int ss, int se, int ah, int al) {
  jpeg_scan_info s{};
  s.comps_in_scan = 1;
  s.component_index[0] = component;
  s.Ss = ss;
  s.Se = se;
  s.Ah = ah;
  s.Al = al;
  return s;
}

// Exactly `count` scans of one grey component, in the order the encoder
// accepts: the DC coefficient first, then the AC bands, then the
// refinements of each. Up to 63 scans the AC coefficients are split into
// that many bands; past that every coefficient is a band of its own and
// gets up to 10 refinement scans (the most for 8-bit samples), and then the
// DC coefficient too.
std::vector<jpeg_scan_info> GreyProgression(int count) {
  constexpr int kAc = 63, kMostRefinements = 10;
  if (count < 1 || count > 1 + kAc * (1 + kMostRefinements) + kMostRefinements)
    throw std::runtime_error("no grey progression of " + std::to_string(count) + " scans");
  const int acScans = count - 1;
  const int bands = std::min(acScans, kAc);
  int extra = acScans - bands;
  std::vector<int> refinements(size_t(bands), 0);
  for (int& r : refinements) extra -= r = std::min(extra, kMostRefinements);
  const int dcRefinements = extra;
  std::vector<jpeg_scan_info> script{Scan(0, 0, 0, 0, dcRefinements)};
  for (int b = 0, first = 1; b < bands; ++b) {
    const int last = b + 1 == bands ? kAc : first + kAc / bands - 1;
    script.push_back(Scan(0, first, last, 0, refinements[size_t(b)]));
    first = last + 1;
  }
  for (int al = dcRefinements; al > 0; --al) script.push_back(Scan(0, 0, 0, al, al - 1));
  for (size_t b = 0; b < size_t(bands); ++b) {
    const jpeg_scan_info band = script[1 + b];
    for (int al = refinements[b]; al > 0; --al)
      script.push_back(Scan(0, band.Ss, band.Se, al, al - 1));
  }
  return script;
}

// Smooth gradients with some noise, so that quantisers and dithering have
// work to do.
uint8_t Sample(int x, int y, int c, const JpegRecipe& s) {
  if (s.flat >= 0) return uint8_t(s.flat);
  uint32_t n = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(c) * 83492791u;
  n = (n ^ (n >> 13)) * 1274126177u;
  const int noise = int(n >> 27) - 16;
  const int base = c == 0   ? x * 255 / (s.width > 1 ? s.width - 1 : 1)
                   : c == 1 ? y * 255 / (s.height > 1 ? s.height - 1 : 1)
                   : c == 2 ? ((x + y) * 4) & 255
                            : (x * y) & 255;
  const int v = base + noise;
  return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

Bytes MakeJpeg(const JpegRecipe& s) {
  Encoder e;
  jpeg_compress_struct* c = &e.cinfo;
  c->image_width = JDIMENSION(s.width);
  c->image_height = JDIMENSION(s.height);
  c->input_components = s.components;
  c->in_color_space = s.components == 1 ? JCS_GRAYSCALE : s.components == 4 ? JCS_CMYK : JCS_RGB;
  e.Call([c, &e, &s] {
    jpeg_mem_dest(c, &e.buffer, &e.size);
    jpeg_set_defaults(c);
    jpeg_set_quality(c, s.quality, TRUE);
    if (s.components == 4) {
      // Adobe-style four components, as other encoders write them.
      jpeg_set_colorspace(c, JCS_CMYK);
    }
    c->comp_info[0].h_samp_factor = s.hSampling;
    c->comp_info[0].v_samp_factor = s.vSampling;
    c->restart_in_rows = s.restartRows;
    c->arith_code = s.arithmetic ? TRUE : FALSE;
    c->density_unit = UINT8(s.densityUnit);
    c->X_density = UINT16(s.xDensity);
    c->Y_density = UINT16(s.yDensity);
    if (s.progressive) jpeg_simple_progression(c);
    if (s.scans > 0) {
      if (s.progressive && s.components == 1) {
        e.script = GreyProgression(s.scans);
      } else if (!s.progressive && s.scans == s.components) {
        for (int k = 0; k < s.components; ++k) e.script.push_back(Scan(k, 0, 63, 0, 0));
      } else {
        throw std::runtime_error("no script of " + std::to_string(s.scans) +
                                 " scans for this recipe");
      }
      c->scan_info = e.script.data();
      c->num_scans = int(e.script.size());
    }
    jpeg_start_compress(c, TRUE);
    for (const std::string& text : s.comments)
      jpeg_write_marker(c, JPEG_COM, reinterpret_cast<const JOCTET*>(text.data()),
                        unsigned(text.size()));
  });
  std::vector<JSAMPLE> row(size_t(s.width) * s.components);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x)
      for (int k = 0; k < s.components; ++k) row[size_t(x) * s.components + k] = Sample(x, y, k, s);
    JSAMPROW rows[1] = {row.data()};
    e.Call([c, &rows] { jpeg_write_scanlines(c, rows, 1); });
  }
  e.Call([c] { jpeg_finish_compress(c); });
  return Bytes(e.buffer, e.buffer + e.size);
}

Bytes MakeTablesOnly() {
  Encoder e;
  jpeg_compress_struct* c = &e.cinfo;
  c->in_color_space = JCS_RGB;
  c->input_components = 3;
  e.Call([c, &e] {
    jpeg_mem_dest(c, &e.buffer, &e.size);
    jpeg_set_defaults(c);
    jpeg_write_tables(c);
  });
  return Bytes(e.buffer, e.buffer + e.size);
}

size_t FindMarker(const Bytes& j, uint8_t code) {
  for (size_t i = 0; i + 1 < j.size(); ++i)
    if (j[i] == 0xFF && j[i + 1] == code) return i;
  return std::string::npos;
}

Bytes Truncated(const Bytes& j, size_t keep) { return Bytes(j.begin(), j.begin() + long(keep)); }

Bytes InsertAt(const Bytes& j, size_t at, const Bytes& raw) {
  Bytes out = j;
  out.insert(out.begin() + long(at), raw.begin(), raw.end());
  return out;
}

Bytes InsertAfterSoi(const Bytes& j, const Bytes& raw) { return InsertAt(j, 2, raw); }

Bytes InsertBeforeEoi(const Bytes& j, const Bytes& raw) { return InsertAt(j, j.size() - 2, raw); }

Bytes WithFrameSize(const Bytes& j, int width, int height) {
  // Walks the header's segments to the frame header (any SOFn: baseline,
  // progressive, arithmetic), so that no table byte is taken for it.
  size_t at = 2;
  while (at + 9 < j.size() && j[at] == 0xFF) {
    const uint8_t code = j[at + 1];
    const bool sof = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (sof) {
      Bytes out = j;
      // FF Cn, length (2), precision (1), height (2), width (2)
      out[at + 5] = uint8_t(height >> 8);
      out[at + 6] = uint8_t(height);
      out[at + 7] = uint8_t(width >> 8);
      out[at + 8] = uint8_t(width);
      return out;
    }
    at += 2 + size_t(j[at + 2] << 8 | j[at + 3]);
  }
  throw std::runtime_error("no frame header");
}

Bytes WithLastScanRepeated(const Bytes& j, int times) {
  // Segments up to the first scan; from there on the entropy-coded data
  // holds no marker but restarts (FF D0..D7) and stuffed bytes (FF 00).
  size_t at = 2, lastScan = std::string::npos;
  while (at + 3 < j.size() && j[at] == 0xFF && j[at + 1] != 0xDA)
    at += 2 + size_t(j[at + 2] << 8 | j[at + 3]);
  for (; at + 1 < j.size(); ++at)
    if (j[at] == 0xFF && j[at + 1] == 0xDA) lastScan = at;
  const size_t eoi = j.size() - 2;
  if (lastScan == std::string::npos || j[eoi] != 0xFF || j[eoi + 1] != 0xD9)
    throw std::runtime_error("no scan before the end-of-image marker");
  const Bytes scan(j.begin() + long(lastScan), j.begin() + long(eoi));
  Bytes out(j.begin(), j.begin() + long(eoi));
  for (int i = 0; i < times; ++i) out.insert(out.end(), scan.begin(), scan.end());
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

Bytes WithoutScanData(const Bytes& j) {
  size_t at = 2;
  while (at + 3 < j.size() && j[at] == 0xFF) {
    const size_t end = at + 2 + size_t(j[at + 2] << 8 | j[at + 3]);
    if (j[at + 1] == 0xDA) {
      Bytes out(j.begin(), j.begin() + long(end));
      out.push_back(0xFF);
      out.push_back(0xD9);
      return out;
    }
    at = end;
  }
  throw std::runtime_error("no scan header");
}

void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
