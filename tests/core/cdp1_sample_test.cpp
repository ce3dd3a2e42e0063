// Version-1 packets of real JT 8 files: the tri-strip sets' primitive lists,
// quantized coordinates, Deering normals and vertex indices decode into
// consistent shapes (a wrong decoder breaks these at once).
#include <gtest/gtest.h>

#include "ByteWriter.h"
#include "DeeringNormalCodec.h"
#include "JTFormatConstants.h"
#include "JTHeaderReading.h"
#include "JTQuantization.h"
#include "Samples.h"
#include "TempDir.h"
#include "UniformQuantizer.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTocSegment.h"

namespace {


// A record adds to shapes once its primitive list passes, but to lossy, vertices and indices only
// after the last fatal check.
struct Totals {
  int shapes = 0, lossy = 0;
  int64_t vertices = 0, indices = 0, normals = 0;
};

// Decoding also moves the reader past the packet, so callers that drop the result still need the
// call.
ZUNODynamicArray<int> packet(ZUNOJTReader* r, PredictorType p) {
  ZUNODynamicArray<int> ints;
  ZUNODynamicArray<double> doubles;
  DecodeCDPVersion1(r, 0, p, ints, doubles);
  return ints;
}

// Fields are read strictly in stream order with no seeking, so one wrong read shifts everything
// after it. The function returns void because the ASSERT macros leave it with a bare return.
void readShape(ZUNOJTReader* r, Totals& totals) {
  r->ReadInt16();  // version
  r->ReadInt32();  // binding attributes
  for (int i = 0; i < 4; ++i) r->ReadByte();
  r->ReadInt16();
  r->ReadInt16();
  const uint8_t normalBinding = r->ReadByte();
  const uint8_t textureBinding = r->ReadByte();
  const uint8_t colourBinding = r->ReadByte();
  const uint8_t bitsPerVertex = r->ReadByte();
  for (int i = 0; i < 3; ++i) r->ReadByte();
  ZUNODynamicArray<int> primitives = packet(r, Stride1);
  // Strictly rising: 0, 4, 9 passes, while a repeated entry as in 0, 4, 4 fails.
  for (int i = 1; i < primitives.GetSize(); ++i) {
    ASSERT_LT(primitives[i - 1], primitives[i]);
  }
  ++totals.shapes;
  if (bitsPerVertex == 0) return;  // lossless records: no packets

  uQdata q[3];
  for (uQdata& u : q) u = jt::ReadUniformQuantizer(r);
  const int n = r->ReadInt32();
  ASSERT_GE(n, 0);
  for (int c = 0; c < 3; ++c) {
    ZUNODynamicArray<int> codes = packet(r, Lag1);
    ASSERT_EQ(codes.GetSize(), n);
    UniformQuantizer uq(q[c].minimum, q[c].maximum, q[c].bitCount);
    // The step is the value distance between neighbouring codes: a multiplier of 10 gives 0.1. A
    // multiplier of 0 gets step 0 instead of a division by zero.
    const double step = uq.GetMultiplier() > 0 ? 1.0 / uq.GetMultiplier() : 0.0;
    for (int code : codes) {
      float v = uq.Dequantize(code);
      // Values may fall up to one step below the minimum, but the maximum allows only the rounding
      // margin.
      ASSERT_GE(v, q[c].minimum - step - 1e-4) << code;
      ASSERT_LE(v, q[c].maximum + 1e-4) << code;
    }
  }
  if (normalBinding) {
    const int bits = r->ReadByte();
    const int m = r->ReadInt32();
    // Separate declarators run left to right, which keeps the four packets in stream order. As
    // call arguments their order would be unspecified.
    ZUNODynamicArray<int> s = packet(r, Lag1), o = packet(r, Lag1), t = packet(r, Lag1), p = packet(r, Lag1);
    ZUNODynamicArray<float> normals;
    jt::DecodeDeeringNormals(bits, m, s, o, t, p, normals);
    ASSERT_EQ(normals.GetSize(), 3 * m);
    for (int k = 0; k < m; ++k) {
      const float x = normals[3 * k], y = normals[3 * k + 1], z = normals[3 * k + 2];
      ASSERT_NEAR(x * x + y * y + z * z, 1.0f, 1e-5);
    }
    totals.normals += m;
  }
  // Nothing here is checked, but it must be consumed for the index packet to start at the right
  // byte.
  if (textureBinding) {
    jt::ReadUniformQuantizer(r);
    jt::ReadUniformQuantizer(r);
    r->ReadByte();
    packet(r, Lag1);
    packet(r, Lag1);
  }
  if (colourBinding) {
    jt::ReadColorQuantizer(r);
    r->ReadByte();
    r->ReadByte();
    if (r->ReadByte() != 0) {
      for (int i = 0; i < 4; ++i) packet(r, Lag1);
    } else {
      packet(r, PredictorNULL);
    }
  }
  ZUNODynamicArray<int> indices = packet(r, StripIndex);
  for (int i : indices) {
    ASSERT_TRUE(i >= 0 && i < n) << i << " of " << n;
  }
  // The last primitive entry is an offset into the indices: 0, 4, 9 needs at least 9 of them.
  if (!primitives.IsEmpty()) {
    EXPECT_LE(primitives[primitives.GetSize() - 1], indices.GetSize());
  }
  ASSERT_FALSE(r->HasOverrun());
  ++totals.lossy;
  totals.vertices += n;
  totals.indices += indices.GetSize();
}

// EXPECT is used here because ASSERT cannot return from a function with a result.
Totals checkFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  ByteWriter w;
  w.raw(bytes);
  ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), -1, -1);
  HeaderInfo info;
  Totals totals;
  EXPECT_TRUE(jt::ReadHeaderAndTOC(&r, info).IsSuccess());
  EXPECT_EQ(r.GetMajorVersion(), 8);
  const ZUNOJTTocSegment* toc = r.GetTocHandle().get();
  if (!toc) return totals;
  for (int i = 0; i < toc->GetEntryCount(); ++i) {
    const TOCEntry& e = toc->GetEntries()[i];
    // The element's length, GUID and one byte take 4 + 16 + 1 = 21 bytes after the 24-byte header.
    // Entries without room for these 45 bytes are skipped.
    if (e.segmentOffset + 24 + 21 > bytes.size()) continue;
    r.Seek(e.segmentOffset + 24);  // segment header
    r.ReadInt32();                 // element length
    _GUID type = r.ReadGuid();
    r.ReadByte();
    if (type != jt::kTriStripSetLODGuid) continue;
    SCOPED_TRACE("segment " + std::to_string(i));
    readShape(&r, totals);
    // A failed ASSERT only leaves readShape, so the loop has to stop itself. The failure state
    // lasts for the whole test, so later files also stop after their first tri-strip segment.
    if (::testing::Test::HasFatalFailure()) break;
  }
  return totals;
}

}  // namespace

TEST(Cdp1Samples, TriStripSetsOfJT8Files) {
  const char* files[] = {"delphi-jt-loader/butterflyvalve_v8.0.jt", "delphi-jt-loader/Radial_Engine v8.2.jt",
                         "pyopenjt/example_block_jt8.1.jt", "pyopenjt/opening_protection_plate1_jt8.0.jt",
                         "pyopenjt/Warehouse.jt", "pyopenjt/fishing_reel/body.jt"};
  // Summed over all files, since a single file may hold only lossless records.
  int lossy = 0;
  for (const char* f : files) {
    SCOPED_TRACE(f);
    JT_REQUIRE_SAMPLE(path, f);
    Totals t = checkFile(path);
    EXPECT_GT(t.shapes, 0);
    lossy += t.lossy;
  }
  EXPECT_GT(lossy, 0);
}
