// Facet-access adapter over one shape LOD: the host pulls the LOD's faces
// through it. Held through ZUNOJTIxoTriStripsHandle.
#pragma once
#include <vector>

#include "JTMemory.h"
#include "ZUNODefaultVisualizationNormalsArray.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODefaultVisualizationTessellationArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"

class ZUNOJT_EXPORT ZUNOJTIxoTriStrips : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  // triStrip: the LOD holds no decoded topologically compressed mesh.
  ZUNOJTIxoTriStrips(ZUNOJTShapeLODHandle lod, bool triStrip);
  ~ZUNOJTIxoTriStrips() override;

  // The LOD's face count; 0 over an empty handle.
  int GetNumberOfFaces();
  // The LOD's face output (ZUNOJTShapeLOD::GetFaceMeshData); nothing over an empty handle.
  void GetFaceFacets(int face, ZUNODefaultVisualizationPointsArrayHandle& points,
                     ZUNODefaultVisualizationNormalsArrayHandle& normals,
                     ZUNODefaultVisualizationTessellationArrayHandle& tessellation, std::vector<float>& texCoords,
                     ZUNODynamicArray<float>& colours, double scale);
  // The LOD's facet count of one face (-1 without a mesh); 0 over an empty handle.
  int GetNumberOfFaceFacets(int face);
  bool IsTriStrip() const { return triStrip_; }
  // Colour of one face of the decoded mesh; colour untouched without a mesh.
  void GetFacetColor(int face, ZUNODynamicArray<float>& colour);
  // Empties the LOD's per-vertex arrays (tri-strip LODs only).
  void PurgeVXData();
  // Supplies nothing and returns 0x1000001; the three arrays stay as they are.
  ZUNOResult GetTriStripData(ZUNODynamicArray<ZUNODynamicArray<int>>& strips, ZUNODynamicArray<float>& coordinates,
                             ZUNODynamicArray<float>& normals);
  ZUNOJTShapeLODHandle GetShapeLOD() const { return lod_; }

private:
  ZUNOJTShapeLODHandle lod_;
  bool triStrip_;
};
