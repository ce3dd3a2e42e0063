// Hostile shape LOD elements: every prefix of real elements, extreme counts
// and broken zlib data end reading without a crash, without large
// allocations and with nothing but the read-problem exception.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>

#include "ElementWriter.h"
#include "JTFormatConstants.h"
#include "Samples.h"
#include "ShapeLODWriter.h"
#include "TestReaders.h"
#include "ZUNOException.h"
#include "ZUNOFile.h"
#include "ZUNOJTElementHeader.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTTocSegment.h"

namespace {
using shapew::Body;

// Reads bytes as a LOD body; only the read-problem exception may leave.
void ReadHostile(const _GUID& type, const std::vector<uint8_t>& bytes, int major, bool bytesMode) {
  // An empty prefix still gets a reader, so the first field read already meets the end of the
  // data.
  ByteWriter w;
  w.raw(bytes);
  ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), major, 0);
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(type, bytesMode));
  // Returning normally passes as well, since a short or odd body need not be rejected. An
  // exception that is not a Zk_Exception leaves this function and fails the test.
  try {
    lod->Read(&r);
  } catch (const Zk_Exception& e) {
    EXPECT_STREQ(e.what(), "Encountered problem in reading input JT file.");
  }
  // The position is checked after a failed read too: a count or size taken from the data must not
  // move the reader past the end.
  EXPECT_LE(r.Tell(), w.size());
  // Nothing larger than the data could justify: 100 floats per byte at most.
  const int64_t limit = 100 * static_cast<int64_t>(bytes.size()) + 16;
  // The 16 added to the limit leaves room for the empty body. A 20-byte body allows 2016 floats,
  // while an unchecked count of INT_MAX would ask for billions.
  EXPECT_LE(lod->GetVertexCoordinates().GetSize(), limit);
  EXPECT_LE(lod->GetVertexNormals().GetSize(), limit);
  // The byte form holds four bytes for each float, hence four times the float limit.
  EXPECT_LE(lod->GetVertexBytesSize(), 4 * limit);
}

// The first shape LOD element body of a sample file.
std::vector<uint8_t> FirstElementBody(const std::filesystem::path& path, int& major, _GUID& type) {
  ZUNOJTReaderFile file(ZUNOFileHandle(new ZUNOFile(ZUNOString(path.string()))), false, true);
  // Every failure path returns an empty vector, which the caller asserts against, so an unreadable
  // sample shows up as a test failure.
  if (!file.GetBinaryBuffer()) return {};
  HeaderInfo info;
  if (file.ReadHeaderAndTOCEntry(info) != 0) return {};
  const ZUNOJTTocSegment* toc = file.GetTocHandle().get();
  for (int i = 0; toc && i < toc->GetEntryCount(); ++i) {
    const TOCEntry& e = toc->GetEntries()[i];
    // The segment type sits in the top byte of the attributes: 0x07000000 gives 7.
    const uint32_t segType = e.segmentAttributes >> 24;
    if (segType < 6 || segType > 16 || !toc->IsEntryUsable(i)) continue;
    std::vector<uint8_t> seg(toc->GetBoundedLength(i));
    file.Seek(e.segmentOffset);
    file.ReadBytesMemCpy(static_cast<int>(seg.size()), seg.data());
    auto reader = MemReader(seg, file.GetMajorVersion(), file.GetMinorVersion());
    ZUNOJTReaderMemory& r = *reader;
    r.Seek(jt::kSegmentHeaderSize);
    ZUNOJTElementHeader h;
    h.Read(&r);
    // Only the first tri-strip or polygon set counts. The outputs major and type are written after
    // this test, so they keep the caller's values when nothing matches.
    if (h.GetObjectTypeGuid() != jt::kTriStripSetLODGuid && h.GetObjectTypeGuid() != jt::kPolygonSetLODGuid) continue;
    major = file.GetMajorVersion();
    type = h.GetObjectTypeGuid();
    // The element length does not count its own four-byte field, so a length of 100 ends 104 bytes
    // after the segment header. The reader now stands behind the element header, which makes its
    // position the start of the body.
    const uint64_t end = jt::kSegmentHeaderSize + 4 + static_cast<uint64_t>(h.GetElementLength());
    return std::vector<uint8_t>(seg.begin() + static_cast<long>(r.Tell()), seg.begin() + static_cast<long>(end));
  }
  return {};
}
}  // namespace

TEST(ShapeLODHostile, EveryPrefixOfRealElements) {
  JT_REQUIRE_SAMPLE(dir, "pyopenjt");
  for (const char* name : {"pyopenjt/example_block_jt8.1.jt", "pyopenjt/example_block_jt9.5.jt",
                           "pyopenjt/example_block_jt10.3.jt", "delphi-jt-loader/Fan v9.0.jt"}) {
    SCOPED_TRACE(name);
    int major = 0;
    _GUID type{};
    const std::vector<uint8_t> body = FirstElementBody(SamplesDir() / name, major, type);
    ASSERT_FALSE(body.empty());
    // Long bodies are cut at every seventh length to bound the run time. Seven shares no factor
    // with 2, 4 or 8, so successive cuts (0, 7, 14, 21) still fall on each offset inside a
    // four-byte field.
    const size_t step = body.size() > 1500 ? 7 : 1;
    // The loop starts with no bytes at all and stops short of the full body, so each input lacks
    // at least its last byte.
    for (size_t n = 0; n < body.size(); n += step)
      for (bool bytesMode : {false, true})
        ReadHostile(type, std::vector<uint8_t>(body.begin(), body.begin() + static_cast<long>(n)), major, bytesMode);
  }
}

TEST(ShapeLODHostile, ExtremeCountsAndBrokenZlib) {
  // One vertex record of each kind with its counts replaced.
  struct Case {
    const char* name;
    int major;
    std::function<void(Body&)> records;  // written after a binding of everything
  };
  // Builds a coordinate record whose count n and component byte k disagree with the four values
  // per packet that follow. The inner lambda captures by value because n and k are gone once this
  // call returns.
  auto coords = [](int32_t n, uint8_t k) {
    return [=](Body& b) {
      b.w().i32(n).u8(k);
      for (int i = 0; i < 3; ++i) b.quantizer(0, 0, 0);
      for (int c = 0; c < 3; ++c) b.floats({1, 2, 3, 4}, shapew::kLag1);
      b.w().i32(0);
    };
  };
  // Puts the same count, component byte and quantization byte into the normal, colour and texture
  // records, behind an empty coordinate record, so that the bad values sit in the attribute
  // records and not in the coordinates.
  auto counted = [](int32_t m, int8_t k, int8_t q) {
    return [=](Body& b) {
      b.w().i32(0).u8(0);  // empty coordinates
      for (int i = 0; i < 3; ++i) b.quantizer(0, 0, 0);
      b.w().i32(0);
      b.w().i32(m).i8(k).i8(q);  // normals
      for (int c = 0; c < 3; ++c) b.floats({1, 0, 0}, shapew::kNone);
      b.w().u32(0);
      b.w().i32(m).i8(k).i8(q);  // colours
      for (int c = 0; c < 3; ++c) b.floats({1, 0, 0}, shapew::kNone);
      b.w().u32(0);
      b.w().i32(m).i8(k).i8(q);  // texture channel
      for (int c = 0; c < 2; ++c) b.floats({1, 0, 0}, shapew::kNone);
      b.w().u32(0);
    };
  };
  // The products matter as much as the counts: INT_MAX times 3 or 127 does not fit 32 bits, and -1
  // times -1 is a harmless-looking 1. The components 200 and -56 are the same byte, 0xC8, written
  // once unsigned and once signed.
  std::vector<Case> cases = {
      {"N = INT_MAX", 10, coords(INT_MAX, 3)},  {"N = INT_MIN", 9, coords(INT_MIN, 3)},
      {"N = -1", 10, coords(-1, 3)},            {"K = 200", 10, coords(4, 200)},
      {"K = 0", 9, coords(4, 0)},               {"K = 1 > data", 10, coords(1, 3)},
      {"M = INT_MAX", 10, counted(INT_MAX, 3, 0)}, {"M = -7", 9, counted(-7, 3, 0)},
      {"M K = -56", 10, counted(3, -56, 0)},    {"M K = 1", 9, counted(3, 1, 0)},
      {"M quantized huge", 10, counted(INT_MAX, 127, 5)}, {"M quantized negative", 9, counted(-1, -1, 5)},
  };
  for (const Case& c : cases)
    for (bool bytesMode : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (bytesMode ? " bytes" : " float"));
      Body b(c.major);
      b.version(1).version(1).w().i64(-1);
      // Only version 10 bodies get these 25 extra bytes. Writing them for version 9 would shift
      // every later field, and the record under test would no longer be read as one.
      if (c.major >= 10) b.w().i32(25).zeros(16).u8(0).i32(0);
      // Polygon set: versions, counts, two packets, binding of all records.
      b.version(1).w().i32(0);
      b.version(1).w().i32(0).i32(0).i32(0).i32(0).i32(0);
      // The binding is 0x119, bits 0, 3, 4 and 8, one for each kind of record the two builders
      // write. The coordinate cases write no others, so a reader that accepts their count soon
      // runs out of data.
      b.w().i64(0x1 | 0x8 | 0x10 | 0x100).u32(0).i32(1).i32(0).i32(0).i32(0);
      c.records(b);
      b.w().i16(1);
      ReadHostile(jt::kPolygonSetLODGuid, b.bytes(), c.major, bytesMode);
    }

  // Auxiliary field count and JT 8 sizes.
  {
    Body b(10);
    b.version(1).version(1).w().i64(0).i32(25).zeros(16).u8(0).i32(0);
    b.version(1).w().i32(0).i8(2).i32(0).i32(0).i32(0).i32(0).i32(0).i64(0).u32(0).i32(-1);
    // The binding above is zero, so no vertex record comes before this part. A count of 0xFFFFFFFF
    // then stands before only 17 bytes.
    b.w().i16(1).i64(-1).u32(0xFFFFFFFFu).zeros(17);
    ReadHostile(jt::kPolygonSetLODGuid, b.bytes(), 10, false);
  }
  // INT_MIN has no positive counterpart in 32 bits, so negating it cannot yield a size. The zlib
  // cases store exactly the six bytes they announce, which lets the size agree and leaves the
  // failure to decompression.
  struct JT8Case { const char* name; int32_t uncompressed, stored; std::vector<uint8_t> data; } jt8[] = {
      {"S = INT_MIN", 0, INT_MIN, {1, 2, 3, 4}},
      {"S = INT_MAX", INT_MAX, INT_MAX, {1, 2, 3, 4}},
      {"S = -5 (past the data)", 0, -5, {1, 2}},
      {"garbage zlib", 400, 6, {0x78, 0x9c, 0x01, 0x02, 0x03, 0x04}},
      {"U = INT_MAX", INT_MAX, 6, {0x78, 0x9c, 0x01, 0x02, 0x03, 0x04}},
  };
  for (const JT8Case& c : jt8)
    for (bool bytesMode : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (bytesMode ? " bytes" : " float"));
      Body b(8);
      // The quantization bytes at the end are all zero, which selects lossless vertex data, the
      // form with an uncompressed and a stored size. The next loop writes 12 there to reach the
      // quantized form.
      b.w().i16(1).i32(0).u32(0).i16(1).i16(1).u8(1).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
      b.packet({0, 3}, shapew::kStride1);
      b.w().i32(c.uncompressed).i32(c.stored).raw(c.data);
      ReadHostile(jt::kTriStripSetLODGuid, b.bytes(), 8, bytesMode);
    }
  for (int32_t n : {INT_MAX, INT_MIN, -1})
    for (bool bytesMode : {false, true}) {
      Body b(8);
      b.w().i16(1).i32(0).u32(0).i16(1).i16(1).u8(1).u8(1).u8(1).u8(12).u8(0).u8(0).u8(0);
      b.packet({0, 3}, shapew::kStride1);
      for (int i = 0; i < 3; ++i) b.quantizer(0, 1, 8);
      // The bad count appears here and again behind the component byte below, although each packet
      // carries three values.
      b.w().i32(n);
      for (int i = 0; i < 3; ++i) b.packet({1, 2, 3}, shapew::kLag1);
      b.w().u8(3).i32(n);
      for (int i = 0; i < 4; ++i) b.packet({1, 2, 3}, shapew::kLag1);
      ReadHostile(jt::kTriStripSetLODGuid, b.bytes(), 8, bytesMode);
    }
}
