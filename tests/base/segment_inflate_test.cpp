// Logical element header and inflation of element data into a memory reader.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Compress.h"
#include "ElementWriter.h"
#include "TestReaders.h"
#include "JTMemory.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTools.h"

namespace {

using testjt::Codec;

// Takes ownership of the raw pointer, so that an early return from a test frees the memory reader.
// A refused element gives an empty pointer.
std::unique_ptr<ZUNOJTReader> Inflate(ZUNOJTReader* r) {
  return std::unique_ptr<ZUNOJTReader>(ZUNOJTTools::ReadEleHeaderZLIB(true, r));
}

// Sized by what is left, so it returns everything from the current position and leaves the reader
// at its end.
std::vector<uint8_t> ReadAll(ZUNOJTReader* r) {
  std::vector<uint8_t> out(r->GetRemaining());
  r->ReadBytesMemCpy(static_cast<int>(out.size()), out.data());
  return out;
}

// Raw size over compressed size: 1000 bytes packed into 100 give 10.
double Ratio(const std::vector<uint8_t>& raw, const std::vector<uint8_t>& z) {
  return static_cast<double>(raw.size()) / static_cast<double>(z.size());
}

TEST(SegmentInflate, InflatesEveryRatioWhole) {
  struct Case {
    const char* name;
    int ratio;
    double above, below;  // measured ratio band the fixture must fall in
  } cases[] = {
      {"10x", 10, 10, 30},
      {"80x (above the first 30x of old, below 100x)", 80, 30, 100},
      {"500x (above 100x)", 500, 100, 1e9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto raw = testjt::BytesWithRatio(256 * 1024, c.ratio);
    auto z = testjt::ZlibCompress(raw);
    // Checks the fixture, not the code under test: if the generated data packed better or worse
    // than expected, the case would no longer cover its band.
    ASSERT_GT(Ratio(raw, z), c.above);
    ASSERT_LT(Ratio(raw, z), c.below);
    auto outer = MemReader(testjt::LogicalData(2, 2, z), 9, 5);
    auto mem = Inflate(outer.get());
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(mem->GetLength(), raw.size());
    EXPECT_EQ(ReadAll(mem.get()), raw);
    // The header is 9 bytes: a four-byte flag, a four-byte length and the algorithm byte. The
    // outer reader must end exactly behind the compressed data.
    EXPECT_EQ(outer->Tell(), 9 + z.size());
  }
}

TEST(SegmentInflate, LzmaContainersAndVersionCarried) {
  auto raw = testjt::BytesWithRatio(40000, 10);
  for (Codec codec : {Codec::Xz, Codec::LzmaAlone}) {
    auto outer = MemReader(testjt::CompressedData(raw, codec), 10, 3);
    auto mem = Inflate(outer.get());
    ASSERT_NE(mem, nullptr);
    // The memory reader takes its version from the outer reader. Element readers branch on it, so
    // losing it would make them misread the layout.
    EXPECT_EQ(mem->GetMajorVersion(), 10);
    EXPECT_EQ(mem->GetMinorVersion(), 3);
    EXPECT_EQ(ReadAll(mem.get()), raw);
  }
  auto outer = MemReader(testjt::CompressedData(raw, Codec::Zlib), 8, 1);
  auto mem = Inflate(outer.get());
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(mem->GetMajorVersion(), 8);
  EXPECT_EQ(mem->GetMinorVersion(), 1);
}

TEST(SegmentInflate, NoMemoryReaderForBadData) {
  auto raw = testjt::BytesWithRatio(20000, 10);
  auto z = testjt::ZlibCompress(raw);
  // Changing one byte in the middle leaves the header and the length valid, so the fault can only
  // be found while inflating.
  auto flipped = z;
  flipped[z.size() / 2] ^= 0x5a;
  auto xz = testjt::XzCompress(raw);
  auto xzFlipped = xz;
  xzFlipped[xz.size() / 2] ^= 0x5a;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint64_t positionAfter;  // where the outer reader stands afterwards
    bool allocates;          // whether anything may be allocated on the way
  } cases[] = {
      {"truncated zlib stream", testjt::LogicalData(2, 2, {z.begin(), z.end() - 8}), 9 + z.size() - 8, true},
      {"flipped zlib byte", testjt::LogicalData(2, 2, flipped), 9 + z.size(), true},
      {"corrupt xz stream", testjt::LogicalData(3, 3, xzFlipped), 9 + xz.size(), true},
      {"zlib bytes under the LZMA pair", testjt::LogicalData(3, 3, z), 9 + z.size(), true},
      {"flag 2 with algorithm 3", testjt::LogicalData(2, 3, z), 9, false},
      {"flag 3 with algorithm 2", testjt::LogicalData(3, 2, z), 9, false},
      {"flag 0 (not compressed)", testjt::LogicalData(0, 0, z), 9, false},
      {"length 1: algorithm byte not read", testjt::LogicalData(2, 1, 2, z), 8, false},
      {"length 0", testjt::LogicalData(2, 0, 2, z), 8, false},
      {"negative length", testjt::LogicalData(2, -40, 2, z), 8, false},
      {"length above the bytes left", testjt::LogicalData(2, static_cast<int32_t>(z.size()) + 2, 2, z), 9, false},
      {"header cut short", {2, 0, 0, 0, 9}, 5, false},
  };
  // The expected positions show where each case is turned down: 8 when the length rules out even
  // an algorithm byte, 9 when the flag, algorithm or length does not fit, and the end of the data
  // when inflation itself fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto outer = MemReader(c.bytes, 9, 5);
    // Reset after the outer reader is made, so that only allocations by the call under test are
    // counted.
    JTMemoryResetStats();
    EXPECT_EQ(Inflate(outer.get()), nullptr);
    // Cases refused on the header alone must not allocate, which keeps a false length from costing
    // memory. Failed inflation may allocate, so it is not checked.
    if (!c.allocates) {
      EXPECT_EQ(JTMemoryGetStats().calls, 0u);
    }
    EXPECT_EQ(outer->Tell(), std::min<uint64_t>(c.positionAfter, c.bytes.size()));
  }
}

TEST(SegmentInflate, FlagFalseOrNullReaderReadsNothing) {
  // The data itself is valid, so the null result below comes from the flag alone.
  auto outer = MemReader(testjt::CompressedData({1, 2, 3}, Codec::Zlib), 9, 5);
  EXPECT_EQ(ZUNOJTTools::ReadEleHeaderZLIB(false, outer.get()), nullptr);
  EXPECT_EQ(outer->Tell(), 0u);
  EXPECT_EQ(ZUNOJTTools::ReadEleHeaderZLIB(true, nullptr), nullptr);
}

// The inflated size is capped; a stream one byte above the cap is refused
// whether zlib or LZMA carries it.
TEST(SegmentInflate, InflatedSizeCap) {
  // The cap is a static setting that outlives the test. The destructor puts it back even when a
  // fatal assertion returns early.
  struct Restore {
    ~Restore() { ZUNOJTTools::SetMaxInflatedSize(0); }
  } restore;
  ZUNOJTTools::SetMaxInflatedSize(100000);
  EXPECT_EQ(ZUNOJTTools::GetMaxInflatedSize(), 100000u);
  for (Codec codec : {Codec::Zlib, Codec::Xz, Codec::LzmaAlone}) {
    // The cap is inclusive: 100000 bytes pass and 100001 are refused.
    for (size_t size : {size_t(100000), size_t(100001)}) {
      SCOPED_TRACE(static_cast<int>(codec));
      SCOPED_TRACE(size);
      // Packs so well that the compressed input stays far below the cap, so only the inflated size
      // can trigger the refusal.
      auto raw = testjt::BytesWithRatio(size, 500);
      auto outer = MemReader(testjt::CompressedData(raw, codec), 9, 5);
      auto mem = Inflate(outer.get());
      if (size == 100000) {
        ASSERT_NE(mem, nullptr);
        EXPECT_EQ(mem->GetLength(), size);
      } else {
        EXPECT_EQ(mem, nullptr);
      }
    }
  }
  // Zero selects the default and does not mean a cap of zero; the next line shows it to be 2^30 =
  // 1073741824 bytes.
  ZUNOJTTools::SetMaxInflatedSize(0);  // back to the default
  EXPECT_EQ(ZUNOJTTools::GetMaxInflatedSize(), uint64_t(1) << 30);
}

TEST(ZLIBCompression, BufferSizeAndRoundTrip) {
  std::vector<uint8_t> in(100);
  // The cast wraps at 256, so at i = 37 the value 259 is stored as 3.
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 7);
  unsigned char* out = nullptr;
  unsigned long outLength = 0;
  JTMemoryResetStats();
  // The function allocates the output itself and returns 0 on success. The caller has to release
  // it with JTMemoryFree.
  ASSERT_EQ(ZUNOJTTools::ZLIBCompression(out, outLength, in.data(), 100), 0);
  EXPECT_EQ(JTMemoryGetStats().calls, 1u);
  EXPECT_EQ(JTMemoryGetStats().bytes, 122u);  // 100 x 1.1 + 12
  ASSERT_NE(out, nullptr);
  // Copies only the bytes actually produced, which may be fewer than the buffer holds, before the
  // buffer is freed.
  std::vector<uint8_t> compressed(out, out + outLength);
  JTMemoryFree(out);
  // The call gives a bare zlib stream, so the element header has to be added before it can be
  // inflated again.
  auto outer = MemReader(testjt::LogicalData(2, 2, compressed), 9, 5);
  auto mem = Inflate(outer.get());
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(ReadAll(mem.get()), in);
}

TEST(ZLIBCompression, NegativeLengthFailsWithoutAllocating) {
  unsigned char byte = 0;
  // Both outputs start with values other than null and 0, so the checks below prove that the call
  // resets them on failure.
  unsigned char* out = &byte;
  unsigned long outLength = 5;
  JTMemoryResetStats();
  EXPECT_NE(ZUNOJTTools::ZLIBCompression(out, outLength, &byte, -1), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(outLength, 0u);
  EXPECT_EQ(JTMemoryGetStats().calls, 0u);
}

}  // namespace
