/*
 * Reads one boundary-representation element, or a set of free curves, from a reader into count
 * fields and separately owned topology, surface, curve and point holders. The counts come first
 * and steer the rest: they decide which blocks are read and cap how many values a per-entity
 * packet may deliver. Blocks carry no names in the data, so the order of the calls is the file
 * format, and a value that is not kept must still be read to leave the reader at the next one. The
 * major version of the reader selects field widths, predictors and optional blocks. A holder has
 * to be created before its block is read, because the block readers return at once on a null
 * holder.
 */
#include "ZUNOJTBrepData.h"

#include <cfloat>
#include <optional>

#include "JTCheck.h"
#include "ZUNOJTCodecFailure.h"
#include "ZUNOException.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJT2DCurveData.h"
#include "ZUNOJT3DCurveData.h"
#include "ZUNOJTPointData.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTSurfaceData.h"
#include "ZUNOJTTools.h"
#include "ZUNOJTTopologyData.h"
#include "ctpntWeight.h"
#include "nonTrivialKnotVector.h"

namespace {

constexpr CDP kIntPacket = 0;
constexpr CDP kDoublePacket = 1;
// 64-bit values of the third CAD-tag packet.
constexpr CDP kWidePacket = 3;
// Wireframe arrays of JT 9 files come as version-2 packets of this kind.
constexpr CDP kNestedPacket = 2;

// Points are stored as plain singles, so this gives 12 bytes per point for the size check in
// ReadPointGeometricData.
constexpr int kFloatsPerPoint = 3;

// CodecLocal takes an integer and a double output; the one this kind of packet does not need gets
// a scratch array that is dropped on return.
void IntPacket(ZUNOJTReader* reader, PredictorType predictor, ZUNODynamicArray<int>& out) {
  ZUNODynamicArray<double> unused;
  ZUNOJTTools::CodecLocal(reader, kIntPacket, predictor, out, unused);
}

void DoublePacket(ZUNOJTReader* reader, ZUNODynamicArray<double>& out) {
  ZUNODynamicArray<int> unused;
  ZUNOJTTools::CodecLocal(reader, kDoublePacket, PredictorNULL, unused, out);
}

// An array of at most one value per entity of a kind: entities is that
// kind's count, checked against the bytes when it was read (a negative count
// bounds nothing; the bytes left do).
void EntityPacket(ZUNOJTReader* reader, PredictorType predictor, ZUNODynamicArray<int>& out, int entities) {
  // The limit sits in an optional so that it is set up only for a non-negative count and yet lives
  // until the packet below has been read. Declared inside the if, it would be destroyed before the
  // read.
  std::optional<jt::PacketValueLimit> perEntity;
  if (entities >= 0) perEntity.emplace(entities);
  IntPacket(reader, predictor, out);
}

// An entity count no packet could deliver from the bytes left is corrupt.
void CheckEntityCount(ZUNOJTReader* reader, int count) { jt::CheckValuesFitBytes(count, reader->GetRemaining()); }

// Per-entity arrays: no predictor from JT 10 on, Lag1 before.
PredictorType EntityPredictor(ZUNOJTReader* reader) { return reader->GetMajorVersion() > 9 ? PredictorNULL : Lag1; }
// Index lists: Lag1 from JT 10 on, Stride1 before.
PredictorType IndexPredictor(ZUNOJTReader* reader) { return reader->GetMajorVersion() > 9 ? Lag1 : Stride1; }


// A count of items of itemSize bytes each that the remaining bytes cannot hold.
bool Oversized(ZUNOJTReader* reader, int count, uint64_t itemSize) {
  // Dividing the remaining bytes avoids the overflow that multiplying count by itemSize could
  // bring. With 10 bytes left and 4-byte items the quotient is 2, so a count of 2 passes and 3 is
  // oversized. Zero and negative counts are not oversized.
  return count > 0 && static_cast<uint64_t>(count) > reader->GetRemaining() / itemSize;
}

// The entity sets of each category hold entity indices: at most `entities`
// of them (a negative count, or none given, bounds nothing).
void ReadKnotCategories(ZUNOJTReader* reader, nonTrivialKnotVector& record, PredictorType predictor,
                        int entities = -1) {
  const int n = reader->ReadInt32();
  // Tested before Resize, so that a corrupt count cannot ask for a huge array.
  JT_CHECK(!Oversized(reader, n, 4), "knot-category count beyond the data");
  record.flags.Resize(n);
  // Every announced flag is read, even beyond kCategoryCount, because the first set packet begins
  // right after the last flag.
  for (int k = 0; k < record.flags.GetSize(); ++k) record.flags[k] = reader->ReadInt32();
  // Missing flags read as 0.
  for (int k = 0; k < nonTrivialKnotVector::kCategoryCount; ++k) {
    // A set has a packet in the data only if its flag is exactly 1. Reading one for another flag
    // value would consume the packet of a later category.
    if (k >= record.flags.GetSize() || record.flags[k] != 1) continue;
    ZUNODynamicArray<double> unused;
    std::optional<jt::PacketValueLimit> perEntity;
    if (entities >= 0) perEntity.emplace(entities);
    ZUNOJTTools::CodecHash(reader, kIntPacket, predictor, record.sets[k], unused);
  }
}

// Fills the record from a leading integer, a packet of numbers and a packet of weights, in that
// order. Number i is the key under which weight i is inserted. No entity limit applies here; the
// caller passes no count.
void ReadWeights(ZUNOJTReader* reader, ctpntWeight& record) {
  // Kept as read; the number of pairs comes from the packet sizes, not from this value.
  record.leadingValue = reader->ReadInt32();
  ZUNODynamicArray<int> numbers;
  ZUNODynamicArray<double> weights;
  IntPacket(reader, IndexPredictor(reader), numbers);
  DoublePacket(reader, weights);
  // Only the pairs both packets hold.
  const int n = numbers.GetSize() < weights.GetSize() ? numbers.GetSize() : weights.GetSize();
  // With 5 numbers and 3 weights, n is 3 and the last two numbers are dropped.
  for (int i = 0; i < n; ++i) record.weights.Insert(numbers[i], weights[i]);
}

}  // namespace

// All counts start at zero, so a holder that has not been read describes an empty element. The
// degenerate counts, the initial vertex count and the surface area are not written by the reading
// methods below and keep their zeros through a read.
ZUNOJTBrepData::ZUNOJTBrepData()
    : kind_(0), colour_{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX}, layer_(-1), version_(0), segmentGuid_{},
      regionCount_(0), shellCount_(0), faceCount_(0), loopCount_(0), coedgeCount_(0), edgeCount_(0),
      vertexCount_(0), surfaceCount_(0), mcsCurveCount_(0), pcsCurveCount_(0), pointCount_(0),
      degenerateEdgeCount_(0), degenerateCoedgeCount_(0), initVertexCount_(0), surfaceArea_(0.0) {}

// Defaulted here, where the headers of the held topology, surface, curve and point types are
// included, so that the smart pointers destroy complete types.
ZUNOJTBrepData::~ZUNOJTBrepData() = default;

// Reads the version, the counts, the topology and the geometry, then the CAD tags from JT 10 on. A
// null reader leaves the object as it was.
void ZUNOJTBrepData::Read(ZUNOJTReader* reader) {
  if (!reader) return;
  const int major = reader->GetMajorVersion();
  // The version field shrinks with the format: 4 bytes before JT 9, 2 bytes in JT 9 and 1 signed
  // byte after it. The cast keeps the sign, so a byte of 0xFF becomes -1, not 255.
  if (major < 9)
    version_ = reader->ReadInt32();
  else if (major == 9)
    version_ = reader->ReadUInt16();
  else
    version_ = static_cast<signed char>(reader->ReadChar());
  // Up to JT 9 another 32-bit value stands before the counts. It is not kept, but skipping the
  // read would shift every count by one field.
  if (reader->GetMajorVersion() <= 9) reader->ReadUInt32();
  ReadTopologicalEntityCounts(reader);
  ReadGeometricEntityCounts(reader);
  if (reader->GetMajorVersion() <= 9) {
    // ReadCoordF64 hands over an object that the caller must free. The coordinate and the double
    // after it are read just to move past them.
    delete reader->ReadCoordF64();
    reader->ReadDouble();
  }
  // Without regions the reader stays right after the header, and neither geometry nor CAD tags are
  // read. Other counts may then be positive while their holders were not created, so code using a
  // holder must test the pointer, not the count.
  if (regionCount_ <= 0) return;
  ReadTopologyData(reader);
  ReadGeometricData(reader);
  if (reader->GetMajorVersion() <= 9) return;
  ReadCADTagDataForJTBRep(reader);
}

// Fills the same object from a wireframe element: two integer arrays if there are edges, then 3D
// curves, then optional CAD tags. No topology holder is created on this path, and kind_ becomes 2.
void ZUNOJTBrepData::ReadFreeCurve(ZUNOJTReader* reader) {
  if (!reader) return;
  kind_ = 2;
  const int major = reader->GetMajorVersion();
  // The version field is consumed but not stored in version_. Before JT 9 there is none here, and
  // the edge count comes first.
  if (major == 9)
    reader->ReadUInt16();
  else if (major > 9)
    reader->ReadChar();
  edgeCount_ = reader->ReadInt32();
  mcsCurveCount_ = reader->ReadInt32();
  CheckEntityCount(reader, mcsCurveCount_);
  if (edgeCount_ > 0) {
    // Both arrays use the same packet form, first freeCurve1_, then freeCurve2_. The form depends
    // on the major version: nested version-2 packets with Lag1 in JT 9, integer version-2 packets
    // without predictor from JT 10 on, and the older packet reader with Lag1 before. Array sizes
    // come from the packets, not from edgeCount_.
    for (ZUNODynamicArray<int>* array : {&freeCurve1_, &freeCurve2_}) {
      if (reader->GetMajorVersion() == 9)
        *array = ReadInt32CDP2(reader, kNestedPacket, Lag1, false);
      else if (reader->GetMajorVersion() > 9)
        *array = ReadInt32CDP2(reader, kIntPacket, PredictorNULL, false);
      else
        IntPacket(reader, Lag1, *array);
    }
  }
  if (mcsCurveCount_ != 0) {
    // Must exist before the next call, which skips the whole block when curve3D_ is null.
    curve3D_.reset(new ZUNOJT3DCurveData());
    Read3DCompressedCurveData(reader);
    // The block reader takes its limits from mcsCurveCount_, not from this copy, so the copy can
    // be set after reading.
    curve3D_->curveCount_ = mcsCurveCount_;
  }
  reader->ReadInt32();
  // The tag block follows only for a flag of exactly 1 in JT 10 or later; in earlier versions the
  // flag is read and has no effect.
  const uint32_t flag = reader->ReadUInt32();
  if (flag == 1 && reader->GetMajorVersion() > 9) ReadCompressedCADTagData(reader);
}

// Reads the seven counts in file order, then checks them in a second pass. That way each count is
// measured against the bytes left after the whole group, which is where the packets begin.
void ZUNOJTBrepData::ReadTopologicalEntityCounts(ZUNOJTReader* reader) {
  if (!reader) return;
  for (int32_t* count : {&regionCount_, &shellCount_, &faceCount_, &loopCount_, &coedgeCount_, &edgeCount_,
                         &vertexCount_})
    *count = reader->ReadInt32();
  for (int32_t count : {regionCount_, shellCount_, faceCount_, loopCount_, coedgeCount_, edgeCount_, vertexCount_})
    CheckEntityCount(reader, count);
}

void ZUNOJTBrepData::ReadGeometricEntityCounts(ZUNOJTReader* reader) {
  if (!reader) return;
  // File order; PCS comes before MCS.
  for (int32_t* count : {&surfaceCount_, &pcsCurveCount_, &mcsCurveCount_, &pointCount_})
    *count = reader->ReadInt32();
  // pointCount_ is left out because points are not stored in packets; ReadPointGeometricData
  // checks it against 12 bytes per point instead.
  for (int32_t count : {surfaceCount_, pcsCurveCount_, mcsCurveCount_}) CheckEntityCount(reader, count);
}

void ZUNOJTBrepData::ReadCADTagDataForJTBRep(ZUNOJTReader* reader) {
  if (!reader) return;
  // Seven integers, 28 bytes, stand before the flag and are not kept.
  for (int i = 0; i < 7; ++i) reader->ReadInt32();
  if (reader->ReadUInt32() != 1) return;
  ReadCompressedCADTagData(reader);
}

// Skips a byte and an integer, then reads the tag count and three packets. The version test is
// repeated here because ReadFreeCurve and ReadCADTagDataForJTBRep both lead to this method. A
// count of zero or less means no packets follow.
void ZUNOJTBrepData::ReadCompressedCADTagData(ZUNOJTReader* reader) {
  if (!reader || reader->GetMajorVersion() <= 9) return;
  reader->ReadChar();
  reader->ReadInt32();
  const int tagCount = reader->ReadInt32();
  if (tagCount <= 0) return;
  CheckEntityCount(reader, tagCount);
  // A named object, so that the limit lasts until the method returns and covers all three packets.
  // An unnamed temporary would end at the semicolon.
  const jt::PacketValueLimit perTag(tagCount);
  IntPacket(reader, PredictorNULL, cadTag1_);
  IntPacket(reader, PredictorNone, cadTag2_);
  // The third packet carries 64-bit values that this holder does not keep.
  ZUNODynamicArray<int> unusedInts;
  ZUNODynamicArray<double> unusedWide;
  ZUNOJTTools::CodecLocal(reader, kWidePacket, PredictorNULL, unusedInts, unusedWide);
}

// ---- Topology -------------------------------------------------------------

void ZUNOJTBrepData::ReadTopologyData(ZUNOJTReader* reader) {
  // The topology holder gets its own copies of the seven counts, so it can be used without this
  // object. The blocks then follow from regions down to vertices.
  if (!reader) return;
  topology_.reset(new ZUNOJTTopologyData());
  topology_->regionCount_ = regionCount_;
  topology_->shellCount_ = shellCount_;
  topology_->faceCount_ = faceCount_;
  topology_->loopCount_ = loopCount_;
  topology_->coedgeCount_ = coedgeCount_;
  topology_->edgeCount_ = edgeCount_;
  topology_->vertexCount_ = vertexCount_;
  // Needs no count test, since Read has already returned when there are no regions. The other
  // kinds may be absent, and then their packets are not read.
  ReadRegionsTopologyData(reader);
  if (shellCount_ >= 1) ReadShellsTopologyData(reader);
  if (faceCount_ > 0) ReadFacesTopologyData(reader);
  if (loopCount_ > 0) ReadLoopsTopologyData(reader);
  if (coedgeCount_ > 0) ReadCoEdgesTopologyData(reader);
  if (edgeCount_ > 0) ReadEdgesTopologyData(reader);
  if (vertexCount_ > 0) ReadVerticesTopologyData(reader);
}

// As in the other topology readers, the arrays of one kind run in parallel: index i means the same
// region in each. A packet may deliver fewer values than the count, so test the array size before
// indexing.
void ZUNOJTBrepData::ReadRegionsTopologyData(ZUNOJTReader* reader) {
  if (!reader || !topology_) return;
  EntityPacket(reader, Lag1, topology_->regionFirstShell_, regionCount_);
  EntityPacket(reader, Lag1, topology_->regionLastShell_, regionCount_);
  EntityPacket(reader, Lag1, topology_->regionTag_, regionCount_);
}

void ZUNOJTBrepData::ReadShellsTopologyData(ZUNOJTReader* reader) {
  if (!reader || !topology_) return;
  EntityPacket(reader, Lag1, topology_->shellFirstFace_, shellCount_);
  EntityPacket(reader, Lag1, topology_->shellLastFace_, shellCount_);
  EntityPacket(reader, Lag1, topology_->shellTag_, shellCount_);
  EntityPacket(reader, Lag1, topology_->shellFlag_, shellCount_);
}

void ZUNOJTBrepData::ReadFacesTopologyData(ZUNOJTReader* reader) {
  if (!reader || !topology_) return;
  EntityPacket(reader, Lag1, topology_->faceFirstLoop_, faceCount_);
  EntityPacket(reader, Lag1, topology_->faceLastLoop_, faceCount_);
  EntityPacket(reader, Lag1, topology_->faceSurface_, faceCount_);
  EntityPacket(reader, Lag1, topology_->faceTag_, faceCount_);
  // Flags use Xor1, where a value is its residual XORed with the value before. After a 1, the
  // flags 1, 1, 0 have the residuals 0, 0, 1, so runs of equal flags turn into zeros.
  EntityPacket(reader, Xor1, topology_->faceReverseNormal_, faceCount_);
}

void ZUNOJTBrepData::ReadLoopsTopologyData(ZUNOJTReader* reader) {
  if (!reader || !topology_) return;
  EntityPacket(reader, Lag1, topology_->loopFirstCoedge_, loopCount_);
  EntityPacket(reader, Lag1, topology_->loopLastCoedge_, loopCount_);
  EntityPacket(reader, Lag1, topology_->loopTag_, loopCount_);
  EntityPacket(reader, Xor1, topology_->loopAntiHFlag_, loopCount_);
}

// The first two packets link a coedge to its edge and to its PCS curve. The indices are stored as
// read and not compared with edgeCount_ or pcsCurveCount_ here.
void ZUNOJTBrepData::ReadCoEdgesTopologyData(ZUNOJTReader* reader) {
  if (!reader || !topology_) return;
  EntityPacket(reader, Lag1, topology_->coedgeEdge_, coedgeCount_);
  EntityPacket(reader, Lag1, topology_->coedgePCS_, coedgeCount_);
  EntityPacket(reader, Lag1, topology_->coedgeTag_, coedgeCount_);
  EntityPacket(reader, Xor1, topology_->coedgeMCSReversed_, coedgeCount_);
}

void ZUNOJTBrepData::ReadEdgesTopologyData(ZUNOJTReader* reader) {
  if (!reader || !topology_) return;
  EntityPacket(reader, Lag1, topology_->edgeStartVertex_, edgeCount_);
  EntityPacket(reader, Lag1, topology_->edgeEndVertex_, edgeCount_);
  EntityPacket(reader, Lag1, topology_->edgeMCSCurve_, edgeCount_);
  EntityPacket(reader, Lag1, topology_->edgeTag_, edgeCount_);
}

// Last topology block; the geometry starts directly after its second packet.
void ZUNOJTBrepData::ReadVerticesTopologyData(ZUNOJTReader* reader) {
  if (!reader || !topology_) return;
  EntityPacket(reader, Lag1, topology_->vertexArray1_, vertexCount_);
  EntityPacket(reader, Lag1, topology_->vertexArray2_, vertexCount_);
}

// ---- Geometry -------------------------------------------------------------

void ZUNOJTBrepData::ReadGeometricData(ZUNOJTReader* reader) {
  // The blocks come in the order of the geometric counts: surfaces, PCS curves, MCS curves,
  // points. Each holder is created just before its reader runs, and a kind with no entities leaves
  // its holder untouched.
  if (!reader) return;
  if (surfaceCount_ > 0) {
    surface_.reset(new ZUNOJTSurfaceData(reader->GetMajorVersion()));
    surface_->surfaceCount_ = surfaceCount_;
    ReadSurfacesGeometricData(reader);
  }
  if (pcsCurveCount_ > 0) {
    curve2D_.reset(new ZUNOJT2DCurveData());
    curve2D_->curveCount_ = pcsCurveCount_;
    ReadPCSCurvesGeometricData(reader);
  }
  if (mcsCurveCount_ > 0) {
    curve3D_.reset(new ZUNOJT3DCurveData());
    curve3D_->curveCount_ = mcsCurveCount_;
    ReadMCSCurvesGeometricData(reader);
  }
  if (pointCount_ >= 1) {
    points_.reset(new ZUNOJTPointData());
    ReadPointGeometricData(reader);
  }
}

// Per-surface arrays come first, then the data shared by all surfaces: weights, control points and
// knots. The per-surface packets are capped by surfaceCount_; the shared ones are not, as a
// surface owns many of those values.
void ZUNOJTBrepData::ReadSurfacesGeometricData(ZUNOJTReader* reader) {
  if (!reader || !surface_) return;
  ReadNonTrivialKnotVectorNURBSSurfaceIndices(reader);
  EntityPacket(reader, EntityPredictor(reader), surface_->baseTypes_, surfaceCount_);
  ReadNURBSSurfaceDegree(reader);
  ReadNURBSSurfaceControlPointCounts(reader);
  EntityPacket(reader, EntityPredictor(reader), surface_->dimensions_, surfaceCount_);
  // Lag1 in every version, unlike the neighbouring arrays and the reserved_ array of the curves,
  // which follow EntityPredictor.
  EntityPacket(reader, Lag1, surface_->reserved_, surfaceCount_);
  surface_->weights_.reset(new ctpntWeight());
  ReadWeights(reader, *surface_->weights_);
  ReadNURBSSurfaceControlPoints(reader);
  ReadNURBSSurfaceKnotVectors(reader);
}

// Two complete category records follow each other, U before V, each with its own flags and sets.
// Both start from new objects, so nothing of an earlier read remains.
void ZUNOJTBrepData::ReadNonTrivialKnotVectorNURBSSurfaceIndices(ZUNOJTReader* reader) {
  if (!reader || !surface_) return;
  surface_->uKnotCategories_.reset(new nonTrivialKnotVector());
  surface_->vKnotCategories_.reset(new nonTrivialKnotVector());
  ReadKnotCategories(reader, *surface_->uKnotCategories_, IndexPredictor(reader), surfaceCount_);
  ReadKnotCategories(reader, *surface_->vKnotCategories_, IndexPredictor(reader), surfaceCount_);
}

// EntityPredictor gives Lag1 in JT 9 and no predictor in JT 10. A wrong choice would still decode,
// but to wrong degrees.
void ZUNOJTBrepData::ReadNURBSSurfaceDegree(ZUNOJTReader* reader) {
  if (!reader || !surface_) return;
  EntityPacket(reader, EntityPredictor(reader), surface_->uDegrees_, surfaceCount_);
  EntityPacket(reader, EntityPredictor(reader), surface_->vDegrees_, surfaceCount_);
}

void ZUNOJTBrepData::ReadNURBSSurfaceControlPointCounts(ZUNOJTReader* reader) {
  if (!reader || !surface_) return;
  EntityPacket(reader, EntityPredictor(reader), surface_->uCtpCounts_, surfaceCount_);
  EntityPacket(reader, EntityPredictor(reader), surface_->vCtpCounts_, surfaceCount_);
}

// A single packet holds the control-point values of all surfaces, so the part belonging to one
// surface has to be worked out from the per-surface arrays.
void ZUNOJTBrepData::ReadNURBSSurfaceControlPoints(ZUNOJTReader* reader) {
  if (!reader || !surface_) return;
  DoublePacket(reader, surface_->controlPoints_);
}

// The U knots of all surfaces come in one packet, then the V knots in another.
void ZUNOJTBrepData::ReadNURBSSurfaceKnotVectors(ZUNOJTReader* reader) {
  if (!reader || !surface_) return;
  DoublePacket(reader, surface_->uKnots_);
  DoublePacket(reader, surface_->vKnots_);
}

void ZUNOJTBrepData::ReadPCSCurvesGeometricData(ZUNOJTReader* reader) {
  if (!reader || !curve2D_) return;
  ReadTrivialPCSCurves(reader);
  Read2DCompressedCurveData(reader);
}

// The three flags stand together before the first packet, so all are read before any is acted on.
// A packet group is present only if its flag is 1, and the groups keep the order of the flags.
void ZUNOJTBrepData::ReadTrivialPCSCurves(ZUNOJTReader* reader) {
  if (!reader || !curve2D_) return;
  ZUNOJT2DCurveData& c = *curve2D_;
  c.domainLoopFlag_ = reader->ReadInt32();
  c.boxLoopFlag_ = reader->ReadInt32();
  c.uvCurveFlag_ = reader->ReadInt32();
  if (c.domainLoopFlag_ == 1) IntPacket(reader, Lag1, c.domainLoopIndices_);
  if (c.boxLoopFlag_ == 1) {
    // This group has two packets, indices and then corner values; both must be read for the third
    // group to start at the right place.
    IntPacket(reader, Lag1, c.boxLoopIndices_);
    DoublePacket(reader, c.boxCorners_);
  }
  if (c.uvCurveFlag_ == 1) {
    IntPacket(reader, Lag1, c.uvCurveIndices_);
    IntPacket(reader, Lag1, c.uvCurveCodes_);
  }
}

// Shared by the 2D and the 3D curves, whose holders have the same member names. The parameter
// curves caps the per-curve packets; weights, control points and knots cover all curves together
// and are not capped by it. The body is in this source file, so the template can be instantiated
// implicitly only from here.
template <typename Curves>
void ZUNOJTBrepData::ReadCompressedCurveArrays(ZUNOJTReader* reader, Curves& c, int curves) {
  c.knotCategories_.reset(new nonTrivialKnotVector());
  ReadKnotCategories(reader, *c.knotCategories_, IndexPredictor(reader), curves);
  EntityPacket(reader, EntityPredictor(reader), c.baseTypes_, curves);
  EntityPacket(reader, EntityPredictor(reader), c.degrees_, curves);
  EntityPacket(reader, EntityPredictor(reader), c.ctpCounts_, curves);
  EntityPacket(reader, EntityPredictor(reader), c.dimensions_, curves);
  EntityPacket(reader, EntityPredictor(reader), c.reserved_, curves);
  c.weights_.reset(new ctpntWeight());
  ReadWeights(reader, *c.weights_);
  DoublePacket(reader, c.controlPoints_);
  DoublePacket(reader, c.knots_);
}

void ZUNOJTBrepData::Read2DCompressedCurveData(ZUNOJTReader* reader) {
  if (reader && curve2D_) ReadCompressedCurveArrays(reader, *curve2D_, pcsCurveCount_);
}

// Refills the category record of an existing 2D holder, so Read2DCompressedCurveData or similar
// code must have created it. Stride1 is fixed here; it is what IndexPredictor selects before JT
// 10.
void ZUNOJTBrepData::Read2DNonTrivialKnotVectorNURBSCurveIndices(ZUNOJTReader* reader) {
  if (!reader || !curve2D_ || !curve2D_->knotCategories_) return;
  ReadKnotCategories(reader, *curve2D_->knotCategories_, Stride1, pcsCurveCount_);
}

void ZUNOJTBrepData::ReadMCSCurvesGeometricData(ZUNOJTReader* reader) { Read3DCompressedCurveData(reader); }

void ZUNOJTBrepData::Read3DCompressedCurveData(ZUNOJTReader* reader) {
  if (reader && curve3D_) ReadCompressedCurveArrays(reader, *curve3D_, mcsCurveCount_);
}

// The caller owns the record and gives no curve count, so the default of -1 applies and the sets
// get no per-entity limit.
void ZUNOJTBrepData::ReadNonTrivialKnotVectorNURBSCurveIndices(ZUNOJTReader* reader, nonTrivialKnotVector* record) {
  if (!reader || !record) return;
  ReadKnotCategories(reader, *record, IndexPredictor(reader));
}

void ZUNOJTBrepData::ReadCompressedEntityListforNonTrivialKnot(ZUNOJTReader* reader, nonTrivialKnotVector* record) {
  ReadNonTrivialKnotVectorNURBSCurveIndices(reader, record);
}

void ZUNOJTBrepData::ReadNURBSCurveControlPointWeights(ZUNOJTReader* reader, ctpntWeight* record) {
  if (!reader || !record) return;
  ReadWeights(reader, *record);
}

void ZUNOJTBrepData::ReadCompressedControlPointWeightsData(ZUNOJTReader* reader, ctpntWeight* record) {
  ReadNURBSCurveControlPointWeights(reader, record);
}

// Decodes a packet of doubles and drops it; the effect is to move the reader past it.
void ZUNOJTBrepData::ReadNURBSCurveControlPoints(ZUNOJTReader* reader) {
  if (!reader) return;
  ZUNODynamicArray<double> unused;
  DoublePacket(reader, unused);
}

void ZUNOJTBrepData::ReadPointGeometricData(ZUNOJTReader* reader) {
  if (!reader || !points_) return;
  // Checked before Reserve, so that memory is requested only for points the data can hold. With
  // 120 bytes left, 10 points pass and 11 fail.
  JT_CHECK(!Oversized(reader, pointCount_, kFloatsPerPoint * sizeof(float)), "point count beyond the data");
  points_->points_.Clear();
  points_->points_.Reserve(pointCount_);
  for (int i = 0; i < pointCount_; ++i) {
    CoordF32 p;
    p.x = reader->ReadSingle();
    p.y = reader->ReadSingle();
    p.z = reader->ReadSingle();
    points_->points_.Add(p);
  }
  // Set after the loop, so the holder does not announce points before they have all been added.
  points_->pointCount_ = pointCount_;
}

// ---- Holder ---------------------------------------------------------------

void ZUNOJTBrepData::GetCADTagArrays(ZUNODynamicArray<int>& a1, ZUNODynamicArray<int>& a2,
                                     ZUNODynamicArray<int>& a3) const {
  // The address tests skip the copy when the caller passes the member itself. Otherwise the
  // caller's array is replaced by a copy. The third array comes from cadTag3_, which
  // ReadCompressedCADTagData does not fill.
  if (&a1 != &cadTag1_) a1 = cadTag1_;
  if (&a2 != &cadTag2_) a2 = cadTag2_;
  if (&a3 != &cadTag3_) a3 = cadTag3_;
}

// Writes the counts and the surface area as text, not the geometry arrays. A null path means
// JToop.txt in the working directory, and an existing file is overwritten. If the file cannot be
// opened, the method returns without a message.
void ZUNOJTBrepData::DumpGeometryData(const char* path) const {
  FILE* f = std::fopen(path ? path : "JToop.txt", "w");
  if (!f) return;
  std::fprintf(f, "Geometry Data ********** \n");
  std::fprintf(f, "Surface count = %d \n", surfaceCount_);
  std::fprintf(f, "MCS count = %d \n", mcsCurveCount_);
  std::fprintf(f, "PCS count = %d \n", pcsCurveCount_);
  std::fprintf(f, "Point count = %d \n", pointCount_);
  std::fprintf(f, "Deg Edges = %d \n", degenerateEdgeCount_);
  std::fprintf(f, "Deg Coedges = %d \n", degenerateCoedgeCount_);
  std::fprintf(f, "Vertex count from Initialization = %d \n", initVertexCount_);
  std::fprintf(f, "Surface Area = %lf \n", surfaceArea_);
  for (int i = 0; i < 4; ++i) std::fprintf(f, "\n");
  std::fclose(f);
}
