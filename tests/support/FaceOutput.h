// What one face request left in the host arrays, as plain vectors, and the
// invariants every face must keep.
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ZUNODefaultVisualizationNormalsArray.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODefaultVisualizationTessellationArray.h"

struct FaceArrays {
  ZUNODefaultVisualizationPointsArrayHandle points;
  ZUNODefaultVisualizationNormalsArrayHandle normals;
  ZUNODefaultVisualizationTessellationArrayHandle tessellation;
  std::vector<float> texCoords;
  ZUNODynamicArray<float> colours;
};

struct FaceRead {
  bool made = false;  // the request replaced the three handles
  std::vector<float> points, normals;
  std::vector<int> formats;                 // per definition
  std::vector<std::vector<int>> indices;    // per definition (its lists joined)
  std::vector<float> texCoords, colours;
  int TriangleCount() const {
    int n = 0;
    for (size_t d = 0; d < indices.size(); ++d) {
      const int length = static_cast<int>(indices[d].size());
      n += formats[d] == 1 ? length / 3 : (length > 2 ? length - 2 : 0);
    }
    return n;
  }
};

inline FaceRead ReadFace(const FaceArrays& a) {
  FaceRead r;
  r.made = a.points.IsValid() && a.normals.IsValid() && a.tessellation.IsValid();
  r.texCoords = a.texCoords;
  r.colours = a.colours.std();
  if (!r.made) return r;
  const float* p = nullptr;
  int n = 0;
  a.points->GetPoints(p, n);
  r.points.assign(p, p + 3 * n);
  a.normals->GetNormals(p, n);
  r.normals.assign(p, p + 3 * n);
  for (int d = 0; d < a.tessellation->GetDefinitionCount(); ++d) {
    int format = 0;
    const auto* definition = a.tessellation->GetDefinition(d, format);
    r.formats.push_back(format);
    r.indices.emplace_back();
    for (int i = 0; i < definition->GetDataCount(); ++i)
      r.indices.back().insert(r.indices.back().end(), definition->GetData(i)->begin(), definition->GetData(i)->end());
  }
  return r;
}

// What one edge request appended: the polylines and the group starts.
struct EdgeOutput {
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
  ZUNODynamicArray<int> starts;
  std::vector<std::vector<float>> Points() const {
    std::vector<std::vector<float>> out;
    for (const auto& line : lines) {
      const float* p = nullptr;
      int n = 0;
      line->GetPoints(p, n);
      out.emplace_back(p, p + 3 * n);
    }
    return out;
  }
};

// New arrays holding nothing: what a face of a purged or bytes-mode LOD gives.
inline bool IsEmptyFace(const FaceRead& r) {
  return r.made && r.points.empty() && r.normals.empty() && r.formats.empty() && r.colours.empty() &&
         r.texCoords.empty();
}

// Every index is a multiple of 3 naming a point, normals (when given)
// number the points, and a triangle list holds whole triangles.
inline void ExpectConsistent(const FaceRead& r) {
  const int points = static_cast<int>(r.points.size() / 3);
  EXPECT_TRUE(r.normals.empty() || r.normals.size() == r.points.size())
      << r.normals.size() / 3 << " normals for " << points << " points";
  for (size_t d = 0; d < r.indices.size(); ++d) {
    EXPECT_TRUE(r.formats[d] == 1 || r.formats[d] == 2) << r.formats[d];
    if (r.formats[d] == 1) {
      EXPECT_EQ(r.indices[d].size() % 3, 0u);
    }
    for (int i : r.indices[d]) {
      EXPECT_EQ(i % 3, 0) << i;
      EXPECT_TRUE(i >= 0 && i < 3 * points) << i << " with " << points << " points";
    }
  }
}
