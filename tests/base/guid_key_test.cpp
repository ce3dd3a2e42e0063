// GUID keys of the library's hash maps: hash of the upper-case text form,
// equality over all sixteen bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ElementWriter.h"
#include "ZUNOJTGUIDKey.h"

namespace {

// h = 31 h + c over the text's characters, unsigned 32-bit.
uint32_t TextHash(const std::string& s) {
  // The text "10" gives 31 * 49 + 48 = 1567 and an empty text gives 0. Longer texts wrap modulo
  // 2^32, which is defined for unsigned arithmetic.
  uint32_t h = 0;
  for (unsigned char c : s) h = 31 * h + c;
  return h;
}

TEST(GUIDKey, HashesTheUpperCaseText) {
  const _GUID triStrip = testjt::GuidFromText("10dd10ab-2ac8-11d1-9b6b-0080c7bb5997");
  EXPECT_EQ(HashGUIDKey()(triStrip), TextHash("10DD10AB-2AC8-11D1-9B6B-0080C7BB5997"));
  // Every field has leading zeros here, so a hash over unpadded numbers would miss the expected
  // value.
  const _GUID small = testjt::GuidFromText("0000000a-000b-000c-0d0e-0f0001020304");
  EXPECT_EQ(HashGUIDKey()(small), TextHash("0000000A-000B-000C-0D0E-0F0001020304"));
  _GUID last = triStrip;
  // 0x97 ^ 1 is 0x96, so the text changes in its last character alone and the two hashes differ by
  // exactly one.
  last.Data4[7] ^= 1;
  EXPECT_EQ(HashGUIDKey()(last), TextHash("10DD10AB-2AC8-11D1-9B6B-0080C7BB5996"));
  EXPECT_NE(HashGUIDKey()(last), HashGUIDKey()(triStrip));
}

// The hash follows the C library's formatting of the text for any GUID.
TEST(GUIDKey, MatchesTheFormattedText) {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int n = 0; n < 200; ++n) {
    _GUID g;
    for (size_t i = 0; i < sizeof g; ++i) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      // Takes the top byte of the state, because the low bits of such a generator repeat after
      // short periods. The fixed seed yields the same 200 GUIDs in each run.
      reinterpret_cast<unsigned char*>(&g)[i] = static_cast<unsigned char>(state >> 56);
    }
    // 36 characters and the terminator fit.
    char text[40];
    std::snprintf(text, sizeof text, "%08lX-%04hX-%04hX-%02hhX%02hhX-%02hhX%02hhX%02hhX%02hhX%02hhX%02hhX",
                  static_cast<unsigned long>(g.Data1), static_cast<unsigned short>(g.Data2),
                  static_cast<unsigned short>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    ASSERT_EQ(HashGUIDKey()(g), TextHash(text)) << text;
  }
}

TEST(GUIDKey, EqualComparesEveryByte) {
  const _GUID g = testjt::GuidFromText("10dd10ab-2ac8-11d1-9b6b-0080c7bb5997");
  EXPECT_TRUE(EqualGUIDKey()(g, g));
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    _GUID h = g;
    // Changing one byte at a time exposes a comparison that skips that byte.
    reinterpret_cast<unsigned char*>(&h)[i] ^= 0x80;
    EXPECT_FALSE(EqualGUIDKey()(g, h));
  }
}

TEST(GUIDKey, MapKeepsTheFirstValue) {
  ZUNOJTGUIDMap<int> map;
  EXPECT_EQ(map.GetSlotCount(), 17);
  const _GUID g = testjt::GuidFromText("10dd10ab-2ac8-11d1-9b6b-0080c7bb5997");
  EXPECT_TRUE(map.Insert(g, 1));
  // The refused insert must leave the stored 1 alone, which the lookup below confirms.
  EXPECT_FALSE(map.Insert(g, 2));
  int v = 0;
  EXPECT_TRUE(map.Find(g, v));
  EXPECT_EQ(v, 1);
}

}  // namespace
