// ASCII STL text of tri-strip faces, as the shape LOD dump writes it.
#pragma once
#include <cstdio>

#include "ZUNODynamicArray.h"

namespace jt {

// Writes "solid ShapeLod\n", one facet per triangle of the first `faces`
// strip lists, and "endsolid" (no line end). Strip list L of length m gives,
// for k = 1 .. m - 2, (L[k-1], L[k], L[k+1]) for odd k and (L[k], L[k-1],
// L[k+1]) for even k. Vertex v has its coordinates and its normal at
// 3v .. 3v + 2; the facet normal is the sum of the three vertex normals, not
// normalised. A triangle with a vertex outside either array is left out.
void WriteStlText(std::FILE* file, int faces, const ZUNODynamicArray<ZUNODynamicArray<int>>& strips,
                  const ZUNODynamicArray<float>& coordinates, const ZUNODynamicArray<float>& normals);

}  // namespace jt
