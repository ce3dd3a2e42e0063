// Wire-harness block reader over arbitrary bytes, then a deep copy and a walk
// over every record. The first byte picks the JT major version (8, 9, 10);
// the rest is the block.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "JTMemory.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTWireHarness.h"

namespace {
double Sum(const NurbsXYZCurve& c) {
  double s = 0;
  for (double k : c.knots) s += k;
  for (const CoordF64* p : c.controlPoints) s += p->x + p->y + p->z;
  for (const HCoordF64* p : c.homogeneousControlPoints) s += p->x + p->y + p->z + p->w;
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const int major = 8 + data[0] % 3;
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(size - 1));
  if (size > 1) std::memcpy(copy, data + 1, size - 1);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(size - 1), major, 0);
  ZUNOJTWireHarness h;
  try {
    h.Read(&reader);
  } catch (const std::bad_alloc&) {
  }
  if (reader.Tell() > static_cast<uint64_t>(size - 1)) std::abort();
  // Every record stands for bytes that were there.
  if (static_cast<uint64_t>(h.harnesses.GetSize()) * 24 > size) std::abort();
  const ZUNOJTWireHarness walked(h);
  volatile double sink = 0;
  for (const BundleSpineCurve* s : walked.bundleSpineCurves)
    if (s->curve) sink = sink + Sum(*s->curve);
  for (const CoordF32* p : walked.points) sink = sink + p->x;
  return 0;
}
