/*
 * Writes triangle strips as an ASCII STL solid. A strip lists vertex numbers that index both
 * coordinates and normals, three floats per vertex, and each run of three neighbours becomes one
 * facet whose normal is the sum of its corner normals. A facet with a corner outside either array
 * is left out.
 */
#include "JTStlText.h"

#include <cstdint>

namespace jt {

namespace {
// Floats 3v .. 3v + 2 of a, when they lie inside it.
const float* Triple(const ZUNODynamicArray<float>& a, int v) {
  // Computed in 64 bits, since 3v can pass the int range: v = 800000000 gives 2400000000.
  const int64_t at = 3 * int64_t{v};
  return v >= 0 && at + 3 <= a.GetSize() ? a.GetData() + at : nullptr;
}
}  // namespace

void WriteStlText(std::FILE* file, int faces, const ZUNODynamicArray<ZUNODynamicArray<int>>& strips,
                  const ZUNODynamicArray<float>& coordinates, const ZUNODynamicArray<float>& normals) {
  std::fprintf(file, "%s", "solid ShapeLod\n");
  for (int face = 0; face < faces && face < strips.GetSize(); ++face) {
    const ZUNODynamicArray<int>& list = strips[face];
    for (int k = 1; k + 1 < list.GetSize(); ++k) {
      // Every second triangle swaps its first two corners to keep one winding along the strip: k =
      // 1 takes entries 0, 1, 2 and k = 2 takes 2, 1, 3.
      const int corner[3] = {k % 2 ? list[k - 1] : list[k], k % 2 ? list[k] : list[k - 1], list[k + 1]};
      const float* point[3];
      const float* normal[3];
      bool inside = true;
      for (int i = 0; i < 3; ++i) {
        point[i] = Triple(coordinates, corner[i]);
        normal[i] = Triple(normals, corner[i]);
        inside = inside && point[i] && normal[i];
      }
      if (!inside) continue;
      float sum[3];
      for (int c = 0; c < 3; ++c) sum[c] = normal[0][c] + normal[1][c] + normal[2][c];
      std::fprintf(file, "%s", "\tfacet normal ");
      std::fprintf(file, "%f %f %f", sum[0], sum[1], sum[2]);
      std::fprintf(file, "%s", "\n\t\touter loop");
      for (int i = 0; i < 3; ++i) {
        std::fprintf(file, "%s", "\n\t\t\tvertex ");
        std::fprintf(file, "%f %f %f", point[i][0], point[i][1], point[i][2]);
      }
      std::fprintf(file, "%s", "\n\t\tendloop\n\tendfacet\n");
    }
  }
  std::fprintf(file, "%s", "endsolid");
}

}  // namespace jt
