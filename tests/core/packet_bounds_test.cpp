// Bounds on what a packet may ask for: the declared count against the bytes
// left and against the owner's expected count, the zeros a short code text
// may leave. Each guards a hostile file that asked for 2^27 values from a
// few bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cdp1Writer.h"
#include "Cdp2Writer.h"
#include "ZUNOException.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTCodecFailure.h"

using cdp2w::Bits;

namespace {

// The bound of a packet with `left` bytes from its first byte to the end.
int64_t byteBound(uint64_t left) { return 100 * static_cast<int64_t>(left) + 4096; }

// A JT 10 bit-length packet of `count` equal values 5 (minimum = maximum:
// no value bits), 13 bytes, then `trailing` bytes of other data.
ByteWriter zeroWidthPacket(int32_t count, size_t trailing) {
  Bits b;
  b.put(0, 1);  // fixed layout
  cdp2w::putNibbles(b, 5);  // minimum
  cdp2w::putNibbles(b, 5);  // maximum
  ByteWriter w;
  cdp2w::putHeader(w, count, 1);
  cdp2w::putCodeText(w, b);
  w.zeros(trailing);
  return w;
}

size_t readCount(const ByteWriter& w, int major = 10) {
  auto r = MemReader(w, major);
  return static_cast<size_t>(ReadInt32CDP2(r.get(), 2, PredictorNone, false).GetSize());
}

// A version-1 Int32 arithmetic packet over one entry (value 7, no code bits
// needed) that declares `count` symbols, then `trailing` bytes.
ByteWriter singleEntryArithmetic(int32_t count, size_t trailing, size_t* packetBytes = nullptr) {
  ByteWriter w = cdp1w::int32Contexts(3, {{3, 1, 7, 0}}, 0, {}, nullptr, {}, 0, nullptr, Bits(), count);
  if (packetBytes) *packetBytes = w.size();
  w.zeros(trailing);
  return w;
}

size_t readCountV1(const ByteWriter& w) {
  auto r = MemReader(w, 9);
  ZUNODynamicArray<int> ints;
  ZUNODynamicArray<double> doubles;
  DecodeCDPVersion1(r.get(), 0, PredictorNULL, ints, doubles);
  return static_cast<size_t>(ints.GetSize());
}

}  // namespace

TEST(PacketBounds, DeclaredCountAgainstTheBytesLeft) {
  struct Case { const char* name; size_t trailing; int64_t extra; bool decodes; } cases[] = {
      {"alone, at the bound", 0, 0, true},
      {"alone, one past", 0, 1, false},
      {"1000 bytes follow, at the bound", 1000, 0, true},
      {"1000 bytes follow, one past", 1000, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t count = byteBound(13 + c.trailing) + c.extra;
    const ByteWriter v2 = zeroWidthPacket(static_cast<int32_t>(count), c.trailing);
    if (c.decodes)
      EXPECT_EQ(readCount(v2), static_cast<size_t>(count));
    else
      EXPECT_THROW(readCount(v2), Zk_Exception);

    size_t packet = 0;
    singleEntryArithmetic(1, 0, &packet);
    const int64_t count1 = byteBound(packet + c.trailing) + c.extra;
    const ByteWriter v1 = singleEntryArithmetic(static_cast<int32_t>(count1), c.trailing);
    if (c.decodes)
      EXPECT_EQ(readCountV1(v1), static_cast<size_t>(count1));
    else
      EXPECT_THROW(readCountV1(v1), Zk_Exception);
  }
  // The landed cap still holds.
  EXPECT_THROW(readCount(zeroWidthPacket((1 << 27) + 1, 2000000)), Zk_Exception);
}

// Inside an owner's limit the owner's count is the bound, whatever the bytes
// left, for the packet and the packets nested in it; limits nest.
TEST(PacketBounds, OwnerCountBoundsEveryPacketInItsScope) {
  const int64_t overBytes = byteBound(13) + 10;
  {
    jt::PacketValueLimit limit(overBytes);
    EXPECT_EQ(readCount(zeroWidthPacket(static_cast<int32_t>(overBytes), 0)), static_cast<size_t>(overBytes));
    EXPECT_THROW(readCount(zeroWidthPacket(static_cast<int32_t>(overBytes + 1), 0)), Zk_Exception);
    {
      jt::PacketValueLimit inner(3);
      EXPECT_EQ(readCount(zeroWidthPacket(3, 0)), 3u);
      EXPECT_THROW(readCount(zeroWidthPacket(4, 0)), Zk_Exception);
      // Version 1 too, raw words included.
      EXPECT_EQ(readCountV1(cdp1w::int32Null({1, 2, 3})), 3u);
      EXPECT_THROW(readCountV1(cdp1w::int32Null({1, 2, 3, 4})), Zk_Exception);
      EXPECT_THROW(readCountV1(singleEntryArithmetic(4, 0)), Zk_Exception);
    }
    EXPECT_EQ(jt::PacketValueLimit::Current(), overBytes);
  }
  EXPECT_EQ(jt::PacketValueLimit::Current(), -1);
  EXPECT_THROW(readCount(zeroWidthPacket(static_cast<int32_t>(overBytes), 0)), Zk_Exception);

  // A chopper packet whose outer count fits but whose halves do not.
  ByteWriter chopper;
  cdp2w::putHeader(chopper, 2, 4);
  chopper.i8(3).i32(100).i8(8);
  cdp2w::putBitLengthPacket(chopper, {1, 2, 3});
  cdp2w::putBitLengthPacket(chopper, {5, 0, 1});
  {
    jt::PacketValueLimit limit(3);
    EXPECT_EQ(readCount(chopper), 3u);
  }
  jt::PacketValueLimit limit(2);
  EXPECT_THROW(readCount(chopper), Zk_Exception);
  // A negative owner count expects nothing.
  jt::PacketValueLimit none(-5);
  EXPECT_EQ(jt::PacketValueLimit::Current(), 0);
  EXPECT_THROW(readCount(zeroWidthPacket(1, 0)), Zk_Exception);
}

// A code text that ends early leaves zeros for as many values as the packet
// bound gives its own bytes; a shortfall beyond that is a corrupt packet.
TEST(PacketBounds, ShortCodeTextPadsWithinTheBound) {
  // Fixed JT 10 layout, width 4 (0..15), one word of code text: the layout
  // bit, two nibble integers and four values.
  Bits b;
  b.put(0, 1);
  cdp2w::putNibbles(b, 0);
  cdp2w::putNibbles(b, 15);
  for (uint32_t v : {9u, 3u, 4u, 2u}) b.put(v, 4);
  ASSERT_LE(b.size(), 32u);
  const int64_t padded = byteBound(4);  // the values the word may leave as zeros
  for (int64_t missing : {padded, padded + 1}) {
    SCOPED_TRACE(missing);
    ByteWriter w;
    cdp2w::putHeader(w, static_cast<int32_t>(4 + missing), 1);
    cdp2w::putCodeText(w, b);
    w.zeros(1 << 16);  // room enough for the count itself
    auto r = MemReader(w, 10);
    if (missing == padded) {
      const ZUNODynamicArray<int> v = ReadInt32CDP2(r.get(), 2, PredictorNone, false);
      ASSERT_EQ(v.GetSize(), 4 + missing);
      EXPECT_EQ((std::vector<int>{v[0], v[1], v[2], v[3], v[4], v[v.GetSize() - 1]}),
                (std::vector<int>{9, 3, 4, 2, 0, 0}));
    } else {
      EXPECT_THROW(ReadInt32CDP2(r.get(), 2, PredictorNone, false), Zk_Exception);
    }
  }
}
