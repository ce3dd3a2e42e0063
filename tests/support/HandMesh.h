// Hand-built dual meshes for the face-output tests, made through the mesh's
// own builders (no decoder): polygons given by their positions in corner
// order, their group and the attribute each corner uses.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "ZUNOJTDualVFMesh.h"

struct HandPolygon {
  HandPolygon(std::vector<int> p, int g = 0, std::vector<int> a = {})
      : positions(std::move(p)), group(g), attrs(std::move(a)) {}
  std::vector<int> positions;
  int group;
  std::vector<int> attrs;  // per corner; empty: each corner uses its position as attribute
};

// Position f gets the polygons touching it as its slots, in polygon order,
// and one attribute run per change of attribute from slot to slot. Both
// post-passes run, as after decoding. The caller owns the mesh.
inline ZUNOJTDualVFMesh* BuildHandMesh(const std::vector<HandPolygon>& polygons, int positions) {
  auto* m = new ZUNOJTDualVFMesh;
  std::vector<std::vector<std::pair<int, int>>> around(static_cast<size_t>(positions));  // (polygon, attribute)
  for (size_t v = 0; v < polygons.size(); ++v)
    for (size_t k = 0; k < polygons[v].positions.size(); ++k) {
      const int f = polygons[v].positions[k];
      const int a = polygons[v].attrs.empty() ? f : polygons[v].attrs[k];
      if (f >= 0 && f < positions) around[static_cast<size_t>(f)].push_back({static_cast<int>(v), a});
    }
  for (int f = 0; f < positions; ++f) {
    const auto& slots = around[static_cast<size_t>(f)];
    uint64_t mask = 0;
    std::vector<int> runs;
    for (size_t s = 0; s < slots.size(); ++s)
      if (s == 0 || slots[s].second != slots[s - 1].second) {
        mask |= uint64_t{1} << s;
        runs.push_back(slots[s].second);
      }
    m->newFace(f, static_cast<int>(slots.size()), static_cast<int>(runs.size()), mask);
    for (size_t s = 0; s < slots.size(); ++s) m->setFaceVtx(f, static_cast<int>(s), slots[s].first);
    for (size_t i = 0; i < runs.size(); ++i) m->setFaceAttr(f, static_cast<int>(i), runs[i]);
  }
  for (size_t v = 0; v < polygons.size(); ++v) {
    const auto& p = polygons[v];
    m->newVtx(static_cast<int>(v), static_cast<int>(p.positions.size()));
    for (size_t k = 0; k < p.positions.size(); ++k) m->setVtxFace(static_cast<int>(v), static_cast<int>(k), p.positions[k]);
    m->setVtxGrp(static_cast<int>(v), p.group);
  }
  m->ProcessFaceFacetsArray();
  m->ProcessNormals();
  return m;
}
