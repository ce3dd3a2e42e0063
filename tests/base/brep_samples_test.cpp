// The JT B-rep segments of the public samples: each holder reads to its
// element end, its topology indices stay inside their target arrays, and a
// walk of every surface and curve with the getters consumes the stored knots
// and PCS control points exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BrepTestAccess.h"
#include "JTMemory.h"
#include "Samples.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTHeader.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTools.h"

namespace {

constexpr int kJTBrepSegment = 2;
constexpr uint64_t kJT8TrailerBytes = 7 * 4;

// Every index of one range-owning entity lies in its target range; (-1, -1)
// is an empty range (the samples' second region has a shell without faces).
void ExpectRange(const char* what, int i, int first, int last, int targetCount) {
  SCOPED_TRACE(std::string(what) + " " + std::to_string(i));
  if (first == -1 && last == -1) return;
  EXPECT_GE(first, 0);
  EXPECT_LE(first, last);
  EXPECT_LT(last, targetCount);
}

void CheckTopology(const ZUNOJTBrepData& b) {
  const ZUNOJTTopologyData* t = b.GetTopology();
  ASSERT_NE(t, nullptr);
  const auto f = BrepTestAccess::Fields(b);
  for (int i = 0; i < t->GetRegionCount(); ++i)
    ExpectRange("region", i, t->GetRegionFirstShellIndex(i), t->GetRegionLastShellIndex(i), t->GetShellCount());
  for (int i = 0; i < t->GetShellCount(); ++i)
    ExpectRange("shell", i, t->GetShellFirstFaceIndex(i), t->GetShellLastFaceIndex(i), t->GetFaceCount());
  for (int i = 0; i < t->GetFaceCount(); ++i) {
    ExpectRange("face", i, t->GetFaceFirstLoopIndex(i), t->GetFaceLastLoopIndex(i), t->GetLoopCount());
    EXPECT_GE(t->GetFaceSurfaceIndex(i), 0);
    EXPECT_LT(t->GetFaceSurfaceIndex(i), f.surfaces);
  }
  for (int i = 0; i < t->GetLoopCount(); ++i)
    ExpectRange("loop", i, t->GetLoopFirstCoedgeIndex(i), t->GetLoopLastCoedgeIndex(i), t->GetCoedgeCount());
  for (int i = 0; i < t->GetCoedgeCount(); ++i) {
    SCOPED_TRACE("coedge " + std::to_string(i));
    EXPECT_GE(t->GetCoedgeEdgeIndex(i), 0);
    EXPECT_LT(t->GetCoedgeEdgeIndex(i), t->GetEdgeCount());
    EXPECT_GE(t->GetCoedgePCSIndex(i), 0);
    EXPECT_LT(t->GetCoedgePCSIndex(i), f.pcsCurves);
  }
  for (int i = 0; i < t->GetEdgeCount(); ++i) {
    SCOPED_TRACE("edge " + std::to_string(i));
    EXPECT_LT(t->GetMCSCurveIndex(i), f.mcsCurves);
    EXPECT_LT(t->GetEdgeStartVertex(i), t->GetVertexCount());
    EXPECT_LT(t->GetEdgeEndVertex(i), t->GetVertexCount());
  }
}

// Walks the knot vectors of entity 0..count-1 in order and answers the final cursor.
template <typename Get>
int WalkKnots(int count, Get get) {
  int cursor = 0;
  for (int i = 0; i < count; ++i) {
    int n = 0;
    double* knots = nullptr;
    int* mults = nullptr;
    get(i, cursor, n, knots, mults);
    EXPECT_GE(n, 2) << "entity " << i;
    JTMemoryFree(knots);
    JTMemoryFree(mults);
  }
  return cursor;
}

void WalkGeometry(const ZUNOJTBrepData& b) {
  const auto f = BrepTestAccess::Fields(b);
  if (const ZUNOJTSurfaceData* s = b.GetSurface()) {
    EXPECT_EQ(WalkKnots(f.surfaces, [&](int i, int& c, int& n, double*& k, int*& m) { s->GetKnot_u(i, c, n, k, m); }),
              BrepTestAccess::Knots(*s, true).GetSize());
    EXPECT_EQ(WalkKnots(f.surfaces, [&](int i, int& c, int& n, double*& k, int*& m) { s->GetKnot_v(i, c, n, k, m); }),
              BrepTestAccess::Knots(*s, false).GetSize());
    int64_t points = 0;
    for (int i = 0; i < f.surfaces; ++i) {
      double* cp = s->GetSurfControlPoints(i, 0, 1.0, nullptr);
      EXPECT_NE(cp, nullptr) << "surface " << i;
      JTMemoryFree(cp);
      points += static_cast<int64_t>(s->GetUCtpCounts(i)) * s->GetVCtpCounts(i);
    }
    EXPECT_EQ(3 * points, BrepTestAccess::ControlPoints(*s).GetSize());
  }
  if (const ZUNOJT2DCurveData* c = b.Get2DCurve()) {
    EXPECT_EQ(WalkKnots(f.pcsCurves,
                        [&](int i, int& cur, int& n, double*& k, int*& m) { c->GetCu2DKnot(i, cur, n, k, m); }),
              BrepTestAccess::Knots(*c).GetSize());
    double uRange[2] = {0, 1}, vRange[2] = {0, 1};
    int cursor = 0;
    for (int i = 0; i < f.pcsCurves; ++i) {
      double* cp = c->GetCu2DCtpnts(i, 1, cursor, uRange, vRange);
      EXPECT_NE(cp, nullptr) << "PCS curve " << i;
      JTMemoryFree(cp);
    }
    EXPECT_EQ(cursor, BrepTestAccess::ControlPoints(*c).GetSize());
  }
  if (const ZUNOJT3DCurveData* c = b.Get3DCurve()) {
    EXPECT_EQ(WalkKnots(f.mcsCurves,
                        [&](int i, int& cur, int& n, double*& k, int*& m) { c->GetCu3DKnot(i, cur, n, k, m); }),
              BrepTestAccess::Knots(*c).GetSize());
    int64_t points = 0;
    for (int i = 0; i < f.mcsCurves; ++i) points += c->GetCu3DCtpCounts(i);
    EXPECT_EQ(3 * points, BrepTestAccess::ControlPoints(*c).GetSize());
  }
}

// Reads every JT B-rep segment of the file as the loader does and checks it.
int CheckBrepSegments(const std::filesystem::path& path) {
  ZUNOJTReaderFile file(ZUNOFileHandle(new ZUNOFile(ZUNOString(path.string()))), false, true);
  EXPECT_TRUE(file.GetBinaryBuffer());
  HeaderInfo info;
  EXPECT_EQ(file.ReadHeaderAndTOCEntry(info), 0u);
  const ZUNOJTTocSegment* toc = file.GetTocHandle().get();
  if (!toc) return 0;
  int breps = 0;
  for (const TOCEntry& e : toc->GetEntries()) {
    file.Seek(e.segmentOffset);
    int type = 0, length = 0;
    _GUID guid{};
    ZUNOJTTools::ReadSegHeader(&file, type, length, guid);
    if (type != kJTBrepSegment) continue;
    ++breps;
    std::unique_ptr<ZUNOJTReader> mem(ZUNOJTTools::ReadEleHeaderZLIB(true, &file));
    EXPECT_NE(mem, nullptr);
    if (!mem) continue;
    const uint64_t start = mem->Tell();
    const int elementLength = mem->ReadInt32();
    mem->ReadGuid();
    mem->ReadByte();
    if (mem->GetMajorVersion() >= 9) mem->ReadInt32();
    ZUNOJTBrepData b;
    b.Read(mem.get());
    // The samples' JT 8 elements end with seven Int32 after the geometry (like
    // those opening the JT 10 trailer), which the reader leaves to the
    // dispatch's seek.
    const uint64_t unread = mem->GetMajorVersion() <= 9 ? kJT8TrailerBytes : 0;
    EXPECT_EQ(mem->Tell() + unread, start + 4 + static_cast<uint64_t>(elementLength));
    EXPECT_FALSE(mem->HasOverrun());
    CheckTopology(b);
    WalkGeometry(b);
  }
  return breps;
}

TEST(BrepSamples, FishingReelParts) {
  JT_REQUIRE_SAMPLE(dir, "pyopenjt/fishing_reel");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".jt") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    EXPECT_EQ(CheckBrepSegments(entry.path()), 1);
  }
  EXPECT_EQ(files, 12);
}

}  // namespace
