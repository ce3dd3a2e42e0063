/*
 * Answers face queries for one shape LOD by passing them to the handle given at construction. With
 * an invalid handle the counts are 0 and the output arguments stay untouched. No facets are cached
 * here, so each call asks the LOD again.
 */
#include "ZUNOJTIxoTriStrips.h"

#include "ZUNOJTResultCodes.h"
#include "ZUNOJTShapeLOD.h"

ZUNOJTIxoTriStrips::ZUNOJTIxoTriStrips(ZUNOJTShapeLODHandle lod, bool triStrip) : lod_(lod), triStrip_(triStrip) {}

ZUNOJTIxoTriStrips::~ZUNOJTIxoTriStrips() { lod_ = ZUNOJTShapeLODHandle(); }

int ZUNOJTIxoTriStrips::GetNumberOfFaces() { return lod_.IsValid() ? lod_->GetFaceCount() : 0; }

void ZUNOJTIxoTriStrips::GetFaceFacets(int face, ZUNODefaultVisualizationPointsArrayHandle& points,
                                       ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                       ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                       std::vector<float>& texCoords, ZUNODynamicArray<float>& colours, double scale) {
  if (lod_.IsValid()) lod_->GetFaceMeshData(face, points, normals, tessellation, texCoords, colours, scale);
}

int ZUNOJTIxoTriStrips::GetNumberOfFaceFacets(int face) {
  return lod_.IsValid() ? lod_->GetNumberOfFaceFacets(face) : 0;
}

void ZUNOJTIxoTriStrips::GetFacetColor(int face, ZUNODynamicArray<float>& colour) {
  if (lod_.IsValid()) lod_->GetFacetColor(face, colour);
}

void ZUNOJTIxoTriStrips::PurgeVXData() {
  // Only an object built with triStrip true may release the arrays. The release acts on the LOD
  // itself, so other holders of the same LOD are affected too.
  if (!lod_.IsValid() || !triStrip_) return;
  lod_->ReleaseVertexArrays();
}

ZUNOResult ZUNOJTIxoTriStrips::GetTriStripData(ZUNODynamicArray<ZUNODynamicArray<int>>& /*strips*/,
                                               ZUNODynamicArray<float>& /*coordinates*/,
                                               ZUNODynamicArray<float>& /*normals*/) {
  // Fails whatever the object holds and leaves the three arrays as they were.
  return jt::kFailure;
}
