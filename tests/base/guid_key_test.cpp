// GUID keys of the library's hash maps: hash of the upper-case text form,
// equality over all sixteen bytes.
#include <gtest/gtest.h>

#include <string>

#include "ElementWriter.h"
#include "ZUNOJTGUIDKey.h"

namespace {

// h = 31 h + c over the text's characters, unsigned 32-bit.
uint32_t TextHash(const std::string& s) {
  uint32_t h = 0;
  for (unsigned char c : s) h = 31 * h + c;
  return h;
}

TEST(GUIDKey, HashesTheUpperCaseText) {
  const _GUID triStrip = testjt::GuidFromText("10dd10ab-2ac8-11d1-9b6b-0080c7bb5997");
  EXPECT_EQ(HashGUIDKey()(triStrip), TextHash("10DD10AB-2AC8-11D1-9B6B-0080C7BB5997"));
  const _GUID small = testjt::GuidFromText("0000000a-000b-000c-0d0e-0f0001020304");
  EXPECT_EQ(HashGUIDKey()(small), TextHash("0000000A-000B-000C-0D0E-0F0001020304"));
  _GUID last = triStrip;
  last.Data4[7] ^= 1;
  EXPECT_EQ(HashGUIDKey()(last), TextHash("10DD10AB-2AC8-11D1-9B6B-0080C7BB5996"));
  EXPECT_NE(HashGUIDKey()(last), HashGUIDKey()(triStrip));
}

TEST(GUIDKey, EqualComparesEveryByte) {
  const _GUID g = testjt::GuidFromText("10dd10ab-2ac8-11d1-9b6b-0080c7bb5997");
  EXPECT_TRUE(EqualGUIDKey()(g, g));
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    _GUID h = g;
    reinterpret_cast<unsigned char*>(&h)[i] ^= 0x80;
    EXPECT_FALSE(EqualGUIDKey()(g, h));
  }
}

TEST(GUIDKey, MapKeepsTheFirstValue) {
  ZUNOJTGUIDMap<int> map;
  EXPECT_EQ(map.GetSlotCount(), 17);
  const _GUID g = testjt::GuidFromText("10dd10ab-2ac8-11d1-9b6b-0080c7bb5997");
  EXPECT_TRUE(map.Insert(g, 1));
  EXPECT_FALSE(map.Insert(g, 2));
  int v = 0;
  EXPECT_TRUE(map.Find(g, v));
  EXPECT_EQ(v, 1);
}

}  // namespace
