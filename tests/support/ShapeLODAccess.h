// Test access to ZUNOJTShapeLOD: a hand-built mesh and the JT 8 binding bytes
// without reading an element.
#pragma once
#include <cstdint>

#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTShapeLOD.h"

struct ZUNOJTShapeLODTestAccess {
  // The LOD takes ownership of mesh.
  static void SetMesh(ZUNOJTShapeLOD& lod, ZUNOJTDualVFMesh* mesh) {
    lod.mesh_.reset(mesh);
  }
  static void SetJT8Bindings(ZUNOJTShapeLOD& lod, uint8_t normal, uint8_t texture, uint8_t colour,
                             uint8_t bitsPerVertex) {
    lod.normalBinding_ = normal;
    lod.textureBinding_ = texture;
    lod.colorBinding_ = colour;
    lod.repQuant_[0] = bitsPerVertex;
  }
};
