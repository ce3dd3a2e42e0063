// Version-2 packets of real JT 9 and JT 10 files: the connectivity streams of
// every topologically compressed tri-strip set decode, in their order, and
// leave the reader where the fields after them are plausible.
#include <gtest/gtest.h>

#include "ByteWriter.h"
#include "JTFormatConstants.h"
#include "JTHeaderReading.h"
#include "Samples.h"
#include "TempDir.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTocSegment.h"

namespace {


struct StreamStats {
  int shapes = 0;
  int64_t faceDegrees = 0;
  int64_t valences = 0;
};

// Reads one tri-strip set element body (after its header) up to the vertex
// record count, checking the streams as it goes.
void readTriStripSet(ZUNOJTReader* r, uint64_t segmentEnd, StreamStats& stats) {
  const bool jt9 = r->GetMajorVersion() == 9;
  auto version = [&] { jt9 ? r->ReadInt16() : r->ReadChar(); };
  version();
  version();
  r->ReadInt64();                        // vertex binding
  if (!jt9) r->Seek(r->Tell() + 25);     // element header of the vertex shape data
  version();
  r->ReadInt32();
  version();
  for (int c = 0; c < 8; ++c) {
    ZUNODynamicArray<int> degrees = ReadInt32CDP2(r, 2, PredictorNone, false);
    for (int d : degrees) {
      ASSERT_TRUE(d >= 0 && d < 100000) << "context " << c << ": " << d;
    }
    stats.faceDegrees += degrees.GetSize();
  }
  ZUNODynamicArray<int> valences = ReadInt32CDP2(r, 2, PredictorNone, false);
  for (int v : valences) {
    ASSERT_TRUE(v >= 0 && v < 100000) << v;
  }
  stats.valences += valences.GetSize();
  ZUNODynamicArray<int> groups = ReadInt32CDP2(r, 2, PredictorNone, false);
  EXPECT_LE(groups.GetSize(), valences.GetSize());
  ReadInt32CDP2(r, 2, Lag1, false);  // flags
  for (int c = 0; c < 8; ++c) ReadInt32CDP2(r, 2, PredictorNone, false);  // attribute masks
  ReadInt32CDP2(r, 2, PredictorNone, false);                              // context-7 mask, next bits
  if (jt9) ReadInt32CDP2(r, 2, PredictorNone, false);                     // context-7 mask, top bits
  r->ReadVecU32();                                                        // high-degree mask words
  ReadInt32CDP2(r, 2, Lag1, false);                                       // split faces
  ReadInt32CDP2(r, 2, PredictorNone, false);                              // split positions
  r->ReadUInt32();                                                        // hash
  r->ReadInt64();                                                         // vertex binding
  for (int i = 0; i < 4; ++i) r->ReadByte();                              // quantization
  int vertexRecords = r->ReadInt32();
  ASSERT_FALSE(r->HasOverrun());
  EXPECT_GE(vertexRecords, 0);
  EXPECT_LE(static_cast<uint64_t>(vertexRecords), segmentEnd - r->Tell());
  ++stats.shapes;
}

void checkFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  ByteWriter w;
  w.raw(bytes);
  ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), -1, -1);
  HeaderInfo info;
  ASSERT_TRUE(jt::ReadHeaderAndTOC(&r, info).IsSuccess());
  ASSERT_GE(r.GetMajorVersion(), 9);
  const ZUNOJTTocSegment* toc = r.GetTocHandle().get();
  ASSERT_NE(toc, nullptr);
  StreamStats stats;
  for (int i = 0; i < toc->GetEntryCount(); ++i) {
    const TOCEntry& e = toc->GetEntries()[i];
    if (e.segmentOffset + 24 + 25 > bytes.size()) continue;
    r.Seek(e.segmentOffset + 24);  // segment header: GUID, type, length
    r.ReadInt32();                 // element length
    _GUID type = r.ReadGuid();
    r.ReadByte();
    r.ReadInt32();
    if (type != jt::kTriStripSetLODGuid) continue;
    SCOPED_TRACE("segment " + std::to_string(i));
    readTriStripSet(&r, e.segmentOffset + e.segmentLength, stats);
  }
  EXPECT_GT(stats.shapes, 0);
  EXPECT_GT(stats.faceDegrees, 0);
  EXPECT_GT(stats.valences, 0);
}

}  // namespace

TEST(Cdp2Samples, ButterflyValveJT10) {
  JT_REQUIRE_SAMPLE(path, "delphi-jt-loader/butterflyvalve_v10.0.jt");
  checkFile(path);
}

TEST(Cdp2Samples, ExampleBlockJT103) {
  JT_REQUIRE_SAMPLE(path, "pyopenjt/example_block_jt10.3.jt");
  checkFile(path);
}

TEST(Cdp2Samples, JT9Files) {
  for (const char* f : {"delphi-jt-loader/butterflyvalve_v9.5.jt", "pyopenjt/example_block_jt9.5.jt",
                        "pyopenjt/opening_protection_plate1_jt9.5.jt", "delphi-jt-loader/Fan v9.0.jt"}) {
    SCOPED_TRACE(f);
    JT_REQUIRE_SAMPLE(path, f);
    checkFile(path);
  }
}
