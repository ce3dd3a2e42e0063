// One JT B-rep (or wireframe) segment read into memory: entity counts, the
// topology and geometry data objects it owns, the wireframe's free-curve
// arrays and the compressed CAD-tag arrays, plus the colour, name, layer and
// segment GUID its callers give it.
//
// Reading: every read operation does nothing for a null reader. Reads are
// bounded by the reader (past its end values are 0); a packet that cannot be
// decoded, or a count that the remaining bytes cannot hold, throws
// Zk_Exception, leaving the holder with what was read before. The element
// dispatch seeks to the element's end afterwards, so a read may stop early.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"
#include "ZUNOString.h"

class ZUNOJTReader;
class ZUNOJTTopologyData;
class ZUNOJTSurfaceData;
class ZUNOJT2DCurveData;
class ZUNOJT3DCurveData;
class ZUNOJTPointData;
struct nonTrivialKnotVector;
struct ctpntWeight;

class ZUNOJT_EXPORT ZUNOJTBrepData {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTBrepData();
  // Owns its data objects; a copy would share them.
  ZUNOJTBrepData(const ZUNOJTBrepData&) = delete;
  ZUNOJTBrepData& operator=(const ZUNOJTBrepData&) = delete;
  ~ZUNOJTBrepData();

  // One JT B-Rep element.
  void Read(ZUNOJTReader* reader);
  // One Wireframe Rep element; sets kind 2.
  void ReadFreeCurve(ZUNOJTReader* reader);

  void ReadTopologicalEntityCounts(ZUNOJTReader* reader);
  void ReadGeometricEntityCounts(ZUNOJTReader* reader);
  void ReadTopologyData(ZUNOJTReader* reader);
  void ReadGeometricData(ZUNOJTReader* reader);
  // The JT 10 trailer of the B-Rep element (seven Int32, flag, CAD tags).
  void ReadCADTagDataForJTBRep(ZUNOJTReader* reader);
  // Above JT 9 only: version, Int32, tag count and the tag packets.
  void ReadCompressedCADTagData(ZUNOJTReader* reader);

  // One topology block each, into the existing topology data.
  void ReadRegionsTopologyData(ZUNOJTReader* reader);
  void ReadShellsTopologyData(ZUNOJTReader* reader);
  void ReadFacesTopologyData(ZUNOJTReader* reader);
  void ReadLoopsTopologyData(ZUNOJTReader* reader);
  void ReadCoEdgesTopologyData(ZUNOJTReader* reader);
  void ReadEdgesTopologyData(ZUNOJTReader* reader);
  void ReadVerticesTopologyData(ZUNOJTReader* reader);

  // Geometry blocks and steps, each into the existing data object.
  void ReadSurfacesGeometricData(ZUNOJTReader* reader);
  void ReadNonTrivialKnotVectorNURBSSurfaceIndices(ZUNOJTReader* reader);
  void ReadNURBSSurfaceDegree(ZUNOJTReader* reader);
  void ReadNURBSSurfaceControlPointCounts(ZUNOJTReader* reader);
  void ReadNURBSSurfaceControlPoints(ZUNOJTReader* reader);
  void ReadNURBSSurfaceKnotVectors(ZUNOJTReader* reader);
  void ReadPCSCurvesGeometricData(ZUNOJTReader* reader);
  void ReadTrivialPCSCurves(ZUNOJTReader* reader);
  void Read2DCompressedCurveData(ZUNOJTReader* reader);
  void Read2DNonTrivialKnotVectorNURBSCurveIndices(ZUNOJTReader* reader);
  void ReadMCSCurvesGeometricData(ZUNOJTReader* reader);
  void Read3DCompressedCurveData(ZUNOJTReader* reader);
  void ReadNonTrivialKnotVectorNURBSCurveIndices(ZUNOJTReader* reader, nonTrivialKnotVector* record);
  void ReadCompressedEntityListforNonTrivialKnot(ZUNOJTReader* reader, nonTrivialKnotVector* record);
  void ReadNURBSCurveControlPointWeights(ZUNOJTReader* reader, ctpntWeight* record);
  void ReadCompressedControlPointWeightsData(ZUNOJTReader* reader, ctpntWeight* record);
  // Reads one packet of doubles and keeps nothing.
  void ReadNURBSCurveControlPoints(ZUNOJTReader* reader);
  void ReadPointGeometricData(ZUNOJTReader* reader);

  // Owned by the holder; null for a section that was absent.
  ZUNOJTTopologyData* GetTopology() const { return topology_.get(); }
  ZUNOJTSurfaceData* GetSurface() const { return surface_.get(); }
  ZUNOJT2DCurveData* Get2DCurve() const { return curve2D_.get(); }
  ZUNOJT3DCurveData* Get3DCurve() const { return curve3D_.get(); }
  ZUNOJTPointData* GetPointsData() const { return points_.get(); }

  // Replaces the three arrays by copies of CAD-tag arrays 1, 2, 3.
  void GetCADTagArrays(ZUNODynamicArray<int>& a1, ZUNODynamicArray<int>& a2, ZUNODynamicArray<int>& a3) const;

  // Colour components are 3.4028235e38 while unset.
  const RGBA& GetColor() const { return colour_; }
  void SetColor(const RGBA& colour) { colour_ = colour; }
  const ZUNOString& GetName() const { return name_; }
  void SetName(const ZUNOString& name) { name_ = name; }
  // -1 while unset.
  int GetLayer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const _GUID& GetSegmentGUID() const { return segmentGuid_; }
  void SetSegmentGUID(const _GUID& guid) { segmentGuid_ = guid; }

private:
  friend struct BrepTestAccess;

  // The curve arrays 2D and 3D curves share, `curves` entries each.
  template <typename Curves>
  static void ReadCompressedCurveArrays(ZUNOJTReader* reader, Curves& c, int curves);

  // Debug listing of the counts into path ("JToop.txt" for null).
  void DumpGeometryData(const char* path) const;
  void Dump2DCurveData(FILE*) const {}
  void Dump3DCurveData(FILE*) const {}
  void DumpPointData(FILE*) const {}
  void DumpSurfaceData(FILE*) const {}

  int32_t kind_;
  RGBA colour_;
  ZUNOString name_;
  int32_t layer_;
  int32_t version_;
  _GUID segmentGuid_;
  int32_t regionCount_, shellCount_, faceCount_, loopCount_, coedgeCount_, edgeCount_, vertexCount_;
  int32_t surfaceCount_, mcsCurveCount_, pcsCurveCount_, pointCount_;
  int32_t degenerateEdgeCount_, degenerateCoedgeCount_, initVertexCount_;
  double surfaceArea_;
  std::unique_ptr<ZUNOJT3DCurveData> curve3D_;
  std::unique_ptr<ZUNOJT2DCurveData> curve2D_;
  std::unique_ptr<ZUNOJTSurfaceData> surface_;
  std::unique_ptr<ZUNOJTPointData> points_;
  std::unique_ptr<ZUNOJTTopologyData> topology_;
  ZUNODynamicArray<int> freeCurve1_, freeCurve2_;
  ZUNODynamicArray<int> cadTag1_, cadTag2_, cadTag3_;
};
