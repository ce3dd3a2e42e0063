// Topology of one JT B-rep: regions own shells, shells faces, faces loops and a
// surface, loops coedges, coedges an edge and a PCS curve, edges two vertices
// and an MCS curve. Every entity kind is a set of parallel integer arrays held
// as decoded; their lengths come from the data and need not match the counts.
//
// Indexed getters answer -1 for an index outside their array.
#pragma once
#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOHashMap.h"
#include "ZUNOJTExport.h"

class ZUNOJT_EXPORT ZUNOJTTopologyData {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTTopologyData();
  ZUNOJTTopologyData(const ZUNOJTTopologyData&) = default;
  ZUNOJTTopologyData& operator=(const ZUNOJTTopologyData&) = default;
  ~ZUNOJTTopologyData();

  int GetRegionCount() const { return regionCount_; }
  int GetShellCount() const { return shellCount_; }
  int GetFaceCount() const { return faceCount_; }
  int GetLoopCount() const { return loopCount_; }
  int GetCoedgeCount() const { return coedgeCount_; }
  int GetEdgeCount() const { return edgeCount_; }
  int GetVertexCount() const { return vertexCount_; }
  int GetLoopAntiHFlagArraySize() const { return loopAntiHFlag_.GetSize(); }

  int GetRegionFirstShellIndex(int i) const { return Entry(regionFirstShell_, i); }
  int GetRegionLastShellIndex(int i) const { return Entry(regionLastShell_, i); }
  int GetRegionTag(int i) const { return Entry(regionTag_, i); }
  int GetShellFirstFaceIndex(int i) const { return Entry(shellFirstFace_, i); }
  int GetShellLastFaceIndex(int i) const { return Entry(shellLastFace_, i); }
  int GetShellTag(int i) const { return Entry(shellTag_, i); }
  int GetShellFlag(int i) const { return Entry(shellFlag_, i); }
  int GetFaceFirstLoopIndex(int i) const { return Entry(faceFirstLoop_, i); }
  int GetFaceLastLoopIndex(int i) const { return Entry(faceLastLoop_, i); }
  int GetFaceSurfaceIndex(int i) const { return Entry(faceSurface_, i); }
  int GetFaceTag(int i) const { return Entry(faceTag_, i); }
  int GetFaceReverseNormalFlag(int i) const { return Entry(faceReverseNormal_, i); }
  int GetLoopFirstCoedgeIndex(int i) const { return Entry(loopFirstCoedge_, i); }
  int GetLoopLastCoedgeIndex(int i) const { return Entry(loopLastCoedge_, i); }
  int GetLoopTag(int i) const { return Entry(loopTag_, i); }
  int GetLoopAntiHFlag(int i) const { return Entry(loopAntiHFlag_, i); }
  int GetCoedgeEdgeIndex(int i) const { return Entry(coedgeEdge_, i); }
  int GetCoedgePCSIndex(int i) const { return Entry(coedgePCS_, i); }
  int GetCoedgeTag(int i) const { return Entry(coedgeTag_, i); }
  int GetCoedgeMCSCurveReversedFlag(int i) const { return Entry(coedgeMCSReversed_, i); }
  int GetEdgeStartVertex(int i) const { return Entry(edgeStartVertex_, i); }
  int GetEdgeEndVertex(int i) const { return Entry(edgeEndVertex_, i); }
  int GetMCSCurveIndex(int i) const { return Entry(edgeMCSCurve_, i); }
  int GetEdgeTag(int i) const { return Entry(edgeTag_, i); }

  // First coedge position whose edge index is `edge`, or -1.
  int GetFirstEdgePositionFromIndex(int edge) const;
  // Builds the edge-to-coedges map once; later calls do nothing.
  void ProcessEdgeCoedgeMapForRegion();
  // The lowest coedge other than `coedge` that uses `edge`, or -1 (also
  // before the map is built).
  int GetPartnerCoedgeIndex(int coedge, int edge) const;

private:
  friend class ZUNOJTBrepData;
  friend struct BrepTestAccess;

  static int Entry(const ZUNODynamicArray<int>& a, int i) { return i >= 0 && i < a.GetSize() ? a[i] : -1; }

  int regionCount_, shellCount_, faceCount_, loopCount_, coedgeCount_, edgeCount_, vertexCount_;

  ZUNODynamicArray<int> regionFirstShell_, regionLastShell_, regionTag_;
  ZUNODynamicArray<int> shellFirstFace_, shellLastFace_, shellTag_, shellFlag_;
  ZUNODynamicArray<int> faceFirstLoop_, faceLastLoop_, faceSurface_, faceTag_, faceReverseNormal_;
  ZUNODynamicArray<int> loopFirstCoedge_, loopLastCoedge_, loopTag_, loopAntiHFlag_;
  ZUNODynamicArray<int> coedgeEdge_, coedgePCS_, coedgeTag_, coedgeMCSReversed_;
  ZUNODynamicArray<int> edgeStartVertex_, edgeEndVertex_, edgeMCSCurve_, edgeTag_;
  ZUNODynamicArray<int> vertexArray1_, vertexArray2_;

  ZUNOHashMap<int, ZUNODynamicArray<int>> edgeCoedges_{12};
  int edgeCoedgeEntries_ = 0;
};
