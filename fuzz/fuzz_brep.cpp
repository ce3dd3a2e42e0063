// JT B-Rep and Wireframe Rep element readers, then every getter, over
// arbitrary bytes. The first byte picks the JT major version (8, 9, 10) and
// the element kind; the rest is the element data.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "JTMemory.h"
#include "ZUNOException.h"
#include "ZUNOJT2DCurveData.h"
#include "ZUNOJT3DCurveData.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTPointData.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTSurfaceData.h"
#include "ZUNOJTTopologyData.h"

namespace {

// Each loop runs from -1 up to 63, so a getter sees a negative index, the valid ones and, for
// shorter data, indices past the end.
constexpr int kMaxIndex = 64;

// Frees both arrays. The pointers come by value, so the caller's copies still hold the freed
// addresses: each getter must set them again, even for a bad index, before the next call here.
void Knots(int count, int* mults, double* knots) {
  // The multiplicities of a rebuilt vector never leave the allocation.
  for (int k = 0; k < count; ++k) (void)mults[k];
  JTMemoryFree(knots);
  JTMemoryFree(mults);
}

void Walk(const ZUNOJTBrepData& b) {
  int count = 0;
  double* knots = nullptr;
  int* mults = nullptr;
  double uRange[2] = {0, 1}, vRange[2] = {0, 1};
  if (const ZUNOJTSurfaceData* s = b.GetSurface()) {
    int cu = 0, cv = 0;
    for (int i = -1; i < kMaxIndex; ++i) {
      s->GetKnot_u(i, cu, count, knots, mults);
      Knots(count, mults, knots);
      s->GetKnot_v(i, cv, count, knots, mults);
      Knots(count, mults, knots);
      double* w = s->GetSurfWeights(i);
      // The flag alternates with the index: -1 and 1 give 1, 0 and 2 give 0.
      JTMemoryFree(s->GetSurfControlPoints(i, i & 1, 2.0, nullptr));
      JTMemoryFree(w);
    }
  }
  if (const ZUNOJT2DCurveData* c = b.Get2DCurve()) {
    int ck = 0, cp = 0;
    for (int i = -1; i < kMaxIndex; ++i) {
      c->GetCu2DKnot(i, ck, count, knots, mults);
      Knots(count, mults, knots);
      JTMemoryFree(c->GetCu2DCtpnts(i, i & 1, cp, uRange, vRange));
      JTMemoryFree(c->GetCu2DWeights(i));
    }
  }
  if (const ZUNOJT3DCurveData* c = b.Get3DCurve()) {
    int ck = 0;
    for (int i = -1; i < kMaxIndex; ++i) {
      c->GetCu3DKnot(i, ck, count, knots, mults);
      Knots(count, mults, knots);
      JTMemoryFree(c->GetCu3DCtpnts(i, 1.0));
      JTMemoryFree(c->GetCu3DWeights(i));
    }
  }
  if (const ZUNOJTPointData* p = b.GetPointsData())
    for (int i = -1; i < kMaxIndex; ++i) JTMemoryFree(p->getPointCooord(i));
  if (ZUNOJTTopologyData* t = b.GetTopology()) {
    t->ProcessEdgeCoedgeMapForRegion();
    for (int i = -1; i < kMaxIndex; ++i) {
      // The edge index goes in unchecked, so the lookup also gets whatever was returned for an
      // index out of range.
      t->GetPartnerCoedgeIndex(i, t->GetCoedgeEdgeIndex(i));
      t->GetFaceSurfaceIndex(i);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // One byte sets both choices, and all six pairs can occur: 0x01 gives JT 9 B-Rep, 0x80 gives 8 +
  // 128 % 3 = 10 with wireframe.
  const int major = 8 + data[0] % 3;
  const bool wireframe = (data[0] & 0x80) != 0;
  // Sized to the element data exactly, so that reading one byte too many leaves the allocation.
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(size - 1));
  if (size > 1) std::memcpy(copy, data + 1, size - 1);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(size - 1), major, 0);
  ZUNOJTBrepData b;
  try {
    if (wireframe)
      b.ReadFreeCurve(&reader);
    else
      b.Read(&reader);
  } catch (const Zk_Exception&) {
  } catch (const std::bad_alloc&) {
  }
  if (reader.Tell() > static_cast<uint64_t>(size - 1)) std::abort();
  // Runs after a caught exception too, so the getters must cope with a partly read object.
  Walk(b);
  return 0;
}
