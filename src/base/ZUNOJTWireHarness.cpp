/*
 * Reads a wire harness into lists of heap records and manages their copying and deletion. Read
 * takes eight header integers, of which elements 1 to 7 are the record counts of the seven
 * sections that follow in that order, and ends with the trailer integers. A section's count is
 * checked against the remaining bytes before its records are made. The lists hold raw pointers, so
 * Keep, CopyAll and DeleteAll carry the ownership, and copies are deep.
 */
#include "ZUNOJTWireHarness.h"

#include <memory>
#include <utility>

#include "ZUNOJTReader.h"

namespace {

// Smallest encoded size of each record, for checking a count against the
// bytes that remain before looping over it.
constexpr uint64_t kHarnessBytes = 6 * 4;
constexpr uint64_t kBundleBytes = 3 * 4;
// Three integers, a 16-byte colour and one single, 32 bytes in all.
constexpr uint64_t kWireBytes = 3 * 4 + 16 + 4;
constexpr uint64_t kWireSegmentBytes = 2 * 4;
constexpr uint64_t kBranchNodeBytes = 2 * 4;
constexpr uint64_t kCurveHeaderBytes = 4 * 4;
constexpr uint64_t kSpineCurveBytes = 1 + 3 * 8 + 1 + kCurveHeaderBytes;  // empty knot and point lists
constexpr uint64_t kPointBytes = 3 * 4;
constexpr uint64_t kKnotBytes = 8;
constexpr uint64_t kControlPointBytes = 3 * 8;
constexpr uint64_t kHomogeneousPointBytes = 4 * 8;

// Appends a new record; the list owns it from here on, also when growing the
// list fails.
template <typename T>
T* Keep(ZUNODynamicArray<T*>& list, T* record) {
  // If Add throws, owner deletes the record; after a successful Add, release leaves the list as
  // the sole owner.
  std::unique_ptr<T> owner(record);
  list.Add(record);
  return owner.release();
}

template <typename T>
void DeleteAll(ZUNODynamicArray<T*>& list) {
  for (T* p : list) delete p;
  list.Clear();
}

template <typename T>
void CopyAll(const ZUNODynamicArray<T*>& from, ZUNODynamicArray<T*>& to) {
  // Null entries are copied as null, so indices agree with the source. When a copy throws, the
  // records made so far stay in the target and the caller has to delete them.
  to.Reserve(from.GetSize());
  for (const T* p : from) {
    if (p)
      Keep(to, new T(*p));
    else
      to.Add(nullptr);
  }
}

// Count from the header: negative means none; true when the remaining bytes
// can hold count records of minBytes (otherwise the reader is exhausted).
bool Accept(ZUNOJTReader* reader, int64_t count, uint64_t minBytes) {
  // A count of zero or less passes without a check, and the loops that follow then run zero times.
  return count <= 0 || reader->AcceptCount(count, minBytes);
}

// Fills curve from the reader; false when a list did not fit the bytes.
bool ReadCurve(ZUNOJTReader* reader, NurbsXYZCurve& curve) {
  curve.degree = reader->ReadInt32();
  curve.controlPointCount = reader->ReadInt32();
  curve.dimension = reader->ReadInt32();
  curve.value4 = reader->ReadInt32();
  // Degree 3 with 4 control points gives 8 knots, or 64 bytes. The sum is made in 64 bits because
  // both values come straight from the reader and could overflow 32 bits.
  const int64_t knots = int64_t(curve.degree) + 1 + curve.controlPointCount;
  if (!Accept(reader, knots, kKnotBytes)) return false;
  for (int64_t i = 0; i < knots; ++i) curve.knots.Add(reader->ReadDouble());
  const bool homogeneous = curve.dimension == 4;
  const int64_t points = curve.controlPointCount;
  if (!Accept(reader, points, homogeneous ? kHomogeneousPointBytes : kControlPointBytes)) return false;
  for (int64_t i = 0; i < points; ++i) {
    if (homogeneous)
      Keep(curve.homogeneousControlPoints, reader->ReadHCoordF64());
    else
      Keep(curve.controlPoints, reader->ReadCoordF64());
  }
  return true;
}

}  // namespace

NurbsXYZCurve::NurbsXYZCurve(const NurbsXYZCurve& other)
    : degree(other.degree),
      controlPointCount(other.controlPointCount),
      dimension(other.dimension),
      value4(other.value4),
      knots(other.knots) {
  try {
    CopyAll(other.controlPoints, controlPoints);
    CopyAll(other.homogeneousControlPoints, homogeneousControlPoints);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the records copied so
    // far are deleted here.
    DeleteAll(controlPoints);
    DeleteAll(homogeneousControlPoints);
    throw;
  }
}

NurbsXYZCurve& NurbsXYZCurve::operator=(const NurbsXYZCurve& other) {
  if (this == &other) return *this;
  // Copying first means that a throw here leaves this object as it was; the swaps below then leave
  // the copy with empty point lists.
  NurbsXYZCurve copy(other);
  DeleteAll(controlPoints);
  DeleteAll(homogeneousControlPoints);
  degree = copy.degree;
  controlPointCount = copy.controlPointCount;
  dimension = copy.dimension;
  value4 = copy.value4;
  knots = copy.knots;
  std::swap(controlPoints.std(), copy.controlPoints.std());
  std::swap(homogeneousControlPoints.std(), copy.homogeneousControlPoints.std());
  return *this;
}

NurbsXYZCurve::~NurbsXYZCurve() {
  DeleteAll(controlPoints);
  DeleteAll(homogeneousControlPoints);
}

BundleSpineCurve::BundleSpineCurve(const BundleSpineCurve& other)
    : flag1(other.flag1),
      value1(other.value1),
      value2(other.value2),
      value3(other.value3),
      flag2(other.flag2),
      curve(other.curve ? new NurbsXYZCurve(*other.curve) : nullptr) {}

BundleSpineCurve& BundleSpineCurve::operator=(const BundleSpineCurve& other) {
  if (this == &other) return *this;
  // The new curve is made before the old one is deleted, so a failed allocation leaves this object
  // whole.
  NurbsXYZCurve* copied = other.curve ? new NurbsXYZCurve(*other.curve) : nullptr;
  delete curve;
  curve = copied;
  flag1 = other.flag1;
  value1 = other.value1;
  value2 = other.value2;
  value3 = other.value3;
  flag2 = other.flag2;
  return *this;
}

BundleSpineCurve::~BundleSpineCurve() { delete curve; }

ZUNOJTWireHarness::ZUNOJTWireHarness(const ZUNOJTWireHarness& other) {
  for (int i = 0; i < 8; ++i) header[i] = other.header[i];
  for (int i = 0; i < 5; ++i) trailer[i] = other.trailer[i];
  try {
    CopyAll(other.harnesses, harnesses);
    CopyAll(other.bundles, bundles);
    CopyAll(other.wires, wires);
    CopyAll(other.wireSegments, wireSegments);
    CopyAll(other.branchNodes, branchNodes);
    CopyAll(other.bundleSpineCurves, bundleSpineCurves);
    CopyAll(other.points, points);
  } catch (...) {
    Release();
    throw;
  }
}

ZUNOJTWireHarness& ZUNOJTWireHarness::operator=(const ZUNOJTWireHarness& other) {
  if (this == &other) return *this;
  ZUNOJTWireHarness copy(other);
  Release();
  for (int i = 0; i < 8; ++i) header[i] = copy.header[i];
  for (int i = 0; i < 5; ++i) trailer[i] = copy.trailer[i];
  // The copy's records move over; it is left with empty lists.
  std::swap(harnesses.std(), copy.harnesses.std());
  std::swap(bundles.std(), copy.bundles.std());
  std::swap(wires.std(), copy.wires.std());
  std::swap(wireSegments.std(), copy.wireSegments.std());
  std::swap(branchNodes.std(), copy.branchNodes.std());
  std::swap(bundleSpineCurves.std(), copy.bundleSpineCurves.std());
  std::swap(points.std(), copy.points.std());
  return *this;
}

ZUNOJTWireHarness::~ZUNOJTWireHarness() { Release(); }

// Also leaves the lists empty, which lets operator= swap afterwards without handing old pointers
// to the copy.
void ZUNOJTWireHarness::Release() {
  DeleteAll(harnesses);
  DeleteAll(bundles);
  DeleteAll(wires);
  DeleteAll(wireSegments);
  DeleteAll(branchNodes);
  DeleteAll(bundleSpineCurves);
  DeleteAll(points);
}

void ZUNOJTWireHarness::Read(ZUNOJTReader* reader) {
  if (!reader) return;
  for (int32_t& value : header) value = reader->ReadInt32();
  // Without harness records nothing further is read, not even the trailer.
  if (header[1] <= 0) return;

  // The returns from here on keep the records read so far and leave the trailer unread.
  if (!Accept(reader, header[1], kHarnessBytes)) return;
  for (int64_t i = 0; i < header[1]; ++i) {
    Harness* h = Keep(harnesses, new Harness());
    h->value1 = reader->ReadInt32();
    h->value2 = reader->ReadInt32();
    h->value3 = reader->ReadInt32();
    // value5 precedes value4 in the stream, so these two lines must not be swapped.
    h->value5 = reader->ReadInt32();
    h->value4 = reader->ReadInt32();
    h->value6 = reader->ReadInt32();
  }

  if (!Accept(reader, header[2], kBundleBytes)) return;
  for (int64_t i = 0; i < header[2]; ++i) {
    Bundle* b = Keep(bundles, new Bundle());
    b->value1 = reader->ReadInt32();
    b->value2 = reader->ReadInt32();
    b->value3 = reader->ReadInt32();
  }

  if (!Accept(reader, header[3], kWireBytes)) return;
  for (int64_t i = 0; i < header[3]; ++i) {
    Wire* w = Keep(wires, new Wire());
    w->value1 = reader->ReadInt32();
    w->value2 = reader->ReadInt32();
    w->value3 = reader->ReadInt32();
    reader->ReadRGBA(w->color);
    w->value4 = reader->ReadSingle();
  }

  if (!Accept(reader, header[4], kWireSegmentBytes)) return;
  for (int64_t i = 0; i < header[4]; ++i) {
    WireSegment* s = Keep(wireSegments, new WireSegment());
    s->value1 = reader->ReadInt32();
    s->value2 = reader->ReadInt32();
  }

  if (!Accept(reader, header[5], kBranchNodeBytes)) return;
  for (int64_t i = 0; i < header[5]; ++i) {
    BranchNode* n = Keep(branchNodes, new BranchNode());
    n->value1 = reader->ReadInt32();
    n->value2 = reader->ReadInt32();
  }

  // Spine curves vary in size: the records still to come must fit before
  // each one is made.
  for (int64_t i = 0; i < header[6]; ++i) {
    // With 5 curves and 2 done, the other 3 need at least 3 x 42 = 126 bytes.
    if (!reader->AcceptCount(header[6] - i, kSpineCurveBytes)) return;
    BundleSpineCurve* s = Keep(bundleSpineCurves, new BundleSpineCurve());
    s->flag1 = reader->ReadChar();
    // The stream has value3 ahead of value1 and value2.
    s->value3 = reader->ReadDouble();
    s->value1 = reader->ReadDouble();
    s->value2 = reader->ReadDouble();
    s->flag2 = reader->ReadChar();
    // Attached before it is filled, so the record owns the curve even when ReadCurve stops early.
    s->curve = new NurbsXYZCurve();
    if (!ReadCurve(reader, *s->curve)) return;
  }

  if (!Accept(reader, header[7], kPointBytes)) return;
  for (int64_t i = 0; i < header[7]; ++i) Keep(points, reader->ReadCoordF32());

  for (int32_t& value : trailer) value = reader->ReadInt32();
}

// The caller owns the result. It is null just for a null reader; when a list does not fit the
// bytes, the curve comes back with what was read before it.
NurbsXYZCurve* ZUNOJTWireHarness::ReadXYZCurve(ZUNOJTReader* reader) {
  if (!reader) return nullptr;
  std::unique_ptr<NurbsXYZCurve> curve(new NurbsXYZCurve());
  ReadCurve(reader, *curve);
  return curve.release();
}
