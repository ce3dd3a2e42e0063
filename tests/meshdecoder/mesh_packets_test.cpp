// The rep data as stored: packets read through the version-2 packet reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ByteWriter.h"
#include "JTCheck.h"
#include "JTMemory.h"
#include "MeshTestSupport.h"
#include "TestReaders.h"
#include "ZUNOException.h"
#include "ZUNOJTReaderMemory.h"

namespace {

// A packet of no values: just its count.
void emptyPacket(ByteWriter& w) { w.i32(0); }
void packet(ByteWriter& w, const std::vector<int>& values, int major) { w.raw(EncodeBitLengthPacket(values, major)); }

// Rep data with only context-7 masks: low words, next bits and (JT 9) top
// bits, and as many context-7 face-degree symbols as the longest of them
// (a mask array is never longer than the face-degree symbols).
std::vector<uint8_t> Context7Only(const std::vector<int>& low, const std::vector<int>& next,
                                  const std::vector<int>& top, int major) {
  ByteWriter w;
  for (int i = 0; i < 7; ++i) emptyPacket(w);  // face degrees of contexts 0..6
  packet(w, std::vector<int>(std::max({low.size(), next.size(), top.size()}), 9), major);
  for (int i = 0; i < 3; ++i) emptyPacket(w);  // valences, groups, flags
  for (int c = 0; c < 7; ++c) emptyPacket(w);
  packet(w, low, major);
  packet(w, next, major);
  if (major == 9) packet(w, top, major);
  w.i32(0);  // high-degree word count
  emptyPacket(w);
  emptyPacket(w);
  w.u32(0);  // hash
  return w.bytes();
}

class ThrowingReader : public ZUNOJTReaderMemory {
public:
  ThrowingReader(unsigned char* b, int n, int major, uint64_t limit) : ZUNOJTReaderMemory(b, n, major, 0), limit_(limit) {}
  int ReadInt32() override { return check(4), ZUNOJTReaderMemory::ReadInt32(); }
  uint32_t ReadUInt32() override { return check(4), ZUNOJTReaderMemory::ReadUInt32(); }
  int ReadInt16() override { return check(2), ZUNOJTReaderMemory::ReadInt16(); }
  uint16_t ReadUInt16() override { return check(2), ZUNOJTReaderMemory::ReadUInt16(); }
  int64_t ReadInt64() override { return check(8), ZUNOJTReaderMemory::ReadInt64(); }
  uint64_t ReadUInt64() override { return check(8), ZUNOJTReaderMemory::ReadUInt64(); }
  char ReadChar() override { return check(1), ZUNOJTReaderMemory::ReadChar(); }
  unsigned char ReadByte() override { return check(1), ZUNOJTReaderMemory::ReadByte(); }

private:
  void check(uint64_t n) {
    if (Tell() + n > limit_) throw Zk_Exception(ZUNOJTReadProblemText());
  }
  uint64_t limit_;
};
}  // namespace

TEST(MeshPackets, OneTriangle) {
  for (int major : {9, 10}) {
    SCOPED_TRACE(major);
    const std::vector<uint8_t> bytes = EncodeRepData(OneTriangle(), major);
    auto reader = MemReader(bytes, major);
    Zk_ErrMgr::ClearReports();
    std::unique_ptr<ZUNOJTDualVFMesh> m(DecodeTopologicallyCompressedRepData(reader.get()));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(Zk_ErrMgr::Reports().empty());
    EXPECT_EQ(reader->Tell(), bytes.size());  // on the byte after the hash
    EXPECT_FALSE(reader->HasOverrun());
    ASSERT_EQ(m->numVts(), 1);
    EXPECT_EQ(m->valence(0), 3);
    EXPECT_EQ(m->vtxGrp(0), 0);
    ASSERT_EQ(m->numFaces(), 3);
    for (int f = 0; f < 3; ++f) {
      EXPECT_EQ(m->face(0, f), f);
      EXPECT_EQ(m->degree(f), 1);
      EXPECT_EQ(m->vtx(f, 0), 0);
      EXPECT_EQ(m->faceAttr(f, 0), f);
    }
  }
}

TEST(MeshPackets, ClosedMeshesRoundTrip) {
  TestPolygonMesh perCorner64 = Bipyramid(64);  // 64-bit masks of context 7 use the extra packets
  perCorner64.attributePerCorner = true;
  TestPolygonMesh perCorner70 = Bipyramid(70);
  perCorner70.attributePerCorner = true;
  struct Case {
    const char* name;
    TestPolygonMesh mesh;
  } cases[] = {{"tetrahedron", Tetrahedron()},   {"cube", Cube()},
               {"degree 64, per corner", perCorner64}, {"degree 70, per corner", perCorner70},
               {"torus", TorusGrid(6, 5)}};
  for (int major : {9, 10})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " JT " + std::to_string(major));
      EncodedMesh enc = EncodeTestMesh(c.mesh);
      const std::vector<uint8_t> bytes = EncodeRepData(enc.streams, major);
      auto reader = MemReader(bytes, major);
      Zk_ErrMgr::ClearReports();
      std::unique_ptr<ZUNOJTDualVFMesh> m(DecodeTopologicallyCompressedRepData(reader.get()));
      ASSERT_NE(m, nullptr);
      EXPECT_TRUE(Zk_ErrMgr::Reports().empty());
      EXPECT_EQ(reader->Tell(), bytes.size());
      ExpectSameMesh(c.mesh, enc, *m);
    }
}

TEST(MeshPackets, Context7MaskCombinationByVersion) {
  struct Case {
    const char* name;
    int major;
    std::vector<int> low, next, top;
    std::vector<uint64_t> expected;
    std::vector<int> driverLines;
  } cases[] = {
      {"JT 10: next bits from bit 32", 10, {1, -1, 0}, {1, -1, 0x7FFFFFFF}, {},
       {0x0000000100000001u, 0xFFFFFFFFFFFFFFFFu, 0x7FFFFFFF00000000u}, {}},
      {"JT 9: bits from 30 and from 60", 9, {1, -1, 0}, {1, -1, 0x3FFFFFFF}, {0xF, 1, 0},
       {0xF000000040000001u, 0xFFFFFFFFFFFFFFFFu, 0x0FFFFFFFC0000000u}, {}},
      {"JT 10: a longer next-bits array is combined over the masks only", 10, {2}, {1, 1, 1}, {},
       {0x0000000100000002u}, {160}},
      {"JT 9: a longer top-bits array likewise", 9, {0, 0}, {0, 0}, {1, 1, 1}, {uint64_t{1} << 60, uint64_t{1} << 60},
       {160}},
      {"JT 10: a shorter next-bits array leaves the rest", 10, {4, 5}, {1}, {}, {0x0000000100000004u, 5u}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = Context7Only(c.low, c.next, c.top, c.major);
    auto reader = MemReader(bytes, c.major);
    Zk_ErrMgr::ClearReports();
    ZUNOJTMeshCoderDriver driver;
    driver.ReadCompressedSymbols(reader.get());
    EXPECT_EQ(driver.GetStreams().attrMasks[7].std(), c.expected);
    EXPECT_EQ(reader->Tell(), bytes.size());
    EXPECT_EQ(Lines("ZUNOJTMeshCoderDriver"), c.driverLines);
  }
}

// Streams whose length the decoding derives may be no longer than that: a
// group and a flag per valence symbol, a mask, a split face and a split
// position per face-degree symbol. One value more is a corrupt rep data.
TEST(MeshPackets, StreamsLongerThanTheirDerivedCountsFail) {
  struct Lengths { size_t degrees, valences, groups, flags, masks, splitFaces, splitPositions; };
  auto repData = [](const Lengths& n) {
    ByteWriter w;
    packet(w, std::vector<int>(n.degrees, 3), 10);  // context 0
    for (int c = 1; c < 8; ++c) emptyPacket(w);
    packet(w, std::vector<int>(n.valences, 3), 10);
    packet(w, std::vector<int>(n.groups, 0), 10);
    packet(w, std::vector<int>(n.flags, 0), 10);
    packet(w, std::vector<int>(n.masks, 1), 10);  // context 0 masks
    for (int c = 1; c < 8; ++c) emptyPacket(w);
    emptyPacket(w);  // context-7 next bits
    w.i32(0);        // high-degree word count
    packet(w, std::vector<int>(n.splitFaces, 1), 10);
    packet(w, std::vector<int>(n.splitPositions, 0), 10);
    w.u32(0);  // hash
    return w.bytes();
  };
  const Lengths fits{5, 4, 4, 4, 5, 5, 5};
  struct Case { const char* name; Lengths n; bool fails; } cases[] = {
      {"every stream at its count", fits, false},
      {"a group too many", {5, 4, 5, 4, 5, 5, 5}, true},
      {"a flag too many", {5, 4, 4, 5, 5, 5, 5}, true},
      {"a mask too many", {5, 4, 4, 4, 6, 5, 5}, true},
      {"a split face too many", {5, 4, 4, 4, 5, 6, 5}, true},
      {"a split position too many", {5, 4, 4, 4, 5, 5, 6}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = repData(c.n);
    auto reader = MemReader(bytes, 10);
    ZUNOJTMeshCoderDriver driver;
    if (c.fails) {
      EXPECT_THROW(driver.ReadCompressedSymbols(reader.get()), Zk_Exception);
      continue;
    }
    driver.ReadCompressedSymbols(reader.get());
    EXPECT_EQ(reader->Tell(), bytes.size());
    EXPECT_EQ(driver.GetStreams().splitPositions.GetSize(), 5);
  }
}

// Every prefix of a valid encoding runs the reader out of data, and the
// decode still ends inside its arrays; the whole encoding decodes cleanly.
TEST(MeshPackets, TruncationSweep) {
  for (int major : {9, 10}) {
    SCOPED_TRACE(major);
    const TestPolygonMesh cube = Cube();
    const EncodedMesh enc = EncodeTestMesh(cube);
    const std::vector<uint8_t> bytes = EncodeRepData(enc.streams, major);
    for (size_t length = 0; length < bytes.size(); ++length) {
      SCOPED_TRACE(length);
      // Each prefix in an allocation of its own, so a read past it is caught.
      auto reader = MemReader(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), major);
      bool threw = false;
      try {
        std::unique_ptr<ZUNOJTDualVFMesh> m(DecodeTopologicallyCompressedRepData(reader.get()));
        ASSERT_NE(m, nullptr);
      } catch (const Zk_Exception&) {
        threw = true;
      }
      EXPECT_TRUE(threw || reader->HasOverrun());
    }
    auto reader = MemReader(bytes, major);
    Zk_ErrMgr::ClearReports();
    std::unique_ptr<ZUNOJTDualVFMesh> m(DecodeTopologicallyCompressedRepData(reader.get()));
    EXPECT_FALSE(reader->HasOverrun());
    EXPECT_TRUE(Zk_ErrMgr::Reports().empty());
    ExpectSameMesh(cube, enc, *m);
  }
}

// A packet failure at any byte passes through to the caller, with the
// driver, its decoder and the streams read so far freed (leak sanitizer).
TEST(MeshPackets, PacketExceptionPassesThrough) {
  const std::vector<uint8_t> bytes = EncodeRepData(EncodeTestMesh(Tetrahedron()).streams, 10);
  for (size_t limit = 0; limit < bytes.size(); limit += 3) {
    SCOPED_TRACE(limit);
    auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    ThrowingReader reader(copy, static_cast<int>(bytes.size()), 10, limit);
    EXPECT_THROW(delete DecodeTopologicallyCompressedRepData(&reader), Zk_Exception);
  }
}
