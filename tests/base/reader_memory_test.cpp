/*
 * Checks that an element header takes up a number of bytes that depends on the major version.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ByteWriter.h"
#include "TestReaders.h"
#include "ZUNOJTElementHeader.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTResultCodes.h"

TEST(ElementHeader, LengthByVersion) {
  // Length 4, GUID 16 and base type 1 make 21 bytes; versions 9 and 10 add a 4-byte id for 25,
  // while 8 leaves it -1.
  struct Case { int major; uint64_t consumed; int id; } cases[] = {{8, 21, -1}, {9, 25, 7}, {10, 25, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.major);
    ByteWriter w;
    w.i32(100).guid(0x10dd103e, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}).u8(2).i32(7);
    auto r = MemReader(w, c.major);
    ZUNOJTElementHeader h;
    EXPECT_EQ(h.Read(r.get()), jt::kOk);
    EXPECT_EQ(r->Tell(), c.consumed);
    EXPECT_EQ(h.GetObjectId(), c.id);
    EXPECT_EQ(h.GetElementLength(), 100);
    EXPECT_EQ(h.GetBaseType(), 2);
  }
  ZUNOJTElementHeader h;
  EXPECT_EQ(h.Read(nullptr), jt::kFailure);
}
