// Primitive set data: the header order of each JT version, raw and zlib byte
// blocks, parameter packets, sizes the data cannot back, a failed inflate,
// packet exceptions and deep copies.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "Compress.h"
#include "HarnessPrimitiveWriter.h"
#include "SceneGraphElements.h"
#include "ZUNOException.h"
#include "ZUNOJTPrimitiveSet.h"

namespace {
const std::vector<uint8_t> kHello = {'h', 'e', 'l', 'l', 'o'};
constexpr int32_t kAfter = 0x5A5A5A5A;  // follows the data, never read

std::vector<uint8_t> Block(const ZUNOJTPrimitiveSet& p) {
  if (!p.data || p.uncompressedSize <= 0) return {};
  return std::vector<uint8_t>(p.data, p.data + p.uncompressedSize);
}

JTVersion Version(int major) { return {major, major == 8 ? 1 : 5, "JT"}; }
}  // namespace

TEST(PrimitiveSet, HeaderOrderByVersion) {
  // JT 9 and later: two Int16 (the second kept) and value3 right after
  // value2. JT 8: one Int16, and value3 at the end for version 2 only.
  struct Case { int major; int16_t version; int32_t value3; } cases[] = {
      {10, 1, 33}, {10, 2, 33}, {9, 2, 33}, {8, 1, 0}, {8, 2, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "JT " << c.major << " version " << c.version);
    ByteWriter w;
    primw::header(w, c.major, 7, 11, 22, 33, c.version, 0);
    primw::rawBlock(w, kHello);
    primw::tail(w, c.major, c.version, 33);
    const size_t end = w.size();
    w.i32(kAfter);
    auto r = MemReader(w, Version(c.major));
    ZUNOJTPrimitiveSet p;
    p.Read(r.get());
    EXPECT_EQ(p.value1, 11);
    EXPECT_EQ(p.value2, 22);
    EXPECT_EQ(p.value3, c.value3);
    EXPECT_EQ(p.version, c.version);
    EXPECT_EQ(p.dataKind, 0);
    EXPECT_EQ(p.uncompressedSize, 5);
    EXPECT_EQ(p.compressedSize, 0);
    EXPECT_EQ(Block(p), kHello);
    EXPECT_EQ(p.params1, nullptr);
    EXPECT_EQ(r->Tell(), end);
    EXPECT_FALSE(r->HasOverrun());
  }
}

TEST(PrimitiveSet, RawBlockSizes) {
  // compressedSize 0 or less stores the block raw; uncompressedSize 0 is an
  // empty block.
  for (int32_t stored : {0, -1, INT_MIN}) {
    SCOPED_TRACE(stored);
    ByteWriter w;
    primw::header(w, 10, 0, 0, 0, 0, 1, 0);
    primw::rawBlock(w, kHello, stored);
    auto r = MemReader(w, Version(10));
    ZUNOJTPrimitiveSet p;
    p.Read(r.get());
    EXPECT_EQ(p.compressedSize, stored);
    EXPECT_EQ(Block(p), kHello);
    EXPECT_EQ(r->GetRemaining(), 0u);
  }
  ByteWriter w;
  primw::header(w, 8, 0, 0, 0, 0, 2, 0);
  primw::rawBlock(w, {});
  primw::tail(w, 8, 2, 44);
  auto r = MemReader(w, Version(8));
  ZUNOJTPrimitiveSet p;
  p.Read(r.get());
  EXPECT_NE(p.data, nullptr);
  EXPECT_EQ(p.uncompressedSize, 0);
  EXPECT_EQ(p.value3, 44);
}

TEST(PrimitiveSet, ParameterPackets) {
  // Each packet is a version-1 packet decoded with Lag1, in every JT version.
  const std::vector<int32_t> prim = {5, 6, 7, 8, 100, -3};
  for (int major : {8, 9, 10}) {
    for (int32_t value2 : {0, 3}) {
      SCOPED_TRACE(testing::Message() << "JT " << major << " value2 " << value2);
      ByteWriter w;
      primw::header(w, major, 0, 1, value2, 9, 2, 4);
      w.i8(-2);  // parameter flag
      w.raw(primw::lag1Packet({1, 2}).bytes());
      w.raw(primw::lag1Packet({}).bytes());
      w.raw(primw::lag1Packet({10, 20, 30, 40, 50}).bytes());
      if (value2 != 0) w.raw(primw::lag1Packet({-1}).bytes());
      w.raw(primw::lag1Packet(prim).bytes());
      primw::tail(w, major, 2, 9);
      auto r = MemReader(w, Version(major));
      ZUNOJTPrimitiveSet p;
      p.Read(r.get());
      EXPECT_EQ(p.dataKind, 4);
      EXPECT_EQ(p.paramFlag, -2);
      EXPECT_EQ(p.data, nullptr);
      ASSERT_NE(p.params1, nullptr);
      ASSERT_NE(p.params2, nullptr);
      ASSERT_NE(p.params3, nullptr);
      EXPECT_EQ(p.params1->intValues.std(), (std::vector<int>{1, 2}));
      EXPECT_TRUE(p.params1->floatValues.IsEmpty());
      EXPECT_TRUE(p.params2->intValues.IsEmpty());
      EXPECT_EQ(p.params3->intValues.std(), (std::vector<int>{10, 20, 30, 40, 50}));
      if (value2 != 0) {
        ASSERT_NE(p.params4, nullptr);
        EXPECT_EQ(p.params4->intValues.std(), std::vector<int>{-1});
      } else {
        EXPECT_EQ(p.params4, nullptr);
      }
      EXPECT_EQ(p.primitiveData.std(), prim);
      EXPECT_EQ(p.value3, 9);
      EXPECT_EQ(r->GetRemaining(), 0u);
      EXPECT_FALSE(r->HasOverrun());
    }
  }

  ZUNOJTPrimitiveSet p;
  EXPECT_EQ(p.ReadCompressedParams(nullptr), nullptr);
  p.Read(nullptr);
  EXPECT_EQ(p.dataKind, 0);
  ByteWriter w = primw::lag1Packet({4, 5, 6, 7, 8});
  auto r = MemReader(w, Version(10));
  std::unique_ptr<CompressedParams> one(p.ReadCompressedParams(r.get()));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->intValues.std(), (std::vector<int>{4, 5, 6, 7, 8}));
}

TEST(PrimitiveSet, ZlibBlock) {
  const std::vector<uint8_t> raw = testjt::BytesWithRatio(3000, 4);
  const std::vector<uint8_t> stream = testjt::ZlibCompress(raw);
  ASSERT_LT(stream.size(), raw.size());
  // The declared size, and one far above what the stream holds: the block is
  // what the stream inflates to, and its room is bounded by the stream size.
  for (int32_t declared : {3000, 1 << 29}) {
    for (int major : {8, 10}) {
      SCOPED_TRACE(testing::Message() << "JT " << major << " declared " << declared);
      ByteWriter w;
      primw::header(w, major, 0, 0, 0, 0, 2, 0);
      primw::zlibBlock(w, declared, stream);
      primw::tail(w, major, 2, 55);
      auto r = MemReader(w, Version(major));
      ZUNOJTPrimitiveSet p;
      JTMemoryResetStats();
      p.Read(r.get());
      EXPECT_LT(JTMemoryGetStats().bytes, 4u << 20);
      EXPECT_EQ(p.compressedSize, static_cast<int32_t>(stream.size()));
      EXPECT_EQ(p.uncompressedSize, 3000);
      EXPECT_EQ(Block(p), raw);
      EXPECT_EQ(p.value3, major == 8 ? 55 : 0);
      EXPECT_EQ(r->GetRemaining(), 0u);
      EXPECT_FALSE(r->HasOverrun());
    }
  }
}

// Regression: the inflate result was not examined, so a failed inflate handed
// out an uninitialised block as data. Now no data, and reading goes on after
// the stored block.
TEST(PrimitiveSet, FailedInflateLeavesNoData) {
  const std::vector<uint8_t> raw = testjt::BytesWithRatio(2000, 3);
  const std::vector<uint8_t> stream = testjt::ZlibCompress(raw);
  std::vector<uint8_t> corrupt = stream;
  for (size_t i = 2; i < corrupt.size(); i += 3) corrupt[i] ^= 0xA5;
  std::vector<uint8_t> truncated(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2));
  struct Case { const char* name; int32_t declared; std::vector<uint8_t> bytes; } cases[] = {
      {"corrupt stream", 2000, corrupt},
      {"truncated stream", 2000, truncated},
      {"not a zlib stream", 2000, kHello},
      {"declared size too small", 1999, stream},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    primw::header(w, 8, 0, 0, 0, 0, 2, 0);
    primw::zlibBlock(w, c.declared, c.bytes);
    primw::tail(w, 8, 2, 66);
    auto r = MemReader(w, Version(8));
    ZUNOJTPrimitiveSet p;
    p.Read(r.get());
    EXPECT_EQ(p.data, nullptr);
    EXPECT_EQ(p.uncompressedSize, 0);
    EXPECT_EQ(p.compressedSize, static_cast<int32_t>(c.bytes.size()));
    EXPECT_EQ(p.value3, 66);
    EXPECT_EQ(r->GetRemaining(), 0u);
    EXPECT_FALSE(r->HasOverrun());
  }
}

// Sizes the data cannot back allocate nothing. A stored size beyond the
// bytes, or a negative raw size, reads nothing more; a compressed block whose
// inflated size is negative or above the limit is passed over.
TEST(PrimitiveSet, SizesTheDataCannotBack) {
  const std::vector<uint8_t> stream = testjt::ZlibCompress(kHello);
  struct Case {
    const char* name;
    int32_t uncompressed, compressed;
    std::vector<uint8_t> bytes;
    bool passedOver;  // false: reader exhausted
  } cases[] = {
      {"negative raw size", -5, 0, kHello, false},
      {"raw size beyond the bytes", INT_MAX, 0, kHello, false},
      {"stored size beyond the bytes", 5, INT_MAX, stream, false},
      {"stored size one beyond the bytes", 5, static_cast<int32_t>(stream.size() + 5), stream, false},
      {"negative inflated size", -1, static_cast<int32_t>(stream.size()), stream, true},
      {"inflated size above the limit", INT_MAX, static_cast<int32_t>(stream.size()), stream, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    primw::header(w, 8, 0, 0, 0, 0, 2, 0);
    w.i32(c.uncompressed).i32(c.compressed).raw(c.bytes);
    primw::tail(w, 8, 2, 77);
    auto r = MemReader(w, Version(8));
    ZUNOJTPrimitiveSet p;
    JTMemoryResetStats();
    p.Read(r.get());
    EXPECT_EQ(JTMemoryGetStats().bytes, 0u);
    EXPECT_EQ(p.data, nullptr);
    EXPECT_EQ(p.uncompressedSize, 0);
    EXPECT_EQ(r->GetRemaining(), 0u);
    EXPECT_EQ(r->HasOverrun(), !c.passedOver);
    EXPECT_EQ(p.value3, c.passedOver ? 77 : 0);
  }
}

// A packet that cannot be decoded throws to the caller; the packets read
// before it stay with the object, which frees them (LeakSanitizer checks).
TEST(PrimitiveSet, PacketExceptionLeavesAnObjectThatFreesWhatItHolds) {
  for (int failing = 1; failing <= 5; ++failing) {
    SCOPED_TRACE(failing);
    ByteWriter w;
    primw::header(w, 10, 0, 0, 1, 0, 1, 1);
    w.i8(0);  // parameter flag
    for (int i = 1; i < failing; ++i) w.raw(primw::lag1Packet({i, i, i}).bytes());
    w.u8(0).i32(-1);  // null codec with a negative word count
    auto r = MemReader(w, Version(10));
    auto p = std::make_unique<ZUNOJTPrimitiveSet>();
    EXPECT_THROW(p->Read(r.get()), Zk_Exception);
    CompressedParams* read[] = {p->params1, p->params2, p->params3, p->params4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read[i] != nullptr, i + 1 < failing) << "packet " << i + 1;
    if (failing > 1) {
      EXPECT_EQ(p->params1->intValues.std(), (std::vector<int>{1, 1, 1}));
    }
    EXPECT_TRUE(p->primitiveData.IsEmpty());
    ZUNOJTPrimitiveSet copy(*p);
    p.reset();
    if (failing > 1) {
      EXPECT_EQ(copy.params1->intValues.std(), (std::vector<int>{1, 1, 1}));
    }
  }
}

// The object owns its block and packets: a copy or an assignment copies them,
// so each destructor frees only its own (ASan reports a shared block twice
// freed, LeakSanitizer a block nobody frees). Lossy primitive pointers are
// copied as they are.
TEST(PrimitiveSet, CopiesAreDeep) {
  ByteWriter blockBytes;
  primw::header(blockBytes, 10, 0, 1, 0, 3, 1, 0);
  primw::rawBlock(blockBytes, kHello);
  auto rb = MemReader(blockBytes, Version(10));
  auto block = std::make_unique<ZUNOJTPrimitiveSet>();
  block->Read(rb.get());
  block->reserved = 12345;
  auto* marker = reinterpret_cast<LossyPrimitive*>(block.get());  // any pointer will do
  block->lossyPrimitives.Add(marker);

  ByteWriter packetBytes;
  primw::header(packetBytes, 9, 0, 1, 1, 3, 1, 1);
  packetBytes.i8(5);
  for (int i = 0; i < 5; ++i) packetBytes.raw(primw::lag1Packet({i, 2 * i}).bytes());
  auto rp = MemReader(packetBytes, Version(9));
  auto packets = std::make_unique<ZUNOJTPrimitiveSet>();
  packets->Read(rp.get());
  ASSERT_NE(packets->params4, nullptr);

  ZUNOJTPrimitiveSet blockCopy(*block);
  EXPECT_NE(blockCopy.data, block->data);
  EXPECT_EQ(Block(blockCopy), kHello);
  EXPECT_EQ(blockCopy.reserved, 12345);
  EXPECT_EQ(blockCopy.value3, 3);
  ASSERT_EQ(blockCopy.lossyPrimitives.GetSize(), 1);
  EXPECT_EQ(blockCopy.lossyPrimitives[0], marker);
  blockCopy.data[0] = 'j';
  EXPECT_EQ(block->data[0], 'h');

  ZUNOJTPrimitiveSet packetCopy(*packets);
  CompressedParams* const mine[] = {packetCopy.params1, packetCopy.params2, packetCopy.params3, packetCopy.params4};
  CompressedParams* const theirs[] = {packets->params1, packets->params2, packets->params3, packets->params4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(mine[i], theirs[i]);
    EXPECT_EQ(mine[i]->intValues.std(), (std::vector<int>{i, 2 * i}));
  }
  EXPECT_EQ(packetCopy.primitiveData.std(), (std::vector<int>{4, 8}));

  // Assignment each way over objects that hold their own, and onto itself.
  ZUNOJTPrimitiveSet assigned(*packets);
  assigned = *block;
  EXPECT_EQ(assigned.params1, nullptr);
  EXPECT_EQ(Block(assigned), kHello);
  assigned = *packets;
  EXPECT_EQ(assigned.data, nullptr);
  const ZUNOJTPrimitiveSet& self = assigned;
  assigned = self;
  block.reset();
  packets.reset();
  EXPECT_EQ(assigned.params4->intValues.std(), (std::vector<int>{3, 6}));
  EXPECT_EQ(Block(blockCopy), (std::vector<uint8_t>{'j', 'e', 'l', 'l', 'o'}));

  // A second Read replaces the first one's block and packets.
  auto again = MemReader(blockBytes, Version(10));
  assigned.Read(again.get());
  EXPECT_EQ(assigned.params1, nullptr);
  EXPECT_EQ(Block(assigned), kHello);
}
