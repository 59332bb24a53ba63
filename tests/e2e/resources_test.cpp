// What the host and the shell read from horalux.scr without running it.
#include <windows.h>
#include <imagehlp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "display/map_resource.h"
#include "picture/jpeg_bmp.h"
#include "support/host_standin.h"
#include "support/windows_path.h"
#include "ui/handle.h"
#include "ui/resource.h"

namespace {

class SaverFile : public testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryExA(host::SaverPath().c_str(), nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << host::SaverPath();
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }
  std::string Version(const char* field) {
    const ui::ResourceBytes r = ui::LoadResourceBytes(module, 1, RT_VERSION);
    if (r.empty()) return {};
    std::string copy(r.data, r.data + r.size);
    UINT len = 0;
    char* value = nullptr;
    std::string path = std::string("\\StringFileInfo\\040904B0\\") + field;
    if (!VerQueryValueA(copy.data(), path.c_str(), reinterpret_cast<void**>(&value), &len))
      return {};
    return std::string(value, len ? len - 1 : 0);
  }
  HMODULE module = nullptr;
};

TEST_F(SaverFile, NamesItselfToTheHost) {
  char text[64] = {};
  // String 1 is where a Windows screen saver keeps its description.
  ASSERT_GT(LoadStringA(module, 1, text, sizeof text), 0);
  EXPECT_STREQ(text, "Horalux");
  EXPECT_EQ(Version("ProductName"), "Horalux");
  EXPECT_EQ(Version("OriginalFilename"), "horalux.scr");
  // The Details tab of the file's properties shows it.
  EXPECT_EQ(Version("LegalCopyright").rfind("Copyright (c) ", 0), 0u) << Version("LegalCopyright");
  EXPECT_NE(Version("LegalCopyright").find("Horalux"), std::string::npos);
}

TEST_F(SaverFile, CarriesManifestIconAndTheMapPicture) {
  const ui::ResourceBytes manifest = ui::LoadResourceBytes(module, 1, RT_MANIFEST);
  ASSERT_FALSE(manifest.empty());
  std::string xml(manifest.data, manifest.data + manifest.size);
  EXPECT_NE(xml.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(xml.find("PerMonitorV2"), std::string::npos);
  EXPECT_NE(xml.find("<dpiAware"), std::string::npos);
  EXPECT_NE(xml.find("supportedOS"), std::string::npos);

  EXPECT_FALSE(ui::LoadResourceBytes(module, 1, RT_GROUP_ICON).empty());

  const ui::ResourceBytes map = ui::LoadResourceBytes(module, IDR_MAP_PICTURE, RT_RCDATA);
  ASSERT_FALSE(map.empty());
  EXPECT_EQ(map.size, 18024054u);
  EXPECT_EQ(map.data[0], 'B');
  EXPECT_EQ(map.data[1], 'M');
  // No resource of that id, or none of that type: nothing, and no bytes.
  for (const ui::ResourceBytes none : {ui::LoadResourceBytes(module, 4321, RT_RCDATA),
                                       ui::LoadResourceBytes(module, IDR_MAP_PICTURE, RT_BITMAP)}) {
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.size, 0u);
  }
}

// The map at twice the size, decoded as the display decodes it, is the
// generator's drawing to within what the compression may lose.
TEST_F(SaverFile, CarriesTheMapAtTwiceTheSizeAsAJpegCloseToTheDrawing) {
  const ui::ResourceBytes map = ui::LoadResourceBytes(module, IDR_MAP_PICTURE_2X, RT_RCDATA);
  ASSERT_FALSE(map.empty());
  const uint8_t* jpeg = map.data;
  DecodeOptions options;
  options.NumOfColors = TNumOfColors::TrueColor;
  const jpegbmp::TopDownPicture picture = jpegbmp::DecodeTopDown(jpeg, map.size, options);
  ASSERT_EQ(picture.width, 10012u);
  ASSERT_EQ(picture.height, 2400u);
  // Stored with a restart at every row of blocks, so that the display decodes
  // it in strips on several threads, to the same picture.
  EXPECT_EQ(jpegbmp::FindRestartIntervals(jpeg, map.size).Intervals.size(), 2400u / 8);
  std::vector<uint8_t> strips;
  jpegbmp::DecodeTopDownInStrips(
      jpeg, map.size, options,
      [&strips](uint32_t, uint32_t height, size_t rowBytes) {
        strips.assign(rowBytes * height, 0xA5);
        return strips.data();
      },
      8);
  EXPECT_TRUE(
      std::equal(strips.begin(), strips.end(), picture.pixels.begin(), picture.pixels.end()));

  std::ifstream in(test::WindowsPath(HORALUX_TEST_MAP_2X_BMP), std::ios::binary);
  const std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)), {});
  const size_t stride = 10012 * 3;
  ASSERT_EQ(bmp.size(), 54 + 2400 * stride) << HORALUX_TEST_MAP_2X_BMP;
  double squares = 0;
  for (uint32_t y = 0; y < picture.height; ++y) {
    const uint8_t* drawn = bmp.data() + 54 + (2399 - y) * stride;  // bottom row first
    const uint8_t* decoded = picture.pixels.data() + y * picture.stride;
    for (size_t i = 0; i < stride; ++i) {
      const double d = double(drawn[i]) - decoded[i];
      squares += d * d;
    }
  }
  const double psnr = 10 * std::log10(255.0 * 255.0 * double(stride) * 2400 / squares);
  std::printf("map at twice the size: %u bytes of JPEG, %.1f dB\n", unsigned(map.size), psnr);
  EXPECT_GE(psnr, 38.0);
}

// An icon made by CreateIconFromResourceEx without LR_SHARED belongs to the caller and has to be
// destroyed.
struct IconTraits {
  using Type = HICON;
  static HICON Invalid() { return nullptr; }
  static void Close(HICON h) { DestroyIcon(h); }
};
using UniqueIcon = ui::UniqueHandle<IconTraits>;

#pragma pack(push, 2)
// The packing drops the padding at the end: an entry takes 14 bytes as stored, where default
// alignment would make it 16 and put every entry after the first out of place.
struct GroupIconEntry {  // one frame of an RT_GROUP_ICON directory
  BYTE width, height, colors, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// PNG stores its numbers high byte first: 00 00 01 00 is 256. The casts keep the shift by 24 out
// of the sign bit of an int.
uint32_t BigEndian32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Every frame in a form the shell decodes: a 32-bit DIB whose height counts
// the colour and the mask, or an 8-bit RGBA PNG (Windows rejects other PNG
// depths and shows nothing), and the system makes an icon of that size.
TEST_F(SaverFile, EveryIconFrameIsReadableAtItsSize) {
  const ui::ResourceBytes group = ui::LoadResourceBytes(module, 1, RT_GROUP_ICON);
  ASSERT_FALSE(group.empty());
  const unsigned char* dir = group.data;
  ASSERT_GE(group.size, 6u);
  WORD count = 0;
  std::memcpy(&count, dir + 4, 2);
  ASSERT_EQ(group.size, 6u + count * sizeof(GroupIconEntry));
  std::set<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    GroupIconEntry e;
    std::memcpy(&e, dir + 6 + i * sizeof e, sizeof e);
    const int size = e.width ? e.width : 256;
    SCOPED_TRACE(size);
    sizes.insert(size);
    EXPECT_EQ(e.width, e.height);
    const ui::ResourceBytes frame = ui::LoadResourceBytes(module, e.id, RT_ICON);
    ASSERT_FALSE(frame.empty());
    const DWORD bytes = DWORD(frame.size);
    EXPECT_EQ(bytes, e.bytes);
    const unsigned char* data = frame.data;
    ASSERT_GT(bytes, 40u);
    if (std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
      ASSERT_EQ(std::memcmp(data + 12, "IHDR", 4), 0);
      EXPECT_EQ(BigEndian32(data + 16), uint32_t(size));
      EXPECT_EQ(BigEndian32(data + 20), uint32_t(size));
      EXPECT_EQ(data[24], 8) << "bits per channel";
      EXPECT_EQ(data[25], 6) << "colour type (6: RGBA)";
    } else {
      BITMAPINFOHEADER h;
      std::memcpy(&h, data, sizeof h);
      EXPECT_EQ(h.biSize, sizeof h);
      EXPECT_EQ(h.biWidth, size);
      EXPECT_EQ(h.biHeight, 2 * size);
      EXPECT_EQ(h.biBitCount, 32);
      EXPECT_EQ(h.biCompression, DWORD(BI_RGB));
    }
    UniqueIcon icon(CreateIconFromResourceEx(const_cast<PBYTE>(data), bytes, TRUE, 0x00030000, size,
                                             size, LR_DEFAULTCOLOR));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    ui::UniqueBitmap color(info.hbmColor), mask(info.hbmMask);
    BITMAP bm{};
    GetObjectA(color ? color.get() : mask.get(), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, size);
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

TEST(ShippedSaverFile, StaysUnder32MB) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(host::SaverPath().c_str(), GetFileExInfoStandard, &data));
  // The size comes in two halves; the low half alone would let a file of 4 GB and a little pass.
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_LT(data.nFileSizeLow, 32u << 20);
}

// The header's checksum is the one the system computes over the file
// (drivers and some installers refuse a wrong one).
TEST(ShippedSaverFile, CarriesTheChecksumTheSystemComputes) {
  DWORD stored = 0, computed = 0;
  ASSERT_EQ(MapFileAndCheckSumA(host::SaverPath().c_str(), &stored, &computed),
            DWORD(CHECKSUM_SUCCESS));
  EXPECT_NE(stored, 0u);
  EXPECT_EQ(stored, computed);
}

}  // namespace
