// What the host and the shell read from horalux.scr without running it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host_standin.h"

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
    HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));  // RT_VERSION
    if (!r) return {};
    const void* data = LockResource(LoadResource(module, r));
    std::string copy(static_cast<const char*>(data), SizeofResource(module, r));
    UINT len = 0;
    char* value = nullptr;
    std::string path = std::string("\\StringFileInfo\\040904B0\\") + field;
    if (!VerQueryValueA(copy.data(), path.c_str(), reinterpret_cast<void**>(&value), &len)) return {};
    return std::string(value, len ? len - 1 : 0);
  }
  HMODULE module = nullptr;
};

TEST_F(SaverFile, NamesItselfToTheHost) {
  char text[64] = {};
  ASSERT_GT(LoadStringA(module, 1, text, sizeof text), 0);
  EXPECT_STREQ(text, "Horalux");
  EXPECT_EQ(Version("ProductName"), "Horalux");
  EXPECT_EQ(Version("OriginalFilename"), "horalux.scr");
}

TEST_F(SaverFile, CarriesManifestIconAndTheMapPicture) {
  HRSRC manifest = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(manifest, nullptr);
  std::string xml(static_cast<const char*>(LockResource(LoadResource(module, manifest))),
                  SizeofResource(module, manifest));
  EXPECT_NE(xml.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(xml.find("PerMonitorV2"), std::string::npos);
  EXPECT_NE(xml.find("<dpiAware"), std::string::npos);
  EXPECT_NE(xml.find("supportedOS"), std::string::npos);

  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(14)), nullptr);  // icon group

  HRSRC map = FindResourceA(module, MAKEINTRESOURCEA(100), MAKEINTRESOURCEA(10));  // RCDATA
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(SizeofResource(module, map), 18024054u);
  const auto* bmp = static_cast<const unsigned char*>(LockResource(LoadResource(module, map)));
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
}

}  // namespace
