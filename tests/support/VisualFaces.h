// The faces of every visual child of a visualized document, as the host
// takes them (scale 1.0), and the triangles a tessellation holds.
#pragma once
#include <cstdint>
#include <vector>

#include "ZUNODefaultVisualizationNormalsArray.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODefaultVisualizationTessellationArray.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTVisualEntity.h"

namespace testjt {

struct VisualFace {
  ZUNODefaultVisualizationPointsArrayHandle points;
  ZUNODefaultVisualizationNormalsArrayHandle normals;
  ZUNODefaultVisualizationTessellationArrayHandle tessellation;
  std::vector<float> texCoords;
  ZUNODynamicArray<float> colours;
};

// Calls visit(face) for every face of every child of root that has a mesh,
// in child and face order; the children are left in children.
template <typename Visit>
void ForEachVisualFace(ZUNOJTVisualEntityHandle& root, ZUNODynamicArray<ZUNOJTVisualEntityHandle>& children,
                       Visit visit) {
  if (root.IsValid()) root->GetChildrens(children);
  for (ZUNOJTVisualEntityHandle& child : children) {
    ZUNOJTIxoTriStripsHandle mesh;
    if (!child->GetVisualMesh(mesh).IsSuccess()) continue;
    for (int f = 0, n = mesh->GetNumberOfFaces(); f < n; ++f) {
      VisualFace face;
      mesh->GetFaceFacets(f, face.points, face.normals, face.tessellation, face.texCoords, face.colours, 1.0);
      visit(face);
    }
  }
}

// Triangles of an index list of the format (1: triangle list, 2: strip).
inline int64_t TrianglesOf(int format, int64_t length) {
  if (format == 1) return length / 3;
  return format == 2 && length > 2 ? length - 2 : 0;
}

}  // namespace testjt
