// Wire-harness data block: a header of eight Int32 (a leading value, then the
// counts of the seven lists below), the lists, and a trailer of five Int32.
// The host constructs the object, calls Read at the block and reads the lists.
//
// Ownership: the object owns every record of its lists, with their curves and
// control points; copies are deep. A curve owns its control points.
//
// Bad input: a negative count means no records. A count the remaining bytes
// cannot hold at the smallest size of its record reads nothing more: the
// reader is left exhausted with its overrun flag set, the records read so far
// are kept, and no record is made for data that are not there.
#pragma once
#include <cfloat>
#include <cstdint>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"

class ZUNOJTReader;

struct Harness {
  ZUNOJT_MEMORY_OPERATORS
  int32_t value1 = 0, value2 = 0, value3 = 0, value4 = 0, value5 = 0, value6 = 0;
};

struct Bundle {
  ZUNOJT_MEMORY_OPERATORS
  int32_t value1 = 0, value2 = 0, value3 = 0;
};

struct Wire {
  ZUNOJT_MEMORY_OPERATORS
  int32_t value1 = 0, value2 = 0, value3 = 0;
  RGBA color{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};  // unset until read
  float value4 = 0;
};

struct WireSegment {
  ZUNOJT_MEMORY_OPERATORS
  int32_t value1 = 0, value2 = 0;
};

struct BranchNode {
  ZUNOJT_MEMORY_OPERATORS
  int32_t value1 = 0, value2 = 0;
};

// NURBS curve: degree + 1 + controlPointCount knots; dimension 4 fills the
// homogeneous list, any other dimension the plain one.
struct ZUNOJT_EXPORT NurbsXYZCurve {
  ZUNOJT_MEMORY_OPERATORS
  int32_t degree = 0, controlPointCount = 0, dimension = 0, value4 = 0;
  ZUNODynamicArray<double> knots;
  ZUNODynamicArray<CoordF64*> controlPoints;
  ZUNODynamicArray<HCoordF64*> homogeneousControlPoints;

  NurbsXYZCurve() = default;
  NurbsXYZCurve(const NurbsXYZCurve& other);
  NurbsXYZCurve& operator=(const NurbsXYZCurve& other);
  ~NurbsXYZCurve();
};

struct ZUNOJT_EXPORT BundleSpineCurve {
  ZUNOJT_MEMORY_OPERATORS
  char flag1 = 0;
  double value1 = 0, value2 = 0, value3 = 0;
  char flag2 = 0;
  NurbsXYZCurve* curve = nullptr;  // owned

  BundleSpineCurve() = default;
  BundleSpineCurve(const BundleSpineCurve& other);
  BundleSpineCurve& operator=(const BundleSpineCurve& other);
  ~BundleSpineCurve();
};

class ZUNOJT_EXPORT ZUNOJTWireHarness {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTWireHarness() = default;
  ZUNOJTWireHarness(const ZUNOJTWireHarness& other);
  ZUNOJTWireHarness& operator=(const ZUNOJTWireHarness& other);
  ~ZUNOJTWireHarness();

  // Reads the block at the reader's position, appending to the lists; nothing
  // for a null reader. A Harness count of 0 or less ends the block after the
  // header.
  void Read(ZUNOJTReader* reader);
  // One curve record as a new curve the caller owns; null for a null reader.
  // Lists the bytes cannot hold stay empty (reader exhausted, overrun set).
  NurbsXYZCurve* ReadXYZCurve(ZUNOJTReader* reader);

  // Leading value, then the Harness, Bundle, Wire, WireSegment, BranchNode,
  // BundleSpineCurve and point counts.
  int32_t header[8] = {};
  ZUNODynamicArray<Harness*> harnesses;
  ZUNODynamicArray<Bundle*> bundles;
  ZUNODynamicArray<Wire*> wires;
  ZUNODynamicArray<WireSegment*> wireSegments;
  ZUNODynamicArray<BranchNode*> branchNodes;
  ZUNODynamicArray<BundleSpineCurve*> bundleSpineCurves;
  ZUNODynamicArray<CoordF32*> points;
  int32_t trailer[5] = {};

private:
  void Release();
};
