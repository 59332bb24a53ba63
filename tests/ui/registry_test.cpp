// The registry wrapper against Wine's real registry, on a scratch key that
// is put back as it was.
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "support/registry_snapshot.h"
#include "ui/exception.h"

namespace {

// Checks how the wrapper opens, creates, reads and writes integers under one scratch key, and what
// it reports when that fails. The fixture records the key and then deletes it, so each test begins
// without it and makes what it needs. Many checks go round the wrapper, through the regtest
// helpers or the Win32 API, so a mistake made alike in its reading and writing would still show. A
// failed open comes back as false, while a failed read or write throws with the value's name in
// the text.
const std::string kScratch = "Software\\Horalux tests\\registry wrapper";

// The snapshots are members, so they are taken while the fixture is built, before SetUp deletes
// the key. Taken any later, they would record the key as already gone.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { regtest::DeleteKey(kScratch); }
  regtest::KeySnapshot saved_{HKEY_CURRENT_USER, kScratch};
  // The parent too, in case the test made it.
  regtest::KeySnapshot parent_{HKEY_CURRENT_USER, "Software\\Horalux tests"};
};

// Runs f and returns the text of the ui::Exception it throws. The text for no exception matches
// none of the expected messages, so a call that wrongly succeeds fails the comparison. Exceptions
// of other types pass through to the test framework.
std::string ThrownMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const ui::Exception& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

TEST_F(RegistryTest, OpeningWithoutCreateLeavesAMissingKeyMissing) {
  ui::Registry reg;
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  // A missing key is reported by the result, not by an exception, and leaves no current key
  // behind.
  EXPECT_FALSE(reg.OpenKey(kScratch, false));
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  EXPECT_FALSE(regtest::KeyExists(kScratch));
}

TEST_F(RegistryTest, CreatesTheKeyAndRoundTripsIntegers) {
  {
    ui::Registry reg;
    ASSERT_TRUE(reg.OpenKey("\\" + kScratch, true));  // a leading backslash is the same key
    // INT32_MAX has to stay last: the checks after this block expect it as the value left in the
    // registry.
    for (int32_t v : {0, 5, -3, INT32_MIN, INT32_MAX}) {
      reg.WriteInteger("Speed", v);
      EXPECT_EQ(reg.ReadInteger("Speed"), v);
    }
  }
  ASSERT_TRUE(regtest::KeyExists(kScratch));
  regtest::RawValue raw = regtest::ReadRaw(kScratch, "Speed");
  ASSERT_TRUE(raw.exists);
  EXPECT_EQ(raw.type, static_cast<DWORD>(REG_DWORD));
  // Ends the test unless there are exactly four bytes, which the memcpy below relies on.
  ASSERT_EQ(raw.data.size(), 4u);
  int32_t stored;
  std::memcpy(&stored, raw.data.data(), 4);
  EXPECT_EQ(stored, INT32_MAX);

  ui::Registry again;
  ASSERT_TRUE(again.OpenKey(kScratch, false));
  EXPECT_EQ(again.ReadInteger("Speed"), INT32_MAX);
}

TEST_F(RegistryTest, ClosesItsKeyWhenReleased) {
  HKEY held;
  {
    ui::Registry reg;
    ASSERT_TRUE(reg.OpenKey(kScratch, true));
    held = reg.CurrentKey();
    ASSERT_NE(held, nullptr);
    DWORD values = 0;
    EXPECT_EQ(RegQueryInfoKeyA(held, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
  }
  DWORD values = 0;
  // The same handle value must now be refused. Nothing may open a handle between the end of the
  // block and this call, since Windows can reuse a closed value and the query could then succeed.
  EXPECT_EQ(RegQueryInfoKeyA(held, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
}

// What a stored value looks like, and what reading it as an integer says.
struct ReadCase {
  const char* label;
  // REG_NONE marks a value that is not written at all.
  DWORD type;
  std::string data;  // raw bytes
  const char* message;
};

class RegistryReadError : public RegistryTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(RegistryReadError, ThrowsTheWrappersError) {
  const ReadCase& c = GetParam();
  // Both branches make the key that SetUp deleted, so opening without create succeeds and the read
  // is what throws.
  if (c.type != REG_NONE)
    regtest::WriteRaw(kScratch, "Speed", c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
  else
    regtest::WriteDword(kScratch, "Other", 1);  // the key exists, the value does not
  ui::Registry reg;
  ASSERT_TRUE(reg.OpenKey(kScratch, false));
  EXPECT_EQ(ThrownMessage([&] { reg.ReadInteger("Speed"); }), c.message);
}

// Size decides first: more than four bytes gives "Failed to get data" whatever the type, as with
// the 9-byte string. Data that fits but is not a four-byte REG_DWORD gives "Invalid data type", as
// with the 2-byte string or the 2-byte REG_DWORD. The explicit lengths keep the zero bytes, at
// which a bare literal would end.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryReadError,
    ::testing::Values(ReadCase{"Missing", REG_NONE, "", "Failed to get data for 'Speed'"},
                      ReadCase{"StringHoldingADigit", REG_SZ, std::string("3\0", 2),
                               "Invalid data type for 'Speed'"},
                      ReadCase{"LongString", REG_SZ, std::string("12345678\0", 9),
                               "Failed to get data for 'Speed'"},
                      ReadCase{"FourBinaryBytes", REG_BINARY, std::string("\1\0\0\0", 4),
                               "Invalid data type for 'Speed'"},
                      ReadCase{"EightBinaryBytes", REG_BINARY, std::string(8, '\1'),
                               "Failed to get data for 'Speed'"},
                      ReadCase{"Qword", REG_QWORD, std::string("\1\0\0\0\0\0\0\0", 8),
                               "Failed to get data for 'Speed'"},
                      ReadCase{"ShortDword", REG_DWORD, std::string("\1\0", 2),
                               "Invalid data type for 'Speed'"},
                      ReadCase{"BigEndianDword", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0\1", 4),
                               "Invalid data type for 'Speed'"}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return i.param.label; });

TEST_F(RegistryTest, WriteThatFailsThrowsWithTheValueName) {
  regtest::WriteDword(kScratch, "Speed", 1);
  ui::Registry readOnly(KEY_READ);
  ASSERT_TRUE(readOnly.OpenKey(kScratch, false));
  EXPECT_EQ(ThrownMessage([&] { readOnly.WriteInteger("Speed", 3); }),
            "Failed to set data for 'Speed'");
  // The refused write leaves the old value in place and the key still open for reading.
  EXPECT_EQ(readOnly.ReadInteger("Speed"), 1);

  // A key deleted behind the wrapper's back refuses the write as well.
  ui::Registry reg;
  ASSERT_TRUE(reg.OpenKey(kScratch, false));
  regtest::DeleteKey(kScratch);
  EXPECT_EQ(ThrownMessage([&] { reg.WriteInteger("Other name", 3); }),
            "Failed to set data for 'Other name'");
}

TEST_F(RegistryTest, KeyWithoutFullAccessDoesNotOpen) {
  regtest::WriteDword(kScratch, "Speed", 1);
  regtest::GrantOnly(kScratch, KEY_READ);
  ui::Registry reg;
  // The default access asks for more than KEY_READ, so opening fails with or without create; the
  // wrapper does not fall back to reading only.
  EXPECT_FALSE(reg.OpenKey(kScratch, false));
  EXPECT_FALSE(reg.OpenKey(kScratch, true));
  ui::Registry reader(KEY_READ);
  ASSERT_TRUE(reader.OpenKey(kScratch, false));
  EXPECT_EQ(reader.ReadInteger("Speed"), 1);
}

TEST_F(RegistryTest, WithoutAnOpenKeyReadAndWriteThrow) {
  ui::Registry reg;
  EXPECT_EQ(ThrownMessage([&] { reg.ReadInteger("Speed"); }), "Failed to get data for 'Speed'");
  EXPECT_EQ(ThrownMessage([&] { reg.WriteInteger("Speed", 1); }), "Failed to set data for 'Speed'");
}

}  // namespace
